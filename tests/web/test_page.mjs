// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page as a player meets it, in one of Debian's browser engines: its
// folder served on 127.0.0.1, real keys and pointer presses in, the state
// read back from the controls. The same checks in every engine; Chromium
// adds the phone profile, the accessibility tree and installability. With
// NGINX_CONF the page is served by nginx with that configuration, as built;
// without, by a server in Node that also plays what can go wrong: no
// WebAssembly, a host's policy that refuses it, a fault in the page's
// script, files missing. Screenshots go to TONMIRA_SCREENSHOTS.
//   usage: node test_page.mjs chromium|firefox|webkit PAGE_FOLDER [NGINX_CONF]

import assert from "node:assert/strict";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { pagePolicy, serve, serveNginx } from "./server.mjs";
import { axeSource, launch, TIMEOUT } from "./engines.mjs";

const [engine, folderArgument, nginxConf] = process.argv.slice(2);
const folder = resolve(folderArgument);
const startSite = (from, options = {}) => (nginxConf ? serveNginx(from, resolve(nginxConf), options) : serve(from, options));
const server = nginxConf ? "nginx" : "node";
const shots = process.env.TONMIRA_SCREENSHOTS ?? "screenshots";
mkdirSync(shots, { recursive: true });

let failures = 0;
async function check(name, body) {
  try {
    await body();
    console.log(`ok - ${engine}, ${server}: ${name}`);
  } catch (error) {
    failures += 1;
    console.log(`not ok - ${engine}, ${server}: ${name}\n${error.stack ?? error}`);
  }
}

// What the controls show: each selector's entry and whether it is disabled,
// each lock's check mark, and the entries' and labels' texts. Lists are read
// with Array.from, which works in a browser whose lists cannot be iterated.
function readControls() {
  const selects = Array.from(document.querySelectorAll("select[data-selector]"));
  return {
    index: selects.map((select) => select.selectedIndex),
    disabled: selects.map((select) => select.disabled),
    checked: Array.from(document.querySelectorAll("input[name=lock]")).map((lock) => lock.checked),
    shown: selects.map((select) => select.options[select.selectedIndex].text),
    labels: selects.map((select) => Array.from(select.labels).map((label) => label.textContent).join()),
  };
}

// The contrast of each text on the page against the ground it stands on
// (WCAG's ratio), the held selector's included, which axe-core passes over
// as disabled: [text, ratio] for each one under 4.5:1.
function lowContrastTexts() {
  const rgb = (css) => css.match(/[\d.]+/g).map(Number);
  const luminance = ([r, g, b]) =>
    [r, g, b].map((c) => c / 255).map((c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4))
      .reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
  const ground = (element) => {
    for (let at = element; at; at = at.parentElement) {
      const back = rgb(getComputedStyle(at).backgroundColor);
      if (back.length < 4 || back[3] > 0) return back;
    }
    return [255, 255, 255];
  };
  const texts = [...document.querySelectorAll("h1, label, select, footer, p")]
    .filter((element) => element.textContent.trim() && element.getClientRects().length);
  return texts.map((element) => {
    const [a, b] = [luminance(rgb(getComputedStyle(element).color)), luminance(ground(element))];
    return [element.textContent.trim().slice(0, 20), (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)];
  }).filter(([, ratio]) => ratio < 4.5);
}

