// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fails the build when the page's scripts need a newer JavaScript than the
// oldest browsers the page is for can read: the watchdog (the page's first
// inline script) ES5, so that any browser runs it; the page's own script
// and the worker ES2015 (Chrome 49, iOS 10). Debian's acorn parses them.
//   usage: node check_syntax.mjs INDEX_HTML SW_JS

import { createRequire } from "node:module";
import { readFileSync } from "node:fs";

const { parse } = createRequire(import.meta.url)("/usr/share/nodejs/acorn/dist/acorn.js");
const [page, worker] = process.argv.slice(2);

const scripts = [...readFileSync(page, "utf8").matchAll(/<script>([\s\S]*?)<\/script>/g)].map((match) => match[1]);
const checks = [
  [`${page}, its first script (the watchdog)`, scripts[0], 5],
  [`${page}, its second script (the page's own)`, scripts[1], 2015],
  [worker, readFileSync(worker, "utf8"), 2015],
];
let failed = scripts.length !== 2;
if (failed) console.error(`${page}: ${scripts.length} inline scripts, not the watchdog and the page's own`);
for (const [what, text, ecmaVersion] of checks) {
  try {
    parse(text ?? "", { ecmaVersion, sourceType: "script" });
  } catch (error) {
    failed = true;
    console.error(`${what} needs more than ES${ecmaVersion}: ${error.message}`);
  }
}
process.exit(failed ? 1 : 0);
