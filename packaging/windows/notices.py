# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The third-party notices of the statically linked tonmira.exe, made from
what the linker put into it, not written by hand.

The linker's map names every input that gave the .exe bytes. Each one is
traced to a component:
- the toolkit's libraries and objects to Qt, and each object of its
  libraries to the third-party code in Qt's source that the compiler
  recorded it was made from, as Qt's own qt_attribution.json files delimit
  it (packaging.windows.trace, run when the toolkit was built);
- the compiler's and the MinGW-w64 runtime's libraries to the Debian
  package that installed them, with Debian's copyright file for it;
- the program's own objects to Tonmira.
A component that no longer gives the .exe any byte drops out by itself.

  python3 -m packaging.windows.notices write MAP TOOLKIT BUILD_DIR OUT_DIR
      Writes THIRD-PARTY-NOTICES.txt and licences/ into OUT_DIR.
  python3 -m packaging.windows.notices check MAP TOOLKIT BUILD_DIR NOTICES_FILE
      Fails unless the notices name exactly the components the map has.
"""

import collections
import json
import os
import re
import shutil
import sys
from pathlib import Path

from debian.deb822 import Dsc

from packaging import dpkg, linkmap

# -- the components in a map -------------------------------------------------

def toolkit_index(toolkit):
    """What packaging.windows.trace kept of the toolkit's source."""
    return json.loads((Path(toolkit) / "source" / "licences" / "index.json").read_text(encoding="utf-8"))


def components(map_file, toolkit, build_dir, index):
    """{component id: set of inputs (library or object names)} for every
    input of the map that gave the .exe bytes."""
    toolkit = os.path.realpath(toolkit)
    build = os.path.realpath(build_dir)
    found = collections.defaultdict(set)
    for origin in linkmap.contributions(map_file):
        library, obj = linkmap.split_origin(origin)
        path = os.path.realpath(os.path.join(build_dir, library or obj))
        name = os.path.basename(library or obj)
        if not os.path.exists(path):
            continue  # not a file: a linker-script value
        if path.startswith(toolkit + os.sep):
            found["qt"].add(name)
            if library:
                member = f"{name}({obj})"
                if member not in index["members"]:
                    sys.exit(f"{member}: not in the toolkit's trace, so the code in it is not known")
                for attribution in index["members"][member]:
                    found["qt:" + attribution].add(member)
        elif path.startswith("/usr/"):
            found["debian:" + dpkg.owner(path)].add(name)
        elif path.startswith(build + os.sep):
            found["tonmira"].add(name)
        else:
            # Neither the toolkit, nor Debian's, nor built here: whose it is,
            # and under which licence, is not known.
            sys.exit(f"{path}: a linker input from outside the toolkit, /usr and the build folder")
    return found


# -- the notices --------------------------------------------------------------

RULE = "=" * 76


def qt_source_version(toolkit):
    """The version of Debian's qt6-base source the toolkit was built from,
    as its own .dsc, kept beside it, says; not the host's Qt, which may be
    another."""
    dscs = sorted((Path(os.path.realpath(toolkit)) / "source").glob("qt6-base_*.dsc"))
    if len(dscs) != 1:
        sys.exit(f"{toolkit}: its source/ holds {len(dscs)} qt6-base .dsc files, not one")
    with dscs[0].open(encoding="utf-8") as dsc:
        return Dsc(dsc)["Version"]


def inventory(map_file, toolkit, build_dir):
    """Each component that gives tonmira.exe bytes, as both the notices and
    the bill of materials describe it: its id, name, version, licence as its
    own source states it, copyright, the Debian source package and version
    it is built from, and the inputs of the map it is in."""
    index = toolkit_index(toolkit)
    by_id = {a["Id"]: a for a in index["attributions"]}
    qt_source = qt_source_version(toolkit)
    found = components(map_file, toolkit, build_dir, index)
    entries = []
    for component in sorted(found, key=lambda c: (c != "tonmira", c != "qt", c)):
        entry = {"id": component, "inputs": sorted(found[component]), "copyright": "", "attribution": None}
        if component == "tonmira":
            entry.update(name="Tonmira", version="", licence="GPL-3.0-or-later",
                         copyright="2026 The Tonmira developers", source=("tonmira", ""))
        elif component == "qt":
            entry.update(name="Qt 6 (qtbase)", version=re.split(r"[+-]", qt_source)[0],
                         licence="LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only",
                         copyright="2016-2022 The Qt Company Ltd. and other contributors",
                         source=("qt6-base", qt_source))
        elif component.startswith("qt:"):
            attribution = by_id[component[3:]]
            entry.update(name=attribution["Name"], version=attribution["Version"],
                         licence=attribution["LicenseId"] or attribution["License"],
                         copyright=attribution["Copyright"].strip(), source=("qt6-base", qt_source),
                         attribution=attribution)
        elif component.startswith("debian:"):
            package = component[len("debian:"):]
            version, source_package, source_version = dpkg.fields(package)
            entry.update(name=package, version=version, licence="", source=(source_package, source_version))
        entries.append(entry)
    return entries


