"""The feedback page's language, chosen from the request's Accept-Language.

run: /usr/bin/python3 -m unittest discover -s testing/fakes/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import schedule_fake  # noqa: E402


class FeedbackLanguageTest(unittest.TestCase):
    def test_the_first_listed_language_the_page_has_is_taken(self):
        cases = [
            ("zh-CN", "zh-CN"), ("ZH-tw", "zh-TW"), ("en", "en"), ("ja", "ja"), ("ko", "ko"),
            ("ko-KR,en;q=0.8", "ko"), ("fr, ja;q=0.5", "ja"), ("zh", "zh-CN"),
            ("zh-Hant-TW", "zh-TW"), ("zh-HK", "zh-TW"), ("de", "en"), ("", "en"), (None, "en"),
            (" , ;q=1", "en"),
        ]
        for header, language in cases:
            with self.subTest(header=header):
                self.assertEqual(schedule_fake.feedback_language(header), language)

    def test_each_page_is_whole_in_its_language(self):
        for language, texts in schedule_fake.FEEDBACK_TEXTS.items():
            with self.subTest(language=language):
                page = schedule_fake.feedback_page(language)
                self.assertIn('<html lang="%s">' % language, page)
                self.assertNotIn("$", page)
                for text in texts.values():
                    self.assertIn(text, page)
                others = [t for lang, other in schedule_fake.FEEDBACK_TEXTS.items()
                          if lang != language for t in other.values()
                          if t not in texts.values()]
                for text in others:
                    self.assertNotIn(text, page)


if __name__ == "__main__":
    unittest.main()
