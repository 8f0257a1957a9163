"""The soak's typing into the upload's file dialog: the window manager gives
a dialog just shown the keyboard's focus a while later, and the keys before
that go to a window that drops them, so the path typed arrives whole only
once the dialog holds the focus.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_actions  # noqa: E402
import soak_disk  # noqa: E402

ROOM = 100      # the room window the dialog blocks
DIALOG = 300    # the file dialog's window
PATH = "/tmp/seed-1/notes-89.pdf"


class Host:
    name = "host"

    def mark(self):
        return 0

    def send(self, command):
        pass

    def wait_line(self, pattern, since, deadline_s):
        return "where %s 120 330 360 24 %d" % (soak_disk.NAME_FIELD, DIALOG)


class Desk:
    """One display: the window manager focuses the dialog after `delay`
    things happened on it (None: never); keys reach the focused window."""

    def __init__(self, delay):
        self.host = Host()
        self.delay = delay
        self.ticks = 0
        self.field = ""
        self.opened = []

    def focus(self):
        return DIALOG if self.delay is not None and self.ticks >= self.delay else ROOM

    def focused_window(self):
        self.ticks += 1
        return self.focus()

    def xdotool(self, arguments):
        self.ticks += 1
        if self.focus() != DIALOG or arguments[0] not in ("key", "type"):
            return
        if arguments[0] == "type":
            self.field += arguments[-1]
        elif "BackSpace" in arguments:
            self.field = ""
        elif "Return" in arguments:
            self.opened.append(self.field)

    def wait(self, condition):
        """The walk's wait, its deadline a number of looks."""
        for _ in range(20):
            complaint = condition()
            if complaint is None:
                return
        raise soak_actions.ActionFailed(complaint)


class FileDialogKeysTest(unittest.TestCase):
    def test_the_path_is_typed_once_the_dialog_holds_the_keys(self):
        for name, delay in [("focused at once", 0), ("focused at the next thing", 1),
                            ("a slow window manager", 6)]:
            with self.subTest(name):
                desk = Desk(delay)
                soak_disk.type_into_file_dialog(desk, PATH)
                self.assertEqual(desk.opened, [PATH])

    def test_a_dialog_never_focused_is_a_failure_not_keys_lost(self):
        desk = Desk(None)
        with self.assertRaisesRegex(soak_actions.ActionFailed,
                                    "the file dialog does not take the keys"):
            soak_disk.type_into_file_dialog(desk, PATH)
        self.assertEqual(desk.opened, [])


if __name__ == "__main__":
    unittest.main()
