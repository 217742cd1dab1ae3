#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The third-party notices as the .zip ships them, held against the linker's
map of the .exe: every component that gives the .exe bytes has a notice,
every notice is of such a component, and every licence text the notices
name is in the .zip, with none there that they do not name. A toolkit
built with our patches to Qt is noticed as modified, with their number.

usage: check_notices.py ZIP MAP TOOLKIT BUILD_DIR
"""

import os
import re
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

zip_file, map_file, toolkit, build_dir = sys.argv[1:]
root = Path(__file__).resolve().parents[2]
with zipfile.ZipFile(zip_file) as archive, tempfile.TemporaryDirectory() as scratch:
    names = set(archive.namelist())
    if "THIRD-PARTY-NOTICES.txt" not in names:
        sys.exit(f"{zip_file} has no THIRD-PARTY-NOTICES.txt")
    notices = Path(scratch) / "THIRD-PARTY-NOTICES.txt"
    notices.write_bytes(archive.read("THIRD-PARTY-NOTICES.txt"))
    agreement = subprocess.run([sys.executable, "-B", "-m", "packaging.windows.notices", "check", map_file, toolkit,
                                build_dir, str(notices)], capture_output=True, text=True,
                               env={**os.environ, "PYTHONPATH": str(root)})
    problems = [agreement.stderr.strip()] if agreement.returncode else []
    named = set(re.findall(r"licences/[^\s,;)]+\.txt", notices.read_text(encoding="utf-8")))
    shipped = {name for name in names if name.startswith("licences/")}
    if named - shipped:
        problems.append("licence texts named but not in the .zip: " + ", ".join(sorted(named - shipped)))
    if shipped - named:
        problems.append("licence texts in the .zip that no notice names: " + ", ".join(sorted(shipped - named)))
    count = len(list((Path(toolkit) / "source" / "patches").glob("*.patch")))
    if count and f"Modified: changed by the Tonmira developers ({count} patches)" not in notices.read_text(
            encoding="utf-8"):
        problems.append(f"Qt was built with {count} patches of ours, and its notice does not say so")
if problems:
    sys.exit("\n".join(problems))
print(agreement.stdout.strip() + f"; {len(shipped)} licence texts, each named")
