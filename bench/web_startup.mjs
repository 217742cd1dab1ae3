// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The web version's start-up: the time from navigation to the first frame in
// which the window is drawn, in headless Chromium, with an empty cache at
// every load (a player's first visit), and the download's size.
//   usage: node web_startup.mjs [--loads N] FOLDER
// The page's clock (performance.now(), zero at navigation) is read at the
// toolkit's first WebGL draw call, which draws the window into the frame;
// screenshots cannot time it, as they wait while the page compiles the
// program. A screenshot afterwards checks that the window is there.

import { readdir, stat, readFile } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = fileURLToPath(new URL(".", import.meta.url));
const { serve, launch, pixels, TIMEOUT } = await import(join(here, "..", "tests", "web", "browser.mjs"));

const args = process.argv.slice(2);
let loads = 5;
if (args[0] === "--loads") {
  loads = Number(args[1]);
  args.splice(0, 2);
}
const folder = resolve(args[0]);

// Something is drawn once the middle of the page has more than a handful of
// colours (the window's frame, texts and selectors), not the blank canvas.
async function windowDrawn(page) {
  const viewport = page.viewportSize();
  const clip = { x: viewport.width / 2 - 150, y: viewport.height / 2 - 100, width: 300, height: 200 };
  const shot = await page.screenshot({ clip });
  const { data } = await pixels(page, shot);
  const colours = new Set();
  for (let i = 0; i < data.length; i += 4) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
  return colours.size > 8;
}

const { server, origin } = await serve(folder);
const browser = await launch();
const times = [];
try {
  for (let load = 0; load < loads; load++) {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    await page.addInitScript(() => {
      for (const context of [WebGLRenderingContext, WebGL2RenderingContext]) {
        for (const name of ["drawArrays", "drawElements"]) {
          const draw = context.prototype[name];
          context.prototype[name] = function (...args) {
            window.firstDraw ??= performance.now();
            return draw.apply(this, args);
          };
        }
      }
    });
    await page.goto(origin + "/", { timeout: TIMEOUT });
    await page.waitForFunction(() => window.firstDraw !== undefined, null, { timeout: TIMEOUT });
    const drawnAt = await page.evaluate(() => window.firstDraw);
    if (!(await windowDrawn(page))) throw new Error("drawing started, but no window shows");
    times.push(drawnAt);
    console.log(`load ${load + 1}: first drawn window after ${drawnAt.toFixed(0)} ms`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
times.sort((a, b) => a - b);
console.log(`median of ${loads}: ${times[Math.floor(times.length / 2)].toFixed(0)} ms, ` +
  `min ${times[0].toFixed(0)} ms, max ${times[times.length - 1].toFixed(0)} ms`);

console.log("\n| file | bytes | gzip -9 |\n|---|---|---|");
let total = 0;
let totalGzip = 0;
for (const name of (await readdir(folder)).sort()) {
  const file = join(folder, name);
  if (!(await stat(file)).isFile()) continue;
  const body = await readFile(file);
  const gzipped = gzipSync(body, { level: 9 }).length;
  total += body.length;
  totalGzip += gzipped;
  console.log(`| ${name} | ${body.length} | ${gzipped} |`);
}
console.log(`| all | ${total} | ${totalGzip} |`);
