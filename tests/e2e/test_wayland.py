# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""tonmira on a real Wayland compositor: a headless sway, real key presses from
a virtual keyboard (wtype), the window read from outside through the
compositor's own view of it and through the accessibility tree.

Runs in tests/harness/desktop-session --wayland [--scale N], with
TONMIRA_OUTPUT_SCALE=N. Usage: test_wayland.py PATH-TO-TONMIRA
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

import test_program
from swaytree import sway, view_of
from test_program import TIMEOUT, Tonmira, has_state, wait_for

import pyatspi

OUTPUT_SCALE = int(os.environ.get("TONMIRA_OUTPUT_SCALE", "1"))


def seat_has_keyboard():
    return any(device["type"] == "keyboard" for seat in sway("-t", "get_seats") for device in seat["devices"])


# An object in the protocol log, as libwayland names it: "wl_surface@12"
# until 1.22, "wl_surface#12" from 1.23 on (Debian 13).
OBJECT = r"{}[@#]\d+"


def keyboard_entries(log):
    """How often the program was told, in its protocol log, that a keyboard
    entered its window."""
    with open(log) as protocol:
        return len(re.findall(OBJECT.format("wl_keyboard") + r"\.enter\(", protocol.read()))


def press(key, log):
    """Presses and releases key on a virtual keyboard. wtype makes a new
    keyboard each time, and the program must have that keyboard, focused on
    its window, before the press, or the press goes nowhere. So wtype waits
    on its standard input (the "-" comes first) until the program's protocol
    log shows the new keyboard entering its window."""
    entries = keyboard_entries(log)
    typist = subprocess.Popen(["wtype", "-", "-k", key], stdin=subprocess.PIPE)
    try:
        wait_for("the keyboard to enter the window", lambda: keyboard_entries(log) > entries)
    finally:
        typist.stdin.close()
    if typist.wait(timeout=TIMEOUT) != 0:
        raise AssertionError("wtype failed to press " + key)
    wait_for("the virtual keyboard to go", lambda: not seat_has_keyboard())


class WaylandTest(unittest.TestCase):
    def test_native_window_read_and_driven_by_the_compositor(self):
        # The program's protocol log goes to a file, which never blocks it,
        # opened for appending, so that reading it meanwhile moves nothing.
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        log = os.path.join(folder.name, "protocol.log")
        with open(log, "a") as stderr:
            program = Tonmira(env={"QT_QPA_PLATFORM": "wayland", "WAYLAND_DEBUG": "client"}, stderr=stderr)
        self.addCleanup(program.kill)

        # The compositor's own account: a native window called tonmira, whose
        # content is the dialog's size in logical pixels at any scale.
        view = wait_for("the compositor to show the window",
                        lambda: view_of(program.process.pid))
        self.assertEqual(view["app_id"], "tonmira")
        size = (view["geometry"]["width"], view["geometry"]["height"])
        self.assertEqual(size, (437, 341))

        self.assertEqual(program.dialog.name, "Tonmira")
        self.assertEqual(program.shown(), ["G", "5", "G"])
        self.assertEqual([label.name for label in program.labels][:3], ["曲谱1=", "筒音(全按)作", "调箫"])

        # A real key press, delivered by the compositor to the focused score key.
        wait_for("the score key to have the focus", lambda: has_state(program.selectors[0], pyatspi.STATE_FOCUSED))
        press("Down", log)
        program.wait_shown(["bA", "b5", "G"])

        press("Escape", log)
        status = program.exit_status()
        with open(log) as stderr:
            protocol = stderr.read()
        # What the program said besides the protocol log, should it fail.
        said = "\n".join(line for line in protocol.splitlines() if not re.match(r"\[\s*\d+\.\d+\]", line))
        self.assertEqual(status, 0, said)

        self.assertNotIn('Could not find the Qt platform plugin "wayland"', protocol)
        self.assertIn("xdg_toplevel", protocol)  # it spoke Wayland itself
        # Drawn for the output's scale, not drawn at 1 and enlarged by the
        # compositor: the last buffer it drew into is the window's size times
        # the scale, whether Qt tells the compositor so by the surface's
        # buffer scale (Qt 6.4) or by a viewport on it (Qt 6.8).
        buffers = re.findall(OBJECT.format("wl_shm_pool") + r"\.create_buffer\(new id "
                             + OBJECT.format("wl_buffer") + r", \d+, (\d+), (\d+),", protocol)
        self.assertTrue(buffers, "no buffer in the protocol log")
        self.assertEqual(tuple(int(n) for n in buffers[-1]), tuple(n * OUTPUT_SCALE for n in size), buffers)


if __name__ == "__main__":
    test_program.TONMIRA = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
