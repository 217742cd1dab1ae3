// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The web version black-box: the folder served on 127.0.0.1, opened in
// Debian's Chromium (headless), used with real clicks, taps and keys.
//   usage: node test_page.mjs FOLDER   (TONMIRA_SCREENSHOTS: where to keep
//   the desktop- and phone-size screenshots)
//
// The toolkit draws everything into one canvas, with nothing a page can
// read, so the selectors are read by their pixels: a selector showing a
// value looks exactly like the same selector showing that value chosen
// another way, and choosing the value a selector already shows leaves it
// as it was. A wrong value (any other entry) would not match.

import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join, resolve } from "node:path";
import { test, after, before } from "node:test";
import { serve, launch, settled, TIMEOUT } from "./browser.mjs";

const folder = resolve(process.argv[2]);
const screenshots = process.env.TONMIRA_SCREENSHOTS;

// The dialog's client area and, in it, the three selectors (score key,
// degree, instrument key) and their lock buttons, in the window's logical
// pixels; and the frame the web platform draws round it.
const SIZE = { width: 437, height: 341 };
const FRAME = { left: 4, top: 26, right: 4, bottom: 4 };
const SCORE = 0;
const DEGREE = 1;
const INSTRUMENT = 2;
const SELECTORS = [[230, 70, 61, 31], [150, 170, 61, 31], [300, 170, 61, 31]];
const LOCKS = [[250, 110, 21, 16], [220, 180, 21, 16], [280, 180, 21, 16]];
const EMPTY = [10, 10, 20, 20];
// Inside a selector's focus frame: what it shows, not whether it has focus.
const INSET = 5;

let site;
let browser;
const problems = [];

before(async () => {
  site = await serve(folder);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  site?.server.close();
});

// One visit: a fresh browser context (no cache) on the page, with every
// console error, uncaught exception and request to another origin recorded.
class Visit {
  static async open(options = { viewport: { width: 800, height: 600 } }) {
    const visit = new Visit();
    visit.touch = Boolean(options.hasTouch);
    visit.context = await browser.newContext(options);
    visit.page = await visit.context.newPage();
    const page = visit.page;
    page.on("console", (message) => {
      if (message.type() === "error") problems.push(`console error: ${message.text()}`);
    });
    page.on("pageerror", (error) => problems.push(`uncaught: ${error.message}`));
    page.on("request", (request) => {
      if (new URL(request.url()).origin !== site.origin && !request.url().startsWith("data:"))
        problems.push(`request to another origin: ${request.url()}`);
    });
    await page.goto(site.origin + "/", { timeout: TIMEOUT });
    await visit.settle();
    // Where the toolkit placed the window: its client area centred (halves
    // rounded up) on the screen, in logical pixels at the scale the page
    // chose for the screen.
    const scale = (visit.scale = await page.evaluate(() => fit));
    const viewport = page.viewportSize();
    const centred = (room, size) => Math.floor((room / scale - size) / 2 + 0.5) * scale;
    visit.origin = { x: centred(viewport.width, SIZE.width), y: centred(viewport.height, SIZE.height) };
    visit.outer = {
      x: visit.origin.x - FRAME.left * scale,
      y: visit.origin.y - FRAME.top * scale,
      width: (SIZE.width + FRAME.left + FRAME.right) * scale,
      height: (SIZE.height + FRAME.top + FRAME.bottom) * scale,
    };
    // A click on an empty spot of the dialog activates the window, as a
    // player's first touch would; an active window is drawn differently. A
    // selector whose list has been open once keeps a lighter look, so each
    // list is opened and closed once, and every selector compared has the
    // same history.
    await visit.click(EMPTY);
    if (!visit.touch) {
      for (const selector of SELECTORS) {
        await visit.click(selector);
        await page.keyboard.press("Escape");
      }
    }
    return visit;
  }

  settle() {
    return settled(this.page);
  }

  // A rectangle of the dialog, in the page's pixels.
  area([x, y, width, height], inset = 0) {
    const s = this.scale;
    return {
      x: this.origin.x + (x + inset) * s,
      y: this.origin.y + (y + inset) * s,
      width: (width - 2 * inset) * s,
      height: (height - 2 * inset) * s,
    };
  }

  centre(rectangle) {
    const { x, y, width, height } = this.area(rectangle);
    return { x: x + width / 2, y: y + height / 2 };
  }

