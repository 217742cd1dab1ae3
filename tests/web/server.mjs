// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Web servers for the tests and the benchmark, on 127.0.0.1, nothing above
// the page's folder. Both can be stopped and started again on the same
// port, to see the page offline.
// - serve: a small one in Node, which can also play the faults a page
//   meets in the world: a script run before the page's own (a browser
//   without WebAssembly), a host's own policy header, missing files.
// - serveNginx: Debian's nginx with the configuration the build makes for
//   the page, started unprivileged: as the user running the tests, or as
//   nobody when that is root.

import { execFileSync, spawn } from "node:child_process";
import { cpSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { createServer as createTcpServer } from "node:net";
import { readFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".woff2": "font/woff2",
  ".webmanifest": "application/manifest+json",
};

// The Content-Security-Policy a page carries in its <meta> element, from its
// text or from the built folder.
export const policyIn = (html) =>
  html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/)[1].replaceAll("&#x27;", "'");
export const pagePolicy = (folder) => policyIn(readFileSync(join(folder, "index.html"), "utf8"));

// `before`: a script put first in the page's head, ahead of its policy, so
// that it runs before anything of the page's. `headers`: added to every
// response. `only`: the file names served; any other is missing (404).
export async function serve(folder, { port = 0, before = null, headers = {}, only = null } = {}) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(folder, path.endsWith("/") ? join(path, "index.html") : path);
    try {
      if (!file.startsWith(folder)) throw new Error("outside the folder");
      if (only && !only.includes(file.slice(folder.length + 1))) throw new Error("left out");
      let body = await readFile(file);
      if (before !== null && extname(file) === ".html")
        body = body.toString().replace("<head>", `<head>\n<script>${before}</script>`);
      response.writeHead(200, { "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
        "Cache-Control": "no-cache", ...headers });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const stop = () => new Promise((resolve) => { server.closeAllConnections?.(); server.close(resolve); });
  return { server, origin, port: server.address().port, stop };
}

export const freePort = () => new Promise((done) => {
  const server = createTcpServer().listen(0, "127.0.0.1", () => {
    const { port } = server.address();
    server.close(() => done(port));
  });
});

// The inodes of the sockets listening on `port`, on any local address, from
// the kernel's tables of this network namespace.
function listeningSockets(port) {
  const hex = port.toString(16).toUpperCase().padStart(4, "0");
  const inodes = new Set();
  for (const table of ["/proc/net/tcp", "/proc/net/tcp6"]) {
    let lines = [];
    try { lines = readFileSync(table, "utf8").trim().split("\n").slice(1); } catch { continue; }
    for (const line of lines) {
      const [, local, , state, , , , , , inode] = line.trim().split(/\s+/);
      if (state === "0A" && local.endsWith(`:${hex}`)) inodes.add(inode);
    }
  }
  return inodes;
}

// Whether process `pid` itself holds a socket listening on `port`: the port
// is its own, not another test's that happens to answer there.
export function listensOn(pid, port) {
  const sockets = listeningSockets(port);
  if (!sockets.size) return false;
  let descriptors = [];
  try { descriptors = readdirSync(`/proc/${pid}/fd`); } catch { return false; }
  return descriptors.some((fd) => {
    try { return sockets.has(readlinkSync(`/proc/${pid}/fd/${fd}`).match(/^socket:\[(\d+)\]$/)?.[1]); } catch { return false; }
  });
}

const START_TIMEOUT = 60_000;

// Starts a server of the tests' (nginx, WebKitWebDriver) on a port that
// only it listens on, and returns once it does: `command(port)` gives its
// argv. The port is chosen free, but another process may take it before the
// server binds it; the server then ends, and is started again on another,
// which is said in the log. With `port` given (a server started again where
// it was), there is no other choice: a taken port fails. What the server
// writes goes to this test's log, each line under its name, and is kept.
export async function startListening(name, command, { port: wanted = 0, env = process.env, attempts = 5 } = {}) {
  for (let attempt = 1; ; ++attempt) {
    const port = wanted || await freePort();
    const [program, ...args] = command(port);
    const child = spawn(program, args, { env, stdio: ["ignore", "pipe", "pipe"] });
    const output = [];
    for (const stream of [child.stdout, child.stderr]) {
      stream.on("data", (data) => {
        output.push(data);
        process.stderr.write(data.toString().replace(/^(?=.)/gm, `[${name}] `));
      });
    }
    const exited = new Promise((done) => child.on("exit", (code, signal) => done(signal ?? code)));
    const running = () => child.exitCode === null && child.signalCode === null;
    const deadline = Date.now() + START_TIMEOUT;
    while (running() && !listensOn(child.pid, port)) {
      if (Date.now() > deadline) {
        child.kill("SIGKILL");
        throw new Error(`${name} did not listen on port ${port} within ${START_TIMEOUT / 1000} s`);
      }
      await new Promise((done) => setTimeout(done, 50));
    }
    if (running()) return { child, port, exited, log: () => Buffer.concat(output).toString() };
    const ended = await exited;
    if (!wanted && attempt < attempts && listeningSockets(port).size) {
      console.error(`${name}: port ${port} was taken by another process before ${name} could bind it; trying another`);
      continue;
    }
    throw new Error(`${name} ended (${ended}) before it listened on port ${port}: ${Buffer.concat(output).toString()}`);
  }
}

// The folder and the configuration are served from a copy in a temporary
// folder of nginx's own, since under root nginx runs as nobody, who may not
// see into the build folder's parents (/root on a fresh machine).
export async function serveNginx(folder, configuration, { port = 0 } = {}) {
  const prefix = mkdtempSync(join(tmpdir(), "tonmira-nginx-"));
  const root = join(prefix, "www");
  cpSync(folder, root, { recursive: true });
  cpSync(configuration, join(prefix, "tonmira.conf"));
  const nginxConf = join(prefix, "nginx.conf");
  // Every path nginx writes to is in the prefix; the compiled-in ones under
  // /var are the system server's.
  const configure = (listen) => writeFileSync(nginxConf, `
pid ${prefix}/nginx.pid;
error_log stderr warn;
worker_processes 1;
events { worker_connections 64; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log off;
    ${["client_body", "proxy", "fastcgi", "uwsgi", "scgi"].map((temp) => `${temp}_temp_path ${prefix}/${temp};`).join(" ")}
    server {
        listen 127.0.0.1:${listen};
        root ${root};
        include ${prefix}/tonmira.conf;
    }
}
`);
  const command = ["/usr/sbin/nginx", "-p", prefix, "-e", "stderr", "-c", nginxConf, "-g", "daemon off;"];
  if (process.getuid() === 0) {
    command.unshift("setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--");
  }
  const nginx = await startListening("nginx", (listen) => {
    configure(listen);
    if (process.getuid() === 0) execFileSync("chown", ["-R", "nobody:nogroup", prefix]);
    return command;
  }, { port });
  const listen = nginx.port;
  const stop = async () => {
    if (nginx.child.exitCode === null) nginx.child.kill("SIGTERM");
    await nginx.exited;
    rmSync(prefix, { recursive: true, force: true });
  };
  return { origin: `http://127.0.0.1:${listen}`, port: listen, stop, log: nginx.log };
}
