# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The sway compositor's own view of its windows, read over its IPC socket
(SWAYSOCK). Shared by the Wayland test and scripts/screenshot."""

import json
import subprocess


def sway(*args):
    """swaymsg's answer to a request, as JSON."""
    result = subprocess.run(["swaymsg", "--raw", *args], check=True, capture_output=True, text=True)
    return json.loads(result.stdout)


def views(node):
    """The compositor's windows, with their app_id, pid and geometry."""
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        if child.get("pid"):
            yield child
        yield from views(child)


def view_of(pid):
    """The window of the process pid, or None while it has none."""
    return next((v for v in views(sway("-t", "get_tree")) if v["pid"] == pid), None)