  // What each selector shows, as pixels, with the pointer on an empty spot
  // of the dialog (a selector under it is drawn highlighted, and one it left
  // for outside the window is never told).
  async shown() {
    if (!this.touch) {
      const { x, y } = this.centre(EMPTY);
      await this.page.mouse.move(x, y);
    }
    await this.settle();
    return Promise.all(SELECTORS.map((s) => this.page.screenshot({ clip: this.area(s, INSET) })));
  }

  // A click, or on a touch screen a tap.
  async click(rectangle) {
    const { x, y } = this.centre(rectangle);
    if (this.touch) await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y);
    await this.settle();
  }

  // Opens a selector's list with a click, and picks an entry with keys.
  async choose(selector, ...keys) {
    await this.click(SELECTORS[selector]);
    for (const key of keys) await this.page.keyboard.press(key);
    await this.settle();
  }

  async close() {
    await this.context.close();
  }
}

test("the window opens showing G, 5, G", async () => {
  const visit = await Visit.open();
  const first = await visit.shown();
  if (screenshots) {
    await mkdir(screenshots, { recursive: true });
    await writeFile(join(screenshots, "desktop.png"), await visit.page.screenshot());
  }
  // Choosing what a selector shows changes nothing; choosing anything else
  // would change its pixels (see the follower test).
  for (const [selector, value] of [[SCORE, "g"], [DEGREE, "5"], [INSTRUMENT, "g"]]) {
    await visit.choose(selector, value, "Enter");
    const now = await visit.shown();
    for (let i = 0; i < 3; i++)
      assert.ok(now[i].equals(first[i]), `choosing "${value}" in selector ${selector} changed selector ${i}`);
  }
  await visit.close();
});

test("a new score key makes the degree follow, the instrument stays", async () => {
  // The reference: 4 chosen directly in the degree selector.
  const reference = await Visit.open();
  await reference.choose(DEGREE, "4", "Enter");
  const fourShown = (await reference.shown())[DEGREE];
  await reference.close();

  const visit = await Visit.open();
  const before = await visit.shown();
  // G, then bA, then A: the degree follows to 4 on a G instrument.
  await visit.choose(SCORE, "ArrowDown", "ArrowDown", "Enter");
  const now = await visit.shown();
  assert.ok(!now[SCORE].equals(before[SCORE]), "the score key did not change");
  assert.ok(now[DEGREE].equals(fourShown), "the degree that followed does not show 4");
  assert.ok(now[INSTRUMENT].equals(before[INSTRUMENT]), "the instrument key changed");
  await visit.close();
});

test("a lock press holds its selector", async () => {
  const visit = await Visit.open();
  const before = await visit.shown();
  await visit.click(LOCKS[DEGREE]);
  const locked = await visit.shown();
  assert.ok(!locked[DEGREE].equals(before[DEGREE]), "the held degree selector is not greyed");
  await visit.choose(SCORE, "ArrowDown", "ArrowDown", "Enter");
  const now = await visit.shown();
  assert.ok(!now[SCORE].equals(locked[SCORE]), "the score key did not change");
  assert.ok(now[DEGREE].equals(locked[DEGREE]), "the held degree changed");
  assert.ok(!now[INSTRUMENT].equals(locked[INSTRUMENT]), "the instrument key did not follow");
  await visit.close();
});

test("at a phone's size the whole window shows and answers touch", async () => {
  const visit = await Visit.open({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  assert.ok(visit.scale < 1, "the window was not made smaller for a 390-pixel screen");
  const { x: left, y: top, width, height } = visit.outer;
  assert.ok(left >= 0 && top >= 0 && left + width <= 390 && top + height <= 844,
    `the window (${width}×${height} at ${left},${top}) does not fit the screen`);
  const before = await visit.shown();
  await visit.click(LOCKS[DEGREE]);
  const now = await visit.shown();
  assert.ok(!now[DEGREE].equals(before[DEGREE]), "a tap on the degree's lock did not hold it");
  if (screenshots) await writeFile(join(screenshots, "phone.png"), await visit.page.screenshot());
  await visit.close();
});

test("closing the window ends the program, and the page says so", async () => {
  const visit = await Visit.open();
  await visit.click(SELECTORS[DEGREE]);
  await visit.page.keyboard.press("Escape"); // closes the list
  await visit.page.keyboard.press("Escape"); // closes the dialog
  await visit.page.waitForFunction(() => document.getElementById("status").style.display !== "none",
    null, { timeout: TIMEOUT });
  assert.match(await visit.page.textContent("#message"), /closed/);
  await visit.close();
});

test("no console error, no uncaught exception, no request elsewhere", () => {
  assert.deepEqual(problems, []);
  assert.ok(site.requests.includes("/tonmira.wasm"), `requests: ${site.requests}`);
});
