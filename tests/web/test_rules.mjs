// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules exactly as the page inlines them (rules-inline.js, which the
// build writes beside the folder and which must stand in index.html word
// for word), in both their forms: the WebAssembly module, and the same
// module as JavaScript from wasm2js, which the page runs where WebAssembly
// is missing or refused. Each is held against the reference model's full
// table: every state, lock, selector and index (expected_table prints it
// from the same reference the desktop's tests use). Also the opening state
// and the lock presses.
//   usage: node test_rules.mjs PAGE_FOLDER RULES_INLINE EXPECTED_TABLE_PROGRAM

import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { runInThisContext } from "node:vm";

const [folder, inlineRules, tableProgram] = process.argv.slice(2);
const rulesText = readFileSync(inlineRules, "utf8");

test("the page carries these rules word for word", () => {
  assert.ok(readFileSync(join(folder, "index.html"), "utf8").includes(rulesText));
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
