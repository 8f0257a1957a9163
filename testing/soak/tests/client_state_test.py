"""What the soak reads of a client's state from the lines its scripted user
wrote: whether it is in the room and whether the join mask's failure page
shows over it.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_client  # noqa: E402


def state_of(lines):
    client = object.__new__(soak_client.Client)
    client.read = lambda: lines
    return client.state()


class ClientStateTest(unittest.TestCase):
    def test_the_failure_page_shows_from_its_line_until_the_next_join_or_the_mask_goes(self):
        cases = [
            ("in the room", ["join 0"], True, False),
            ("dropped: the failure page", ["join 0", "join_mask shown",
                                           "join_mask_failure 网络连接失败，请检查网络后重试"],
             True, True),
            ("a mask with no failure", ["join 0", "join_mask shown"], True, False),
            ("back by 重试", ["join 0", "join_mask_failure x", "join_mask_clicked", "join 0"],
             True, False),
            ("the mask faded out", ["join 0", "join_mask_failure x", "join_mask hidden"],
             True, False),
            ("left from the failure page", ["join 0", "join_mask_failure x", "leave 0"],
             False, False),
            ("a join refused", ["join 10005"], False, False),
        ]
        for name, lines, in_room, failure_page in cases:
            with self.subTest(name):
                state = state_of(lines)
                self.assertEqual(state["in_room"], in_room)
                self.assertEqual(state["failure_page"], failure_page)


if __name__ == "__main__":
    unittest.main()
