"""The soak's check of a large class's member search: the list shows each
member whose name holds the typed text, once, and no other.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_large_class  # noqa: E402
from walk_fixtures import Walk, assert_complaint  # noqa: E402

ROOM = {"members": [{"uid": 1, "nick_name": "Teacher"}, {"uid": 2, "nick_name": "Student1"},
                    {"uid": 3, "nick_name": "student2-14"}]}


class MemberSearchTest(unittest.TestCase):
    def test_the_members_a_text_names_whatever_its_case(self):
        walk = Walk(ROOM, [])
        self.assertEqual(soak_large_class.matching(walk, "stud"), ["2", "3"])
        self.assertEqual(soak_large_class.matching(walk, "2-1"), ["3"])
        self.assertEqual(soak_large_class.matching(walk, ""), ["1", "2", "3"])
        self.assertEqual(soak_large_class.matching(walk, "nobody"), [])

    def test_the_list_shows_the_matching_members_once_in_any_order(self):
        cases = [
            ("the matching ones", ["3", "2"], ["2", "3"], None),
            ("no list", None, ["2"], "the member list does not show"),
            ("one more", ["1", "2", "3"], ["2", "3"], "the member list shows"),
            ("one less", ["2"], ["2", "3"], "the member list shows"),
            ("one twice", ["2", "2", "3"], ["2", "3"], "the member list shows"),
            ("none match, none shown", [], [], None),
        ]
        for name, shown, wanted, complaint in cases:
            with self.subTest(name):
                found = soak_large_class.rows_complaint(shown, wanted)
                assert_complaint(self, found, complaint)


if __name__ == "__main__":
    unittest.main()
