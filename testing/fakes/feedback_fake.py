"""Fake feedback service and object store (F1 paths of the log upload).

usage: feedback_fake.py --key KEY --iv IV [--host 127.0.0.1|::1]
                        [--tls FOLDER [--tls-host NAME]...]
KEY and IV are the 16-character texts of the general body key, used as bytes.
With --tls the fake speaks HTTPS only; FOLDER/ca.pem is the authority the
client must trust, and the certificate names 127.0.0.1, ::1 and each NAME
(the object store's bucket host, e.g. "bucket.oss.test").

Encrypted POSTs ("/crash_report/auth", "/crash_report/create",
"/misc/client_report") must carry exactly {"s": lower-case hex of
AES-128-CBC-PKCS#7(json)}; the fake decrypts and records them and answers
the reply set for the path (encrypted unless "plain" is set). The object
store PUT of "/<object>" is checked as fakelib/object_store.py says.

The document library's authorisation is a plain JSON POST to
"/crash_report/auth" (once "docs_sign" is set): the fake checks its sign,
md5hex(app_sign + "2" + timestamp + "10000" + app_name + app_version +
file_path + file_name), records "sign_ok" and answers the path's reply
(ret.code 10001 for a wrong sign), enciphered as for the others.

Commands (beside those of fakelib/http.py):
  {"cmd": "docs_sign", "app_sign": s}
  {"cmd": "reply", "path": "/crash_report/auth", "json": {...}, "plain": false,
   "status": 200, "raw": "text sent as it is", "delay_ms": 0}
  {"cmd": "oss", "bucket": b, "object": o, "id": i, "secret": s, "token": t}
  {"cmd": "decrypted"} -> {"bodies": [{"path": p, "json": {...} | null, "error": text}]}
  {"cmd": "puts"} -> {"puts": [{"path": p, "ok": bool, "reason": text, "size": n,
                                "headers": [[name, value]...], "host": h,
                                "entries": [[name, size, base64 (up to 64 KiB)]...] | null}]}
"""
import hashlib
import json
import threading

from fakelib.body_crypto import BodyCipher
from fakelib import keyed_main
from fakelib.http import FakeHttp
from fakelib.object_store import ObjectStore

ENCRYPTED_PATHS = ["/crash_report/auth", "/crash_report/create", "/misc/client_report"]


class FeedbackFake:
    def __init__(self, key, iv, host, tls_context=None):
        self.cipher = BodyCipher(key, iv)
        self.lock = threading.Lock()
        self.bodies = []
        self.replies = {path: {"json": {"ret": {"code": 0}}} for path in ENCRYPTED_PATHS}
        self.store = ObjectStore()
        self.docs_app_sign = None
        self.http = FakeHttp(host, tls_context)
        for path in ENCRYPTED_PATHS:
            self.http.add_handler(path, self._encrypted_post)

    def encrypt(self, text):
        return self.cipher.encrypt(text)

    def decrypt(self, hex_text):
        return self.cipher.decrypt(hex_text)

    def _encrypted_post(self, request):
        record = {"path": request.path, "json": None, "error": ""}
        try:
            envelope = json.loads(request.body.decode())
            if request.method != "POST":
                raise ValueError("method %s" % request.method)
            if self._is_docs_auth(request, envelope):
                record["json"] = envelope
                record["order"] = list(envelope.keys())
                record["sign_ok"] = self._docs_sign_ok(envelope)
            else:
                if not isinstance(envelope, dict) or list(envelope.keys()) != ["s"]:
                    raise ValueError("body is not exactly {\"s\": ...}")
                hex_text = envelope["s"]
                if hex_text != hex_text.lower():
                    raise ValueError("hex is not lower case")
                record["json"] = json.loads(self.decrypt(hex_text))
                record["order"] = list(record["json"].keys())
        except Exception as error:  # recorded for the test to see
            record["error"] = "%s: %s" % (type(error).__name__, error)
        with self.lock:
            self.bodies.append(record)
            reply = dict(self.replies.get(request.path, {}))
        if record["error"]:
            return {"status": 400, "body": record["error"]}
        if record.get("sign_ok") is False:
            reply = {"json": {"ret": {"code": 10001, "msg": "bad sign"}}}
        delay = reply.get("delay_ms", 0)
        if "raw" in reply:
            return {"status": reply.get("status", 200), "body": reply["raw"], "delay_ms": delay}
        text = json.dumps(reply.get("json", {}))
        body = text if reply.get("plain") else json.dumps({"s": self.encrypt(text)})
        return {"status": reply.get("status", 200), "body": body, "delay_ms": delay}

    def _is_docs_auth(self, request, envelope):
        return (self.docs_app_sign is not None and request.path == "/crash_report/auth"
                and isinstance(envelope, dict) and list(envelope.keys()) != ["s"])

    def _docs_sign_ok(self, body):
        text = "%s2%s10000%s%s%s%s" % (self.docs_app_sign, body.get("timestamp"),
                                       body.get("app_name"), body.get("app_version"),
                                       body.get("file_path"), body.get("file_name"))
        return hashlib.md5(text.encode()).hexdigest() == body.get("sign")

    def register_commands(self, control):
        self.http.register_commands(control)
        control.on("reply", self._set_reply)
        control.on("oss", self._set_oss)
        control.on("docs_sign", self._set_docs_sign)
        control.on("decrypted", lambda c: {"bodies": self._copy(self.bodies)})
        control.on("puts", lambda c: {"puts": self.store.puts()})

    def _copy(self, items):
        with self.lock:
            return list(items)

    def _set_reply(self, command):
        with self.lock:
            self.replies[command["path"]] = command

    def _set_docs_sign(self, command):
        with self.lock:
            self.docs_app_sign = command["app_sign"]

    def _set_oss(self, command):
        self.http.add_handler(self.store.configure(command), self.store.put)

    def register_oss(self, oss):
        """Serves the store as `oss` says and answers the upload's
        authorisation with it."""
        self._set_oss(oss)
        with self.lock:
            self.replies["/crash_report/auth"] = {"json": {"ret": {"code": 0}, "oss": {
                "end_point": oss["end_point"], "bucket_name": oss["bucket"],
                "object_name": oss["object"], "access_key_id": oss["id"],
                "access_key_secret": oss["secret"], "security_token": oss["token"]}}}


def main():
    keyed_main.run(FeedbackFake)


if __name__ == "__main__":
    main()
