#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The third-party notices of the statically linked tonmira.exe, made from
what the linker put into it, not written by hand.

The linker's map names every input that gave the .exe bytes. Each one is
traced to a component:
- the toolkit's libraries and objects to Qt, and to each piece of
  third-party code in Qt's source that the object was compiled from or
  #includes, as Qt's own qt_attribution.json files delimit them;
- the compiler's and the MinGW-w64 runtime's libraries to the Debian
  package that installed them, with Debian's copyright file for it;
- the program's own objects to Tonmira.
A component that no longer gives the .exe any byte drops out by itself.

  notices.py index QT_ORIG_TARBALL QT_DEBIAN_TARBALL OUT_DIR
      Once per toolkit: keeps from Qt's source what the notices need (each
      qt_attribution.json with its licence files, Qt's LICENSES and
      Debian's copyright file) and an index of which attributions each
      source file of Qt's takes in.
  notices.py write MAP TOOLKIT BUILD_DIR OUT_DIR
      Writes THIRD-PARTY-NOTICES.txt and licences/ into OUT_DIR.
  notices.py check MAP TOOLKIT BUILD_DIR NOTICES_FILE
      Fails unless the notices name exactly the components the map has.
"""

import collections
import functools
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
from importlib.machinery import SourceFileLoader
from pathlib import Path

HERE = Path(__file__).resolve().parent
exe_size = SourceFileLoader("exe_size", str(HERE.parent.parent / "tools" / "exe-size")).load_module()

# Where, in Qt's source, the code of each of the toolkit's libraries lives.
# A library missing here is searched for in all of src/.
QT_LIBRARY_SOURCES = {
    "libQt6Core.a": ["src/corelib", "src/3rdparty"],
    "libQt6Gui.a": ["src/gui", "src/3rdparty"],
    "libQt6Widgets.a": ["src/widgets"],
    "libQt6EntryPoint.a": ["src/entrypoint"],
    "libqwindows.a": ["src/plugins/platforms/windows", "src/platformsupport", "src/3rdparty"],
    "libqwindowsvistastyle.a": ["src/plugins/styles/modernwindows"],
    "libQt6BundledHarfbuzz.a": ["src/3rdparty/harfbuzz-ng"],
    "libQt6BundledPcre2.a": ["src/3rdparty/pcre2"],
    "libQt6BundledLibpng.a": ["src/3rdparty/libpng"],
    "libQt6BundledZLIB.a": ["src/3rdparty/zlib"],
    "libQt6BundledFreetype.a": ["src/3rdparty/freetype"],
    "libQt6BundledLibjpeg.a": ["src/3rdparty/libjpeg"],
}
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".S", ".s")
DIRECTIVE = re.compile(r"^\s*#\s*(include|if|ifdef|ifndef|elif|else|endif)\b(.*)$")
INCLUDED = re.compile(r'\s*[<"]([^>"]+)[>"]')

# What the target's compiler defines, and what it does not: enough to leave
# out what Qt's sources include only for other systems (macOS's event
# dispatcher, Linux's valgrind hooks). Any other condition counts as true.
WINDOWS = {"Q_OS_WIN", "Q_OS_WIN32", "Q_OS_WIN64", "_WIN32", "_WIN64", "WIN32", "__MINGW32__", "__MINGW64__",
           "Q_CC_MINGW", "Q_CC_GNU"}
NOT_WINDOWS = {"Q_OS_UNIX", "Q_OS_LINUX", "Q_OS_DARWIN", "Q_OS_MACOS", "Q_OS_MAC", "Q_OS_IOS", "Q_OS_TVOS",
               "Q_OS_WATCHOS", "Q_OS_APPLE", "Q_OS_ANDROID", "Q_OS_WASM", "Q_OS_QNX", "Q_OS_VXWORKS",
               "Q_OS_INTEGRITY", "Q_OS_FREEBSD", "Q_OS_NETBSD", "Q_OS_OPENBSD", "Q_OS_BSD4", "Q_OS_HURD",
               "Q_OS_SOLARIS", "Q_OS_HPUX", "Q_OS_AIX", "Q_OS_CYGWIN", "Q_OS_WEBOS", "__APPLE__", "__linux__",
               "__ANDROID__", "__EMSCRIPTEN__", "__unix__", "Q_CC_MSVC", "_MSC_VER", "Q_CC_CLANG"}


class Maybe:
    """Three-valued logic for preprocessor conditions: True, False or not
    known here (None)."""

    def __init__(self, value):
        self.value = value

    def __and__(self, other):
        if self.value is False or other.value is False:
            return Maybe(False)
        return Maybe(True if self.value and other.value else None)

    def __or__(self, other):
        if self.value is True or other.value is True:
            return Maybe(True)
        return Maybe(False if self.value is False and other.value is False else None)

    def __invert__(self):
        return Maybe(None if self.value is None else not self.value)


def condition(expression):
    """True, False or None for an #if expression on the Windows target."""
    expression = re.sub(r"//.*|/\*.*?\*/", "", expression)
    expression = re.sub(r"defined\s*\(\s*(\w+)\s*\)|defined\s+(\w+)", lambda m: m.group(1) or m.group(2), expression)

    def word(match):
        name = match.group(0)
        value = True if name in WINDOWS else False if name in NOT_WINDOWS else None
        return f"Maybe({value})"

    python = re.sub(r"[A-Za-z_]\w*", word, expression)
    python = python.replace("&&", "&").replace("||", "|").replace("!", "~")
    if re.search(r"[^Maybe()TrueFalsNon&|~\s]", python):
        return None  # comparisons, numbers, macros with arguments
    try:
        return eval(python, {"Maybe": Maybe}).value  # noqa: S307 (only Maybe, &, | and ~ reach here)
    except Exception:  # noqa: BLE001 (an expression this reader cannot follow)
        return None


