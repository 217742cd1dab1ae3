# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""tonmira.exe under Wine, black-box: the window it maps on the X display,
real X input (XTEST, through xdotool), and the window's pixels.

Runs inside tests/harness/wine (TONMIRA_WINE_UNIX=1), which gives it a display and a
Wine prefix of its own. Usage: test_exe.py PATH-TO-TONMIRA.EXE

The toolkit's Windows accessibility is not reachable from outside Wine, so
the selectors are read by their pixels: a selector showing a value looks
exactly like the same selector showing that value chosen another way, in the
same session. The follower's value is checked against that reference, which
a wrong value (any other entry) would not match.
"""

import os
import subprocess
import sys
import time
import unittest

from Xlib import X, display

# The waits and xdotool's runner of the X11 end-to-end test.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from test_program import TIMEOUT, wait_for, xdotool  # noqa: E402

EXE = None  # set from the command line
# The dialog's client area, and the three selectors in it (score key,
# degree, instrument key), in the window's own pixels.
SIZE = (437, 341)
# With no window manager, Wine draws the frame itself, inside the X window:
# a 4-pixel border all round and a 19-pixel caption above the client area.
BORDER, CAPTION = 4, 19
SELECTORS = [(230, 70, 61, 31), (150, 170, 61, 31), (300, 170, 61, 31)]


class Tonmira:
    """One run of tonmira.exe: its Wine process, its X window and the client
    area inside it."""

    def __init__(self, *args, env=None):
        self.display = display.Display()
        xdotool("mousemove", 0, 0)  # away from where the window will be
        self.process = subprocess.Popen(["wine", EXE, *args], env=dict(os.environ, **(env or {})),
                                        stdin=subprocess.DEVNULL)
        self.window = int(wait_for("the window", self._find_window))
        x, y = self.position()
        self.origin = (x + BORDER, y + BORDER + CAPTION)
        # The first paint done: the selectors show something and stay so.
        self.wait_selectors("the first paint", lambda shown: len(set(shown[0])) > 1)

    def _find_window(self):
        # A program that Wine could not start, or that died, shows no
        # window: say so now, with its status, rather than at the timeout.
        if self.process.poll() is not None:
            raise AssertionError(f"tonmira.exe ended with status {self.process.returncode} before it showed a window")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tonmira$"],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def _x_window(self):
        return self.display.create_resource_object("window", self.window)

    def x_size(self):
        geometry = self._x_window().get_geometry()
        return geometry.width, geometry.height

    def position(self):
        root = self.display.screen().root
        place = self._x_window().translate_coords(root, 0, 0)
        return -place.x, -place.y

    def selectors(self):
        """The pixels of the three selectors."""
        root = self.display.screen().root
        x0, y0 = self.origin
        return [root.get_image(x0 + x, y0 + y, w, h, X.ZPixmap, 0xFFFFFFFF).data for x, y, w, h in SELECTORS]

    def wait_selectors(self, what, predicate):
        """The selectors' pixels, once they satisfy predicate and have stopped changing."""
        def settled():
            first = self.selectors()
            if not predicate(first):
                return None
            time.sleep(0.2)
            return first if self.selectors() == first else None
        return wait_for(what, settled)

    def click_selector(self, index):
        x, y, w, h = SELECTORS[index]
        xdotool("mousemove", self.origin[0] + x + w // 2, self.origin[1] + y + h // 2, "click", 1)

    def keys(self, *keys):
        xdotool("key", "--delay", 50, *keys)

    def close_with_escape(self):
        xdotool("windowfocus", "--sync", self.window, "key", "Escape")
        return self.process.wait(timeout=TIMEOUT)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class ExeTest(unittest.TestCase):
    def start(self, *args, env=None):
        program = Tonmira(*args, env=env)
        self.addCleanup(program.kill)
        return program

    def test_window_follower_and_escape(self):
        program = self.start()
        self.assertEqual(program._x_window().get_wm_name(), "Tonmira")
        # The client area is the dialog's size: the X window is that and the frame.
        self.assertEqual(program.x_size(), (SIZE[0] + 2 * BORDER, SIZE[1] + 2 * BORDER + CAPTION))
        opened = program.selectors()

        # A player's path: a click on the score key opens its list; Down,
        # Down, Return chooses A. No lock is set, so the instrument key (G)
        # is held and the degree follows, to 4.
        program.click_selector(0)
        time.sleep(0.5)
        program.keys("Down", "Down", "Return")
        moved = program.wait_selectors("the degree to follow", lambda shown: shown[1] != opened[1])
        self.assertTrue(moved[0] != opened[0], "the score key did not change")
        self.assertTrue(moved[2] == opened[2], "the instrument key did not stay G")
        self.assertEqual(program.close_with_escape(), 0)

        # The reference: 4 chosen directly in the degree selector, by the
        # keyboard (Tab to it, type 4, Tab on), the pointer away from it.
        reference = self.start()
        reference.keys("Tab", "4", "Tab")
        four = reference.wait_selectors("the degree to show 4", lambda shown: shown[1] != opened[1])
        self.assertEqual(reference.close_with_escape(), 0)
        self.assertTrue(moved[1] == four[1], "the degree that followed does not show 4")

    def test_hostile_command_lines_open_the_same_window(self):
        cases = [
            ("C.UTF-8", ["a" * 20000]),
            ("C.UTF-8", ["--x%d" % i for i in range(500)]),
            # Outside the Western code page, and outside any code page.
            ("C.UTF-8", ["曲谱1=F", "\U0001D11E"]),
            ("zh_CN.UTF-8", ["曲谱1=F", "筒音(全按)作", "调箫"]),
            # Hangul and a character beyond the BMP are outside GBK.
            ("zh_CN.UTF-8", ["한국어", "\U0001D11E"]),
        ]
        plain = {}
        for locale, args in cases:
            with self.subTest(locale=locale, args=args[0][:20], count=len(args)):
                env = {"LANG": locale}
                if locale not in plain:
                    program = self.start(env=env)
                    plain[locale] = (program.x_size(), program.selectors())
                    self.assertEqual(program.close_with_escape(), 0)
                program = self.start(*args, env=env)
                self.assertEqual(program.x_size(), plain[locale][0])
                self.assertTrue(program.selectors() == plain[locale][1], "the selectors show other values")
                self.assertEqual(program.close_with_escape(), 0)


if __name__ == "__main__":
    EXE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
