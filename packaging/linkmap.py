# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the linker's map (-Wl,-Map=FILE) of a statically linked
tonmira.exe says: which inputs gave the .exe bytes, and how many. The
notices and bills of materials are made from the inputs; tools/exe-size
prints the sizes, largest first. Debug sections, which the release .exe does
not carry, and .bss, which takes no room in the file, are left out.

    python3 -m packaging.linkmap MAP-FILE [HOW-MANY]
"""

import collections
import os
import re
import sys

# Input sections that end up in the file: code, read-only and writable data,
# unwind tables, and the rest of what a PE image carries.
COUNTED = re.compile(r"\.(text|rdata|data|pdata|xdata|idata|CRT|tls|rsrc|ctors|dtors)\b")
ENTRY = re.compile(r"^ (\.\S+)(?:\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(.+))?$")
CONTINUED = re.compile(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(.+)$")


def split_origin(origin):
    """'/x/lib/libQt6Gui.a(qimage.cpp.obj)' -> ('/x/lib/libQt6Gui.a', 'qimage.cpp.obj');
    an object file given by itself -> (None, its path)."""
    match = re.fullmatch(r"(.*)\((.*)\)", origin)
    return (match.group(1), match.group(2)) if match else (None, origin)


def library_and_object(origin):
    """'/x/lib/libQt6Gui.a(qimage.cpp.obj)' -> ('libQt6Gui.a', 'qimage.cpp.obj')."""
    library, obj = split_origin(origin)
    if library is not None:
        return os.path.basename(library), obj
    return "(objects)", os.path.basename(obj)


def contributions(map_file):
    """Bytes in the file for each input the linker took them from, as the
    map names it: 'LIBRARY-PATH(OBJECT)' or an object file's path."""
    by_origin = collections.Counter()
    section = None
    with open(map_file, encoding="utf-8", errors="replace") as lines:
        in_map = False
        for line in lines:
            if line.startswith("Linker script and memory map"):
                in_map = True
                continue
            if not in_map:
                continue
            entry = ENTRY.match(line)
            if entry:
                section = entry.group(1)
                if entry.group(2) is None:
                    continue  # address, size and file on the next line
                size, origin = int(entry.group(3), 16), entry.group(4)
            else:
                continued = CONTINUED.match(line)
                if not continued or section is None:
                    section = None
                    continue
                size, origin = int(continued.group(2), 16), continued.group(3)
                section_of_line, section = section, None
                if not COUNTED.match(section_of_line):
                    continue
            if entry and not COUNTED.match(section):
                continue
            if size == 0 or origin.startswith("*"):
                continue
            by_origin[origin.strip()] += size
    return by_origin


def sizes(map_file):
    by_library = collections.Counter()
    by_object = collections.Counter()
    for origin, size in contributions(map_file).items():
        library, obj = library_and_object(origin)
        by_library[library] += size
        by_object[library + "(" + obj + ")"] += size
    return by_library, by_object


def main():
    map_file = sys.argv[1]
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    by_library, by_object = sizes(map_file)
    total = sum(by_library.values())
    print("%10s  %5s  %s" % ("bytes", "share", "library"))
    for library, size in by_library.most_common():
        print("%10d  %4.1f%%  %s" % (size, 100 * size / total, library))
    print("%10d  100.0%%  in all" % total)
    print()
    print("%10s  %5s  %s" % ("bytes", "share", "object file (the %d largest)" % top))
    for obj, size in by_object.most_common(top):
        print("%10d  %4.1f%%  %s" % (size, 100 * size / total, obj))


if __name__ == "__main__":
    main()
