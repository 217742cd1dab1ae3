// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's folder behind Debian's nginx with the configuration the build
// made for it, read as raw HTTP: the page's policy and the other security
// headers on every response, a media type for each file, precompressed
// files sent as they were built, and the page and its worker never kept
// without asking the server again.
//   usage: node test_nginx.mjs PAGE_FOLDER NGINX_CONF

import { after, test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { get } from "node:http";
import { join, resolve } from "node:path";
import { gunzipSync } from "node:zlib";
import { pagePolicy, serveNginx } from "./server.mjs";

const [folder, configuration] = process.argv.slice(2).map((path) => resolve(path));
const site = await serveNginx(folder, configuration);
after(() => site.stop());

function request(path, headers = {}) {
  return new Promise((done, failed) => {
    get(`${site.origin}${path}`, { headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", failed);
  });
}

const policy = pagePolicy(folder);

// [path, media type, Cache-Control]
const FILES = [
  ["/", "text/html; charset=utf-8", "no-cache"],
  ["/index.html", "text/html; charset=utf-8", "no-cache"],
  ["/?from=chat", "text/html; charset=utf-8", "no-cache"],
  ["/sw.js", "application/javascript; charset=utf-8", "no-cache"],
  ["/manifest.webmanifest", "application/manifest+json; charset=utf-8", "no-cache"],
  ["/tonmira.svg", "image/svg+xml; charset=utf-8", "max-age=604800"],
  ["/icon-192.png", "image/png", "max-age=604800"],
  ["/tonmira-cjk.woff2", "font/woff2", "max-age=604800"],
  ["/COPYING.txt", "text/plain; charset=utf-8", "max-age=604800"],
];

test("each file: its media type, how long it may be kept, and the security headers", async () => {
  for (const [path, type, caching] of FILES) {
    const { status, headers } = await request(path);
    assert.equal(status, 200, path);
    assert.deepEqual(
      [headers["content-type"], headers["cache-control"], headers["content-security-policy"],
        headers["x-content-type-options"], headers["referrer-policy"]],
      [type, caching, `${policy}; frame-ancestors 'none'`, "nosniff", "no-referrer"], path);
  }
});

test("a missing file is refused with the security headers too", async () => {
  const { status, headers } = await request("/tonmira.wasm");
  assert.equal(status, 404);
  assert.equal(headers["content-security-policy"], `${policy}; frame-ancestors 'none'`);
});

test("the precompressed files are sent as built, and hold what their originals hold", async () => {
  const compressed = readdirSync(folder).filter((name) => name.endsWith(".gz"));
  assert.ok(compressed.includes("index.html.gz"), compressed.join());
  for (const name of compressed) {
    const original = name.slice(0, -".gz".length);
    const { headers, body } = await request(`/${original}`, { "Accept-Encoding": "gzip" });
    assert.equal(headers["content-encoding"], "gzip", original);
    assert.equal(headers.vary, "Accept-Encoding", original);
    assert.deepEqual(body, readFileSync(join(folder, name)), original);
    assert.deepEqual(gunzipSync(body), readFileSync(join(folder, original)), original);
  }
  const plain = await request("/index.html");
  assert.equal(plain.headers["content-encoding"], undefined);
  assert.deepEqual(plain.body, readFileSync(join(folder, "index.html")));
});
