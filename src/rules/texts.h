// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "calculator.h"

#include <array>

// Every word the calculator shows or speaks, written once. The window passes
// each through the toolkit's translation lookup; the web page's build prints
// them with the scales (page_facts), so a player reads and hears the same
// words in the window and on the page.
namespace rules {

constexpr const char *windowTitle = "Tonmira";

// The labels before the selectors, in the rules' order, and the footer.
constexpr std::array<const char *, selectorCount> selectorLabels = {
    "曲谱1=",
    "筒音(全按)作",
    "调箫",
};
constexpr const char *attribution = "箫友论坛 forum.tonmira.example";

// What a screen reader says for each lock button: which quantity it holds.
// The window shows the buttons without a caption, so these are their only
// words.
struct LockText
{
    const char *name;
    const char *description;
};
constexpr std::array<LockText, selectorCount> lockTexts = {{
    {"锁定曲谱调", "按下后曲谱调保持不变，另两项互相跟随"},
    {"锁定筒音唱名", "按下后筒音唱名保持不变，另两项互相跟随"},
    {"锁定箫的调", "按下后箫的调保持不变，另两项互相跟随"},
}};

} // namespace rules
