// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The calculator's rules, built from the same C++ as the desktop's, in the
// page itself so that the first visit needs no second round trip. Two forms
// of the one build come with it (make_page.py puts them before this text):
// RULES_WASM, the WebAssembly module's bytes in base64, and asmFunc, the
// same module turned into plain JavaScript by binaryen's wasm2js, for a
// browser where WebAssembly is missing or refused.
//
// The page gets the rules as functions on plain state objects:
// { index: [score key, degree, instrument key], locked: -1 or a selector }.
// A state crosses into the rules as one integer, four bits a field, the
// locked selector stored plus one (src/web/exports.cpp).

const RULES_BITS = 4;
const RULES_MASK = (1 << RULES_BITS) - 1;

const packState = ({ index, locked }) =>
  index[0] | (index[1] << RULES_BITS) | (index[2] << (2 * RULES_BITS)) | ((locked + 1) << (3 * RULES_BITS));

const unpackState = (packed) => ({
  index: [0, 1, 2].map((field) => (packed >> (field * RULES_BITS)) & RULES_MASK),
  locked: ((packed >> (3 * RULES_BITS)) & RULES_MASK) - 1,
});

// The module is a few hundred bytes: compiled at once, without a promise
// to wait for.
function wasmExports() {
  const bytes = Uint8Array.from(atob(RULES_WASM), (character) => character.charCodeAt(0));
  return new WebAssembly.Instance(new WebAssembly.Module(bytes)).exports;
}

function scriptExports() {
  return asmFunc({ abort: () => { throw new Error("the rules stopped"); } });
}

function rulesFrom(exports, kind) {
  return {
    kind,
    opening: () => unpackState(exports.tonmira_opening()),
    choose: (state, selector, index) => unpackState(exports.tonmira_choose(packState(state), selector, index)),
    pressLock: (state, selector) => unpackState(exports.tonmira_press_lock(packState(state), selector)),
  };
}

// WebAssembly where the browser runs it; otherwise the same rules as script.
function loadRules() {
  try {
    return rulesFrom(wasmExports(), "wasm");
  } catch (error) {
    return rulesFrom(scriptExports(), "script");
  }
}
