"""The soak's cloud-disk checks: the window lists each name as the services
hold it, once; a sort puts the folders first and orders each part by the
column, either way.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_disk  # noqa: E402
from walk_fixtures import assert_complaint  # noqa: E402

FOLDER = soak_disk.FOLDER_TYPE
HELD = {"b-folder": {"file_type": FOLDER, "file_size": 0, "create_timestamp": 5},
        "A-folder": {"file_type": FOLDER, "file_size": 0, "create_timestamp": 9},
        "deck.pdf": {"file_type": 1, "file_size": 900, "create_timestamp": 1},
        "clip.mp4": {"file_type": 3, "file_size": 50, "create_timestamp": 7},
        "folder-7": {"file_type": FOLDER, "file_size": 0, "create_timestamp": 2},
        "Folder-12": {"file_type": FOLDER, "file_size": 0, "create_timestamp": 3}}


class DiskListedTest(unittest.TestCase):
    def test_each_name_is_listed_once_where_the_services_hold_it(self):
        cases = [
            ("a new folder on both", ["x", "f"], {"x", "f"}, ["f"], [], None),
            ("a deleted folder on neither", ["x"], {"x"}, [], ["f"], None),
            ("created, not yet listed", ["x"], {"x", "f"}, ["f"], [], "the cloud disk lists f 0"),
            ("created, not held", ["x", "f"], {"x"}, ["f"], [], "the services hold no f"),
            ("deleted, still listed", ["x", "f"], {"x"}, [], ["f"], "the cloud disk lists f 1"),
            ("deleted, still held", ["x"], {"x", "f"}, [], ["f"], "the cloud disk lists f 0"),
            ("listed twice", ["f", "x", "f"], {"x", "f"}, ["f"], [], "the cloud disk lists f 2"),
            ("a refused rename taken", ["f", "a/b"], {"f", "a/b"}, ["f"], ["a/b"],
             "the cloud disk lists a/b 1"),
            ("a name that was taken twice", ["f", "f"], {"f"}, ["f"], [],
             "the cloud disk lists f 2"),
        ]
        for name, shown, held, present, absent, complaint in cases:
            with self.subTest(name):
                found = soak_disk.listed_complaint(shown, held, present, absent)
                assert_complaint(self, found, complaint)


class DiskSortTest(unittest.TestCase):
    def test_folders_first_then_each_part_by_the_column(self):
        cases = [
            ("by name, up", ["A-folder", "b-folder", "clip.mp4", "deck.pdf"], "name", False, None),
            ("by name, down", ["b-folder", "A-folder", "deck.pdf", "clip.mp4"], "name", True,
             None),
            ("by size, up", ["A-folder", "b-folder", "clip.mp4", "deck.pdf"], "size", False, None),
            ("by time, down", ["A-folder", "b-folder", "clip.mp4", "deck.pdf"], "time", True,
             None),
            ("a file before a folder", ["clip.mp4", "A-folder", "b-folder", "deck.pdf"], "name",
             False, "sorted by name, the folders are not first"),
            ("the arrow flipped, the order not", ["A-folder", "b-folder", "clip.mp4", "deck.pdf"],
             "name", True, "sorted by name down"),
            ("by size, out of order", ["A-folder", "b-folder", "deck.pdf", "clip.mp4"], "size",
             False, "sorted by size up"),
            ("digits by their number, case aside", ["folder-7", "Folder-12"], "name", False,
             None),
            ("digits by their characters", ["Folder-12", "folder-7"], "name", False,
             "sorted by name up"),
        ]
        for name, rows, column, descending, complaint in cases:
            with self.subTest(name):
                found = soak_disk.sort_complaint(rows, HELD, column, descending)
                assert_complaint(self, found, complaint)

    def test_a_header_click_sorts_by_its_column_up_then_down(self):
        """The arrow must move to the clicked section: a list that stayed as
        it was may read in order by chance (the deck before the clip, by
        size, under a panel that took the click)."""
        def places(label, down, rows, covered=()):
            return {"sorted_by": label, "sorted": [0, 1 if down else 0], "rows": [[r] for r in rows],
                    "covered": list(covered)}
        by_size = ["A-folder", "b-folder", "clip.mp4", "deck.pdf"]
        by_time = ["b-folder", "A-folder", "deck.pdf", "clip.mp4"]
        cases = [
            ("a new section, up", places("size", False, by_size), places("time", False, by_time),
             "time", None),
            ("the sorted section, down", places("time", False, by_time),
             places("time", True, by_size), "time", None),
            ("down turns up", places("time", True, by_size), places("time", False, by_time),
             "time", None),
            ("the click not taken, in order by chance", places("size", False, by_size),
             places("size", False, by_size), "time",
             "a click on the time header leaves the arrow on size up, not up"),
            ("the order not turned", places("time", False, by_time),
             places("time", False, by_time), "time",
             "a click on the time header leaves the arrow on time up, not down"),
            ("a new section sorted down", places("size", True, by_size),
             places("time", True, by_size), "time",
             "a click on the time header leaves the arrow on time down, not up"),
            ("under a panel", places("size", False, by_size),
             places("size", False, by_size, covered=["time"]), "time",
             "the time header lies under another panel"),
            ("the arrow right, the rows not", places("size", False, by_size),
             places("time", False, by_size), "time", "sorted by time up"),
        ]
        for name, before, after, column, complaint in cases:
            with self.subTest(name):
                found = soak_disk.click_sort_complaint(before, after, HELD, column, column)
                assert_complaint(self, found, complaint)


if __name__ == "__main__":
    unittest.main()
