// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calculator.h"
#include "scales.h"
#include "texts.h"

#include <cstdio>

// Prints, as JSON, what the web page's markup is written from: the window's
// texts, the two scales and the opening state, all from the same C++ the
// window is built of, so the page never holds a second copy of a word or a
// note name, and its first paint already shows what the rules open on.
namespace {

void printString(const char *text)
{
    std::putchar('"');
    for (const char *c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\')
            std::printf("\\%c", byte);
        else if (byte < 0x20)
            std::printf("\\u%04x", byte);
        else
            std::putchar(byte); // UTF-8 passes through as it is
    }
    std::putchar('"');
}

template<typename Strings> void printList(const Strings &strings)
{
    std::putchar('[');
    const char *separator = "";
    for (const char *text : strings) {
        std::fputs(separator, stdout);
        printString(text);
        separator = ", ";
    }
    std::putchar(']');
}

void printKey(const char *key)
{
    std::printf(",\n \"%s\": ", key);
}

} // namespace

int main()
{
    constexpr rules::CalculatorState opening = rules::openingState();
    std::fputs("{\"title\": ", stdout);
    printString(rules::windowTitle);
    printKey("labels");
    printList(rules::selectorLabels);
    printKey("attribution");
    printString(rules::attribution);
    printKey("lockNames");
    std::array<const char *, rules::selectorCount> names{};
    std::array<const char *, rules::selectorCount> descriptions{};
    for (int which = 0; which < rules::selectorCount; ++which) {
        names[which] = rules::lockTexts[which].name;
        descriptions[which] = rules::lockTexts[which].description;
    }
    printList(names);
    printKey("lockDescriptions");
    printList(descriptions);
    printKey("keyScale");
    printList(rules::keyScale);
    printKey("degreeScale");
    printList(rules::degreeScale);
    printKey("opening");
    std::printf("[%d, %d, %d]", opening.index[0], opening.index[1], opening.index[2]);
    printKey("openingLock");
    std::printf("%d}\n", opening.locked);
    return std::ferror(stdout) ? 1 : 0;
}
