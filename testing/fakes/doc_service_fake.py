"""Fake document service: page files, the file store and the object store.

usage: doc_service_fake.py --key KEY --iv IV [--host 127.0.0.1|::1]
                           [--tls FOLDER [--tls-host NAME]...]
KEY and IV are the 16-character texts of the general body key (the file
store's "req" part). With --tls the fake speaks HTTPS only; FOLDER/ca.pem is
the authority the client must trust; the certificate names 127.0.0.1, ::1
and each NAME (e.g. the object store's bucket host).

Page files are routes of fakelib/http.py whose body the fake makes: byte i of
a file of `size` bytes is (i * 7 + seed) % 251, so a test knows every byte.
A URL whose query carries "auth_key=<seconds>-..." older than 100 s is
answered 403.

Commands (beside those of fakelib/http.py):
  {"cmd": "file", "path": "/p/1.pdf", "size": n, "seed": 0,
   "behaviours": [{...}, ...]}   each behaviour of fakelib/http.py with status
                                  200 gets the file, others an error page;
                                  none means one plain answer
  {"cmd": "hold", "path": "/slow/1.pdf", "size": n, "group": "", "statuses": [200]}
        requests of the path wait, open, until their group is released, then
        answer the next status (the last repeats): 200 with the file, others
        an error page
  {"cmd": "held"} -> {"waiting": n, "arrived": n}
  {"cmd": "release", "group": ""}
  {"cmd": "sfs", "path": "/sfs/upload", "status": 200, "delay_ms": 0}
  {"cmd": "uploads"} -> {"uploads": [{"path", "error", "req": {...}, "order": [...],
                         "document_name", "document_size", "document_sha1"}]}
  {"cmd": "oss", "bucket", "object", "id", "secret", "token", "end_point", "delay_ms": 0}
  {"cmd": "puts"} -> see fakelib/object_store.py
"""
import argparse
import base64
import email.parser
import email.policy
import hashlib
import json
import threading
import time
import urllib.parse

from fakelib.body_crypto import BodyCipher
from fakelib.control import ControlChannel
from fakelib.http import FakeHttp
from fakelib.object_store import ObjectStore
from fakelib.tls import make_server_context

EXPIRY_SLACK_S = 100


def file_bytes(size, seed=0):
    return bytes((i * 7 + seed) % 251 for i in range(size))


def expired(query):
    values = urllib.parse.parse_qs(query).get("auth_key")
    if not values:
        return False
    stamp, dash, _ = values[0].partition("-")
    if not dash or not stamp:
        return False
    try:
        return int(stamp, 0) < time.time() - EXPIRY_SLACK_S
    except ValueError:
        return False


