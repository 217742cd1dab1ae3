// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Keeps the page from ever being silent. The calculator's own script, next,
// needs a browser of 2016 or later; an older one cannot even read it and
// drops it whole, and a browser may refuse it for other reasons. So when the
// page has loaded and that script has neither made it ready nor said why it
// cannot calculate, this says so, with the same message. Written in the
// JavaScript of 2009 (ES5), with every call it makes checked first, so that
// any browser that runs inline scripts by their hash runs this one to the end.

(function () {
  "use strict";
  function sayWhenSilent() {
    var root = document.documentElement;
    if (root.hasAttribute("data-ready") || root.hasAttribute("data-failed")) return;
    root.setAttribute("data-failed", "");
    var failure = document.getElementById("failure");
    // Filled only now, so that screen readers announce the alert.
    if (failure) failure.textContent = failure.getAttribute("data-message");
  }
  if (window.addEventListener) window.addEventListener("load", sayWhenSilent, false);
})();
