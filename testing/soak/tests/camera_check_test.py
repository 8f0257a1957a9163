"""The soak's camera check: each camera a client shows (its own on the
toolbar, each row's while its member list is open) against the services'
record, and nothing it does not show.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_devices  # noqa: E402

ON, OFF = 2, 1


class Client:
    def __init__(self, name, uid, lines, running=True):
        self.name, self.uid, self.lines, self._running = name, uid, lines, running

    def running(self):
        return self._running

    def read(self):
        return self.lines


class Walk:
    def __init__(self, *clients):
        self._clients = list(clients)

    def clients(self):
        return self._clients


class CameraCheckTest(unittest.TestCase):
    def test_each_shown_camera_is_held_against_the_record(self):
        members = {"1": {"camera": ON}, "2": {"camera": OFF}}
        cases = [
            ("all agree", ["own_camera 1", "member_panel 1", "member_camera 2 0"], None),
            ("own camera off, recorded on", ["own_camera 1", "own_camera 0"],
             "host shows its own camera off, the services record on"),
            ("a row of the open list", ["own_camera 1", "member_panel 1", "member_camera 2 1"],
             "host shows 2's camera on, the services record off"),
            ("the last row line counts",
             ["member_panel 1", "member_camera 2 1", "member_camera 2 0"], None),
            ("a closed list shows no rows",
             ["member_panel 1", "member_camera 2 1", "member_panel 0"], None),
            ("a member the services no longer hold", ["member_panel 1", "member_camera 9 1"],
             None),
            ("nothing shown yet", [], None),
        ]
        for label, lines, expected in cases:
            with self.subTest(label):
                walk = Walk(Client("host", "1", lines))
                self.assertEqual(soak_devices.camera_disagreement(walk, members), expected)

    def test_a_client_that_does_not_run_is_not_read(self):
        walk = Walk(Client("student1", "2", ["own_camera 1"], running=False),
                    Client("host", "1", ["own_camera 1"]))
        self.assertIsNone(soak_devices.camera_disagreement(walk, {"1": {"camera": ON},
                                                                 "2": {"camera": OFF}}))


if __name__ == "__main__":
    unittest.main()
