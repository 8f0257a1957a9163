"""The seeds of a many-seed soak, and the line each walk's end gets."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_seeds  # noqa: E402


class SeedListTest(unittest.TestCase):
    def test_ranges_and_lists_name_each_seed_once_in_order(self):
        for spec, seeds in (("7", [7]), ("9101-9104", [9101, 9102, 9103, 9104]),
                            ("3,7,9-11", [3, 7, 9, 10, 11]), ("5-6,6,5", [5, 6]),
                            (" 4 , 2 ", [4, 2]), ("8-8", [8])):
            with self.subTest(spec=spec):
                self.assertEqual(soak_seeds.seed_list(spec), seeds)

    def test_what_is_not_a_seed_is_refused(self):
        for spec in ("", "a", "3-", "-3", "9-4", "1,,2", "1.5"):
            with self.subTest(spec=spec), self.assertRaises(ValueError):
                soak_seeds.seed_list(spec)


class OutcomeTest(unittest.TestCase):
    def test_each_end_of_a_walk_gets_its_line(self):
        passed = ["soak: seed 12, 8 clients", "soak: passed 344 steps with seed 12", "figures"]
        failed = ["soak: 193 share_screen: ok",
                  "soak: FAILED at step 194 with seed 12: the services hold a share",
                  "soak: pictures and logs kept in /f"]
        for lines, code, expected in (
                (passed, 0, (True, "seed 12: passed 344 steps")),
                (failed, 1, (False, "seed 12: FAILED at step 194: the services hold a share"
                                    " (kept in /f)")),
                # A pass line with a failing exit (the final check) is no pass.
                (passed, 1, (False, "seed 12: FAILED before its walk ended (exit code 1;"
                                    " kept in /f)")),
                ([], -9, (False, "seed 12: FAILED before its walk ended (exit code -9;"
                                 " kept in /f)"))):
            with self.subTest(lines=lines, code=code):
                self.assertEqual(soak_seeds.outcome(12, lines, "/f", code), expected)


if __name__ == "__main__":
    unittest.main()
