// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calculator.h"

#include <cstdio>

// Prints the calculator's opening state, "S D I LOCK", for the build of the
// web page: its markup is written with these entries selected, so that the
// first paint already shows what the rules open on.
int main()
{
    constexpr rules::CalculatorState opening = rules::openingState();
    std::printf("%d %d %d %d\n", opening.index[0], opening.index[1], opening.index[2], opening.locked);
    return 0;
}
