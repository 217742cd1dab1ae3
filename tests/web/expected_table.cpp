// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "referencemodel.h"

#include <cstdio>

// Prints what the reference model expects of every choice, for the web
// rules' test (test_rules.mjs) to hold the WebAssembly build against: one
// line "LOCK S D I SELECTOR INDEX S' D' I'" for every state with
// I = S + D, every lock (-1: none), every selector and every index. The
// locked selector refuses its choice.
int main()
{
    for (int lock = model::NoLock; lock <= model::InstrumentKey; ++lock) {
        for (int score = 0; score < 12; ++score) {
            for (int degree = 0; degree < 12; ++degree) {
                const model::Triple before{score, degree, (score + degree) % 12};
                for (int selector = 0; selector < 3; ++selector) {
                    for (int index = 0; index < 12; ++index) {
                        const model::Triple after = selector == lock
                            ? before
                            : model::expectedAfter(before, lock, selector, index);
                        std::printf("%d %d %d %d %d %d %d %d %d\n", lock, before[0], before[1], before[2],
                                    selector, index, after[0], after[1], after[2]);
                    }
                }
            }
        }
    }
    return 0;
}
