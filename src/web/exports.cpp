// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calculator.h"

// The calculator as the web page calls it, compiled to WebAssembly: plain C
// functions on integers, so that the page needs no generated glue. A state
// travels as one integer, four bits a field: score key, degree, instrument
// key, and the locked selector plus one (0: none). The page keeps the state
// in its controls and packs it for each call (src/web/rules.js).

namespace {

constexpr int fieldBits = 4;
constexpr int fieldMask = (1 << fieldBits) - 1;

constexpr int pack(const rules::CalculatorState &state)
{
    return state.index[0] | state.index[1] << fieldBits | state.index[2] << 2 * fieldBits
        | (state.locked + 1) << 3 * fieldBits;
}

constexpr rules::CalculatorState unpack(int packed)
{
    const auto field = [packed](int n) { return packed >> n * fieldBits & fieldMask; };
    return {{field(0), field(1), field(2)}, field(3) - 1};
}

// Anything but a selector's index 0 to 11 (a page out of step with this
// build) comes back unchanged rather than as a state the page cannot show.
constexpr bool isIndex(int value, int count)
{
    return value >= 0 && value < count;
}

} // namespace

extern "C" {

int tonmira_opening()
{
    return pack(rules::openingState());
}

int tonmira_choose(int packed, int selector, int newIndex)
{
    if (!isIndex(selector, rules::selectorCount) || !isIndex(newIndex, rules::stepCount))
        return packed;
    return pack(rules::choose(unpack(packed), selector, newIndex));
}

int tonmira_press_lock(int packed, int selector)
{
    if (!isIndex(selector, rules::selectorCount))
        return packed;
    return pack(rules::pressLock(unpack(packed), selector));
}
}
