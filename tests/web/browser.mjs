// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The web build as a player meets it: its folder served over HTTP on
// 127.0.0.1, opened in Debian's Chromium (headless), driven by playwright-core
// (never a browser download). Shared by the tests and the benchmark.

import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve } from "node:path";
import { createRequire } from "node:module";

// playwright-core is installed beside the build (npm ci in the build folder),
// not in the source tree; TONMIRA_NODE_MODULES names that folder.
// Without it (the registry could not be reached: install_driver.sh said
// why) the tests are skipped (exit 77), not failed.
const require = createRequire(join(resolve(process.env.TONMIRA_NODE_MODULES ?? "."), "node_modules", "x.js"));
let chromium;
try {
  ({ chromium } = require("playwright-core"));
} catch {
  console.log("SKIP: playwright-core is not installed (see web.driver for why); the web tests need it");
  process.exit(77);
}

export const CHROMIUM = "/usr/bin/chromium";
// Upper bound for any wait on the page; every wait is for an event or a state.
export const TIMEOUT = 120_000;

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
};

// Serves the files of `folder`, nothing above it; resolves to the server and
// its origin. Every request is recorded in `requests`.
export async function serve(folder) {
  const requests = [];
  const server = createServer(async (request, response) => {
    requests.push(request.url);
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(folder, path === "/" ? "index.html" : path);
    try {
      if (!file.startsWith(folder)) throw new Error("outside the folder");
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": TYPES[extname(file)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, requests, origin: `http://127.0.0.1:${server.address().port}` };
}

// Chromium, headless. WebGL, which the toolkit draws with, comes from
// Chromium's software renderer. The sandbox is off: Chromium refuses it to
// root (CI), and an ordinary user in a container or chroot may have no user
// namespaces for it; the browser opens only our own page on 127.0.0.1.
export async function launch() {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox"];
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args, timeout: TIMEOUT });
}

// Waits until the page shows the program's canvas and what it draws has
// stopped changing (two screenshots alike, a moment apart).
export async function settled(page, clip) {
  await page.waitForSelector("canvas#screen", { state: "visible", timeout: TIMEOUT });
  let last = null;
  const deadline = Date.now() + TIMEOUT;
  for (;;) {
    const shot = await page.screenshot(clip ? { clip } : {});
    if (last && shot.equals(last)) return shot;
    if (Date.now() > deadline) throw new Error("the page never stopped changing");
    last = shot;
    await page.waitForTimeout(250);
  }
}

// The pixels of a PNG (a screenshot), decoded by the page itself:
// { width, height, data } with four bytes (RGBA) a pixel.
export async function pixels(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    return { width: image.width, height: image.height, data: Array.from(data) };
  }, png.toString("base64"));
}
