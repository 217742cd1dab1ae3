// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Connects the page's controls to the rules. As in the desktop window, the
// state lives in the controls: each selector's selected entry, and the lock
// as the one disabled selector. A selector also keeps, in data-shown, the
// entry the rules last gave it, since its change event comes after the
// browser has already moved its selection.

import { loadRules } from "./rules.js";

const selectors = [...document.querySelectorAll("select[data-selector]")];
const locks = [...document.querySelectorAll("input[name=lock]")];

function shownState() {
  return {
    index: selectors.map((selector) => Number(selector.dataset.shown)),
    locked: selectors.findIndex((selector) => selector.disabled),
  };
}

function show({ index, locked }) {
  selectors.forEach((selector, which) => {
    selector.selectedIndex = index[which];
    selector.dataset.shown = index[which];
    selector.disabled = which === locked;
  });
  locks.forEach((lock, which) => {
    lock.checked = which === locked;
  });
}

// The follower moves without focus; a screen reader hears it from here, in
// the words its field shows ("筒音(全按)作6", "G调箫").
const followerNews = document.querySelector("#follower-news");

function fieldText(which) {
  return [...selectors[which].closest(".field").children]
    .map((element) => (element === selectors[which] ? element.options[element.selectedIndex].text
      : element.matches("label:not(.lock)") ? element.textContent : ""))
    .join("");
}

function choose(which) {
  const before = shownState();
  const after = rules.choose(before, which, selectors[which].selectedIndex);
  show(after);
  const follower = after.index.findIndex((index, other) => other !== which && index !== before.index[other]);
  if (follower >= 0) followerNews.textContent = fieldText(follower);
}

const rules = await loadRules();
show(rules.opening());
selectors.forEach((selector, which) => {
  selector.addEventListener("change", () => choose(which));
});
locks.forEach((lock, which) => {
  lock.addEventListener("change", () => show(rules.pressLock(shownState(), which)));
});
document.documentElement.dataset.ready = "";
performance.mark("tonmira-ready");

if ("serviceWorker" in navigator) {
  navigator.serviceWorker.register("sw.js");
}
