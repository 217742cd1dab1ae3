// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules exactly as the built page carries them, taken out of its inline
// script, in both their forms: the WebAssembly module, and the same module
// as JavaScript from wasm2js, which the page runs where WebAssembly is
// missing or refused. Each is held against the reference model's full
// table: every state, lock, selector and index (expected_table prints it
// from the same reference the desktop's tests use). Also the opening state
// and the lock presses, and the page's policy against its inline code.
//   usage: node test_rules.mjs PAGE_FOLDER PAGE_JS EXPECTED_TABLE_PROGRAM
// PAGE_JS is the page's own script (src/web/page.js), which follows the
// rules in the same inline script.

import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { runInThisContext } from "node:vm";
import parts from "./page_parts.js";
import { policyIn } from "./server.mjs";

const [folder, pageScript, tableProgram] = process.argv.slice(2);
const page = readFileSync(join(folder, "index.html"), "utf8");

const rulesText = parts.rulesOf(page, readFileSync(pageScript, "utf8"));

// What the page's Content-Security-Policy and its inline code disagree on:
// each inline script and style must be allowed by its hash, the policy must
// allow nothing else, and nothing may need what no hash can allow.
function policyProblems(html) {
  const policy = policyIn(html);
  const directives = Object.fromEntries(policy.split("; ").map((part) => [part.split(" ")[0], part.split(" ").slice(1)]));
  const hash = (text) => `'sha256-${createHash("sha256").update(text).digest("base64")}'`;
  const problems = [];
  for (const [element, directive] of [["script", "script-src"], ["style", "style-src"]]) {
    const blocks = [...html.matchAll(new RegExp(`<${element}\\b([^>]*)>([\\s\\S]*?)</${element}>`, "g"))];
    if (blocks.some(([, attributes]) => attributes.trim())) problems.push(`a <${element}> with attributes`);
    const wanted = blocks.map(([, , text]) => hash(text)).sort();
    const listed = (directives[directive] ?? []).filter((source) => source.startsWith("'sha256-")).sort();
    if (wanted.join() !== listed.join()) problems.push(`${directive} lists ${listed}, the inline ${element}s hash to ${wanted}`);
  }
  if (/<[^>]*\s(on\w+|style)=/.test(html.replace(/<(script|style)\b[\s\S]*?<\/\1>/g, "")))
    problems.push("an inline event handler or style attribute");
  return problems;
}

test("the page's policy allows its inline script and style by their hashes, and nothing else", () => {
  assert.deepEqual(policyProblems(page), []);
});

test("a page whose code is not what its policy hashed is caught", () => {
  const [, hashed] = page.match(/sha256-([A-Za-z0-9+/]+=*)/);
  for (const tampered of [
    page.replace("RULES_WASM", "RULES_WASM "),
    page.replace("<style>", "<style>\n"),
    page.replace(hashed, hashed.split("").reverse().join("")),
    page.replace("<main>", '<main onclick="x()">'),
  ]) {
    assert.notDeepEqual(policyProblems(tampered), []);
  }
});

// In a scope of their own, as in the page, with nothing of the page: the
// rules need no DOM.
const FORMS = runInThisContext(`(() => {
${rulesText}
return { wasm: rulesFrom(wasmExports(), "wasm"), script: rulesFrom(scriptExports(), "script"), loaded: loadRules() };
})();`);

test("WebAssembly, where the browser has it, is what the page loads", () => {
  assert.equal(FORMS.loaded.kind, "wasm");
});

const table = execFileSync(tableProgram, { encoding: "utf8", maxBuffer: 1 << 24 }).trim().split("\n");

for (const form of ["wasm", "script"]) {
  const rules = FORMS[form];

  test(`${form}: every choice under every lock gives the reference model's state`, () => {
    assert.equal(table.length, 4 * 12 * 12 * 3 * 12);
    const wrong = [];
    for (const row of table) {
      const [lock, s, d, i, selector, index, ...expected] = row.split(" ").map(Number);
      const after = rules.choose({ index: [s, d, i], locked: lock }, selector, index);
      if (after.index.join() !== expected.join() || after.locked !== lock)
        wrong.push(`lock ${lock}, ${s},${d},${i}: selector ${selector} to ${index} gave ${after.index} (lock ${after.locked}), expected ${expected}`);
    }
    assert.deepEqual(wrong.slice(0, 10), [], `${wrong.length} of ${table.length} rows wrong`);
  });

  test(`${form}: opens on G, 5, G with nothing locked`, () => {
    assert.deepEqual(rules.opening(), { index: [7, 0, 7], locked: -1 });
  });

  test(`${form}: a lock press moves the lock and changes no index`, () => {
    for (const locked of [-1, 0, 1, 2]) {
      for (const pressed of [0, 1, 2]) {
        const state = { index: [10, 9, 7], locked };
        assert.deepEqual(rules.pressLock(state, pressed), { index: [10, 9, 7], locked: pressed });
      }
    }
  });
}