def live_includes(text):
    """The files a source includes, but for those in blocks whose condition
    is false on Windows."""
    found = []
    stack = []  # per open #if: (this branch live, an earlier branch was taken for sure)
    for line in text.splitlines():
        match = DIRECTIVE.match(line)
        if not match:
            continue
        directive, rest = match.groups()
        outer = all(live for live, _ in stack)
        if directive == "include":
            if outer and (included := INCLUDED.match(rest)):
                found.append(included.group(1))
        elif directive in ("if", "ifdef", "ifndef"):
            value = condition(rest) if directive == "if" else condition(rest.strip().split()[0]) if rest.strip() else None
            if directive == "ifndef" and value is not None:
                value = not value
            stack.append((value is not False, value is True))
        elif directive == "elif" and stack:
            _, taken = stack[-1]
            value = condition(rest)
            stack[-1] = (not taken and value is not False, taken or value is True)
        elif directive == "else" and stack:
            _, taken = stack[-1]
            stack[-1] = (not taken, True)
        elif directive == "endif" and stack:
            stack.pop()
    return found


# -- index: once per toolkit ------------------------------------------------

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


def covering(path, attributions_list):
    return sorted({a["Id"] for a in attributions_list
                   if any(path == c or path.startswith(c + "/") for c in a["Covers"])})


def index_source(source):
    """For each compiled source file of Qt's: the attributions it is covered
    by, directly or through the files it #includes, to any depth."""
    attributions_list = attributions(source)
    files = [p for p in source.joinpath("src").rglob("*") if p.is_file()]
    by_name = collections.defaultdict(list)
    for file in files:
        by_name[file.name].append(file)

    def resolve(including, name):
        candidate = (including.parent / name).resolve()
        if candidate.is_file():
            return candidate
        matches = by_name.get(Path(name).name, [])
        return matches[0].resolve() if len(matches) == 1 else None

    included = {}

    def includes(file):
        if file not in included:
            text = file.read_text(encoding="utf-8", errors="replace")
            included[file] = [found for name in live_includes(text) if (found := resolve(file, name))]
        return included[file]

    root = source.resolve()
    index = {}
    for file in files:
        if not file.name.endswith(SOURCE_SUFFIXES):
            continue
        seen, todo = set(), [file.resolve()]
        while todo:
            current = todo.pop()
            if current in seen or root not in current.parents:
                continue
            seen.add(current)
            todo.extend(includes(current))
        ids = sorted({i for f in seen for i in covering(str(f.relative_to(root)), attributions_list)})
        index[str(file.relative_to(source))] = ids
    return attributions_list, index


