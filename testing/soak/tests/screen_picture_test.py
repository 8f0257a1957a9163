"""The picture of the screen that a failed walk keeps shows what the X
server shows, also where a window lies over another of the same visual that
is not the screen's default (a drop-down or a dialog over the room window,
which takes an OpenGL visual).

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_desktop  # noqa: E402
from other_visual_windows import OtherVisualWindows  # noqa: E402

WIDTH, HEIGHT = 640, 480
UNDER = (32, 64, 192)
OVER = (64, 192, 64)


def rgb_bytes(path):
    """The picture's pixels, three bytes each, row after row."""
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True, timeout=60).stdout


@unittest.skipUnless(shutil.which("Xvfb") and shutil.which("convert"),
                     "needs Xvfb and ImageMagick")
class ScreenPictureTest(unittest.TestCase):
    def setUp(self):
        self.desktop = soak_desktop.Desktop(width=WIDTH, height=HEIGHT)
        self.addCleanup(self.desktop.stop)
        self.desktop.start()
        self.folder = tempfile.mkdtemp(prefix="kivo-soak-screen.")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def test_a_window_over_another_of_its_visual_shows_its_own_colour(self):
        with OtherVisualWindows(self.desktop.display) as windows:
            if not windows.usable():
                self.skipTest("the X server has no second 24-bit visual")
            windows.show(100, 100, 400, 300, UNDER)
            windows.show(200, 150, 100, 80, OVER)
            path = os.path.join(self.folder, "screen.png")
            self.assertTrue(self.desktop.save_screen(path))
            pixels = rgb_bytes(path)
        self.assertEqual(len(pixels), WIDTH * HEIGHT * 3)
        for (x, y), colour in [((250, 190), OVER), ((150, 350), UNDER)]:
            with self.subTest(x=x, y=y):
                at = (y * WIDTH + x) * 3
                self.assertEqual(tuple(pixels[at:at + 3]), colour)


if __name__ == "__main__":
    unittest.main()
