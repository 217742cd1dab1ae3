# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Which of the third-party code in Qt's source each object of the
toolkit's static libraries was compiled from, as the compiler recorded it
while it built the toolkit (ninja's record of each object's dependencies:
its source file and every header it read), and what the notices need of
Qt's source: each qt_attribution.json's licence files, Qt's LICENSES and
Debian's copyright file (SOURCE_DIR is Debian's source package, unpacked). Run once per toolkit, on its build tree, before
the tree is removed; the notices of every program linked with the toolkit
are then made from what this kept (packaging.windows.notices).

  python3 -m packaging.windows.trace SOURCE_DIR BUILD_DIR OUT_DIR

OUT_DIR/index.json: {"attributions": [...], "members": {"LIBRARY(OBJECT)":
[attribution id, ...]}}, an entry for every object of every static library
the build made, named as a linker's map names it.
"""

import collections
import functools
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path


def attributions(source):
    """Every attribution of Qt's source: its id and fields, the folder of its
    qt_attribution.json, and the files or folder it covers."""
    found = []
    for json_file in sorted(source.rglob("qt_attribution.json")):
        entries = json.loads(json_file.read_text(encoding="utf-8"), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            folder = json_file.parent.relative_to(source)
            base = folder / entry["Path"] if entry.get("Path") else folder
            files = entry.get("Files", "")
            covered = [str(base / name.strip(",")) for name in files.split()] if files else [str(base)]
            found.append({**{key: entry.get(key, "") for key in
                             ["Id", "Name", "Version", "LicenseId", "License", "LicenseFile", "Copyright", "Homepage"]},
                          "Folder": str(folder), "Covers": covered})
    return found


def ninja(build, *arguments):
    return subprocess.run(["ninja", "-C", str(build), "-t", *arguments], check=True, capture_output=True,
                          text=True).stdout


def static_libraries(build):
    """The static libraries the build makes, as paths in the build tree."""
    found = []
    for line in ninja(build, "targets", "all").splitlines():
        path, _, rule = line.rpartition(": ")
        if rule.endswith("_STATIC_LIBRARY_LINKER") or "_STATIC_LIBRARY_LINKER__" in rule:
            found.append(path)
    return sorted(set(found))


def objects_of(build, library):
    """The object files a static library is archived from: its explicit
    inputs in the build's own graph."""
    objects, inside = [], False
    for line in ninja(build, "query", library).splitlines():
        if line.startswith("  input:"):
            inside = True
        elif line.startswith("  outputs:"):
            inside = False
        elif inside and line.startswith("    ") and not line.strip().startswith("|"):
            objects.append(line.strip())
    return objects


def recorded_dependencies(build):
    """{object: [file, ...]}: what the compiler said each object was made
    from, the source file and every header, as ninja keeps it."""
    found, current = {}, None
    for line in ninja(build, "deps").splitlines():
        if line.startswith("    ") and current is not None:
            found[current].append(line.strip())
        elif ": #deps" in line:
            current = line.split(": #deps", 1)[0]
            found[current] = []
        else:
            current = None
    return found


def trace(source, build):
    """{"LIBRARY(OBJECT)": sorted attribution ids} for every object of every
    static library of the build."""
    source, build = Path(source).resolve(), Path(build).resolve()
    covers = [(a["Id"], a["Covers"]) for a in attributions(source)]
    dependencies = recorded_dependencies(build)

    @functools.lru_cache(maxsize=None)
    def covering(file):
        path = (build / file).resolve()
        if source not in path.parents:
            return ()
        relative = str(path.relative_to(source))
        return tuple(i for i, covered in covers if any(relative == c or relative.startswith(c + "/") for c in covered))

    members = collections.defaultdict(set)
    for library in static_libraries(build):
        for obj in objects_of(build, library):
            if obj not in dependencies:
                sys.exit(f"{obj}: the compiler recorded nothing it was made from, so its licences are unknown")
            member = f"{os.path.basename(library)}({os.path.basename(obj)})"
            members[member].update(i for file in dependencies[obj] for i in covering(file))
    if not members:
        sys.exit(f"{build}: no static library found in the build")
    return {member: sorted(ids) for member, ids in sorted(members.items())}


def main():
    source, build, out = sys.argv[1:]
    source, out = Path(source), Path(out)
    attributions_list = attributions(source)
    members = trace(source, build)
    if out.exists():
        shutil.rmtree(out)
    (out / "texts").mkdir(parents=True)
    for attribution in attributions_list:
        if attribution["LicenseFile"]:
            text = source / attribution["Folder"] / attribution["LicenseFile"]
            if text.is_file():
                shutil.copyfile(text, out / "texts" / f"{attribution['Id']}.txt")
    shutil.copytree(source / "LICENSES", out / "LICENSES")
    shutil.copyfile(source / "debian" / "copyright", out / "debian-copyright.txt")
    (out / "index.json").write_text(json.dumps({"attributions": attributions_list, "members": members},
                                               indent=0, sort_keys=True) + "\n", encoding="utf-8")
    print(f"{len(members)} objects traced, {sum(1 for ids in members.values() if ids)} with third-party code")


if __name__ == "__main__":
    main()