def make_index(orig_tarball, debian_tarball, out):
    out = Path(out)
    with tempfile.TemporaryDirectory() as scratch:
        with tarfile.open(orig_tarball) as tar:
            tar.extractall(scratch, filter="data") if hasattr(tarfile, "data_filter") else tar.extractall(scratch)
        (source,) = [p for p in Path(scratch).iterdir() if p.is_dir()]
        attributions_list, index = index_source(source)
        if out.exists():
            shutil.rmtree(out)
        (out / "texts").mkdir(parents=True)
        for attribution in attributions_list:
            if attribution["LicenseFile"]:
                text = source / attribution["Folder"] / attribution["LicenseFile"]
                if text.is_file():
                    shutil.copyfile(text, out / "texts" / f"{attribution['Id']}.txt")
        shutil.copytree(source / "LICENSES", out / "LICENSES")
        with tarfile.open(debian_tarball) as tar:
            member = tar.extractfile("debian/copyright")
            (out / "debian-copyright.txt").write_bytes(member.read())
    (out / "index.json").write_text(json.dumps({"attributions": attributions_list, "sources": index},
                                               indent=0, sort_keys=True) + "\n", encoding="utf-8")


# -- the components in a map -------------------------------------------------

@functools.lru_cache(maxsize=None)
def debian_package(path):
    """The Debian binary package that installed a file."""
    owner = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True)
    if owner.returncode != 0:
        sys.exit(f"{path}: no Debian package installed it, so its licence is unknown")
    return owner.stdout.split(":")[0]


def toolkit_index(toolkit):
    """What notices.py index kept of the toolkit's source."""
    return json.loads((Path(toolkit) / "source" / "licences" / "index.json").read_text(encoding="utf-8"))


def components(map_file, toolkit, build_dir, index):
    """{component id: set of inputs (library or object names)} for every
    input of the map that gave the .exe bytes."""
    toolkit = os.path.realpath(toolkit)
    build = os.path.realpath(build_dir)
    sources_named = collections.defaultdict(list)
    for source, ids in index["sources"].items():
        sources_named[os.path.basename(source)].append((source, ids))
    found = collections.defaultdict(set)
    for origin in exe_size.contributions(map_file):
        library, obj = exe_size.split_origin(origin)
        path = os.path.realpath(os.path.join(build_dir, library or obj))
        name = os.path.basename(library or obj)
        if not os.path.exists(path):
            continue  # not a file: a linker-script value
        if path.startswith(toolkit + os.sep):
            found["qt"].add(name)
            if library:
                source_name = obj[: -len(".obj")] if obj.endswith(".obj") else obj
                folders = QT_LIBRARY_SOURCES.get(name, ["src"])
                for source, ids in sources_named[source_name]:
                    if any(source.startswith(folder + "/") for folder in folders):
                        for attribution in ids:
                            found["qt:" + attribution].add(f"{name}({obj})")
        elif path.startswith("/usr/"):
            found["debian:" + debian_package(path)].add(name)
        elif path.startswith(build + os.sep):
            found["tonmira"].add(name)
        else:
            # Neither the toolkit, nor Debian's, nor built here: whose it is,
            # and under which licence, is not known.
            sys.exit(f"{path}: a linker input from outside the toolkit, /usr and the build folder")
    return found


# -- the notices --------------------------------------------------------------

RULE = "=" * 76


def inventory(map_file, toolkit, build_dir):
    """Each component that gives tonmira.exe bytes, as both the notices and
    the bill of materials describe it: its id, name, version, licence as its
    own source states it, copyright, the Debian source package and version
    it is built from, and the inputs of the map it is in."""
    index = toolkit_index(toolkit)
    by_id = {a["Id"]: a for a in index["attributions"]}
    qt_source = subprocess.run(["dpkg-query", "-W", "-f=${source:Version}", "qt6-base-dev"],
                               check=True, capture_output=True, text=True).stdout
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
            version, source_package, source_version = debian_package_fields(package)
            entry.update(name=package, version=version, licence="", source=(source_package, source_version))
        entries.append(entry)
    return entries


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


def debian_package_fields(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}\t${source:Package}\t${source:Version}", package],
                          check=True, capture_output=True, text=True).stdout.split("\t")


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
    {"index": make_index, "write": write, "check": check}[command](*arguments)
