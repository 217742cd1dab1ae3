// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's weight and speed: the bytes of every file of its folder,
// raw, after gzip -9 and after brotli, and the time from navigation to a
// usable page (the selectors filled and the rules loaded: the page's own
// "tonmira-ready" mark) in Debian's Chromium, headless, each load in a
// fresh browser context with an empty cache, on this machine's loopback and
// with Chromium's "Slow 4G" profile.
//   usage: node web_page.mjs [--loads N] PAGE_FOLDER

import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { serve } from "../tests/web/server.mjs";
import { launch, puppeteer } from "../tests/web/engines.mjs";

const args = process.argv.slice(2);
const loads = args[0] === "--loads" ? Number(args[1]) : 20;
const folder = resolve(args.at(-1));

// What a first visit needs before it can be used; the rest (icons, the
// manifest, the worker) comes after, or only when installing.
const FIRST_PAINT = ["index.html", "tonmira.css", "page.js", "rules.js", "tonmira.wasm", "tonmira-cjk.woff2"];

function sizes() {
  const rows = readdirSync(folder).sort().map((name) => {
    const file = join(folder, name);
    const raw = statSync(file).size;
    const gzip = gzipSync(readFileSync(file), { level: 9 }).length;
    const brotli = execFileSync("brotli", ["-c", "-q", "11", file]).length;
    return { name, raw, gzip, brotli };
  });
  const total = (filter, name) => rows.filter(filter).reduce(
    (sum, row) => ({ name, raw: sum.raw + row.raw, gzip: sum.gzip + row.gzip, brotli: sum.brotli + row.brotli }),
    { name, raw: 0, gzip: 0, brotli: 0 });
  rows.push(total((row) => FIRST_PAINT.includes(row.name), "first paint (" + FIRST_PAINT.length + " files)"));
  rows.push(total((row) => !row.name.startsWith("first paint"), "the whole folder"));
  console.log("| file | bytes | gzip -9 | brotli -q 11 |\n|---|---|---|---|");
  for (const row of rows) console.log(`| ${row.name} | ${row.raw} | ${row.gzip} | ${row.brotli} |`);
}

async function time(site, browser, network) {
  const times = [];
  for (let load = 0; load < loads; ++load) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    if (network) await page.emulateNetworkConditions(network);
    await page.goto(`${site.origin}/`);
    await page.waitForFunction(() => performance.getEntriesByName("tonmira-ready").length > 0, { timeout: 60_000 });
    times.push(await page.evaluate(() => performance.getEntriesByName("tonmira-ready")[0].startTime));
    await context.close();
  }
  times.sort((a, b) => a - b);
  const median = (times[(loads - 1) >> 1] + times[loads >> 1]) / 2;
  return `median ${median.toFixed(1)} ms, min ${times[0].toFixed(1)}, max ${times.at(-1).toFixed(1)} (${loads} loads)`;
}

sizes();
const site = await serve(folder);
const session = await launch("chromium");
try {
  console.log(`\nnavigation to usable page, loopback: ${await time(site, session.browser)}`);
  const slow4g = puppeteer.PredefinedNetworkConditions["Slow 4G"];
  console.log(`navigation to usable page, Slow 4G: ${await time(site, session.browser, slow4g)}`);
} finally {
  await session.close();
  await site.stop();
}
