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
  {"cmd": "preference", "path": "/pref", "json": {...}, "store_key": k, "store_iv": iv,
   "status": 200}
        a GET of the path with "kivotoken=" in its query answers the JSON as the
        local store writes it in hex mode: "ovik" + hex(AES-256-CBC-PKCS#7
        under the 32 hex digits of MD5(k), IV iv) + "kivo"; without the token 400
  {"cmd": "puts"} -> see fakelib/object_store.py

Document-service requests ("/doc/get_token", "/doc/query_status",
"/doc/cvt_doc", "/doc/cancel_cvt", "/doc/access") are POSTs of exactly
{"s": hex of AES-128-CBC-PKCS#7(json)} under the body key; each is decrypted
and recorded, and answered enciphered the same way:
  get_token    checks "sign" = md5hex(sign_hex + device_id + "2" + "1" +
               timestamp) and a timestamp within 300 s of now, else ret.code
               10001; answers "doc_token" "tok-<n>"
  query_status by "file_hash": the conversion's hash_status (1 with "oss" or
               "sfs" credentials, 16 with file_id, 4/8 with sizes, any other
               value as it is); by "task_id": 4 for `polls` queries, then
               `final` (16 with file_id, or {"code": n}); each poll's time
               and the number in flight are recorded
  cvt_doc      cvt_status 4 with task_id and query_interval, 16 with file_id, or
               any other status as it is (a refusal)
  cancel_cvt   ret.code cancel_code
  access       the reply set for the request's "file_id", with "{base}" in
               its texts replaced by this fake's scheme://host:port
