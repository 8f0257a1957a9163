"""Fake report endpoint of the event reporter.

usage: report_fake.py --key KEY [--app-signature SIG] [--host 127.0.0.1|::1]
KEY is the 16-character package key (AES-128 key and IV, used as bytes).

POST /report (or the path its owner names) carries one package:
AES-128-CBC (key = IV = KEY) of the zlib stream of a JSON object whose
members are, in this order, "appid", "timestamp", "signature", "product",
"message_id" (the number 1) and "s" (the text of {"speed_detail":
[records]}). The plaintext is padded with spaces to a
whole block, so the fake inflates the stream and allows only spaces after
it. The signature must be the lower-case hex MD5 of appid + timestamp + the
first 32 characters of the application signature. A package that breaks any
rule is answered {"code": 2, "message": reason}; a sound one takes the next
scripted reply, or the default {"code": 0}.

Commands (beside those of fakelib/http.py):
  {"cmd": "script", "replies": [reply, ...]}  queued replies, one per sound package
  {"cmd": "default", "reply": reply}          the reply once the script is used up
  {"cmd": "app", "app_signature": text}
  {"cmd": "packages"} -> {"packages": [{"ok", "reason", "appid", "timestamp", "signature",
                          "product", "message_id", "records": [...], "body_length",
                          "padding", "acked", "time_ms"}]}
  {"cmd": "records"}  -> {"records": [record of every acknowledged package, in order]}
A reply is {"json": {...}} or {"raw": "text"}, with optional "status" (200) and
"delay_ms", or {"drop": true} to close the connection unanswered.
"""
import argparse
import hashlib
import json
import threading
import time
import zlib

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

from fakelib.control import ControlChannel
from fakelib.http import FakeHttp

OUTER_MEMBERS = ["appid", "timestamp", "signature", "product", "message_id", "s"]


class _Pairs(list):
    """A JSON object as the list of its (name, value) pairs."""


def _plain(value):
    if isinstance(value, _Pairs):
        return {name: _plain(item) for name, item in value}
    if isinstance(value, list):
        return [_plain(item) for item in value]
    return value


class ReportFake:
    def __init__(self, key, app_signature, host, path="/report"):
        self.key = key.encode()
        if len(self.key) != 16:
            raise ValueError("the package key has 16 bytes")
        self.app_signature = app_signature
        self.lock = threading.Lock()
        self.packages = []
        self.script = []
        self.default = {"json": {"code": 0}}
        self.http = FakeHttp(host)
        self.http.add_handler(path, self._package)

    def _open(self, body):
        if len(body) == 0 or len(body) % 16 != 0:
            raise ValueError("body length %d is not a whole number of blocks" % len(body))
        decryptor = Cipher(algorithms.AES(self.key), modes.CBC(self.key)).decryptor()
        plain = decryptor.update(body) + decryptor.finalize()
        inflater = zlib.decompressobj()
        text = inflater.decompress(plain)
        if not inflater.eof:
            raise ValueError("the zlib stream is cut short")
        padding = inflater.unused_data
        if padding.strip(b" "):
            raise ValueError("bytes other than spaces after the zlib stream")
        return text.decode("utf-8"), len(padding)

    def _check(self, record, text):
        outer = json.loads(text, object_pairs_hook=lambda pairs: pairs)
        names = [name for name, _ in outer]
        if names != OUTER_MEMBERS:
            raise ValueError("outer members %s" % names)
        values = dict(outer)
        for name in ["appid", "timestamp", "signature", "product", "s"]:
            if not isinstance(values[name], str):
                raise ValueError("%s is not a text" % name)
        if values["message_id"] != 1 or isinstance(values["message_id"], bool):
            raise ValueError("message_id is %r" % values["message_id"])
        for name in ["appid", "timestamp", "signature", "product", "message_id"]:
            record[name] = values[name]
        if not values["appid"].isdigit() or not values["timestamp"].isdigit():
            raise ValueError("appid or timestamp is not decimal")
        expected = hashlib.md5((values["appid"] + values["timestamp"] +
                                self.app_signature[:32]).encode()).hexdigest()
        if values["signature"] != expected:
            raise ValueError("bad signature")
        inner = json.loads(values["s"])
        if not isinstance(inner, dict) or list(inner.keys()) != ["speed_detail"]:
            raise ValueError("inner object is not {\"speed_detail\": [...]}")
        if not isinstance(inner["speed_detail"], list):
            raise ValueError("speed_detail is not an array")
        # Members of a record keep their order and may occur twice (fields
        # appended to a record that has them already): "record_pairs" keeps
        # them all, "records" the last of each name.
        elements = json.loads(values["s"], object_pairs_hook=_Pairs)[0][1]
        if any(not isinstance(element, _Pairs) for element in elements):
            raise ValueError("a speed_detail element is not an object")
        record["record_pairs"] = [[[name, _plain(value)] for name, value in element]
                                  for element in elements]
        record["records"] = [_plain(element) for element in elements]

    def _package(self, request):
        record = {"ok": False, "reason": "", "records": [], "body_length": len(request.body),
                  "padding": 0, "acked": False, "time_ms": int(time.time() * 1000)}
        try:
            if request.method != "POST":
                raise ValueError("method %s" % request.method)
            if request.header("Content-Type") != "application/octet-stream":
                raise ValueError("content type %r" % request.header("Content-Type"))
            text, record["padding"] = self._open(request.body)
            self._check(record, text)
            record["ok"] = True
        except Exception as error:  # recorded for the test to see
            record["reason"] = "%s: %s" % (type(error).__name__, error)
        with self.lock:
            if record["ok"]:
                reply = self.script.pop(0) if self.script else self.default
            else:
                reply = {"json": {"code": 2, "message": record["reason"]}}
            reply_json = reply.get("json")
            record["acked"] = (not reply.get("drop") and reply.get("status", 200) == 200 and
                               isinstance(reply_json, dict) and
                               str(reply_json.get("code")) == "0")
            record["reply"] = reply
            self.packages.append(record)
        if reply.get("drop"):
            return {"drop": True, "delay_ms": reply.get("delay_ms", 0)}
        body = reply["raw"] if "raw" in reply else json.dumps(reply.get("json", {}))
        return {"status": reply.get("status", 200), "body": body,
                "delay_ms": reply.get("delay_ms", 0)}

    def register_commands(self, control):
        self.http.register_commands(control)
        control.on("script", self._set_script)
        control.on("default", self._set_default)
        control.on("app", self._set_app)
        control.on("packages", lambda c: {"packages": self._copy_packages()})
        control.on("records", lambda c: {"records": self._acked_records()})

    def _set_script(self, command):
        with self.lock:
            self.script = list(command.get("replies", []))

    def _set_default(self, command):
        with self.lock:
            self.default = command["reply"]

    def _set_app(self, command):
        self.set_app_signature(command["app_signature"])

    def set_app_signature(self, app_signature):
        with self.lock:
            self.app_signature = app_signature

    def _copy_packages(self):
        with self.lock:
            return [dict(package) for package in self.packages]

    def _acked_records(self):
        with self.lock:
            return [item for package in self.packages if package["acked"]
                    for item in package["records"]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1", choices=["127.0.0.1", "::1"])
    parser.add_argument("--key", required=True)
    parser.add_argument("--app-signature", default="")
    args = parser.parse_args()
    fake = ReportFake(args.key, args.app_signature, args.host)
    control = ControlChannel()
    fake.register_commands(control)
    fake.http.start()
    control.announce_port(fake.http.port)
    control.serve_forever()


if __name__ == "__main__":
    main()
