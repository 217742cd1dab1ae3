// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Connects the page's controls to the rules (rules.js, before this text in
// the same inline script, at the end of the body, so the controls exist).
// As in the desktop window, the state lives in the controls: each
// selector's selected entry, and the lock as the one disabled selector. A
// selector also keeps, in data-shown, the entry the rules last gave it,
// since its change event comes after the browser has already moved its
// selection.
//
// The markup already shows the opening state, with every control disabled
// until the rules run. A page that cannot calculate says so and leaves its
// controls out of use, drawn as unavailable rather than as held.

// Browsers before Chrome 51 cannot iterate a NodeList or an HTMLCollection:
// each becomes an array by its length and indices, with Array.from.
const root = document.documentElement;
const selectors = Array.from(document.querySelectorAll("select[data-selector]"));
const locks = Array.from(document.querySelectorAll("input[name=lock]"));
const failure = document.querySelector("#failure");

function fail(error) {
  delete root.dataset.ready;
  root.dataset.failed = "";
  for (const control of [...selectors, ...locks]) control.disabled = true;
  // Filled only now, so that screen readers announce the alert.
  failure.textContent = failure.dataset.message;
  console.error(error);
}

// Anything that throws from here on leaves a page that cannot be trusted
// to calculate.
const guarded = (action) => (...args) => {
  try {
    action(...args);
  } catch (error) {
    fail(error);
  }
};

function shownState() {
  return {
    index: selectors.map((selector) => Number(selector.dataset.shown)),
    locked: selectors.findIndex((selector) => selector.disabled),
  };
}

function show({ index, locked }) {
  if (!index.every((value) => value >= 0 && value < 12) || locked < -1 || locked > 2)
    throw new Error(`the rules gave a state the page cannot show: ${index}, lock ${locked}`);
  selectors.forEach((selector, which) => {
    selector.selectedIndex = index[which];
    selector.dataset.shown = index[which];
    selector.disabled = which === locked;
  });
  locks.forEach((lock, which) => {
    lock.disabled = false;
    lock.checked = which === locked;
  });
}

// The follower moves without focus; a screen reader hears it from here, in
// the words its field shows ("筒音(全按)作6", "G调箫").
const followerNews = document.querySelector("#follower-news");

function fieldText(which) {
  return Array.from(selectors[which].closest(".field").children)
    .map((element) => (element === selectors[which] ? element.options[element.selectedIndex].text
      : element.matches("label:not(.lock)") ? element.textContent : ""))
    .join("");
}

let rules;

function choose(which) {
  const before = shownState();
  const after = rules.choose(before, which, selectors[which].selectedIndex);
  show(after);
  const follower = after.index.findIndex((index, other) => other !== which && index !== before.index[other]);
  if (follower >= 0) followerNews.textContent = fieldText(follower);
}

guarded(() => {
  rules = loadRules();
  root.dataset.rules = rules.kind;
  show(rules.opening());
  selectors.forEach((selector, which) => {
    selector.addEventListener("change", guarded(() => choose(which)));
  });
  locks.forEach((lock, which) => {
    lock.addEventListener("change", guarded(() => show(rules.pressLock(shownState(), which))));
  });
  root.dataset.ready = "";
  // For the benchmark; Safari before iOS 11 has no marks.
  if (window.performance && performance.mark) performance.mark("tonmira-ready");
})();

// The worker keeps the page for later visits and offline; it waits for the
// page's load so that it takes nothing from the first one. A page opened
// as a file calculates too, but browsers give files no worker.
if (root.dataset.ready !== undefined && "serviceWorker" in navigator && location.protocol.startsWith("http")) {
  addEventListener("load", () => navigator.serviceWorker.register("sw.js"));
}
