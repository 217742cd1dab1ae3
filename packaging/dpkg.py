# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What dpkg knows of the Debian packages a download is made with: which
package installed a file, and its version and source."""

import functools
import os
import subprocess
import sys


@functools.lru_cache(maxsize=None)
def owner(path):
    """The Debian binary package that installed a file."""
    found = subprocess.run(["dpkg", "-S", os.path.realpath(path)], capture_output=True, text=True)
    if found.returncode != 0:
        sys.exit(f"{path}: no Debian package installed it, so its licence is unknown")
    return found.stdout.split(":")[0]


def fields(package):
    """(version, source package, source version) of an installed package."""
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}\t${source:Package}\t${source:Version}", package],
                          check=True, capture_output=True, text=True).stdout.split("\t")
