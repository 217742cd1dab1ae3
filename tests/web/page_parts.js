// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The parts of a built index.html that the tests take apart: its inline
// scripts, the calculator's among them, and out of that one the rules, which
// come first in its one scope, before the page's own script. CommonJS in the
// JavaScript Node.js 6 reads, since old_engine.js runs there too.

"use strict";

function inlineScripts(html) {
  const scripts = [];
  html.replace(/<script>([\s\S]*?)<\/script>/g, (whole, text) => { scripts.push(text); return whole; });
  return scripts;
}

// The inline script that holds the rules.
function calculatorScript(html) {
  const script = inlineScripts(html).filter((text) => text.indexOf("RULES_WASM") >= 0)[0];
  if (!script) throw new Error("no inline script of the page holds the rules");
  return script;
}

// The rules out of the calculator's script: what stands between the opening
// of its scope and `pageScript`, the text of src/web/page.js.
function rulesOf(html, pageScript) {
  const script = calculatorScript(html);
  const opening = "(() => {\n\"use strict\";\n";
  const start = script.indexOf(opening);
  const end = script.lastIndexOf(pageScript);
  if (start < 0 || end <= start)
    throw new Error("the rules' script is not the rules, then the page's own script, in one scope");
  return script.slice(start + opening.length, end);
}

module.exports = { inlineScripts, calculatorScript, rulesOf };
