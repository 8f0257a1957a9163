"""The application preference file, as the object store keeps one per client
mode and platform: GET /apppref_v2/<mode>/<platform>/pref (any query), where
<mode> is the MD5 hex of the mode's store key. The body is that mode's local
file form: "ovik" + lower-case hex of AES-256-CBC (key: the 32 MD5 hex
characters, IV: the store's 16-character IV, PKCS#7) of the JSON + "kivo".
A mode no store key names is answered 404, as the store answers a missing
object.

The local services' preference names no host (the client keeps the hosts
its settings give it) and the service defaults: what a fresh client reads.
"""
import hashlib
import json

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

PREFIX = "/apppref_v2/"
# The data-centre library's shipped store keys (client mode 2 and every
# other) and its store IV.
STORE_KEYS = ("PedalyxKivoStore", "SorvelKivoStore")
STORE_IV = b"q7Ld2xVn9RkT4bWs"
CONTENT = {"req_freq": 60, "pref": {}}


def file_form(content, key_text):
    padder = padding.PKCS7(128).padder()
    plain = padder.update(json.dumps(content).encode()) + padder.finalize()
    encryptor = Cipher(algorithms.AES(key_text.encode()), modes.CBC(STORE_IV)).encryptor()
    return "ovik" + (encryptor.update(plain) + encryptor.finalize()).hex() + "kivo"


def reply(path):
    """The behaviour for a GET of path; None for a path not of this file."""
    if not path.startswith(PREFIX):
        return None
    parts = path[len(PREFIX):].split("/")
    modes_known = {hashlib.md5(key.encode()).hexdigest() for key in STORE_KEYS}
    if len(parts) != 3 or parts[2] != "pref" or parts[0] not in modes_known or not parts[1]:
        return {"status": 404, "body": "NoSuchKey"}
    return {"status": 200, "body": file_form(CONTENT, parts[0]),
            "headers": {"Content-Type": "application/octet-stream"}}
