"""The soak's checks after a stall (every client back in the room by
itself) and after a share's stop (gone from the services and every
window), and the switch of the faults the walk keeps clear of.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_checks  # noqa: E402
import soak_mends  # noqa: E402
import soak_stalls  # noqa: E402
from walk_fixtures import ShownLines, Walk, assert_complaint  # noqa: E402


IN_ROOM = ["join 0", "member_join 1", "member_join 2"]
ROOM = {"members": [{"uid": 1}, {"uid": 2}]}


class BackByItselfTest(unittest.TestCase):
    def test_every_client_is_back_without_a_press(self):
        cases = [
            ("both back", [IN_ROOM, IN_ROOM], ROOM, None),
            ("on the failure page", [IN_ROOM + ["join_mask_failure 网络连接失败"], IN_ROOM], ROOM,
             "a shows the join failure page"),
            ("back only through 重试 is back",
             [IN_ROOM + ["join_mask_failure x", "join_mask_clicked", "join 0",
                         "member_join 1", "member_join 2"], IN_ROOM], ROOM, None),
            ("dropped by the services", [IN_ROOM, IN_ROOM], {"members": [{"uid": 2}]},
             "a is not back"),
            ("it left the room", [IN_ROOM + ["leave 0"], IN_ROOM], ROOM, "a is not back"),
            ("it lists a member less", [["join 0", "member_join 1"], IN_ROOM], ROOM,
             "a lists ['1']"),
        ]
        for name, lines, room, complaint in cases:
            with self.subTest(name):
                clients = [ShownLines("a", lines[0], uid="1"), ShownLines("b", lines[1], uid="2")]
                found = soak_stalls.back_by_itself(Walk(room, clients), clients)
                assert_complaint(self, found, complaint)


BOARD = {"id": "r1-s2", "type": 1, "title": ""}


class ShareGoneTest(unittest.TestCase):
    def test_a_stopped_share_is_gone_from_the_services_and_every_window(self):
        before = ["1 "]
        gone = {"shares": [], "current_share": ""}
        cases = [
            ("gone everywhere", gone, ["open_shares none", "share_mode 1"], None),
            ("still held by the services", {"shares": [BOARD], "current_share": "r1-s2"},
             ["open_shares none", "share_mode 1"], "the services still hold"),
            ("a window still lists it", gone, ["open_shares 1 ", "share_mode 1"],
             "a lists the shares"),
            ("a window still in share mode", gone, ["open_shares none", "share_mode 2"],
             "a is in mode 2"),
        ]
        for name, room, lines, complaint in cases:
            with self.subTest(name):
                found = soak_checks.share_still_open(
                    Walk(room, [ShownLines("a", lines, uid="1")]), before)
                assert_complaint(self, found, complaint)


class ScreenSharedTest(unittest.TestCase):
    def test_a_screen_share_among_the_services_shares(self):
        cases = [
            ("none", {}, False),
            ("a board only", {"shares": [{"type": 1, "title": ""}]}, False),
            ("a board and a screen", {"shares": [{"type": 1}, {"type": 4, "title": "T"}]}, True),
            ("a media file", {"shares": [{"type": 3, "title": "soak_media.mp4"}]}, False),
        ]
        for name, room, shared in cases:
            with self.subTest(name):
                self.assertEqual(soak_stalls.screen_shared(room), shared)


class AwaitedFaultsTest(unittest.TestCase):
    # A fault listed for the test, whatever the list holds now.
    @mock.patch.dict(soak_mends.AWAITING, {"a fault": "a fault being mended"})
    def test_a_listed_fault_is_kept_clear_of_unless_the_walk_takes_it(self):
        listed = "a fault"
        cases = [
            ("listed", listed, (), True),
            ("taken by name", listed, (listed,), False),
            ("taken with all", listed, ("all",), False),
            ("another taken", listed, ("no such fault",), True),
            ("not listed", "no such fault", (), False),
        ]
        for name, fault, taken, awaited in cases:
            with self.subTest(name):
                self.assertEqual(soak_mends.awaited(Walk(ROOM, [], taken), fault), awaited)


if __name__ == "__main__":
    unittest.main()
