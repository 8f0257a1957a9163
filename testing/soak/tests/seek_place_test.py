"""Where the soak's teacher clicks the seek slider: never where the clip
already is, so that the seek shows a new position."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_actions  # noqa: E402
import soak_files  # noqa: E402


class SeekPlaceTest(unittest.TestCase):
    def test_the_click_lands_a_quarter_away_from_the_shown_second(self):
        for shown, place in ((None, 0.75), ("0", 0.75), ("9", 0.75), ("10", 0.25),
                             ("15", 0.25), ("20", 0.25), ("bad", 0.75)):
            with self.subTest(shown=shown):
                self.assertEqual(soak_actions.seek_place(shown), place)
                if shown and shown.isdigit():
                    landing = place * soak_files.MEDIA_SECONDS
                    self.assertGreaterEqual(abs(landing - int(shown)), 5)


if __name__ == "__main__":
    unittest.main()
