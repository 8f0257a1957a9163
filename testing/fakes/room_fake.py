"""Fake room service: encrypted POSTs on any path, replies scripted per path.

usage: room_fake.py --key KEY --iv IV [--host 127.0.0.1|::1] [--tls FOLDER]
KEY and IV are the 16-character texts of the general body key, used as bytes.
With --tls, FOLDER/ca.pem is the authority the client must trust.

Every request is recorded. A POST whose body is exactly {"s": lower-case hex
of AES-128-CBC-PKCS#7(json)} is decrypted; its members are kept in arrival
order (pairs), so a key sent twice shows twice. A request that is not such a
POST is recorded with its error and answered 400.

The reply of a path is the next entry of its script (the last one repeats);
without a script {"ret":{"code":0,"message":"succeed"}}. An entry:
  {"code": 0, "message": "succeed", "data": {...}}   -> {"ret":{...},"data":...}
  {"json": {...}}          the whole reply object instead
  {"plain": true}          sent as clear JSON, not in the {"s"} envelope
  {"raw": "text"}          sent as it is (not JSON, an HTML page, ...)
  {"status": 200, "delay_ms": 0, "drop": true}   drop: close without answering
  {"hold": true}           answered once a "release" lets held replies go,
                           however long the client takes meanwhile (60 s at most);
                           from then on until a "reset" it is not held
  {"omit_code": true}      "ret" without "code"
  {"clock_ahead_ms": 5}    "data": {"timestamp": this host's time in ms + 5},
                           read when the reply is made
Commands (beside those of fakelib/http.py):
  {"cmd": "script", "path": "/room/v2/kickout", "replies": [entry, ...]}
  {"cmd": "script", "path": "*", ...}   the default of every path
  {"cmd": "script", "path": "/p?file_id=A", ...}   for POSTs to /p whose body
      has the text member file_id "A" (any top-level text or whole-number
      member: "/p?page=2"); the first member of the body that has a script
      wins; before /p
  {"cmd": "received", "since": n} -> {"requests": [{"path": p, "method": m,
      "headers": [[name, value]...], "pairs": [[key, value]...] | null,
      "json": {...} | null, "error": text}]}, the requests from the n-th
      on (0, the first, when left out)
  {"cmd": "cloud_disks", "seed": [entry, ...]}   from now on the unscripted
      "/cloud_disk/..." calls answer from cloud disks that keep their files
      (local_rooms/cloud_disk.py), each new disk's top level holding the
      seed's entries (listing rows without "parent")
  {"cmd": "cloud_disk_state"} -> {"disks": [{"uid", "zoom_type",
      "files": [entry with "parent", ...]}]}
  {"cmd": "release"}   lets every held reply go, now and until a reset
  {"cmd": "reset"}   forgets scripts, received requests and those disks, and
      lets every held reply go
"""
import argparse
import json
import threading
import time

from fakelib.body_crypto import BodyCipher
from fakelib.control import ControlChannel
from fakelib.http import FakeHttp
from fakelib.tls import make_server_context
from local_rooms.cloud_disk import CloudDisks
from local_rooms.request import Body

CLOUD_DISK_PREFIX = "/cloud_disk/"
# A held reply that nobody lets go ends a failed test rather than hanging it.
HOLD_LIMIT_S = 60.0


class _AnyPathHttp(FakeHttp):
    """Sends every request to one handler, whatever its path."""

    def __init__(self, host, tls_context, handler):
        super().__init__(host, tls_context)
        self._any_path = handler

    def behaviour_for(self, request):
        return self._any_path(request)


def _pairs_hook(pairs):
    # Top-level order and duplicates are what the tests look at; nested
    # objects become plain dicts.
    return _Pairs(pairs)


class _Pairs(list):
    pass


def _plain(value):
    if isinstance(value, _Pairs):
        return {key: _plain(item) for key, item in value}
    if isinstance(value, list):
        return [_plain(item) for item in value]
    return value


