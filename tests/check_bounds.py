#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Fails when a test of the build has no bound (CTest's TIMEOUT), which a
folder whose tests are not passed through tonmira_bound_tests would leave:
such a test that hangs would hold the whole run for CTest's default of 25
minutes, and fail without saying which it was.

usage: check_bounds.py BUILD_DIR
"""

import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# This runs inside the CTest run it checks, and any CTest run writes its
# build's Testing/Temporary/LastTest.log, where the running one keeps every
# test's output for the failure digest. So the test lists are read from a
# copy of the build's CTestTestfile.cmake files, and the listing's own log
# goes to the copy.
build = Path(sys.argv[1])
with tempfile.TemporaryDirectory() as copy:
    for testfile in build.rglob("CTestTestfile.cmake"):
        target = Path(copy) / testfile.relative_to(build)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(testfile, target)
    tests = json.loads(subprocess.run(["ctest", "--test-dir", copy, "--show-only=json-v1"],
                                      check=True, capture_output=True, text=True).stdout)["tests"]
if not tests:
    sys.exit(f"no tests found in {build}")
unbounded = [test["name"] for test in tests
             if not any(prop["name"] == "TIMEOUT" for prop in test.get("properties", []))]
if unbounded:
    sys.exit(f"{len(unbounded)} of {len(tests)} tests have no TIMEOUT: {', '.join(unbounded)}")
print(f"all {len(tests)} tests are bounded")
