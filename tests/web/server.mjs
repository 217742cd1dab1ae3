// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A static web server for the tests and the benchmark: the page's folder on
// 127.0.0.1, nothing above it, every request recorded. It can be stopped
// and started again on the same port, to see the page offline.

import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".woff2": "font/woff2",
  ".webmanifest": "application/manifest+json",
};

export async function serve(folder, { wasmType = TYPES[".wasm"], port = 0, delay = 0 } = {}) {
  const requests = [];
  const server = createServer(async (request, response) => {
    requests.push(request.url);
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(folder, path.endsWith("/") ? join(path, "index.html") : path);
    try {
      if (!file.startsWith(folder)) throw new Error("outside the folder");
      const body = await readFile(file);
      const type = extname(file) === ".wasm" ? wasmType : TYPES[extname(file)] ?? "application/octet-stream";
      if (delay) await new Promise((resolve) => setTimeout(resolve, delay));
      response.writeHead(200, { "Content-Type": type, "Cache-Control": "no-cache" });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const stop = () => new Promise((resolve) => { server.closeAllConnections?.(); server.close(resolve); });
  return { server, requests, origin, port: server.address().port, stop };
}