def modified(toolkit):
    """The notice's lines saying that Qt was changed, when the toolkit was
    built with patches of ours (scripts/toolkit keeps those it applied, and
only those)."""
    count = len(list((Path(os.path.realpath(toolkit)) / "source" / "patches").glob("*.patch")))
    if not count:
        return []
    return [f"Modified: changed by the Tonmira developers ({count} patches), so that the",
            "  program starts on Windows 7 SP1 to 11; the patches are in the source",
            "  bundle's qt6-base/patches/, and what each changes is in its header."]


def write(map_file, toolkit, build_dir, out):
    out = Path(out)
    licences_in = Path(os.path.realpath(toolkit)) / "source" / "licences"
    licences = out / "licences"
    if licences.exists():
        shutil.rmtree(licences)
    licences.mkdir(parents=True)

    sections = []
    for entry in inventory(map_file, toolkit, build_dir):
        component, inputs = entry["id"], ", ".join(entry["inputs"])
        source_package, source_version = entry["source"]
        if component == "tonmira":
            sections.append(("Tonmira", [
                f"Licence: {entry['licence']} (COPYING.txt)",
                f"Copyright: {entry['copyright']}",
                "Source: see README.txt",
                f"In tonmira.exe from: {inputs}"]))
        elif component == "qt":
            for name in ["LGPL-3.0-only.txt", "GPL-2.0-only.txt", "GPL-3.0-only.txt"]:
                shutil.copyfile(licences_in / "LICENSES" / name, licences / f"Qt-{name}")
            shutil.copyfile(licences_in / "debian-copyright.txt", licences / "Qt-debian-copyright.txt")
            sections.append(("Qt 6 (qtbase)", [
                f"Licence: {entry['licence']}; linked statically",
                "  into a GPL-3.0-or-later program, it is used here under the GPL.",
                "  Texts: licences/Qt-LGPL-3.0-only.txt, licences/Qt-GPL-2.0-only.txt,",
                "  licences/Qt-GPL-3.0-only.txt; every file's copyright and licence:",
                "  licences/Qt-debian-copyright.txt (Debian's copyright file).",
                f"Copyright: {entry['copyright']}",
                f"Source: Debian source package {source_package} {source_version}, as built: see README.txt",
                *modified(toolkit),
                f"In tonmira.exe from: {inputs}"]))
        elif component.startswith("qt:"):
            attribution = entry["attribution"]
            text = licences_in / "texts" / f"{attribution['Id']}.txt"
            lines = [f"Part of Qt 6 (qtbase), from {attribution['Folder']}",
                     f"Licence: {entry['licence'] or 'none stated'}"]
            if text.is_file():
                shutil.copyfile(text, licences / f"Qt-{attribution['Id']}.txt")
                lines.append(f"  Text: licences/Qt-{attribution['Id']}.txt")
            if entry["copyright"]:
                lines.append("Copyright: " + entry["copyright"].replace("\n", "\n  "))
            lines.append(f"In tonmira.exe from: {inputs}")
            title = entry["name"] + (f" {entry['version']}" if entry["version"] else "")
            sections.append((f"{title} [{attribution['Id']}]", lines))
        elif component.startswith("debian:"):
            package = entry["name"]
            shutil.copyfile(f"/usr/share/doc/{package}/copyright", licences / f"{package}-copyright.txt")
            sections.append((f"{package} {entry['version']} [{package}]", [
                f"Licence and copyright: licences/{package}-copyright.txt (Debian's copyright file)",
                f"Source: Debian source package {source_package} {source_version}",
                f"In tonmira.exe from: {inputs}"]))

    text = [RULE, "Third-party software in tonmira.exe", RULE, "",
            "tonmira.exe is one statically linked program: Tonmira and the software",
            "below, each listed with the parts of the program it is in. The licence",
            "texts are in the folder licences/ beside this file.", ""]
    for title, lines in sections:
        text += [RULE, title, RULE, *lines, ""]
    (out / "THIRD-PARTY-NOTICES.txt").write_text("\r\n".join(text), encoding="utf-8", newline="")


def noticed(text):
    """The components the text of a notices file names, by the ids in its
    titles. The file has Windows line ends; any line ends will do here."""
    ids = set()
    for title in re.findall(r"^={76}\n(.*)\n={76}$", "\n".join(text.splitlines()), re.M):
        if title.startswith("Tonmira"):
            ids.add("tonmira")
        elif title.startswith("Qt 6 (qtbase)"):
            ids.add("qt")
        elif (match := re.search(r"\[(.*)\]$", title)):
            ids.add(match.group(1))
    return ids


def check(map_file, toolkit, build_dir, notices_file):
    linked = {c.split(":", 1)[-1] for c in components(map_file, toolkit, build_dir, toolkit_index(toolkit))}
    named = noticed(Path(notices_file).read_text(encoding="utf-8"))
    problems = []
    if linked - named:
        problems.append("in the .exe with no notice: " + ", ".join(sorted(linked - named)))
    if named - linked:
        problems.append("noticed but not in the .exe: " + ", ".join(sorted(named - linked)))
    if problems:
        sys.exit(f"{notices_file}: " + "; ".join(problems))
    print(f"{len(named)} components, each in the .exe and noticed")


if __name__ == "__main__":
    command, *arguments = sys.argv[1:]
    {"write": write, "check": check}[command](*arguments)