Every /doc request must carry a "doc_token" the fake issued (get_token
aside), else ret.code 10002.
Commands:
  {"cmd": "docs_sign", "sign_hex": hex of the first 16 sign bytes}
  {"cmd": "conversion", "hash_status": 1, "upload": "oss"|"sfs", "sfs_api": url,
   "file_id": "f-1", "cvt_status": 4, "polls": 2, "final": 16 | {"code": n},
   "query_interval": 1, "poll_delay_ms": 0, "cancel_code": 0}
  {"cmd": "access", "file_id": f, "reply": {...payload without ret...}}
  {"cmd": "doc_reply", "path": "/doc/...", "replies": [r, ...]}  scripted answers
        taken one per request (the last repeats) before the defaults: r is
        {"json": obj} (enciphered; "plain": true sends it as it is) or a
        fakelib/http.py behaviour ({"status": 500}, {"body": ""}, {"drop": true},
        {"delay_ms": n, "json": ...}, {"body": "{\"s\":\"zz\"}"})
  {"cmd": "doc_requests"} -> {"requests": [{"path", "json" | null, "error", "time"}],
                              "tries": {path: n}}
  {"cmd": "polls"} -> {"polls": [{"time", "task_id", "in_flight"}], "max_in_flight": n}
  {"cmd": "file_key", "key_hex": k, "iv_hex": v}   16 bytes each
  {"cmd": "static", "path": "/f/x.png", "b64": plain bytes, "content_size": n}
        served with the first n bytes AES-128-CBC (no padding) under the file
        key; "auth_key=<seconds>-..." older than 100 s gets 403; optional
        "behaviours" (fakelib/http.py's, e.g. close_mid_body) are taken one per
        request, the last repeating
"""
import base64
import email.parser
import email.policy
import hashlib
import json
import threading
import time
import urllib.parse

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

from fakelib.body_crypto import BodyCipher
from fakelib import keyed_main
from fakelib.http import FakeHttp
from fakelib.object_store import ObjectStore

EXPIRY_SLACK_S = 100
TOKEN_SLACK_S = 300
DOC_PATHS = ("/doc/get_token", "/doc/query_status", "/doc/cvt_doc", "/doc/cancel_cvt",
             "/doc/access")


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
        self.scheme = "https" if tls_context is not None else "http"
        self.host = host
        self.sign_hex = None
        self.tokens = set()
        self.doc_requests = []
        self.tries = {}
        self.scripted = {}
        self.conversion = {"hash_status": 1, "upload": "oss", "file_id": "f-1",
                           "cvt_status": 4, "polls": 2, "final": 16, "query_interval": 1,
                           "poll_delay_ms": 0, "cancel_code": 0}
        self.poll_counts = {}
        self.polls = []
        self.in_flight = 0
        self.max_in_flight = 0
        self.task_n = 0
        self.access = {}
        self.file_key = None
        for path in DOC_PATHS:
            self.http.add_handler(path, self._doc_post)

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

    def _sfs_post(self, request, keep=None):
        """`keep(record, payload)`, when given, takes the document of a
        well-formed upload; what it raises fails the upload."""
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
            if keep is not None:
                keep(record, payload)
        except Exception as error:  # recorded for the test to see
            record["error"] = "%s: %s" % (type(error).__name__, error)
        with self.lock:
            self.uploads.append(record)
            status, delay = self.sfs_status.get(request.path, (200, 0))
        if record["error"]:
            return {"status": 400, "body": record["error"]}
        return {"status": status, "body": "{}", "delay_ms": delay}

    def set_preference(self, command):
        return self._set_preference(command)

    def _set_preference(self, command):
        text = json.dumps(command.get("json", {}), separators=(",", ":"))
        key = hashlib.md5(command["store_key"].encode()).hexdigest().encode()
        iv = command["store_iv"].encode()
        padder = padding.PKCS7(128).padder()
        data = padder.update(text.encode()) + padder.finalize()
        encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
        body = "ovik" + (encryptor.update(data) + encryptor.finalize()).hex() + "kivo"
        status = int(command.get("status", 200))

        def handler(request):
            if "kivotoken=" not in request.query:
                return {"status": 400, "body": "no token"}
            return {"status": status, "body": body}
        self.http.add_handler(command["path"], handler)
        return {"body": body}

    def _set_oss(self, command):
        self.http.add_handler(self.store.configure(command), self.store.put)

    # Document-service requests.
    def base(self):
        host = "[%s]" % self.host if ":" in self.host else self.host
        return "%s://%s:%d" % (self.scheme, host, self.http.port)

    def _answer(self, payload, code=0):
        body = dict(payload)
        body["ret"] = {"code": code}
        return {"body": json.dumps({"s": self.cipher.encrypt(json.dumps(body))})}

    def _scripted(self, path):
        with self.lock:
            queue = self.scripted.get(path)
            if not queue:
                return None
            reply = queue.pop(0) if len(queue) > 1 else queue[0]
        behaviour = {k: v for k, v in reply.items() if k not in ("json", "plain")}
        if "json" in reply:
            text = json.dumps(reply["json"])
            behaviour["body"] = text if reply.get("plain") else json.dumps(
                {"s": self.cipher.encrypt(text)})
        return behaviour

    def _doc_post(self, request):
        record = {"path": request.path, "json": None, "error": "", "time": time.monotonic()}
        try:
            envelope = json.loads(request.body.decode())
            if not isinstance(envelope, dict) or list(envelope.keys()) != ["s"]:
                raise ValueError("body is not exactly {\"s\": ...}")
            record["json"] = json.loads(self.cipher.decrypt(envelope["s"]))
            record["order"] = list(record["json"].keys())
        except Exception as error:
            record["error"] = "%s: %s" % (type(error).__name__, error)
        with self.lock:
            self.doc_requests.append(record)
            self.tries[request.path] = self.tries.get(request.path, 0) + 1
        scripted = self._scripted(request.path)
        if scripted is not None:
            return scripted
        if record["error"]:
            return {"status": 400, "body": record["error"]}
        body = record["json"]
        if request.path == "/doc/get_token":
            return self._get_token(body)
        if body.get("doc_token") not in self.tokens:
            return self._answer({}, 10002)
        if request.path == "/doc/query_status":
            return self._query_status(body)
        if request.path == "/doc/cvt_doc":
            return self._cvt_doc(body)
        if request.path == "/doc/cancel_cvt":
            return self._answer({}, int(self.conversion.get("cancel_code", 0)))
        reply = self.access.get(body.get("file_id"))
        if reply is None:
            return self._answer({}, 10404)
        return self._answer(json.loads(json.dumps(reply).replace("{base}", self.base())))

    def _get_token(self, body):
        try:
            stamp = int(body["timestamp"])
            text = "%s%s%s1%d" % (self.sign_hex, body["device_id"], body["platform"], stamp)
            ok = (self.sign_hex is not None and abs(time.time() - stamp) <= TOKEN_SLACK_S
                  and hashlib.md5(text.encode()).hexdigest() == body.get("sign")
                  and body.get("version") == 1)
        except (KeyError, TypeError, ValueError):
            ok = False
        if not ok:
            return self._answer({}, 10001)
        with self.lock:
            token = "tok-%d" % (len(self.tokens) + 1)
            self.tokens.add(token)
        return self._answer({"doc_token": token})

    def _credentials(self):
        conversion = self.conversion
        if conversion.get("upload") == "sfs":
            return {"sfs": {"api": conversion.get("sfs_api", ""), "token": "sfs-token",
                            "expired_timestamp": int(time.time()) + 600,
                            "object_name": "docs/upload.bin"}}
        oss = self.store.oss or {}
        return {"oss": {"endpoint": oss.get("end_point", ""), "access_key_id": oss.get("id", ""),
                        "access_key_secret": oss.get("secret", ""),
                        "security_token": oss.get("token", ""),
                        "bucket_name": oss.get("bucket", ""),
                        "object_name": oss.get("object", "")}}

    def _query_status(self, body):
        conversion = self.conversion
        if body.get("task_id"):
            return self._poll(body["task_id"])
        status = int(conversion.get("hash_status", 1))
        payload = {"status": status, "file_type": body.get("file_type", 0),
                   "expect_file_type": body.get("expect_file_type", 0)}
        if status == 1:
            payload.update(self._credentials())
        elif status == 16:
            payload["file_id"] = conversion.get("file_id", "")
        elif status in (4, 8):
            payload.update({"est_cvt_time": 2.5, "file_size": 1234, "file_name": "queued.pdf"})
        else:
            payload["file_id"] = conversion.get("file_id", "")
        return self._answer(payload)

    def _poll(self, task_id):
        conversion = self.conversion
        with self.lock:
            self.in_flight += 1
            self.max_in_flight = max(self.max_in_flight, self.in_flight)
            self.polls.append({"time": time.monotonic(), "task_id": task_id,
                               "in_flight": self.in_flight})
            count = self.poll_counts.get(task_id, 0) + 1
            self.poll_counts[task_id] = count
        delay = int(conversion.get("poll_delay_ms", 0))
        if delay:
            time.sleep(delay / 1000.0)
        with self.lock:
            self.in_flight -= 1
        if count <= int(conversion.get("polls", 0)):
            return self._answer({"status": 4, "est_cvt_time": 1.0, "file_size": 1234})
        final = conversion.get("final", 16)
        if isinstance(final, dict):
            return self._answer({}, int(final.get("code", 1)))
        return self._answer({"status": int(final), "file_id": conversion.get("file_id", ""),
                             "file_size": 1234, "file_name": "converted.pdf"})

    def _cvt_doc(self, body):
        conversion = self.conversion
        status = int(conversion.get("cvt_status", 4))
        if status == 16:
            return self._answer({"status": 16, "file_id": conversion.get("file_id", ""),
                                 "file_size": body.get("file_size", 0),
                                 "file_name": body.get("file_name", "")})
        if status != 4:
            # A refusal (32 and up), as the service names its reason.
            return self._answer({"status": status, "file_size": body.get("file_size", 0),
                                 "file_name": body.get("file_name", "")})
        with self.lock:
            self.task_n += 1
            task = "task-%d" % self.task_n
        return self._answer({"status": 4, "task_id": task,
                             "query_interval": int(conversion.get("query_interval", 0)),
                             "est_cvt_time": 3.0, "file_size": body.get("file_size", 0),
                             "file_type": body.get("file_type", 0),
                             "expect_file_type": body.get("expect_file_type", 0),
                             "file_name": body.get("file_name", "")})

    def _set_conversion(self, command):
        with self.lock:
            self.conversion.update({k: v for k, v in command.items() if k != "cmd"})

    def _set_doc_reply(self, command):
        with self.lock:
            self.scripted[command["path"]] = list(command.get("replies") or [])

    def set_access(self, command):
        return self._set_access(command)

    def _set_access(self, command):
        with self.lock:
            self.access[command["file_id"]] = command.get("reply", {})

    def _set_file_key(self, command):
        self.file_key = (bytes.fromhex(command["key_hex"]), bytes.fromhex(command["iv_hex"]))

    def _set_static(self, command):
        plain = base64.b64decode(command.get("b64", ""))
        size = int(command.get("content_size", 0))
        if size:
            key, iv = self.file_key
            encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
            plain = encryptor.update(plain[:size]) + encryptor.finalize() + plain[size:]
        payload = base64.b64encode(plain).decode()
        behaviours = list(command.get("behaviours") or [{}])
        lock = threading.Lock()

        def handler(request):
            if expired(request.query):
                return {"status": 403, "body": "expired"}
            with lock:
                answer = dict(behaviours.pop(0) if len(behaviours) > 1 else behaviours[0])
            answer["body_b64"] = payload
            wait = self._static_wait(request.path)
            if wait is not None:
                answer["mid_body_wait"] = wait
            return answer
        self.http.add_handler(command["path"], handler)
        return {"size": len(plain)}

    def _static_wait(self, path):
        """What a static file's answer waits on after half its body; None:
        nothing."""
        return None

    def _doc_requests(self, command):
        with self.lock:
            return {"requests": list(self.doc_requests), "tries": dict(self.tries)}

    def _polls(self, command):
        with self.lock:
            return {"polls": list(self.polls), "max_in_flight": self.max_in_flight}

    def register_commands(self, control):
        self.http.register_commands(control)
        control.on("docs_sign", lambda c: setattr(self, "sign_hex", c["sign_hex"]))
        control.on("conversion", self._set_conversion)
        control.on("access", self._set_access)
        control.on("doc_reply", self._set_doc_reply)
        control.on("doc_requests", self._doc_requests)
        control.on("polls", self._polls)
        control.on("file_key", self._set_file_key)
        control.on("static", self._set_static)
        control.on("file", self._set_file)
        control.on("hold", self._hold)
        control.on("held", self._held)
        control.on("release", lambda c: self._group(c.get("group", "")).set())
        control.on("sfs", self._set_sfs)
        control.on("uploads", lambda c: {"uploads": self._copy(self.uploads)})
        control.on("oss", self._set_oss)
        control.on("preference", self._set_preference)
        control.on("puts", lambda c: {"puts": self.store.puts()})

    def _copy(self, items):
        with self.lock:
            return list(items)


def main():
    keyed_main.run(DocServiceFake)


if __name__ == "__main__":
    main()
