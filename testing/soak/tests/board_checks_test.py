"""The soak's check of the whiteboards: the teacher's board holds what the
walk drew, in order, and every member's holds the teacher's items.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import argparse
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_board  # noqa: E402
from walk_fixtures import assert_complaint  # noqa: E402

PEN = [1, "#2b6cf6", 4, ""]
LINE = [4, "#34c759", 6, ""]
WORDS = [2, "#ff3b30", 16, "abc"]


def shown(*items):
    """Board rows as a client tells them: [id, type, colour, size, text]."""
    return [[str(100 + index)] + list(item) for index, item in enumerate(items)]


class BoardsAgreeTest(unittest.TestCase):
    def test_the_teachers_board_against_the_walk_and_each_members_against_the_teachers(self):
        host = shown(PEN, LINE, WORDS)
        cases = [
            ("all agree", [PEN, LINE, WORDS], host, {"s1": host, "s2": host}, None),
            ("an empty board everywhere", [], [], {"s1": []}, None),
            ("colours read in either case", [[1, "#2B6CF6", 4, ""]], shown(PEN), {}, None),
            ("the teacher shows no board", [PEN], None, {}, "the teacher's room window"),
            ("a stroke the teacher drew is missing", [PEN, LINE], shown(PEN), {},
             "the teacher's board holds"),
            ("a swipe erased only one of two", [PEN], shown(PEN, LINE), {},
             "the teacher's board holds"),
            ("typed text lost", [PEN, WORDS], shown(PEN, [2, "#ff3b30", 16, ""]), {},
             "the teacher's board holds"),
            ("another width", [[1, "#2b6cf6", 8, ""]], shown(PEN), {},
             "the teacher's board holds"),
            ("drawn in another order", [LINE, PEN], shown(PEN, LINE), {},
             "the teacher's board holds"),
            ("a member shows no board", [PEN], shown(PEN), {"s1": None}, "s1 shows no whiteboard"),
            ("a member misses an item", [PEN, LINE], shown(PEN, LINE),
             {"s1": shown(PEN, LINE), "s2": shown(PEN)}, "s2's board holds the items"),
            ("a member holds them in another order", [PEN, LINE], shown(PEN, LINE),
             {"s1": list(reversed(shown(PEN, LINE)))}, "s1's board holds the items"),
            ("a member draws an item otherwise", [PEN], shown(PEN),
             {"s1": [["100", 1, "#ff3b30", 4, ""]]}, "s1's board draws"),
        ]
        for name, expected, host_items, members, complaint in cases:
            with self.subTest(name):
                found = soak_board.items_complaint(expected, host_items, members)
                assert_complaint(self, found, complaint)


class Teacher:
    """A teacher's client that shows the pop-ups named in `shown`."""

    name = "host"

    def __init__(self, shown):
        self.shown = shown
        self.asked = None

    def mark(self):
        return 0

    def send(self, command):
        self.asked = command.split(" ", 1)[1]

    def wait_line(self, pattern, since, deadline_s):
        place = " 1138 340 232 170 7" if self.asked in self.shown else " none"
        return "where " + self.asked + place


class BoardWalk:
    def __init__(self, share, shown):
        self.host = Teacher(shown)
        self.model = argparse.Namespace(share=share)

    def host_in_room(self):
        return True


class PopUpLeftTest(unittest.TestCase):
    def test_a_step_leaves_no_canvas_tool_pop_up_open(self):
        cases = [
            ("none open", "whiteboard", set(), None),
            ("a tool's colours and widths", "whiteboard", {"options_container"},
             "the canvas tool's options_container stays open"),
            ("the more pop-up", "whiteboard", {"more_container"},
             "the canvas tool's more_container stays open"),
            ("no board shared", None, {"options_container"}, None),
        ]
        for name, share, shown, complaint in cases:
            with self.subTest(name):
                found = soak_board.pop_up_left(BoardWalk(share, shown))
                assert_complaint(self, found, complaint)


if __name__ == "__main__":
    unittest.main()
