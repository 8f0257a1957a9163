"""What the walk holds the host's screen share to share: each share its
own, so a later share of the whole screen is not taken for the window of a
share stopped before it, and the close of that window's client is not
taken for the end of the share.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import re
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import class_soak  # noqa: E402
import soak_actions  # noqa: E402
from soak_actions import ActionFailed  # noqa: E402
from walk_fixtures import ShownLines, Walk  # noqa: E402

# command -> the lines the host's scripted user answers with.
ANSWERS = {
    "share_screen": ["screen_picked", "screen_sharing 1"],
    "share_screen window": ["screen_picked", "screen_sharing 1"],
    "stop_screen": ["screen_stop_confirmed", "screen_sharing 0", "open_shares none"],
}


class ScriptedHost(ShownLines):
    def __init__(self):
        super().__init__("host", ["open_shares none"], uid="1")

    def mark(self):
        return len(self.lines)

    def send(self, command):
        self.lines.extend(ANSWERS[command])

    def wait_line(self, pattern, since, deadline_s):
        return next((line for line in self.lines[since:] if re.search(pattern, line)), None)


class FirstChoice:
    def __init__(self, choice):
        self._choice = choice

    def choice(self, options):
        return self._choice


class ScreenWalk(Walk):
    def __init__(self, window_owner):
        self.host = ScriptedHost()
        super().__init__({"shares": []}, [self.host])
        self.model = class_soak.Model()
        self.window_owner = window_owner
        self.waited_for = []

    def owner_of_shared_window(self):
        return self.window_owner

    def expect_sharer_read_chat(self):
        pass

    def wait(self, found):
        complaint = found()
        if complaint is not None:
            self.waited_for.append(complaint)
            raise ActionFailed(complaint)

    def shared_window_closed(self, client):
        class_soak.Walk.shared_window_closed(self, client)


class ScreenKindTest(unittest.TestCase):
    def test_each_share_holds_only_what_it_shares(self):
        student = ShownLines("student6", [])
        cases = [
            # (the walk's shares, the model's kind and owner after them)
            ("a window", [("window",)], ("window", student)),
            ("a window stopped", [("window",), ("stop",)], ("screen", None)),
            ("the screen after a window", [("window",), ("stop",), ("screen",)], ("screen", None)),
        ]
        for name, shares, (kind, owner) in cases:
            with self.subTest(name):
                walk = ScreenWalk(student)
                for (what,) in shares:
                    if what == "stop":
                        soak_actions.stop_share(walk, None)
                    elif what == "screen":
                        soak_actions.share_screen(walk, None)
                    else:
                        soak_actions.share_screen_part(walk, FirstChoice("window"))
                self.assertEqual((walk.model.screen_kind, walk.model.shared_window_owner),
                                 (kind, owner))

    def test_the_close_of_a_past_shares_window_does_not_end_a_screen_share(self):
        student = ShownLines("student6", [])
        walk = ScreenWalk(student)
        soak_actions.share_screen_part(walk, FirstChoice("window"))
        soak_actions.stop_share(walk, None)
        soak_actions.share_screen(walk, None)
        walk.shared_window_closed(student)
        self.assertEqual(walk.waited_for, [])
        self.assertEqual(walk.model.share, "screen")

    def test_the_close_of_the_shared_window_ends_its_share(self):
        student = ShownLines("student6", [])
        walk = ScreenWalk(student)
        soak_actions.share_screen_part(walk, FirstChoice("window"))
        walk.host.lines.append("screen_sharing 0")
        with mock.patch.object(class_soak.soak_checks, "answer_shared_window_notice"):
            walk.shared_window_closed(student)
        self.assertEqual((walk.model.share, walk.model.screen_kind, walk.model.shared_window_owner),
                         (None, "screen", None))


if __name__ == "__main__":
    unittest.main()
