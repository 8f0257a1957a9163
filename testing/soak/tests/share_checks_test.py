"""The soak's checks of what the clients show of the shares against the
services' record, and of a sharer's window in a viewer's frame.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_actions  # noqa: E402
import soak_checks  # noqa: E402
import soak_pictures  # noqa: E402
from walk_fixtures import ShownLines, Walk, assert_complaint  # noqa: E402

MEDIA = {"id": "r1-s1", "type": 3, "title": "soak_media.mp4"}
BOARD = {"id": "r1-s2", "type": 1, "title": ""}


class SharesAgreeTest(unittest.TestCase):
    def test_each_client_lists_the_services_shares_in_order_and_their_mode(self):
        cases = [
            ("no share, nothing listed", {"shares": [], "current_share": ""},
             ["open_shares none", "share_mode 1"], None),
            ("no line yet, no share", {"shares": [], "current_share": ""}, [], None),
            ("one share, listed, share mode", {"shares": [MEDIA], "current_share": "r1-s1"},
             ["open_shares none", "open_shares 3 soak_media.mp4", "share_mode 2"], None),
            ("two, newest first", {"shares": [MEDIA, BOARD], "current_share": "r1-s2"},
             ["open_shares 1 |3 soak_media.mp4", "share_mode 2"], None),
            ("a share the services closed still listed", {"shares": [], "current_share": ""},
             ["open_shares 3 soak_media.mp4"],
             "a lists the shares ['3 soak_media.mp4'], the services hold []"),
            ("oldest first", {"shares": [MEDIA, BOARD], "current_share": "r1-s2"},
             ["open_shares 3 soak_media.mp4|1 "], "a lists the shares"),
            ("video mode while a share is current", {"shares": [MEDIA], "current_share": "r1-s1"},
             ["open_shares 3 soak_media.mp4", "share_mode 1"], "a is in mode 1"),
            ("share mode with none current", {"shares": [MEDIA], "current_share": ""},
             ["open_shares 3 soak_media.mp4", "share_mode 2"], "a is in mode 2"),
        ]
        for name, room, lines, complaint in cases:
            with self.subTest(name):
                found = soak_checks.shares_agree(Walk(room, [ShownLines("a", lines)]))
                assert_complaint(self, found, complaint)

    def test_a_client_that_does_not_run_is_not_asked(self):
        walk = Walk({"shares": [MEDIA], "current_share": "r1-s1"},
                    [ShownLines("gone", ["open_shares none"], running=False),
                     ShownLines("b", ["open_shares 3 soak_media.mp4"])])
        self.assertIsNone(soak_checks.shares_agree(walk))


class BoardQuestionTest(unittest.TestCase):
    """The share menu's whiteboard asks first only over a board that shows:
    the walk answers that question, and waits for no other."""

    def test_the_question_is_due_only_while_a_board_is_current(self):
        document = {"id": "r1-s3", "type": 2, "title": "soak_deck.pdf"}
        cases = [
            ("no share", {"shares": [], "current_share": ""}, False),
            ("nothing read yet", {}, False),
            ("a large class's own board", {"shares": [BOARD], "current_share": "r1-s2"}, True),
            ("a board open, a file current", {"shares": [BOARD, MEDIA], "current_share": "r1-s1"},
             False),
            ("a document current", {"shares": [document], "current_share": "r1-s3"}, False),
            ("a board open, none current", {"shares": [BOARD], "current_share": ""}, False),
        ]
        for name, room, due in cases:
            with self.subTest(name):
                self.assertEqual(soak_actions.board_question_due(room), due)


class FramePictureTest(unittest.TestCase):
    def test_a_window_of_the_screen_lies_where_the_fitted_frame_shows_it(self):
        screen = (1600, 1000)
        cases = [
            ("same size", (1600, 1000), (100, 200, 300, 40), (100, 200, 300, 40)),
            ("half", (800, 500), (100, 200, 300, 40), (50, 100, 150, 20)),
            ("a wide page: bars left and right", (1000, 500), (0, 0, 1600, 1000),
             (100, 0, 800, 500)),
            ("a tall page: bars above and below", (800, 1000), (0, 0, 1600, 1000),
             (0, 250, 800, 500)),
            ("too small to judge", (160, 100), (10, 10, 12, 12), None),
        ]
        for name, frame, window, area in cases:
            with self.subTest(name):
                self.assertEqual(soak_pictures.frame_area(screen, frame, window), area)

    def test_the_part_of_a_window_inside_a_shared_target(self):
        target = (100, 100, 400, 300)
        cases = [
            ("inside", (150, 120, 50, 40), ((50, 20, 50, 40), (0, 0, 50, 40))),
            ("over the left edge", (80, 120, 50, 40), ((0, 20, 30, 40), (20, 0, 30, 40))),
            ("over the bottom right corner", (480, 390, 50, 40),
             ((380, 290, 20, 10), (0, 0, 20, 10))),
            ("covering it", (0, 0, 1600, 1000), ((0, 0, 400, 300), (100, 100, 400, 300))),
            ("touching its edge only", (500, 120, 50, 40), None),
            ("apart", (700, 700, 50, 40), None),
        ]
        for name, window, parts in cases:
            with self.subTest(name):
                self.assertEqual(soak_pictures.overlap(target, window), parts)

    def test_a_frame_shows_the_window_only_where_its_pattern_of_light_is(self):
        width, height = soak_pictures.SAMPLE

        def picture(light):
            """RGB bytes of grey pixels, light(x, y) each."""
            return bytes(value for y in range(height) for x in range(width)
                         for value in (light(x, y),) * 3)
        rows_of_text = picture(lambda x, y: 230 if y % 6 == 2 and 4 < x < 40 else 30)
        other_rows = picture(lambda x, y: 230 if y % 6 == 4 and 10 < x < 30 else 32)
        dark_ground = picture(lambda x, y: 32 + (x + y) % 2)

        def edge(x, y):
            return x in (0, width - 1) or y in (0, height - 1)
        bright_edges = picture(lambda x, y: 200 if edge(x, y) else 0)
        cases = [
            ("the list in the frame", rows_of_text, rows_of_text, True),
            ("the list a little blurred and darker", picture(
                lambda x, y: 180 if y % 6 == 2 and 4 < x < 40 else 40), rows_of_text, True),
            ("a dark room window under the list", dark_ground, rows_of_text, False),
            ("another window's rows", other_rows, rows_of_text, False),
            ("an even window is not judged", dark_ground, picture(lambda x, y: 32), False),
            ("the window's bright edges in the frame", bright_edges, bright_edges, True),
            ("a black frame whose faint edge lines up with the window's", picture(
                lambda x, y: 1 if edge(x, y) else 0), bright_edges, False),
        ]
        for name, frame, window, shown in cases:
            with self.subTest(name):
                self.assertEqual(soak_pictures.shows(frame, window), shown)

    def test_a_window_grab_that_hangs_is_tried_again_then_left_unjudged(self):
        folder = tempfile.mkdtemp(prefix="soak-grab.")
        self.addCleanup(shutil.rmtree, folder)
        tries = os.path.join(folder, "tries")

        def tool(body):
            path = os.path.join(folder, "grab%d" % len(os.listdir(folder)))
            with open(path, "w") as script:
                script.write("#!/bin/sh\necho \"$*\" >> %s\n%s\n" % (tries, body))
            os.chmod(path, 0o755)
            return path
        cases = [
            ("grabbed at once", "printf PNG", b"PNG", 1),
            ("the window gone", "exit 1", None, 1),
            ("hangs each time", "exec sleep 60", None, soak_pictures.GRAB_TRIES),
            ("hangs the first time only",
             "[ $(wc -l < %s) -gt 1 ] && printf PNG || exec sleep 60" % tries, b"PNG", 2),
        ]
        for name, body, picture, grabs in cases:
            with self.subTest(name):
                if os.path.exists(tries):
                    os.remove(tries)
                self.assertEqual(
                    soak_pictures.window_picture(":9", "77", tool=tool(body), timeout=3),
                    picture)
                with open(tries) as made:
                    self.assertEqual(made.read().splitlines(), ["-silent -window 77 png:-"] * grabs)

    def test_a_region_shared_over_its_own_dark_mirror_shows_no_overlay(self):
        # A region share's full-screen overlay as `import -window` reads it:
        # black outside its X shape, which is the blue frame round the region
        # (a thick top, light strips inside the sides) and the bar below it.
        folder = tempfile.mkdtemp(prefix="soak-pictures.")
        self.addCleanup(shutil.rmtree, folder)
        target = (417, 285, 766, 430)
        overlay = os.path.join(folder, "overlay.png")
        subprocess.run(["convert", "-size", "1600x1000", "xc:black",
                        "-fill", "#0a84fe", "-draw", "rectangle 416,284 1183,292",
                        "-draw", "rectangle 416,284 419,715", "-draw", "rectangle 1180,284 1183,715",
                        "-draw", "rectangle 416,712 1183,715",
                        "-fill", "#efefef", "-draw", "rectangle 420,293 424,711",
                        "-draw", "rectangle 1175,293 1179,711", "-draw", "rectangle 420,707 1179,711",
                        "-fill", "#f06048", "-draw", "rectangle 1036,724 1183,760", overlay],
                       check=True)
        with open(overlay, "rb") as file:
            picture = file.read()
        size = (1136, 639)
        # What lies under the region is the viewer's own page of it: black,
        # its frames black but for their one-pixel edge.
        mirror = os.path.join(folder, "mirror.png")
        subprocess.run(["convert", "-size", "1136x639", "xc:#1f2022", "-fill", "black",
                        "-draw", "rectangle 1,1 1134,637", mirror], check=True)
        # The overlay let through: the region as the host's screen shows it,
        # fitted to the frame.
        leaked = os.path.join(folder, "leaked.png")
        subprocess.run(["convert", overlay, "-crop", "766x430+417+285", "+repage",
                        "-resize", "1136x637!", "-background", "black", "-gravity", "center",
                        "-extent", "1136x639", leaked], check=True)
        whole_screen = (0, 0, 1600, 1000)
        self.assertFalse(soak_pictures.frame_shows(mirror, size, target, whole_screen, picture))
        self.assertTrue(soak_pictures.frame_shows(leaked, size, target, whole_screen, picture))
        # A strip of the region too narrow or too low to judge.
        for strip in ((417, 0, 20, 1000), (0, 285, 1600, 20)):
            self.assertIsNone(soak_pictures.frame_shows(leaked, size, target, strip, picture))

    def test_samples_a_crop_of_a_picture_through_convert(self):
        folder = tempfile.mkdtemp(prefix="soak-pictures.")
        self.addCleanup(shutil.rmtree, folder)
        picture = os.path.join(folder, "frame.png")
        # Left half red, right half blue.
        subprocess.run(["convert", "-size", "40x20", "xc:red", "-fill", "blue", "-draw",
                        "rectangle 20,0 39,19", picture], check=True)
        self.assertEqual(soak_pictures.sample(picture, (20, 0, 20, 20), size=(2, 1)),
                         bytes((0, 0, 255)) * 2)
        self.assertEqual(soak_pictures.sample(picture, (0, 0, 20, 20), size=(1, 1)),
                         bytes((255, 0, 0)))


if __name__ == "__main__":
    unittest.main()
