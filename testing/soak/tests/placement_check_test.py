"""The soak's check that pop-ups open at their control and dialogs within
their owner's window, and the join window's texts it picks by.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_dialogs  # noqa: E402
import soak_join  # noqa: E402
from walk_fixtures import ShownLines, Walk, assert_complaint  # noqa: E402

WINDOW = [100, 100, 600, 500]
BOX = [260, 300, 280, 40]


class PlacementTest(unittest.TestCase):
    def test_a_pop_up_at_its_control_and_a_dialog_within_its_window(self):
        cases = [
            ("nothing open", [], None),
            ("a list just under its box", [["popup", "list", [260, 340, 280, 120], "box", BOX]],
             None),
            ("a list over its box", [["popup", "list", [260, 300, 280, 120], "box", BOX]], None),
            ("a menu above its button, near", [["popup", "menu", [260, 170, 140, 100], "box",
                                               BOX]], None),
            ("a list where the box stands inside the window, taken as on the screen",
             [["popup", "list", [160, 200, 280, 120], "box", [620, 500, 280, 40]]],
             "the pop-up list opens at"),
            ("a list far left of its box", [["popup", "list", [0, 300, 100, 80], "box", BOX]],
             "the pop-up list opens at"),
            ("a dialog centred on its window", [["dialog", "end", [250, 250, 300, 200], "room",
                                                 WINDOW]], None),
            ("a dialog in the corner of the screen", [["dialog", "settings", [0, 0, 300, 150],
                                                       "room", WINDOW]],
             "the dialog settings opens at"),
            ("a dialog hanging over the window's edge, centre inside",
             [["dialog", "invite", [550, 400, 300, 200], "room", WINDOW]], None),
            ("the second of two wrong",
             [["dialog", "end", [250, 250, 300, 200], "room", WINDOW],
              ["popup", "menu", [1200, 900, 100, 80], "room", WINDOW]],
             "the pop-up menu opens at"),
        ]
        for name, rows, complaint in cases:
            with self.subTest(name):
                found = soak_dialogs.misplaced(rows)
                assert_complaint(self, found, complaint)


class RolesTest(unittest.TestCase):
    def test_each_member_in_the_role_and_the_class_of_the_type_picked(self):
        host, student = ShownLines("host", [], uid="1"), ShownLines("s1", [], uid="2")
        gone = ShownLines("s2", [], running=False, uid="3")

        def room(room_type, *roles):
            return {"room_type": room_type, "members": [
                {"uid": uid, "role": role} for uid, role in zip((1, 2, 3), roles)]}
        cases = [
            ("a small class", room(1, 1, 2), False, None),
            ("a large class", room(5, 1, 2), True, None),
            ("a student let in as a co-teacher", room(1, 1, 3), False, "s1 joined as role 3"),
            ("a student as an assistant", room(5, 1, 4), True, "s1 joined as role 4"),
            ("the teacher as a student", room(1, 2, 2), False, "host joined as role 2"),
            ("a large class's ID taken as a small class", room(1, 1, 2), True,
             "the class is of type 1, not 5"),
            ("a client that ended is not asked", room(1, 1, 2, 3), False, None),
        ]
        for name, held, large, complaint in cases:
            with self.subTest(name):
                walk = Walk(held, [host, student, gone])
                walk.host, walk.large_class = host, large
                assert_complaint(self, soak_join.roles_complaint(walk), complaint)


class JoinWindowTextsTest(unittest.TestCase):
    def test_a_keys_text_is_read_from_the_translation(self):
        folder = tempfile.mkdtemp(prefix="soak-join.")
        self.addCleanup(shutil.rmtree, folder)
        path = os.path.join(folder, "halla_zh_CN.ts")
        with open(path, "w", encoding="utf-8") as f:
            f.write("<TS><context><message>\n<source>login_role_student_p</source>\n"
                    "<translation>学生 %1</translation>\n</message><message>\n"
                    "<source>login_role_student</source>\n        <translation>学生</translation>\n"
                    "</message></context></TS>\n")
        self.assertEqual(soak_join.shown_text("login_role_student", path), "学生")
        self.assertEqual(soak_join.shown_text("login_role_student_p", path), "学生 %1")
        with self.assertRaises(RuntimeError):
            soak_join.shown_text("login_role_teacher", path)

    def test_the_texts_the_walk_picks_are_in_the_clients_translation(self):
        for key in list(soak_join.TYPE_KEYS.values()) + [soak_join.ROLE_KEY]:
            with self.subTest(key):
                self.assertTrue(soak_join.shown_text(key))


if __name__ == "__main__":
    unittest.main()
