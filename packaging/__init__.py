# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What turns a build into what players download: reproducible archives,
the Windows downloads and their third-party notices, the web folder's
licences and server configuration, and a bill of materials for each.

Its modules are run from the source tree's root as a package, for example
PYTHONPATH=ROOT /usr/bin/python3 -m packaging.sbom ..., with Debian's own
Python and its libraries (python3-debian, python3-license-expression).
"""