class RoomFake:
    def __init__(self, key, iv, host, tls_context=None):
        cipher = BodyCipher(key, iv)
        self.encrypt = cipher.encrypt
        self.decrypt = cipher.decrypt
        self.lock = threading.Lock()
        self.received = []
        self.scripts = {}
        # Off until a test asks for them; a subclass may keep its own.
        self.cloud_disks = None
        self._disks_by_command = False
        # Held replies wait on this gate; a release opens it, a reset
        # opens it and puts up a new one.
        self._gate = threading.Event()
        self.http = _AnyPathHttp(host, tls_context, self._serve)

    def _decode(self, request):
        record = {"path": request.path, "method": request.method, "headers": request.headers,
                  "pairs": None, "json": None, "error": ""}
        try:
            if request.method != "POST":
                raise ValueError("method %s" % request.method)
            envelope = json.loads(request.body.decode())
            if not isinstance(envelope, dict) or list(envelope.keys()) != ["s"]:
                raise ValueError("body is not exactly {\"s\": ...}")
            hex_text = envelope["s"]
            if not isinstance(hex_text, str) or hex_text != hex_text.lower():
                raise ValueError("hex is not lower-case text")
            decoded = json.loads(self.decrypt(hex_text), object_pairs_hook=_pairs_hook)
            if not isinstance(decoded, _Pairs):
                raise ValueError("decrypted body is not an object")
            record["pairs"] = [[key, _plain(value)] for key, value in decoded]
            record["json"] = _plain(decoded)
        except Exception as error:  # recorded for the test to see
            record["error"] = "%s: %s" % (type(error).__name__, error)
        return record

    def _next_reply(self, path, pairs=None):
        with self.lock:
            queue = None
            for key, value in pairs or []:
                # A flag is no number here ("True" would never be asked for).
                if isinstance(value, str) or (isinstance(value, int)
                                              and not isinstance(value, bool)):
                    queue = self.scripts.get("%s?%s=%s" % (path, key, value))
                    if queue:
                        break
            queue = queue or self.scripts.get(path)
            disks = self.cloud_disks
        if not queue and disks is not None and path.startswith(CLOUD_DISK_PREFIX):
            reply = disks.reply(path[len(CLOUD_DISK_PREFIX):], Body(pairs))
            if reply is not None:
                return reply
        with self.lock:
            queue = queue or self.scripts.get("*")
            if not queue:
                return {}
            return queue.pop(0) if len(queue) > 1 else queue[0]

    def _serve(self, request):
        record = self._decode(request)
        with self.lock:
            self.received.append(record)
        if record["error"]:
            return {"status": 400, "body": record["error"]}
        entry = self._next_reply(request.path, record["pairs"])
        if entry.get("hold"):
            with self.lock:
                gate = self._gate
            gate.wait(HOLD_LIMIT_S)
        behaviour = {"status": entry.get("status", 200), "delay_ms": entry.get("delay_ms", 0)}
        if entry.get("drop"):
            behaviour["drop"] = True
            return behaviour
        if "raw" in entry:
            behaviour["body"] = entry["raw"]
            return behaviour
        text = json.dumps(self._reply_object(entry))
        behaviour["body"] = text if entry.get("plain") else json.dumps({"s": self.encrypt(text)})
        return behaviour

    @staticmethod
    def _reply_object(entry):
        if "json" in entry:
            return entry["json"]
        ret = {} if entry.get("omit_code") else {"code": entry.get("code", 0)}
        ret["message"] = entry.get("message", "succeed")
        reply = {"ret": ret}
        if "data" in entry:
            reply["data"] = entry["data"]
        if "clock_ahead_ms" in entry:
            reply["data"] = {"timestamp": int(time.time() * 1000) + int(entry["clock_ahead_ms"])}
        return reply

    def register_commands(self, control):
        self.http.register_commands(control)
        control.on("script", self._script)
        control.on("received", lambda c: {"requests": self._copy(c.get("since", 0))})
        control.on("release", lambda c: self._release())
        control.on("reset", lambda c: self._reset())
        control.on("cloud_disks", self._start_cloud_disks)
        control.on("cloud_disk_state", lambda c: {"disks": self._cloud_disk_state()})

    def _copy(self, since=0):
        if not isinstance(since, int) or isinstance(since, bool) or since < 0:
            since = 0
        with self.lock:
            return self.received[since:]

    def _script(self, command):
        replies = command.get("replies", [command.get("reply", {})])
        if not isinstance(replies, list) or not replies:
            raise ValueError("replies must be a non-empty list")
        with self.lock:
            self.scripts[command["path"]] = list(replies)

    def _start_cloud_disks(self, command):
        seed = command.get("seed", [])
        if not isinstance(seed, list) or not all(isinstance(e, dict) and "file_id" in e
                                                 for e in seed):
            raise ValueError("seed must be a list of entries with a file_id")
        with self.lock:
            self.cloud_disks = CloudDisks(lambda: [dict(entry) for entry in seed],
                                          lambda: int(time.time() * 1000))
            self._disks_by_command = True

    def _cloud_disk_state(self):
        with self.lock:
            disks = self.cloud_disks
        return disks.snapshot() if disks is not None else []

    def _release(self):
        with self.lock:
            self._gate.set()

    def _reset(self):
        with self.lock:
            self.scripts = {}
            self.received = []
            if self._disks_by_command:
                self.cloud_disks = None
                self._disks_by_command = False
            gate, self._gate = self._gate, threading.Event()
        gate.set()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1", choices=["127.0.0.1", "::1"])
    parser.add_argument("--key", required=True)
    parser.add_argument("--iv", required=True)
    parser.add_argument("--tls")
    args = parser.parse_args()
    context = make_server_context(args.tls) if args.tls else None
    fake = RoomFake(args.key, args.iv, args.host, context)
    control = ControlChannel()
    fake.register_commands(control)
    fake.http.start()
    control.announce_port(fake.http.port)
    control.serve_forever()


if __name__ == "__main__":
    main()
