"""The soak's binding of the characters a walk types that the keyboard
lacks: each on a key of its own before xdotool types it.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_keys  # noqa: E402

# The keyboard as xmodmap -pke lists it: letters, two empty codes, a code
# bound by an earlier line, one of the keyboard's own symbols.
KEYS = {38: ["a", "A", "a", "A"], 93: [], 97: [], 120: [],
        200: ["U4E0D", "NoSymbol", "U4E0D"], 201: ["XF86TouchpadOn", "NoSymbol"]}


class BindingsTest(unittest.TestCase):
    def test_each_character_the_keyboard_lacks_gets_a_key(self):
        cases = [
            ("Latin only", "a page", []),
            ("two new characters on the highest empty codes, one kept",
             "大家", ["keycode 120 = U5927", "keycode 97 = U5BB6"]),
            ("a character twice, bound once", "大大", ["keycode 120 = U5927"]),
            ("one already on a key", "不好", ["keycode 120 = U597D"]),
            ("past the empty codes, an earlier line's key", "大家好",
             ["keycode 120 = U5927", "keycode 97 = U5BB6", "keycode 200 = U597D"]),
            ("past every free key, the rest left to xdotool", "大家好的",
             ["keycode 120 = U5927", "keycode 97 = U5BB6", "keycode 200 = U597D"]),
            ("a full-width comma and kana", "，テ", ["keycode 120 = UFF0C", "keycode 97 = U30C6"]),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(soak_keys.bindings_for(KEYS, text), expected)

    def test_the_keyboard_listing_is_read_per_code(self):
        listing = "keycode   8 =\nkeycode  38 = a A a A\nkeycode 200 = U4E0D NoSymbol U4E0D\n"
        self.assertEqual(soak_keys.parse_key_map(listing),
                         {8: [], 38: ["a", "A", "a", "A"], 200: ["U4E0D", "NoSymbol", "U4E0D"]})


if __name__ == "__main__":
    unittest.main()
