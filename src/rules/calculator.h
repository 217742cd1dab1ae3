// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "circle.h"

#include <array>
#include <cstdint>

// The calculator's whole behaviour as pure functions on a value: the three
// selector indices and which of them is locked. The window's slots ask
// followerOf() and pressLock() what to do to the selectors, and the toolkit
// nests the follower's own slot inside the set; the web page has no toolkit,
// so choose() does that nesting itself (a set that really changes an index
// runs that selector's recalculation). Both run this one rule. Nothing here
// allocates or throws, so it compiles for a bare WebAssembly target with no
// C++ runtime.
namespace rules {

enum Selector : std::uint8_t { ScoreKey = 0, Degree = 1, InstrumentKey = 2 };
constexpr int selectorCount = 3;
constexpr int noLock = -1;

struct CalculatorState
{
    std::array<int, selectorCount> index;
    int locked;
};

// Score key G, degree 5, instrument key G, nothing locked.
constexpr CalculatorState openingState()
{
    return {{7, 0, 7}, noLock};
}

namespace detail {

constexpr int nextInCycle(int selector)
{
    return selector == InstrumentKey ? ScoreKey : selector + 1;
}

constexpr void setIndex(CalculatorState &state, int selector, int newIndex);

// The index that makes instrument key = score key + degree hold again when
// `follower` alone is changed.
constexpr int solvedFor(const CalculatorState &state, int follower)
{
    const auto &[scoreKey, degree, instrumentKey] = state.index;
    switch (follower) {
    case ScoreKey:
        return wrappedDifference(instrumentKey, degree);
    case Degree:
        return wrappedDifference(instrumentKey, scoreKey);
    default:
        return wrappedSum(scoreKey, degree);
    }
}

} // namespace detail

// Which selector follows once `sender` has changed, and to which index: the
// next selector in the cycle score key -> degree -> instrument key, unless
// it is locked, in which case the one before the sender. The window's slots
// apply this to the selectors, the page's rules to the state below.
struct Follow
{
    int selector;
    int index;
};

constexpr Follow followerOf(const CalculatorState &state, int sender)
{
    const int next = detail::nextInCycle(sender);
    const int follower = state.locked == next ? detail::nextInCycle(next) : next;
    return {follower, detail::solvedFor(state, follower)};
}

namespace detail {

constexpr void recalculate(CalculatorState &state, int sender)
{
    const Follow follow = followerOf(state, sender);
    setIndex(state, follow.selector, follow.index);
}

// A set to the index already shown changes nothing and runs nothing, which
// is what ends the cascade after the follower's own recalculation.
constexpr void setIndex(CalculatorState &state, int selector, int newIndex)
{
    if (state.index[selector] == newIndex)
        return;
    state.index[selector] = newIndex;
    recalculate(state, selector);
}

} // namespace detail

// The player picks `newIndex` (0 to 11) in `selector`. The locked selector
// cannot be chosen: its state comes back unchanged.
constexpr CalculatorState choose(CalculatorState state, int selector, int newIndex)
{
    if (selector != state.locked)
        detail::setIndex(state, selector, newIndex);
    return state;
}

// A press on a selector's lock holds that selector and frees the other two;
// no index changes.
constexpr CalculatorState pressLock(CalculatorState state, int selector)
{
    state.locked = selector;
    return state;
}

} // namespace rules
