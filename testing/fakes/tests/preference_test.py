"""The object store's preference file as the local services serve it."""
import hashlib
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from cryptography.hazmat.primitives import padding  # noqa: E402
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes  # noqa: E402

from local_rooms import preference  # noqa: E402


def read_file_form(body, key_text):
    """What a client of that key reads: the frame, the hex, the padding."""
    assert body.startswith("ovik") and body.endswith("kivo"), body[:8]
    cipher = bytes.fromhex(body[4:-4])
    decryptor = Cipher(algorithms.AES(key_text.encode()), modes.CBC(b"q7Ld2xVn9RkT4bWs")).decryptor()
    padded = decryptor.update(cipher) + decryptor.finalize()
    unpadder = padding.PKCS7(128).unpadder()
    return json.loads(unpadder.update(padded) + unpadder.finalize())


class PreferenceFileTest(unittest.TestCase):
    def test_each_store_key_reads_its_file_and_other_paths_are_missing(self):
        edition = hashlib.md5(b"PedalyxKivoStore").hexdigest()
        sdk = hashlib.md5(b"SorvelKivoStore").hexdigest()
        cases = [
            ("/apppref_v2/%s/1/pref" % edition, 200, edition),
            ("/apppref_v2/%s/3/pref" % sdk, 200, sdk),
            ("/apppref_v2/%s/1/pref" % hashlib.md5(b"other").hexdigest(), 404, None),
            ("/apppref_v2/%s//pref" % edition, 404, None),
            ("/apppref_v2/%s/1/other" % edition, 404, None),
            ("/apppref_v2/%s/1" % edition, 404, None),
        ]
        for path, status, key in cases:
            with self.subTest(path):
                behaviour = preference.reply(path)
                self.assertEqual(behaviour["status"], status)
                if key:
                    content = read_file_form(behaviour["body"], key)
                    self.assertEqual(content, preference.CONTENT)
                    self.assertNotIn("host", content)

    def test_other_paths_are_not_the_files(self):
        self.assertIsNone(preference.reply("/meeting_room/heartbeat"))


if __name__ == "__main__":
    unittest.main()
