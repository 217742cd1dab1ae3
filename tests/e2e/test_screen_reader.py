# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a screen reader gets from the shipped tonmira: the accessibility tree
read over AT-SPI, as Orca reads it, on X11 or on Wayland (whichever display
tests/harness/desktop-session gives). The names and relations of the six controls,
a lock made through the lock button's own accessibility action, as switch
access and voice control make it, and the events that tell of a selector
that followed the player's change.

Usage: test_screen_reader.py PATH-TO-TONMIRA
"""

import os
import sys
import tempfile
import unittest

import pyatspi
from gi.repository import GLib

import test_program
import test_wayland
from test_program import Tonmira, has_state, wait_for

LABELS = ["曲谱1=", "筒音(全按)作", "调箫"]
LOCK_NAMES = ["锁定曲谱调", "锁定筒音唱名", "锁定箫的调"]
LOCK_DESCRIPTIONS = [
    "按下后曲谱调保持不变，另两项互相跟随",
    "按下后筒音唱名保持不变，另两项互相跟随",
    "按下后箫的调保持不变，另两项互相跟随",
]


def pump_events():
    """Lets the bus deliver the events that have arrived; pyatspi's listeners
    run from GLib's main context, which nothing else here iterates."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def labelled_by(accessible):
    """The names of the accessibles a relation says label this one."""
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def shown_text(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def action_index(accessible, name):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        raise AssertionError("%s offers the actions %s, not %s" % (accessible.name, names, name))
    return names.index(name)


class ScreenReaderTest(unittest.TestCase):
    # Orca listens for these, among others. The toolkit sends a selector's
    # change only to a bus on which someone listens for value changes, and
    # then as a change of its name followed by selection-changed.
    EVENTS = ("object:value-changed", "object:property-change:accessible-name", "object:selection-changed")

    def setUp(self):
        # Registered before the program starts, so that it knows from the
        # start that someone listens, as it would with Orca running.
        self.events = []
        self.listener = self.events.append
        pyatspi.Registry.registerEventListener(self.listener, *self.EVENTS)
        self.addCleanup(pyatspi.Registry.deregisterEventListener, self.listener, *self.EVENTS)

        if "DISPLAY" in os.environ:
            self.program = Tonmira()
        else:
            # On Wayland a key press is known to have arrived from the
            # program's protocol log (see test_wayland.press).
            folder = tempfile.TemporaryDirectory()
            self.addCleanup(folder.cleanup)
            self.log = os.path.join(folder.name, "protocol.log")
            with open(self.log, "a") as stderr:
                self.program = Tonmira(env={"QT_QPA_PLATFORM": "wayland", "WAYLAND_DEBUG": "client"},
                                       stderr=stderr)
        self.addCleanup(self.program.kill)

    def press_on_score_key(self, key):
        """A real key press on the score key, which has the focus on opening."""
        selector = self.program.selectors[0]
        if self.program.window is not None:
            self.program.tab_to(selector)
            self.program.key(key)
        else:
            wait_for("the score key to have the focus", lambda: has_state(selector, pyatspi.STATE_FOCUSED))
            test_wayland.press(key, self.log)

    def test_six_controls_named_with_their_roles(self):
        program = self.program
        self.assertEqual([s.getRoleName() for s in program.selectors], ["combo box"] * 3)
        self.assertEqual([b.getRoleName() for b in program.locks], ["radio button"] * 3)
        # On Linux a selector's name is the value it shows; what it is comes
        # from the label that the relation points to.
        self.assertEqual([s.name for s in program.selectors], ["G", "5", "G"])
        self.assertEqual([labelled_by(s) for s in program.selectors], [[text] for text in LABELS])
        # Orca says a combo box's label from the relation and its value from
        # its text: "曲谱1= combo box. G."
        self.assertEqual([shown_text(s) for s in program.selectors], ["G", "5", "G"])
        self.assertEqual([b.name for b in program.locks], LOCK_NAMES)
        self.assertEqual([b.description for b in program.locks], LOCK_DESCRIPTIONS)
        # The attribution line is plain text and labels nothing.
        footer = program.labels[3]
        self.assertEqual(footer.getRoleName(), "label")
        self.assertEqual(
            [r.getRelationType() for r in footer.getRelationSet()
             if r.getRelationType() == pyatspi.RELATION_LABEL_FOR], [])

    def test_lock_made_through_the_accessibility_action(self):
        program = self.program
        self.assertEqual(program.locked(), [])
        self.assertEqual(program.checked(), [])
        for selector in program.selectors:
            self.assertTrue(has_state(selector, pyatspi.STATE_ENABLED))

        for lock in (1, 2, 0):
            with self.subTest(lock=LOCK_NAMES[lock]):
                button = program.locks[lock]
                self.assertTrue(button.queryAction().doAction(action_index(button, "Toggle")))
                wait_for("the selector to lock", lambda: program.locked() == [lock])
                wait_for("its button to be checked", lambda: program.checked() == [lock])
                held = program.selectors[lock]
                self.assertFalse(has_state(held, pyatspi.STATE_ENABLED))
                self.assertEqual(
                    [has_state(s, pyatspi.STATE_SENSITIVE) for s in program.selectors],
                    [i != lock for i in range(3)])
                self.assertEqual(program.shown(), ["G", "5", "G"])  # a lock changes no value

    def test_the_follower_tells_its_new_value(self):
        program = self.program
        pump_events()
        self.events.clear()
        self.press_on_score_key("Down")  # score key G -> bA; the degree follows to b5
        program.wait_shown(["bA", "b5", "G"])

        degree = program.selectors[1]

        def degree_events():
            pump_events()
            return [(e.type, e.any_data) for e in self.events if e.source == degree]

        wait_for("the degree's selection-changed event",
                 lambda: any(kind == "object:selection-changed" for kind, _ in degree_events()))
        # Its new name, the value a screen reader would say, comes first.
        self.assertEqual(degree_events()[0], ("object:property-change:accessible-name", "b5"))
        self.assertEqual(shown_text(degree), "b5")
        # The instrument key was held: no event speaks of it.
        instrument = program.selectors[2]
        self.assertEqual([e.type for e in self.events if e.source == instrument], [])


if __name__ == "__main__":
    test_program.TONMIRA = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
