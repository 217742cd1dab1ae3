# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The notices' and the bills of materials' own logic, on small hand-made
fixtures whose right answers are written here, not computed by the code
under test: a few lines of a linker map, a short Debian copyright file,
licence names with parentheses and "with", and a bill of materials spoiled
in the ways a fault would spoil it. A release's own checks compare the
downloads with what this same code says, so a fault in it would pass there;
here it fails.

usage: PYTHONPATH=SOURCE_ROOT test_bills.py (unittest)
"""

import json
import subprocess
import tempfile
import unittest
import zipfile
from pathlib import Path

from packaging import dpkg, sbom
from packaging.licences import Licences, debian_licence, licence_problems
from packaging.windows import notices, trace

# A machine-readable Debian copyright file, as short as shows the cases: a
# licence with an exception, one in parentheses, one SPDX does not list
# (with its text in a paragraph of its own), and a file of its own.
COPYRIGHT = """\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: fixture

Files: *
Copyright: 2020 Someone
License: (MIT or Apache-2.0) and BSD-3-clause

Files: font/*
Copyright: 2020 Someone Else
License: GPL-3+ with Font exception

Files: tools/*
Copyright: 2021 A Third
License: Artistic or GPL-2+

License: Artistic
 The "Artistic License", in full.
"""

# A linker map's lines, as GNU ld writes them: a section with its input on
# the same line, and one whose input is on the next.
MAP = """\
Archive member included to satisfy reference by file (symbol)

Linker script and memory map

 .text          0x0000000140001000      0x200 {build}/CMakeFiles/tonmira.dir/src/main.cpp.obj
 .text          0x0000000140001200      0x100 {toolkit}/lib/libQt6BundledZLIB.a(adler32.c.obj)
 .text.qstring
                0x0000000140001300      0x300 {toolkit}/lib/libQt6Core.a(qstring.cpp.obj)
 .rdata         0x0000000140002000       0x40 {usr}
 .debug_info    0x0000000000000000     0x9000 {build}/CMakeFiles/tonmira.dir/src/dialog.cpp.obj
"""

# What the toolkit's trace keeps of Qt's source, cut down: zlib's
# attribution, and which objects of the libraries were made from it.
INDEX = {
    "attributions": [{"Id": "zlib", "Name": "Data Compression Library (zlib)", "Version": "1.2.13",
                      "LicenseId": "Zlib", "License": "zlib License", "LicenseFile": "LICENSE",
                      "Copyright": "(C) 1995-2022 Jean-loup Gailly and Mark Adler", "Homepage": "",
                      "Folder": "src/3rdparty/zlib", "Covers": ["src/3rdparty/zlib"]}],
    "members": {"libQt6BundledZLIB.a(adler32.c.obj)": ["zlib"], "libQt6Core.a(qstring.cpp.obj)": []},
}

# A library Debian installs with the compiler, on every machine that builds:
# its package is looked up as the notices do.
USR_LIBRARY = "/usr/lib/x86_64-linux-gnu/libc.a"


class LicenceExpressions(unittest.TestCase):
    def test_debian_names(self):
        licences = Licences()
        for field, expected in [
            ("GPL-3+ with Font exception", "GPL-3.0-or-later WITH Font-exception-2.0"),
            ("(MIT or Apache-2.0) and BSD-3-clause", "(MIT OR Apache-2.0) AND BSD-3-Clause"),
            ("Apache-2.0 with LLVM-exception", "Apache-2.0 WITH LLVM-exception"),
            ("Apache-2.0 or GPL-3+ with Font exception", "Apache-2.0 OR GPL-3.0-or-later WITH Font-exception-2.0"),
            ("expat", "MIT"),
            ("GPL-2+ with OpenSSL exception", "LicenseRef-GPL-2-with-OpenSSL-exception"),
            ("", "NOASSERTION"),
        ]:
            with self.subTest(field=field):
                self.assertEqual(licences.debian(field), expected)

    def test_a_licence_name_is_one_licence_even_with_or_in_it(self):
        licences = Licences()
        ref = licences.name('BSD 3-clause "New" or "Revised" License', lambda name: "its text")
        self.assertEqual(ref, "LicenseRef-BSD-3-clause-New-or-Revised-License")
        self.assertEqual(licences.refs[ref]["extractedText"], "its text")

    def test_qt_attributions(self):
        licences = Licences()
        for given, expected in [
            ("(MIT OR Apache-2.0) AND BSD-3-Clause", "(MIT OR Apache-2.0) AND BSD-3-Clause"),
            ("LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only", "LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only"),
            ("FTL or GPL-2.0", "FTL OR GPL-2.0-only"),
            ("GPL-2.0 WITH Linux-syscall-note", "GPL-2.0-only WITH Linux-syscall-note"),
            ("BSD 3-Clause License", "BSD-3-Clause"),
            ("ICC License", "LicenseRef-ICC-License"),
            ('BSD 3-clause "New" or "Revised" License', "LicenseRef-BSD-3-clause-New-or-Revised-License"),
            ("Public Domain", "LicenseRef-public-domain-by-its-authors"),
        ]:
            with self.subTest(given=given):
                self.assertEqual(licences.expression(given), expected)

    def test_the_check_finds_what_is_wrong(self):
        known = {"LicenseRef-Artistic"}
        for expression, problem in [
            ("MIT", None),
            ("LicenseRef-Artistic OR GPL-2.0-or-later", None),
            ("LicenseRef-MIT OR LicenseRef-Apache-2.0 AND BSD-3-Clause", "LicenseRef-MIT has no text"),
            ("GPL-3.0-or-later WITH Font exception", "not an SPDX expression"),
            ("Apache-2.0 WITH MIT", "not an SPDX expression"),
            ("BSD 3-clause", "not an SPDX licence or exception: BSD 3-clause"),
            ("MIT OR", "not an SPDX expression"),
            ("(MIT OR Apache-2.0", "not an SPDX expression"),
            ("GPL-2.0+", "written GPL-2.0-or-later"),
            ("mit", "written MIT"),
        ]:
            with self.subTest(expression=expression):
                problems = licence_problems(expression, known)
                if problem is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(problem in p for p in problems), problems)


class DebianCopyright(unittest.TestCase):
    def test_the_whole_package_and_one_file(self):
        licences = Licences()
        self.assertEqual(debian_licence("fixture", licences, COPYRIGHT),
                         "((MIT OR Apache-2.0) AND BSD-3-Clause) AND (LicenseRef-Artistic OR GPL-2.0-or-later)"
                         " AND (GPL-3.0-or-later WITH Font-exception-2.0)")
        self.assertEqual(licences.refs["LicenseRef-Artistic"]["extractedText"].split("\n")[1],
                         'The "Artistic License", in full.')
        self.assertEqual(debian_licence("fixture", Licences(), COPYRIGHT, file="font/x.ttf"),
                         "GPL-3.0-or-later WITH Font-exception-2.0")

    def test_prose_copyright_needs_a_known_package(self):
        with self.assertRaises(SystemExit):
            debian_licence("fixture", Licences(), "Copyright 2020 Someone; see the GPL.\n")


class LinkerMap(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        root = Path(scratch.name)
        self.toolkit, self.build = root / "toolkit", root / "build"
        for library in ["libQt6BundledZLIB.a", "libQt6Core.a"]:
            (self.toolkit / "lib").mkdir(parents=True, exist_ok=True)
            (self.toolkit / "lib" / library).write_bytes(b"!<arch>\n")
        (self.toolkit / "source" / "licences").mkdir(parents=True)
        (self.toolkit / "source" / "licences" / "index.json").write_text(json.dumps(INDEX), encoding="utf-8")
        for obj in ["main.cpp.obj", "dialog.cpp.obj"]:
            (self.build / "CMakeFiles" / "tonmira.dir" / "src").mkdir(parents=True, exist_ok=True)
            (self.build / "CMakeFiles" / "tonmira.dir" / "src" / obj).write_bytes(b"")
        self.map = root / "tonmira.map"
        self.usr_package = dpkg.owner(USR_LIBRARY)

    def write_map(self, usr=USR_LIBRARY):
        self.map.write_text(MAP.format(build=self.build, toolkit=self.toolkit, usr=usr), encoding="utf-8")
        return str(self.map)

    def components(self, usr=USR_LIBRARY):
        return notices.components(self.write_map(usr), str(self.toolkit), str(self.build),
                                  notices.toolkit_index(str(self.toolkit)))

    def test_each_input_is_traced_to_its_component(self):
        found = self.components()
        self.assertEqual(dict(found), {
            "tonmira": {"main.cpp.obj"},  # its debug section gives the .exe no byte
            "qt": {"libQt6BundledZLIB.a", "libQt6Core.a"},
            "qt:zlib": {"libQt6BundledZLIB.a(adler32.c.obj)"},
            "debian:" + self.usr_package: {"libc.a"},
        })

    def test_an_input_from_elsewhere_stops_the_build(self):
        elsewhere = self.map.parent / "opt" / "libfoo.a"
        elsewhere.parent.mkdir()
        elsewhere.write_bytes(b"!<arch>\n")
        with self.assertRaises(SystemExit) as stopped:
            self.components(usr=str(elsewhere))
        self.assertIn("libfoo.a", str(stopped.exception))

    def test_an_object_the_trace_does_not_know_stops_the_build(self):
        index = notices.toolkit_index(str(self.toolkit))
        del index["members"]["libQt6Core.a(qstring.cpp.obj)"]
        with self.assertRaises(SystemExit) as stopped:
            notices.components(self.write_map(), str(self.toolkit), str(self.build), index)
        self.assertIn("libQt6Core.a(qstring.cpp.obj)", str(stopped.exception))

    def notices_naming(self, *titles):
        rule = "=" * 76
        return "\r\n".join(line for title in titles for line in [rule, title, rule, "  text", ""])

    def check(self, *titles):
        notices_file = self.map.parent / "NOTICES.txt"
        notices_file.write_text(self.notices_naming(*titles), encoding="utf-8")
        notices.check(self.write_map(), str(self.toolkit), str(self.build), str(notices_file))

    def test_the_notices_check(self):
        everything = ["Tonmira", "Qt 6 (qtbase)", "Data Compression Library (zlib) 1.2.13 [zlib]",
                      f"{self.usr_package} [{self.usr_package}]"]
        self.check(*everything)
        for missing in everything:
            with self.subTest(missing=missing), self.assertRaises(SystemExit):
                self.check(*[title for title in everything if title != missing])
        with self.assertRaises(SystemExit) as stopped:
            self.check(*everything, "libpng 1.6 [libpng]")
        self.assertIn("noticed but not in the .exe: libpng", str(stopped.exception))


class ToolkitTrace(unittest.TestCase):
    """The trace of a small build, made by ninja with a stand-in compiler
    that records what each object was made from as GCC does (a depfile):
    an object that only includes a third-party header is made from that
    code too, and an object with no record stops the trace."""

    BUILD = """\
rule cc
  command = printf '%s: %s %s\\n' $out $in $headers > $out.d && touch $out
  depfile = $out.d
  deps = gcc
rule C_STATIC_LIBRARY_LINKER__Core_Release
  command = touch $out
build obj/adler32.c.obj: cc ../src/3rdparty/zlib/adler32.c
  headers = ../src/3rdparty/zlib/zlib.h
build obj/qzip.cpp.obj: cc ../src/corelib/qzip.cpp
  headers = ../src/3rdparty/zlib/zlib.h ../src/corelib/qzip_p.h
build obj/qstring.cpp.obj: cc ../src/corelib/qstring.cpp
  headers = ../src/corelib/qstring.h
build lib/libQt6Core.a: C_STATIC_LIBRARY_LINKER__Core_Release obj/adler32.c.obj obj/qzip.cpp.obj $
    obj/qstring.cpp.obj
"""

    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.source, self.build = Path(scratch.name) / "source", Path(scratch.name) / "source" / "build"
        zlib = self.source / "src" / "3rdparty" / "zlib"
        zlib.mkdir(parents=True)
        (zlib / "qt_attribution.json").write_text(json.dumps(INDEX["attributions"][0] | {"Path": ""}),
                                                  encoding="utf-8")
        for name in ["src/3rdparty/zlib/adler32.c", "src/3rdparty/zlib/zlib.h", "src/corelib/qzip.cpp",
                     "src/corelib/qzip_p.h", "src/corelib/qstring.cpp", "src/corelib/qstring.h"]:
            (self.source / name).parent.mkdir(parents=True, exist_ok=True)
            (self.source / name).write_text("", encoding="utf-8")
        self.build.mkdir()
        (self.build / "build.ninja").write_text(self.BUILD, encoding="utf-8")

    def ninja(self, *arguments):
        subprocess.run(["ninja", "-C", str(self.build), *arguments], check=True, capture_output=True)

    def test_each_object_is_traced_to_what_it_was_made_from(self):
        self.ninja()
        self.assertEqual(trace.trace(self.source, self.build), {
            "libQt6Core.a(adler32.c.obj)": ["zlib"],
            "libQt6Core.a(qstring.cpp.obj)": [],
            "libQt6Core.a(qzip.cpp.obj)": ["zlib"],  # by its #include alone
        })

    def test_an_object_without_a_record_stops_the_trace(self):
        self.ninja()
        (self.build / ".ninja_deps").unlink()
        with self.assertRaises(SystemExit) as stopped:
            trace.trace(self.source, self.build)
        self.assertIn("obj/adler32.c.obj", str(stopped.exception))


class BillOfMaterials(unittest.TestCase):
    """The bill of materials' check on a small download and a document made for it, then
    spoiled as a fault would spoil it."""

    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.root = Path(scratch.name)
        self.download = self.root / "fixture.zip"
        with zipfile.ZipFile(self.download, "w") as archive:
            archive.writestr("tonmira.exe", b"MZ fixture")
            archive.writestr("README.txt", b"read me")
        licences = Licences()
        licence = licences.debian("GPL-2+ or Artistic", lambda name: "The Artistic License." if name == "Artistic" else None)
        components = [sbom.component_package("fixture", "Fixture", "1.0", licence, ("fixture", "1.0-1"))]
        links = [("SPDXRef-Download", "CONTAINS", sbom.spdx_id("Component", "fixture"))]
        self.document = sbom.document("fixture.zip", "1.0", str(self.download), sbom.shipped_files(self.download),
                                      "GPL-3.0-or-later", "ARCHIVE", components, links, licences)

    def check(self, document):
        path = self.root / "fixture.zip.spdx.json"
        path.write_text(json.dumps(document), encoding="utf-8")
        sbom.check(str(path), str(self.download))

    def test_the_document_as_made_passes(self):
        self.check(self.document)

    def test_each_fault_fails(self):
        def licence(document, value):
            document["packages"][1]["licenseDeclared"] = value

        def no_text(document):
            document["hasExtractedLicensingInfos"] = []

        def other_hash(document):
            document["files"][0]["checksums"][1]["checksumValue"] = "0" * 64

        def file_left_out(document):
            document["files"].pop()

        for name, spoil in [
            ("a licence split at 'and' and 'or' regardless of parentheses",
             lambda d: licence(d, "LicenseRef-MIT OR LicenseRef-Apache-2.0 AND BSD-3-Clause")),
            ("a name with its exception as one unknown licence", lambda d: licence(d, "Apache-2.0 WITH LLVM exception")),
            ("a LicenseRef without its text", no_text),
            ("a file's hash", other_hash),
            ("a shipped file left out", file_left_out),
        ]:
            document = json.loads(json.dumps(self.document))
            spoil(document)
            with self.subTest(name), self.assertRaises(SystemExit):
                self.check(document)


if __name__ == "__main__":
    unittest.main()
