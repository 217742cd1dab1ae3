// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The WebAssembly rules as the page loads them (rules.js over HTTP), held
// against the reference model's full table: every state, lock, selector and
// index (expected_table prints it from the same reference the desktop's
// tests use). Also: the opening state, the lock presses, and the loader's
// fallback for a server that sends the wrong media type.
//   usage: node test_rules.mjs PAGE_FOLDER EXPECTED_TABLE_PROGRAM

import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { pathToFileURL } from "node:url";
import { join } from "node:path";
import { serve } from "./server.mjs";

const [folder, tableProgram] = process.argv.slice(2);

// The page's loader is an ES module in a .js file, which Node before 20.19
// (Debian 12 has 18) reads as CommonJS; the same bytes under .mjs are a
// module to every Node.
const scratch = mkdtempSync(join(tmpdir(), "tonmira-rules-"));
process.on("exit", () => rmSync(scratch, { recursive: true, force: true }));
copyFileSync(join(folder, "rules.js"), join(scratch, "rules.mjs"));
const { loadRules } = await import(pathToFileURL(join(scratch, "rules.mjs")));

async function rulesServed(options) {
  const site = await serve(folder, options);
  try {
    return await loadRules(`${site.origin}/tonmira.wasm`);
  } finally {
    site.server.close();
  }
}

test("every choice under every lock gives the reference model's state", async () => {
  const rules = await rulesServed();
  const rows = execFileSync(tableProgram, { encoding: "utf8", maxBuffer: 1 << 24 }).trim().split("\n");
  assert.equal(rows.length, 4 * 12 * 12 * 3 * 12);
  const wrong = [];
  for (const row of rows) {
    const [lock, s, d, i, selector, index, ...expected] = row.split(" ").map(Number);
    const after = rules.choose({ index: [s, d, i], locked: lock }, selector, index);
    if (after.index.join() !== expected.join() || after.locked !== lock)
      wrong.push(`lock ${lock}, ${s},${d},${i}: selector ${selector} to ${index} gave ${after.index} (lock ${after.locked}), expected ${expected}`);
  }
  assert.deepEqual(wrong.slice(0, 10), [], `${wrong.length} of ${rows.length} rows wrong`);
});

test("opens on G, 5, G with nothing locked", async () => {
  const rules = await rulesServed();
  assert.deepEqual(rules.opening(), { index: [7, 0, 7], locked: -1 });
});

test("a lock press moves the lock and changes no index", async () => {
  const rules = await rulesServed();
  for (const locked of [-1, 0, 1, 2]) {
    for (const pressed of [0, 1, 2]) {
      const state = { index: [10, 9, 7], locked };
      assert.deepEqual(rules.pressLock(state, pressed), { index: [10, 9, 7], locked: pressed });
    }
  }
});

test("loads from a server that sends the wrong media type", async () => {
  const rules = await rulesServed({ wasmType: "application/octet-stream" });
  assert.deepEqual(rules.opening(), { index: [7, 0, 7], locked: -1 });
});