async function waitFor(session, predicate, what) {
  const deadline = Date.now() + TIMEOUT;
  while (!(await session.run(predicate))) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

const ready = () => document.documentElement.dataset.ready !== undefined;
const SELECTS = ["#score-key", "#degree", "#instrument-key"];
const LOCKS = [0, 1, 2].map((which) => `label.lock:has(input[value="${which}"])`);

async function open(session, url) {
  await session.go(url);
  await waitFor(session, ready, "the rules to load");
}

// A choice made as a keyboard user makes it: focus the selector, then arrow
// keys until the wanted entry (each step is a change, as on the desktop).
async function chooseByKeyboard(session, which, index) {
  const current = await session.run((css) => {
    const select = document.querySelector(css);
    // A disabled selector takes no focus: the keys must then reach nothing.
    document.activeElement?.blur();
    select.focus();
    return select.selectedIndex;
  }, SELECTS[which]);
  const key = index > current ? "ArrowDown" : "ArrowUp";
  await session.keys(...Array(Math.abs(index - current)).fill(key));
}

async function state(session) {
  const { index, disabled, checked } = await session.run(readControls);
  return { index, locked: disabled.indexOf(true), checkedLock: checked.indexOf(true) };
}

async function shot(session, name) {
  await session.screenshot(join(shots, `${engine}-${server}-${name}.png`));
}

// What a page that cannot calculate shows: its message, and every control
// out of use, none drawn as held.
function unavailableControls() {
  const controls = Array.from(document.querySelectorAll("select[data-selector], input[name=lock]"));
  return {
    allDisabled: controls.every((control) => control.disabled),
    held: Array.from(document.querySelectorAll("select")).filter((select) => getComputedStyle(select).borderTopStyle === "dashed").length,
    shown: Array.from(document.querySelectorAll("select")).map((select) => select.options[select.selectedIndex].text),
    ready: document.documentElement.dataset.ready !== undefined,
  };
}

// The worked examples of the window's behaviour, one after another, each
// from where the last one ended: [action, selector, entry, S, D, I, lock],
// and after a choice what the page says to a screen reader of the follower.
const SESSION_ROWS = [
  ["choose", 0, 5, 5, 2, 7, -1, "筒音(全按)作6"], // F: the degree follows, the G instrument stays
  ["lock", 2, 0, 5, 2, 7, 2], // hold the instrument key
  ["choose", 1, 7, 0, 7, 7, 2, "曲谱1=C"], // degree 2: the score key follows
  ["lock", 0, 0, 0, 7, 7, 0], // hold the score key, free the instrument key
  ["choose", 2, 5, 0, 5, 5, 0, "筒音(全按)作1"], // an F instrument: the degree follows
  ["lock", 1, 0, 0, 5, 5, 1], // hold the degree
  ["choose", 0, 11, 11, 5, 4, 1, "E调箫"], // B: 11 + 5 wraps to E
  ["choose", 2, 0, 7, 5, 0, 1, "曲谱1=G"], // C instrument: 0 - 5 wraps to G
];

let site = await startSite(folder);
const origin = site.origin;
const session = await launch(engine);
try {
  if (engine !== "webkit") await session.setSize(1024, 768);
  else await session.setSize(1024, 768);

  await check("opens on G, 5, G with nothing locked, every selector labelled", async () => {
    await open(session, `${origin}/`);
    const controls = await session.run(readControls);
    assert.deepEqual(controls.index, [7, 0, 7]);
    assert.deepEqual(controls.shown, ["G", "5", "G"]);
    assert.deepEqual(controls.disabled, [false, false, false]);
    assert.deepEqual(controls.checked, [false, false, false]);
    assert.deepEqual(controls.labels, ["曲谱1=", "筒音(全按)作", "调箫"]);
    assert.equal(await session.run(() => document.title), "Tonmira");
    assert.equal(await session.run(() => document.documentElement.dataset.rules), "wasm");
    await shot(session, "desktop-light");
  });

  // The page as it arrives, before any script: what the first paint shows,
  // and all a browser without JavaScript ever shows.
  await check("the markup alone shows G, 5, G, every control disabled, says why without JavaScript, names its licence", async () => {
    const markup = await session.run(async () => {
      const page = new DOMParser().parseFromString(await (await fetch("./")).text(), "text/html");
      const selects = [...page.querySelectorAll("select[data-selector]")];
      return {
        shown: selects.map((select) => select.options[select.selectedIndex].text),
        disabled: [...page.querySelectorAll("select[data-selector], input[name=lock]")].map((control) => control.disabled),
        noscript: page.querySelector("noscript")?.textContent.trim(),
        scripts: [...page.querySelectorAll("script")].map((script) => script.textContent),
        licence: await (await fetch(page.querySelector("link[rel=license]").getAttribute("href"))).text(),
      };
    });
    assert.deepEqual(markup.shown, ["G", "5", "G"]);
    // The licence as a reader and a browser extension (LibreJS) find it.
    assert.match(markup.licence, /GNU GENERAL PUBLIC LICENSE\s+Version 3/);
    assert.equal(markup.scripts.length, 2); // the watchdog, then the page's own
    for (const script of markup.scripts) {
      assert.match(script, /^\/\/ @license magnet:\?xt=urn:btih:1f739d935676111cfff4b4693e3816e664797050&dn=gpl-3\.0\.txt GPL-3\.0-or-later\n/);
      assert.match(script, /\n\/\/ @license-end\n$/);
    }
    assert.deepEqual(markup.disabled, Array(6).fill(true));
    assert.match(markup.noscript, /JavaScript/);
  });

  await check("the window's worked examples, by keyboard and by pointer", async () => {
    for (const [action, which, entry, s, d, i, lock, news] of SESSION_ROWS) {
      if (action === "choose") await chooseByKeyboard(session, which, entry);
      else await session.click(LOCKS[which]);
      const { index, locked, checkedLock } = await state(session);
      const row = `${action} ${which} ${entry}`;
      assert.deepEqual([...index, locked], [s, d, i, lock], row);
      assert.equal(checkedLock, locked, `${row}: the checked lock is the locked selector`);
      if (news) assert.equal(await session.run(() => document.querySelector("#follower-news").textContent), news, row);
    }
  });

  // Headless Chromium and Firefox draw a selector's open list outside the
  // page, where no driver's pointer reaches: the mouse opens it and keys
  // pick in it. WebDriver defines a click on an option as choosing it.
  await check("a pointer choice: the selector's list opened and an entry picked", async () => {
    await open(session, `${origin}/`);
    if (engine === "webkit") {
      await session.click(`${SELECTS[0]} option:nth-child(6)`);
    } else {
      await session.click(SELECTS[0]);
      await session.keys("ArrowUp", "ArrowUp", "Enter");
    }
    assert.deepEqual(await state(session), { index: [5, 2, 7], locked: -1, checkedLock: -1 });
  });

  await check("the locked selector refuses the keyboard and the pointer", async () => {
    await open(session, `${origin}/`);
    await session.click(LOCKS[1]);
    const before = await state(session);
    await chooseByKeyboard(session, before.locked, 3);
    await session.click(SELECTS[before.locked]).catch(() => {});
    assert.deepEqual(await state(session), before);
  });

  // Space on a focused radio button does not check it in headless Firefox
  // driven over WebDriver BiDi (a driver's key, not the page: Chromium and
  // WebKit check it); the arrow keys move and check in all three.
  await check("a lock taken from the keyboard (Tab into the locks, an arrow key) holds its selector", async () => {
    await open(session, `${origin}/`);
    await session.run(() => document.querySelector("#score-key").focus());
    await session.keys("Tab", "ArrowRight");
    assert.deepEqual(await state(session), { index: [7, 0, 7], locked: 1, checkedLock: 1 });
    await chooseByKeyboard(session, 0, 9); // A: the instrument key follows to A
    assert.deepEqual((await state(session)).index, [9, 0, 9]);
  });

  await check("every text, the held selector's too, has 4.5:1 contrast", async () => {
    await open(session, `${origin}/`);
    await session.click(LOCKS[1]);
    assert.equal((await state(session)).locked, 1);
    assert.deepEqual(await session.run(lowContrastTexts), []);
  });

  await check("axe-core finds no violation, in the opening state and with a lock", async () => {
    for (const setup of [() => {}, () => session.click(LOCKS[1])]) {
      await open(session, `${origin}/`);
      await setup();
      await session.run(axeSource);
      const violations = await session.run(async () => {
        const result = await window.axe.run(document);
        return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(" ")}`);
      });
      assert.deepEqual(violations, []);
    }
  });

  await check("at 320 and 390 CSS px: no horizontal scroll, touch targets of 44 px", async () => {
    // WebKitGTK's window cannot be narrower than 447 px.
    for (const width of engine === "webkit" ? [447] : [320, 390]) {
      await session.setSize(width, 844);
      await open(session, `${origin}/`);
      const layout = await session.run(() => ({
        overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        small: [...document.querySelectorAll("select, label.lock")]
          .map((element) => element.getBoundingClientRect())
          .filter((box) => box.width < 44 || box.height < 44).length,
      }));
      assert.deepEqual(layout, { overflow: 0, small: 0 }, `at ${width} px`);
    }
    await session.click(LOCKS[1]);
    await shot(session, "phone-light");
    await session.setSize(1024, 768);
  });

  if (engine === "chromium") {
    await check("phone profile (390 by 844, ratio 3, touch): a tap locks, the follower moves", async () => {
      const { page } = session;
      await page.emulate({ userAgent: await session.browser.userAgent(),
        viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } });
      await open(session, `${origin}/`);
      await page.tap(LOCKS[2]);
      assert.deepEqual(await state(session), { index: [7, 0, 7], locked: 2, checkedLock: 2 });
      await chooseByKeyboard(session, 0, 9); // A: the degree follows to 4
      assert.deepEqual((await state(session)).index, [9, 10, 7]);
      await shot(session, "phone-profile-light");
      await page.emulate({ userAgent: await session.browser.userAgent(),
        viewport: { width: 1024, height: 768 } });
    });

    await check("the accessibility tree names all six controls, the lock's selector unavailable", async () => {
      await open(session, `${origin}/`);
      await session.click(LOCKS[1]);
      const tree = await session.page.accessibility.snapshot({ interestingOnly: false });
      const named = [];
      const walk = (node) => {
        if (["combobox", "radio"].includes(node.role))
          named.push([node.role, node.name, node.description ?? "", node.disabled ?? false, node.checked ?? false].join(" | "));
        (node.children ?? []).forEach(walk);
      };
      walk(tree);
      assert.deepEqual(named, [
        "combobox | 曲谱1= |  | false | false",
        "radio | 锁定曲谱调 | 按下后曲谱调保持不变，另两项互相跟随 | false | false",
        "combobox | 筒音(全按)作 |  | true | false",
        "radio | 锁定筒音唱名 | 按下后筒音唱名保持不变，另两项互相跟随 | false | true",
        "combobox | 调箫 |  | false | false",
        "radio | 锁定箫的调 | 按下后箫的调保持不变，另两项互相跟随 | false | false",
      ]);
    });

    await check("installable: Chromium reports no installability error", async () => {
      await open(session, `${origin}/`);
      await waitFor(session, () => navigator.serviceWorker.controller !== null, "the service worker");
      const client = await session.page.createCDPSession();
      const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, []);
    });
  }

  await check(`${session.errors ? "no console error, and " : ""}no request to another origin`, async () => {
    if (session.errors) assert.deepEqual(session.errors, []);
    const elsewhere = [...session.requests, ...(await session.run(
      () => performance.getEntriesByType("resource").map((entry) => entry.name)))]
      .filter((url) => !url.startsWith(origin) && !url.startsWith("data:"));
    assert.deepEqual(elsewhere, []);
  });

  // After the console check: the refusal is logged as an error.
  await check("the Content-Security-Policy refuses an inline script", async () => {
    const ran = await session.run(() => {
      const script = document.createElement("script");
      script.textContent = "window.inlineScriptRan = true;";
      document.body.append(script);
      return window.inlineScriptRan === true;
    });
    assert.equal(ran, false);
  });

  await check("a new build replaces the installed one: shown at a later visit, the old cache gone", async () => {
    await open(session, `${origin}/`);
    await waitFor(session, () => navigator.serviceWorker.controller !== null, "the service worker");
    const installed = await session.run(() => caches.keys());
    assert.equal(installed.length, 1);
    const next = mkdtempSync(join(tmpdir(), "tonmira-next-build-"));
    try {
      cpSync(folder, next, { recursive: true });
      const worker = join(next, "sw.js");
      writeFileSync(worker, readFileSync(worker, "utf8").replace(installed[0], "tonmira-next-build"));
      // A changed page: the footer's text, outside the hashed script and style.
      const page = join(next, "index.html");
      writeFileSync(page, readFileSync(page, "utf8").replace("<footer>", "<footer>next build: "));
      for (const name of ["index.html", "sw.js"]) writeFileSync(join(next, `${name}.gz`), gzipSync(readFileSync(join(next, name))));
      await site.stop();
      site = await startSite(next, { port: site.port });
      // The visit that finds the new build still gets the installed page;
      // the new worker takes over behind it.
      await open(session, `${origin}/`);
      await waitFor(session, async () => (await caches.keys()).join() === "tonmira-next-build", "the new cache alone");
      await open(session, `${origin}/`);
      assert.match(await session.run(() => document.querySelector("footer").textContent), /^next build: /);
      assert.deepEqual(await state(session), { index: [7, 0, 7], locked: -1, checkedLock: -1 });
    } finally {
      rmSync(next, { recursive: true, force: true });
    }
  });

  await check("offline: with the server gone, the page opens (query string and all) and calculates", async () => {
    await open(session, `${origin}/`);
    await waitFor(session, () => navigator.serviceWorker.controller !== null, "the service worker");
    await site.stop();
    await open(session, `${origin}/?from=chat`);
    assert.deepEqual(await state(session), { index: [7, 0, 7], locked: -1, checkedLock: -1 });
    await chooseByKeyboard(session, 0, 5);
    assert.deepEqual((await state(session)).index, [5, 2, 7]);
  });
} finally {
  await session.close();
  await site.stop().catch(() => {});
}

// What can go wrong in a player's browser, played by the Node server, each
// in a browser of its own: they leave errors in the console on purpose.
const SCRIPT_FAULT = `{
  const { get } = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "selectedIndex");
  Object.defineProperty(HTMLSelectElement.prototype, "selectedIndex",
    { get, set() { throw new Error("a fault put in by the test"); } });
}`;
const withoutWasm = (policy) => policy.replace(" 'wasm-unsafe-eval'", "");

// `options.folder`: another folder to serve (a changed copy of the page's).
async function withFault(name, options, body) {
  const faultSite = await serve(options.folder ?? folder, options);
  const faulty = await launch(engine);
  try {
    await check(name, async () => {
      if (engine !== "webkit") await faulty.setSize(1024, 768);
      await faulty.go(`${faultSite.origin}/`);
      await body(faulty, faultSite.origin);
    });
  } finally {
    await faulty.close();
    await faultSite.stop();
  }
}

async function worksWith(kind, faulty) {
  await waitFor(faulty, ready, "the rules to load");
  assert.equal(await faulty.run(() => document.documentElement.dataset.rules), kind);
  for (const [action, which, entry, s, d, i, lock] of SESSION_ROWS) {
    if (action === "choose") await chooseByKeyboard(faulty, which, entry);
    else await faulty.click(LOCKS[which]);
    const { index, locked } = await state(faulty);
    assert.deepEqual([...index, locked], [s, d, i, lock], `${action} ${which} ${entry}`);
  }
}

if (!nginxConf) {
  await withFault("without WebAssembly in the browser: the same rules as script, every worked example",
    { before: "delete window.WebAssembly;" }, (faulty) => worksWith("script", faulty));

  // WebKitGTK 2.50 does not apply a policy to WebAssembly: it compiles the
  // module regardless, and the page rightly uses it.
  await withFault("WebAssembly refused by the host's own policy: the same rules as script",
    { headers: { "Content-Security-Policy": withoutWasm(pagePolicy(folder)) } },
    (faulty) => worksWith(engine === "webkit" ? "wasm" : "script", faulty));

  await withFault("only index.html on the server: the page still calculates", { only: ["index.html"] },
    async (faulty) => {
      await waitFor(faulty, ready, "the rules to load");
      await chooseByKeyboard(faulty, 0, 5);
      assert.deepEqual((await state(faulty)).index, [5, 2, 7]);
    });

  // What a page that cannot calculate must show: its message, read as an
  // alert, and no control held or usable.
  async function saysItCannot(faulty, name) {
    await waitFor(faulty, () => document.documentElement.dataset.failed !== undefined, "the failure");
    const failure = await faulty.run(() => {
      const element = document.querySelector("#failure");
      return { role: element.getAttribute("role"), text: element.textContent, seen: element.getClientRects().length > 0 };
    });
    assert.deepEqual(failure, { role: "alert", text: "计算规则未能载入，本页现在无法计算。请重新打开本页，或换用其他浏览器。", seen: true });
    assert.deepEqual(await faulty.run(unavailableControls), { allDisabled: true, held: 0, shown: ["G", "5", "G"], ready: false });
    assert.deepEqual(await faulty.run(lowContrastTexts), []);
    await shot(faulty, name);
  }

  await withFault("a fault in the page's script: a message read as an alert, no control held or usable",
    { before: SCRIPT_FAULT }, (faulty) => saysItCannot(faulty, "failure"));

  // A browser that cannot run the page's script at all (too old to read
  // it, or refusing it) runs nothing of it: played by a copy of the page
  // whose script no longer has the hash its policy allows. The watchdog
  // before it must speak.
  const refused = mkdtempSync(join(tmpdir(), "tonmira-refused-"));
  cpSync(folder, refused, { recursive: true });
  const refusedPage = readFileSync(join(folder, "index.html"), "utf8").replace(/<script>(?=[^<]*RULES_WASM)/, "<script>\n");
  writeFileSync(join(refused, "index.html"), refusedPage);
  try {
    await withFault("the page's script refused: the watchdog shows the message, no control held or usable",
      { folder: refused }, (faulty) => saysItCannot(faulty, "script-refused"));
  } finally {
    rmSync(refused, { recursive: true, force: true });
  }

  // What browsers of 2016 lack, taken away from today's: the page still
  // calculates, every worked example.
  await withFault("no performance.mark (iOS 10): the page calculates",
    { before: "delete Performance.prototype.mark;" }, (faulty) => worksWith("wasm", faulty));
  await withFault("no iterator on NodeList and HTMLCollection (Chrome 49 and 50): the page calculates",
    { before: "delete NodeList.prototype[Symbol.iterator]; delete HTMLCollection.prototype[Symbol.iterator];" },
    (faulty) => worksWith("wasm", faulty));

  if (engine === "chromium") {
    await withFault("JavaScript off: the message shows, the opening state too, no control held", {},
      async (faulty, faultOrigin) => {
        await faulty.page.setJavaScriptEnabled(false);
        await faulty.go(`${faultOrigin}/`);
        const message = await faulty.run(() => [...document.querySelectorAll("noscript p, p.failure")]
          .filter((element) => element.getClientRects().length > 0).map((element) => element.textContent));
        assert.equal(message.length, 1);
        assert.match(message[0], /JavaScript/);
        assert.deepEqual(await faulty.run(unavailableControls), { allDisabled: true, held: 0, shown: ["G", "5", "G"], ready: false });
        await shot(faulty, "no-javascript");
      });
  }
}

// The dark scheme, in a browser asked for it from the start.
const darkSite = await startSite(folder);
const dark = await launch(engine, { dark: true });
try {
  await check("dark scheme: the page follows it, every text at 4.5:1 contrast", async () => {
    await dark.setSize(1024, 768);
    await open(dark, `${darkSite.origin}/`);
    assert.equal(await dark.run(() => matchMedia("(prefers-color-scheme: dark)").matches), true);
    await shot(dark, "desktop-dark");
    await dark.setSize(engine === "webkit" ? 447 : 390, 844);
    await open(dark, `${darkSite.origin}/`);
    await dark.click(LOCKS[1]);
    assert.deepEqual(await dark.run(lowContrastTexts), []);
    await shot(dark, "phone-dark");
  });
} finally {
  await dark.close();
  await darkSite.stop();
}

console.log(failures ? `${failures} check(s) failed in ${engine}` : `all checks passed in ${engine}`);
process.exit(failures ? 1 : 0);