class DocServiceFake:
    def __init__(self, key, iv, host, tls_context=None):
        self.cipher = BodyCipher(key, iv)
        self.lock = threading.Lock()
        self.groups = {}
        self.waiting = 0
        self.arrived = 0
        self.uploads = []
        self.sfs_status = {}
        self.store = ObjectStore()
        self.http = FakeHttp(host, tls_context)

    # Page files.
    def _set_file(self, command):
        body = base64.b64encode(file_bytes(int(command["size"]),
                                           int(command.get("seed", 0)))).decode()
        behaviours = command.get("behaviours") or [{}]
        answers = []
        for behaviour in behaviours:
            answer = dict(behaviour)
            if int(answer.get("status", 200)) == 200:
                answer.setdefault("body_b64", body)
            else:
                answer.setdefault("body", "error page")
            answers.append(answer)
        self.http.set_route(command["path"], answers)
        self.http.add_handler(command["path"], self._checked(command["path"]))
        return {"sha1": hashlib.sha1(file_bytes(int(command["size"]),
                                                int(command.get("seed", 0)))).hexdigest()}

    def _checked(self, path):
        def handler(request):
            if expired(request.query):
                return {"status": 403, "body": "expired"}
            return self.http.take_route(path)
        return handler

    def _group(self, name):
        with self.lock:
            return self.groups.setdefault(name, threading.Event())

    def _hold(self, command):
        body = base64.b64encode(file_bytes(int(command.get("size", 1000)))).decode()
        released = self._group(command.get("group", ""))
        statuses = list(command.get("statuses") or [200])

        def handler(request):
            with self.lock:
                self.waiting += 1
                self.arrived += 1
            released.wait()
            with self.lock:
                self.waiting -= 1
                status = statuses.pop(0) if len(statuses) > 1 else statuses[0]
            if status != 200:
                return {"status": status, "body": "error page"}
            return {"body_b64": body}
        self.http.add_handler(command["path"], handler)

    def _held(self, command):
        with self.lock:
            return {"waiting": self.waiting, "arrived": self.arrived}

    # The file store's multipart POST.
    def _set_sfs(self, command):
        with self.lock:
            self.sfs_status[command["path"]] = (int(command.get("status", 200)),
                                                int(command.get("delay_ms", 0)))
        self.http.add_handler(command["path"], self._sfs_post)

    def _sfs_post(self, request):
        record = {"path": request.path, "error": "", "req": None, "order": [],
                  "document_name": "", "document_size": -1, "document_sha1": ""}
        try:
            if request.method != "POST":
                raise ValueError("method %s" % request.method)
            content_type = request.header("Content-Type") or ""
            if not content_type.startswith("multipart/form-data"):
                raise ValueError("content type %r" % content_type)
            message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
                b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + request.body)
            parts = {}
            for part in message.iter_parts():
                name = part.get_param("name", header="content-disposition")
                parts[name] = part
            envelope = json.loads(parts["req"].get_payload(decode=True).decode())
            if not isinstance(envelope, dict) or list(envelope.keys()) != ["s"]:
                raise ValueError("req is not exactly {\"s\": ...}")
            decrypted = self.cipher.decrypt(envelope["s"])
            record["req"] = json.loads(decrypted)
            record["order"] = list(record["req"].keys())
            document = parts["document"]
            payload = document.get_payload(decode=True) or b""
            record["document_name"] = document.get_filename() or ""
            record["document_size"] = len(payload)
            record["document_sha1"] = hashlib.sha1(payload).hexdigest()
        except Exception as error:  # recorded for the test to see
            record["error"] = "%s: %s" % (type(error).__name__, error)
        with self.lock:
            self.uploads.append(record)
            status, delay = self.sfs_status.get(request.path, (200, 0))
        if record["error"]:
            return {"status": 400, "body": record["error"]}
        return {"status": status, "body": "{}", "delay_ms": delay}

    def _set_oss(self, command):
        self.http.add_handler(self.store.configure(command), self.store.put)

    def register_commands(self, control):
        self.http.register_commands(control)
        control.on("file", self._set_file)
        control.on("hold", self._hold)
        control.on("held", self._held)
        control.on("release", lambda c: self._group(c.get("group", "")).set())
        control.on("sfs", self._set_sfs)
        control.on("uploads", lambda c: {"uploads": self._copy(self.uploads)})
        control.on("oss", self._set_oss)
        control.on("puts", lambda c: {"puts": self.store.puts()})

    def _copy(self, items):
        with self.lock:
            return list(items)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1", choices=["127.0.0.1", "::1"])
    parser.add_argument("--key", required=True)
    parser.add_argument("--iv", required=True)
    parser.add_argument("--tls")
    parser.add_argument("--tls-host", action="append", default=[])
    args = parser.parse_args()
    context = None
    if args.tls:
        context = make_server_context(args.tls, hosts=tuple(["localhost"] + args.tls_host))
    fake = DocServiceFake(args.key, args.iv, args.host, context)
    control = ControlChannel()
    fake.register_commands(control)
    fake.http.start()
    control.announce_port(fake.http.port)
    control.serve_forever()


if __name__ == "__main__":
    main()
