// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's weight and speed against its physical floor, side by side
// in one run. The floor is the same HTML and CSS in one response with one
// inline script that only sets the mark, and no rules: what any page of
// these bytes costs. Both are served by nginx with the configuration the
// build makes (the floor's with its own script's hash), so the bytes on the
// wire are the precompressed ones a real server sends.
//
// Times run from navigation to a usable page (the page's "tonmira-ready"
// mark), in Debian's Chromium, headless, the page and the floor taking
// turns, each visit in a fresh browser context:
// - a first visit, on this machine's loopback and with Chromium's "Slow 4G"
//   profile (562.5 ms a round trip);
// - a repeat visit on Slow 4G, after a first one on loopback, as a player
//   who opens the page again.
// Also the bytes of every file of the folder, raw, after gzip -9 and after
// brotli, and of the first response as sent.
//   usage: node web_page.mjs [--loads N] PAGE_FOLDER NGINX_CONF

import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import parts from "../tests/web/page_parts.js";
import { serveNginx } from "../tests/web/server.mjs";
import { launch, puppeteer } from "../tests/web/engines.mjs";

const args = process.argv.slice(2);
const loads = args[0] === "--loads" ? Number(args[1]) : 20;
const [folder, configuration] = args.slice(-2).map((path) => resolve(path));

function sizes() {
  const rows = readdirSync(folder).filter((name) => !name.endsWith(".gz")).sort().map((name) => {
    const file = join(folder, name);
    const raw = statSync(file).size;
    const gzip = gzipSync(readFileSync(file), { level: 9 }).length;
    const brotli = execFileSync("brotli", ["-c", "-q", "11", file]).length;
    return { name, raw, gzip, brotli };
  });
  const total = rows.reduce((sum, row) => ({ raw: sum.raw + row.raw, gzip: sum.gzip + row.gzip, brotli: sum.brotli + row.brotli }),
    { raw: 0, gzip: 0, brotli: 0 });
  console.log("| file | bytes | gzip -9 | brotli -q 11 |\n|---|---|---|---|");
  for (const row of [...rows, { name: "the whole folder", ...total }])
    console.log(`| ${row.name} | ${row.raw} | ${row.gzip} | ${row.brotli} |`);
  console.log(`\nfirst response: index.html.gz as sent, ${statSync(join(folder, "index.html.gz")).size} bytes`);
}

const scriptHash = (text) => `'sha256-${createHash("sha256").update(text).digest("base64")}'`;

// The floor: the page's folder with the inline script replaced, and the
// policy, in the page and in the configuration, naming the new script.
function makeFloor(scratch) {
  const floor = join(scratch, "floor");
  cpSync(folder, floor, { recursive: true });
  const page = readFileSync(join(folder, "index.html"), "utf8");
  // The calculator's script, not the watchdog before it, which stays.
  const script = parts.calculatorScript(page);
  const mark = 'document.documentElement.dataset.ready = ""; performance.mark("tonmira-ready");';
  const [from, to] = [scriptHash(script), scriptHash(mark)];
  const floorPage = page.replace(`<script>${script}</script>`, `<script>${mark}</script>`)
    .replace(from.replaceAll("'", "&#x27;"), to.replaceAll("'", "&#x27;"));
  writeFileSync(join(floor, "index.html"), floorPage);
  writeFileSync(join(floor, "index.html.gz"), gzipSync(floorPage, { level: 9 }));
  rmSync(join(floor, "sw.js"));
  const floorConfiguration = join(scratch, "floor.nginx.conf");
  writeFileSync(floorConfiguration, readFileSync(configuration, "utf8").replaceAll(from, to));
  return { floor, floorConfiguration };
}

const slow4g = puppeteer.PredefinedNetworkConditions["Slow 4G"];

async function readyTime(page) {
  await page.waitForFunction(() => performance.getEntriesByName("tonmira-ready").length > 0, { timeout: 60_000 });
  return page.evaluate(() => performance.getEntriesByName("tonmira-ready")[0].startTime);
}

async function visit(browser, site, { network = null, repeat = false }) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    if (repeat) {
      await page.goto(`${site.origin}/`, { waitUntil: "load" });
      await readyTime(page);
      if (site.worker) await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 60_000 });
    }
    if (network) await page.emulateNetworkConditions(network);
    await page.goto(`${site.origin}/`);
    return await readyTime(page);
  } finally {
    await context.close();
  }
}

const median = (times) => {
  const sorted = [...times].sort((a, b) => a - b);
  return (sorted[(sorted.length - 1) >> 1] + sorted[sorted.length >> 1]) / 2;
};
const spread = (times) => `min ${Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)}`;

sizes();
const scratch = mkdtempSync(join(tmpdir(), "tonmira-bench-"));
const { floor, floorConfiguration } = makeFloor(scratch);
const page = { ...(await serveNginx(folder, configuration)), worker: true };
const floorSite = await serveNginx(floor, floorConfiguration);
const session = await launch("chromium");
try {
  const cases = [["first visit, loopback", {}], ["first visit, Slow 4G", { network: slow4g }],
    ["repeat visit, Slow 4G", { network: slow4g, repeat: true }]];
  console.log(`\n| navigation to usable page (${loads} loads each, alternating) | page, median | floor, median | page / floor |`);
  console.log("|---|---|---|---|");
  for (const [name, options] of cases) {
    const times = { page: [], floor: [] };
    for (let load = 0; load < loads; ++load) {
      times.page.push(await visit(session.browser, page, options));
      times.floor.push(await visit(session.browser, floorSite, options));
    }
    const [ours, theirs] = [median(times.page), median(times.floor)];
    console.log(`| ${name} | ${ours.toFixed(1)} ms (${spread(times.page)}) | ${theirs.toFixed(1)} ms (${spread(times.floor)}) | ${(ours / theirs).toFixed(2)} |`);
  }
} finally {
  await session.close();
  await page.stop();
  await floorSite.stop();
  rmSync(scratch, { recursive: true, force: true });
}
