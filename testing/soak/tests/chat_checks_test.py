"""The soak's chat checks: each line the walk said shows once in every
reader's list, in the order said, and no list shows one of them twice.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_chat  # noqa: E402
from walk_fixtures import assert_complaint  # noqa: E402


class ChatOnceTest(unittest.TestCase):
    def test_each_line_shows_once_in_order_at_every_reader(self):
        said = ["ok host#5.1", "hi host#5.2"]
        cases = [
            ("both, once, in order", {"a": ["x", "ok host#5.1", "hi host#5.2"]}, None),
            ("with the list's spaces", {"a": [" ok host#5.1 ", "hi host#5.2"]}, None),
            ("the second line missing", {"a": ["ok host#5.1"]}, "a's chat shows 'hi host#5.2' 0"),
            ("the second joined to the first", {"a": ["ok host#5.1hi host#5.2"]},
             "a's chat shows 'ok host#5.1' 0"),
            ("a line twice", {"a": ["ok host#5.1", "hi host#5.2", "hi host#5.2"]},
             "a's chat shows 'hi host#5.2' 2"),
            ("out of order", {"a": ["hi host#5.2", "ok host#5.1"]}, "a's chat shows"),
            ("one reader of two misses it", {"a": said, "b": ["ok host#5.1"]}, "b's chat"),
            ("a longer line that ends alike is another", {"a": ["nook host#5.1", "hi host#5.2"]},
             "a's chat shows 'ok host#5.1' 0"),
        ]
        for name, shown, complaint in cases:
            with self.subTest(name):
                found = soak_chat.once_complaint(said, shown)
                assert_complaint(self, found, complaint)

    def test_the_walks_lines_shown_twice(self):
        cases = [
            ("none", ["a#1", "b#2", "hello", "hello"], []),
            ("one twice", ["a#1", "b#2", "a#1"], ["a#1"]),
            ("one three times, told once", ["a#1", "a#1", "a#1"], ["a#1"]),
        ]
        for name, lines, repeated in cases:
            with self.subTest(name):
                self.assertEqual(soak_chat.repeated_lines(lines), repeated)

    def test_both_lines_shown_once_in_order_and_the_box_empty(self):
        said = ["ok host#5.1", "hi host#5.2"]
        cases = [
            ("both sent", ["x#1", "ok host#5.1", "hi host#5.2"], "", None),
            ("the second refused, back in the box", ["ok host#5.1"], "hi host#5.2",
             "the speaker's chat shows 'hi host#5.2' 0 times and its box holds 'hi host#5.2'"),
            ("the second still going", ["ok host#5.1"], "",
             "the speaker's chat shows 'hi host#5.2' 0 times and its box holds ''"),
            ("keys typed after left in the box", ["ok host#5.1", "hi host#5.2"], "x",
             "the speaker's box still holds 'x'"),
            ("out of order", ["hi host#5.2", "ok host#5.1"], "",
             "the speaker's chat shows 'hi host#5.2' before 'ok host#5.1'"),
            ("the first not shown", ["hi host#5.2"], "",
             "the speaker's chat shows 'ok host#5.1' 0 times and its box holds ''"),
            ("the first twice", ["ok host#5.1", "ok host#5.1", "hi host#5.2"], "",
             "the speaker's chat shows 'ok host#5.1' 2 times and its box holds ''"),
            ("the second joined to the first", ["ok host#5.1hi host#5.2"], "",
             "the speaker's chat shows 'ok host#5.1' 0 times and its box holds ''"),
        ]
        for name, lines, box, complaint in cases:
            with self.subTest(name):
                assert_complaint(self, soak_chat.both_sent(said, lines, box), complaint)


if __name__ == "__main__":
    unittest.main()
