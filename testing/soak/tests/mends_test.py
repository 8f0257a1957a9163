"""The soak's faults being mended elsewhere: their error lines are expected
only while the walk keeps clear of them.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import types
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_logs  # noqa: E402
import soak_mends  # noqa: E402

# A fault being mended, as its line reads in a client's log, beside another.
FAULT = "reattend_logs_error"
REATTENDED = ("kivoapplog1.txt", "[2027-01-01 19:36:03.922] [app] [error] [19:36:03][Halla][5769]"
              "[sorvel::inroom::mgr::TInRoomModule::initialize][97]:module manager is already init!")
OTHER = ("kivoapplog1.txt", "[2027-01-01 19:36:03.922] [app] [error] [19:36:03][Halla][5769]"
         "[sorvel::inroom::mgr::TInRoomModule::initialize][97]:module manager is gone")
AWAITING = {FAULT: "the error line of a room attended again"}
AWAITED_ERRORS = {
    FAULT: (r"TInRoomModule::initialize\]\[\d+\]:module manager is already init!$",),
}


def walk_with(*faults):
    return types.SimpleNamespace(args=types.SimpleNamespace(with_faults=set(faults)))


class AwaitedErrorsTest(unittest.TestCase):
    @mock.patch.dict(soak_mends.AWAITED_ERRORS, AWAITED_ERRORS)
    @mock.patch.dict(soak_mends.AWAITING, AWAITING)
    def test_a_faults_line_is_expected_only_while_the_walk_keeps_clear_of_it(self):
        cases = [
            ("kept clear of", walk_with(), [OTHER]),
            ("met by name", walk_with(FAULT), [REATTENDED, OTHER]),
            ("met with all", walk_with("all"), [REATTENDED, OTHER]),
            ("another met", walk_with("disk_sort"), [OTHER]),
        ]
        for name, walk, unexpected in cases:
            with self.subTest(name):
                self.assertEqual(soak_logs.unexpected_errors(
                    [REATTENDED, OTHER], soak_mends.awaited_errors(walk)), unexpected)

    def test_every_faults_lines_are_of_a_listed_fault(self):
        self.assertLessEqual(set(soak_mends.AWAITED_ERRORS), set(soak_mends.AWAITING))


if __name__ == "__main__":
    unittest.main()
