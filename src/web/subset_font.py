#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Cuts a font down to the characters of the string literals in the given
sources, so that the web build carries only the glyphs its window shows, and
a changed text cannot lose its glyphs: the subset is made from the texts at
every build that changes them.

    subset_font.py FONT OUTPUT SOURCE...

FONT may be a collection (.ttc); its first face is taken.
"""

import re
import sys

from fontTools import subset

# A C++ string literal, with its escapes; its characters are what is kept.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def characters(paths):
    found = {" "}
    for path in paths:
        with open(path, encoding="utf-8") as source:
            for match in LITERAL.finditer(source.read()):
                found.update(match.group(1))
    return "".join(sorted(found))


def main():
    font, output, *sources = sys.argv[1:]
    if not sources:
        sys.exit(__doc__)
    # pyftsubset's own entry point, from Debian's python3-fonttools.
    subset.main([font, "--font-number=0", "--text=" + characters(sources), "--output-file=" + output])


if __name__ == "__main__":
    main()
