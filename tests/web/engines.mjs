// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Debian's three browser engines behind one small interface, so the page's
// tests and benchmark say once what they do: Chromium and Firefox through
// puppeteer-core (CDP and WebDriver BiDi), WebKitGTK through WebKitWebDriver
// and a fetch-based WebDriver client. No browser is ever downloaded.

import { createRequire } from "node:module";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { startListening } from "./server.mjs";
import { KEYS, webDriverSession } from "./webdriver.mjs";

// The npm packages live beside the build (web.driver's npm ci), named by
// TONMIRA_NODE_MODULES. Without them the registry could not be reached
// (web.driver said why): skipped, not failed.
const require = createRequire(join(resolve(process.env.TONMIRA_NODE_MODULES ?? "."), "node_modules", "x.js"));
export let puppeteer;
export let axeSource;
try {
  puppeteer = require("puppeteer-core");
  axeSource = require("axe-core").source;
} catch {
  console.log("SKIP: puppeteer-core or axe-core is not installed (see web.driver for why); the web tests need them");
  process.exit(77);
}

export const TIMEOUT = 60_000;
const CHROMIUM = "/usr/bin/chromium";
const FIREFOX = "/usr/lib/firefox-esr/firefox-esr";
const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

// Chromium as the machine allows it: no sandbox (refused to root in CI, and
// an ordinary user in a container may lack user namespaces; it opens only our
// page on 127.0.0.1), and none of its own network traffic.
const CHROMIUM_ARGS = ["--no-sandbox", "--disable-background-networking", "--disable-component-update",
  "--disable-sync", "--no-first-run", "--disable-quic", "--disable-features=Translate,MediaRouter"];

function wrapPuppeteer(browser, page, engine, profile) {
  const errors = [];
  const requests = [];
  page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("request", (request) => requests.push(request.url()));
  page.setDefaultTimeout(TIMEOUT);
  return {
    engine, browser, page, errors, requests, profile,
    go: (url) => page.goto(url, { waitUntil: "load" }),
    run: (fn, ...args) => page.evaluate(fn, ...args),
    keys: async (...keys) => { for (const key of keys) await page.keyboard.press(key); },
    click: (css) => page.click(css),
    screenshot: (path) => page.screenshot({ path, fullPage: true }),
    setSize: (width, height) => page.setViewport({ width, height }),
    close: () => browser.close(),
  };
}

// `dark`: the page is asked for the dark scheme from the start.
export async function launch(engine, { dark = false } = {}) {
  if (engine === "chromium") {
    const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS,
      timeout: TIMEOUT, protocolTimeout: TIMEOUT });
    const page = (await browser.pages())[0] ?? (await browser.newPage());
    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: dark ? "dark" : "light" }]);
    return wrapPuppeteer(browser, page, engine);
  }
  if (engine === "firefox") {
    const profile = mkdtempSync(join(tmpdir(), "tonmira-firefox-"));
    const browser = await puppeteer.launch({ browser: "firefox", executablePath: FIREFOX, headless: true,
      userDataDir: profile, timeout: TIMEOUT, protocolTimeout: TIMEOUT,
      extraPrefsFirefox: { "layout.css.prefers-color-scheme.content-override": dark ? 0 : 1 } });
    const page = (await browser.pages())[0] ?? (await browser.newPage());
    const session = wrapPuppeteer(browser, page, engine);
    return { ...session, close: async () => { await browser.close(); rmSync(profile, { recursive: true, force: true }); } };
  }
  if (engine === "webkit") return launchWebKit(dark);
  throw new Error(`unknown engine ${engine}`);
}

// WebKitGTK in the desktop session's X server (tests/harness/desktop-session). The
// dark scheme comes from GTK's dark theme.
async function launchWebKit(dark) {
  const env = { ...process.env, ...(dark ? { GTK_THEME: "Adwaita:dark" } : {}) };
  // The driver's output, and the browser's, which it starts with its own
  // descriptors, go to the test's log: a crash leaves its trace there.
  const driver = await startListening("WebKitWebDriver", (port) => ["WebKitWebDriver", `--port=${port}`], { env });
  const base = `http://127.0.0.1:${driver.port}`;
  const session = await webDriverSession(base, {
    browserName: "MiniBrowser",
    "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] },
  });
  const toScript = (fn) => `return (${fn.toString()})(...arguments);`;
  return {
    // Classic WebDriver gives no console: errors are not observed here.
    engine: "webkit", errors: null, requests: [],
    go: (url) => session.go(url),
    run: (fn, ...args) => session.run(typeof fn === "string" ? fn : toScript(fn), ...args),
    keys: (...keys) => session.keys(...keys.map((key) => KEYS[key] ?? key)),
    click: (css) => session.click(css),
    // Two animation frames first, or the picture can be a frame old.
    screenshot: async (path) => {
      await session.runAsync("requestAnimationFrame(() => requestAnimationFrame(arguments[0]));");
      writeFileSync(path, await session.screenshot());
    },
    setSize: (width, height) => session.setSize(width, height),
    close: async () => { await session.close().catch(() => {}); driver.child.kill(); await driver.exited; },
  };
}
