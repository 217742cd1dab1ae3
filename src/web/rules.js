// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Loads the calculator's rules (tonmira.wasm, built from the same C++ as the
// desktop's) and gives them to the page as functions on plain state objects:
// { index: [score key, degree, instrument key], locked: -1 or a selector }.
// A state crosses into WebAssembly as one integer, four bits a field, the
// locked selector stored plus one (src/web/exports.cpp).

const BITS = 4;
const MASK = (1 << BITS) - 1;

const pack = ({ index, locked }) =>
  index[0] | (index[1] << BITS) | (index[2] << (2 * BITS)) | ((locked + 1) << (3 * BITS));

const unpack = (packed) => ({
  index: [0, 1, 2].map((field) => (packed >> (field * BITS)) & MASK),
  locked: ((packed >> (3 * BITS)) & MASK) - 1,
});

export function rulesFrom(exports) {
  return {
    opening: () => unpack(exports.tonmira_opening()),
    choose: (state, selector, index) => unpack(exports.tonmira_choose(pack(state), selector, index)),
    pressLock: (state, selector) => unpack(exports.tonmira_press_lock(pack(state), selector)),
  };
}

export async function loadRules(url = new URL("tonmira.wasm", import.meta.url)) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  let instance;
  try {
    ({ instance } = await WebAssembly.instantiateStreaming(response.clone()));
  } catch {
    // A server that does not send application/wasm: compile from the bytes.
    ({ instance } = await WebAssembly.instantiate(await response.arrayBuffer()));
  }
  return rulesFrom(instance.exports);
}
