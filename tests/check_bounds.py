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
import subprocess
import sys

tests = json.loads(subprocess.run(["ctest", "--test-dir", sys.argv[1], "--show-only=json-v1"],
                                  check=True, capture_output=True, text=True).stdout)["tests"]
unbounded = [test["name"] for test in tests
             if not any(prop["name"] == "TIMEOUT" for prop in test.get("properties", []))]
if unbounded:
    sys.exit(f"{len(unbounded)} of {len(tests)} tests have no TIMEOUT: {', '.join(unbounded)}")
print(f"all {len(tests)} tests are bounded")
