"""Fake access hub: the hub side of the net agent's links.

usage: access_hub_fake.py [--front PROGRAM --tls FOLDER [--untrusted | --tls-name NAME]
                          [--front-arg=ARG ...]]
Prints its multi-TCP port. Multi-TCP links connect to it directly (14-byte
frames naming their stream). With --front it also starts PROGRAM, the QUIC
front (testing/quic_front), with a core port to connect back to; the front
terminates QUIC with a certificate for 127.0.0.1, ::1 and localhost that
FOLDER/ca.pem (a throw-away authority made here) signs, or, with
--untrusted, another authority signs (with --tls-name, the trusted authority
signs one for NAME alone, no address); it relays every
QUIC stream over that one connection as (kind, connection, stream, length,
bytes); the 10-byte frames are cut here. {"cmd": "ports"} -> {"tcp": p,
"quic": q} names both ports (q 0 without a front).

Streams: the first frame of a stream that is flagged 3 carries the random
text, then AES-CBC cipher text under the secret (zero padding, the padding
count in the header), IVs starting as MD5(secret) and chaining on the last
cipher block of each message, one chain per direction. A stream whose first
frame is plain stays plain. The texts are the agent's configured defaults,
read from connection/agent/net_agent_settings.cpp, unless "crypto" is set.

Answers (on the stream the request came on): 12 -> 13, 14 -> 15, 4 -> 5 or 6,
23 -> 24, 26 -> 27, 17 with need_ack -> 18; 2 closes the stream here.
Knobs ({"cmd": "set", ...}, merged):
  "hb": true            answer heartbeats (false: silent)
  "config": {...}       GetConfigResponseData fields, or null: no answer
  "http": entry | [entry, ...]  per HTTPRequest (a list is consumed in order,
        the last entry repeats): {"status": 200, "headers": [[n, v]...],
        "body": text} | {"drop": reason} | {"silent": true} |
        {"type": 16} (answer with an HTTPRequestAck under that type) |
        {"empty": true} (HTTPResponse with an empty body) |
        {"forward": "http://127.0.0.1:port"} (relay to a room fake)
  "app_config": {"code": 0, "message": "", "text": "..."} | {"silent": true}
  "dispatch": {"code": 0, "rand": "", "secret": "", "groups": [...],
        "ports": [...]} | {"silent": true}
  "ack": true           acknowledge PCUpwardMessage asking for it
  "crypto": {"secret": s, "random": r}  texts of new streams
Commands:
  {"cmd": "send", "type": T, "fields": {...} | "body_hex": h,
   "stream": "last" | "last:T" | id, "conn": -1, "garbage_hex": h,
   "repeat": 1, "split": [offsets], "gap_ms": 50}
      sends one message (encrypted as its stream is); "last:T" is the
      stream that last carried a client message of type T. Multi-TCP only:
      garbage before it, repeat copies in one write, split writes.
  {"cmd": "raw", "hex": h, "conn": -1, "stream": "last"}  bytes as they are
      (on the connection; for QUIC on that stream)
  {"cmd": "drop", "conn": -1}           closes the connection
  {"cmd": "front", ...}                 handed to the QUIC front
  {"cmd": "stop_front"}                 ends the QUIC front (its port refuses)
  {"cmd": "state"} -> {"frames": [...], "connections": n, "open": n}
      frames: {"conn", "transport", "stream", "type", "flag", "pad",
      "size", "cipher_size", "random_ok", "plain_hex", "fields", "t"}
  {"cmd": "clear"}
"""
import argparse
import base64
import hashlib
import importlib
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

from fakelib.control import ControlChannel
from fakelib.sockets import without_delay
from fakelib.tls import make_authority_and_server

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PROTO_DIR = os.path.join(ROOT, "connection", "accesshub")
SETTINGS_SOURCE = os.path.join(ROOT, "connection", "agent", "net_agent_settings.cpp")

TCP_HEADER = struct.Struct(">BBHIIBB")
QUIC_HEADER = struct.Struct(">BBHIBB")
CORE_HEADER = struct.Struct(">BIQI")

# Relay kinds between the front and this core.
CORE_OPEN, CORE_DATA, CORE_END, CORE_CLOSED, CORE_RESET, CORE_CONTROL, CORE_REPLY = 1, 2, 3, 4, 5, 6, 7

MESSAGES = {
    1: "ConnectionClosed", 2: "StreamClosed", 3: "CloseConnection", 4: "HTTPRequest",
    5: "HTTPResponse", 6: "HTTPRequestDroped", 12: "HBRequest", 13: "HBResponse",
    14: "GetConfigRequest", 15: "GetConfigResponse", 16: "HTTPRequestAck",
    17: "PCUpwardMessage", 18: "PCUpwardMessageAck", 19: "PCEstablished", 20: "PCBroken",
    21: "PCDownwardMessage", 22: "Redirect", 23: "GetAppConfigRequest",
    24: "GetAppConfigResponse", 25: "PushAppConfig", 26: "AccesshubDispatchRequest",
    27: "AccesshubDispatchResponse",
}


def load_messages():
    out = tempfile.mkdtemp(prefix="hub_fake_")
    subprocess.run(["protoc", "-I", PROTO_DIR, "--python_out=" + out, "accesshub.proto"],
                   cwd=PROTO_DIR, check=True)
    sys.path.insert(0, out)
    return out, importlib.import_module("accesshub_pb2")


def default_texts():
    source = open(SETTINGS_SOURCE).read()
    random = re.search(r'kDefaultRandomText\[\] = "([^"]*)"', source).group(1)
    secret = re.search(r'kDefaultSecretText\[\] = "([^"]*)"', source).group(1)
    return secret, random


def aes(key, iv):
    return Cipher(algorithms.AES(key), modes.CBC(iv))


class StreamState:
    """One stream's crypto, both directions."""

    def __init__(self, secret, random):
        self.secret = secret.encode()
        self.random = random.encode()
        self.encrypted = None  # unknown until the first frame
        iv = hashlib.md5(self.secret).digest() if self.secret else b""
        self.recv_iv = iv
        self.send_iv = iv
        self.closed = False

    def open(self, flag, pad, body):
        """(plain, cipher_size, random_ok) of a received body; plain None when
        it cannot be decrypted."""
        if self.encrypted is None:
            self.encrypted = bool(flag & 1)
        if not flag & 1:
            return body, 0, None
        random_ok = None
        if flag == 3:
            random_ok = body[:len(self.random)] == self.random
            body = body[len(self.random):]
        if not body:
            return b"", 0, random_ok
        if not self.secret or len(body) % 16 or len(self.secret) not in (16, 24, 32):
            return None, len(body), random_ok
        decryptor = aes(self.secret, self.recv_iv).decryptor()
        plain = decryptor.update(body) + decryptor.finalize()
        self.recv_iv = body[-16:]
        return (plain[:len(plain) - pad] if pad else plain), len(body), random_ok

    def seal(self, plain):
        """(flag, pad, body) to send."""
        if not self.encrypted:
            return 0, 0, plain
        pad = (16 - len(plain) % 16) % 16
        encryptor = aes(self.secret, self.send_iv).encryptor()
        cipher = encryptor.update(plain + b"\0" * pad) + encryptor.finalize()
        if cipher:
            self.send_iv = cipher[-16:]
        return 1, pad, cipher


class Connection:
    """One link: a multi-TCP socket or one QUIC connection behind the front."""

    def __init__(self, hub, index, transport):
        self.hub = hub
        self.index = index
        self.transport = transport
        self.streams = {}
        self.last_stream = None
        self.last_of_type = {}
        self.open = True
        self.write_lock = threading.Lock()

    def stream(self, stream_id):
        state = self.streams.get(stream_id)
        if state is None:
            secret, random = self.hub.texts()
            state = self.streams[stream_id] = StreamState(secret, random)
        return state

    def on_frame(self, stream_id, kind, flag, pad, body):
        state = self.stream(stream_id)
        plain, cipher_size, random_ok = state.open(flag, pad, body)
        record = {"conn": self.index, "transport": self.transport, "stream": stream_id,
                  "type": kind, "flag": flag, "pad": pad, "size": len(body),
                  "cipher_size": cipher_size, "random_ok": random_ok,
                  "plain_hex": plain.hex() if plain is not None else None, "fields": None,
                  "t": time.time()}
        message = None
        if plain is not None and kind in MESSAGES:
            message = getattr(self.hub.pb, MESSAGES[kind])()
            try:
                message.ParseFromString(plain)
                record["fields"] = self.hub.json_format.MessageToDict(
                    message, preserving_proto_field_name=True)
            except Exception:  # a fake must keep answering
                message = None
        self.hub.record(record)
        self.last_stream = stream_id
        self.last_of_type[kind] = stream_id
        if kind == 2:
            state.closed = True
        if message is not None:
            self.hub.answer(self, stream_id, kind, message)

    def send_message(self, stream_id, kind, plain, **raw):
        state = self.stream(stream_id)
        flag, pad, body = state.seal(plain)
        self.write_frame(stream_id, kind, flag, pad, body, **raw)


class TcpConnection(Connection):
    def __init__(self, hub, index, sock):
        super().__init__(hub, index, "tcp")
        self.sock = sock

    def serve(self):
        buffered = b""
        try:
            while True:
                chunk = self.sock.recv(65536)
                if not chunk:
                    break
                buffered += chunk
                while len(buffered) >= TCP_HEADER.size:
                    _, _, kind, length, stream_id, flag, pad = TCP_HEADER.unpack_from(buffered)
                    if len(buffered) < TCP_HEADER.size + length:
                        break
                    body = buffered[TCP_HEADER.size:TCP_HEADER.size + length]
                    buffered = buffered[TCP_HEADER.size + length:]
                    self.on_frame(stream_id, kind, flag, pad, body)
        except OSError:
            pass
        self.open = False
        self.sock.close()

    def write_frame(self, stream_id, kind, flag, pad, body, garbage=b"", repeat=1, split=(),
                    gap_ms=50):
        frame = TCP_HEADER.pack(0xAF, 0, kind, len(body), stream_id, flag, pad) + body
        data = garbage + frame * repeat
        self.write_raw(data, split, gap_ms)

    def write_raw(self, data, split=(), gap_ms=50):
        with self.write_lock:
            start = 0
            for end in list(split) + [len(data)]:
                if start:
                    time.sleep(gap_ms / 1000.0)
                self.sock.sendall(data[start:end])
                start = end

    def close(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


class QuicConnection(Connection):
    """A QUIC connection of the front: one byte stream per QUIC stream."""

    def __init__(self, hub, index, conn_id):
        super().__init__(hub, index, "quic")
        self.conn_id = conn_id
        self.buffers = {}

    def on_data(self, stream_id, data):
        buffered = self.buffers.get(stream_id, b"") + data
        while len(buffered) >= QUIC_HEADER.size:
            _, _, kind, length, flag, pad = QUIC_HEADER.unpack_from(buffered)
            if len(buffered) < QUIC_HEADER.size + length:
                break
            body = buffered[QUIC_HEADER.size:QUIC_HEADER.size + length]
            buffered = buffered[QUIC_HEADER.size + length:]
            self.on_frame(stream_id, kind, flag, pad, body)
        self.buffers[stream_id] = buffered

    def write_frame(self, stream_id, kind, flag, pad, body, **_raw):
        frame = QUIC_HEADER.pack(0xAF, 0, kind, len(body), flag, pad) + body
        self.hub.front_send(CORE_DATA, self.conn_id, stream_id, frame)

    def close(self):
        self.hub.front_send(CORE_CLOSED, self.conn_id, 0, b"")


class Hub:
    def __init__(self, pb):
        from google.protobuf import json_format
        self.pb = pb
        self.json_format = json_format
        self.lock = threading.Lock()
        self.frames = []
        self.connections = []
        self.quic = {}
        self.http_seen = 0
        self.knobs = {"hb": True, "config": {}, "http": {"status": 200, "body": ""},
                      "app_config": {"code": 0, "text": ""}, "dispatch": {}, "ack": True}
        self.default_secret, self.default_random = default_texts()
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        self.front = None
        self.front_sock = None
        self.front_lock = threading.Lock()
        self.front_port = 0
        self.front_replies = []
        self.front_reply_ready = threading.Condition(self.lock)

    # --- bookkeeping ------------------------------------------------------
    def texts(self):
        with self.lock:
            crypto = self.knobs.get("crypto")
        if crypto:
            return crypto.get("secret", ""), crypto.get("random", "")
        return self.default_secret, self.default_random

    def record(self, entry):
        with self.lock:
            self.frames.append(entry)

    def knob(self, name):
        with self.lock:
            return self.knobs.get(name)

    # --- multi-TCP --------------------------------------------------------
    def start(self):
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                sock = without_delay(self.listener.accept()[0])
            except OSError:
                return
            with self.lock:
                connection = TcpConnection(self, len(self.connections), sock)
                self.connections.append(connection)
            threading.Thread(target=connection.serve, daemon=True).start()

    # --- the QUIC front ---------------------------------------------------
    def start_front(self, program, tls, untrusted, extra, name=None):
        if name:
            make_authority_and_server(tls, hosts=(name,), untrusted=untrusted, loopback=False)
        else:
            make_authority_and_server(tls, untrusted=untrusted)
        core = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        core.bind(("127.0.0.1", 0))
        core.listen(1)
        args = [program, "--core-port", str(core.getsockname()[1]),
                "--cert", os.path.join(tls, "server.pem"),
                "--key", os.path.join(tls, "server.key")] + list(extra)
        self.front = subprocess.Popen(args, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
        line = self.front.stdout.readline().decode().strip()
        self.front_port = int(line) if line.isdigit() else 0
        core.settimeout(10)
        self.front_sock = without_delay(core.accept()[0])
        core.close()
        self.front_sock.settimeout(None)
        threading.Thread(target=self._serve_front, daemon=True).start()

    def front_send(self, kind, conn_id, stream_id, data):
        with self.front_lock:
            if self.front_sock is not None:
                self.front_sock.sendall(CORE_HEADER.pack(kind, conn_id, stream_id, len(data)) +
                                        data)

    def _serve_front(self):
        buffered = b""
        while True:
            try:
                chunk = self.front_sock.recv(65536)
            except OSError:
                return
            if not chunk:
                return
            buffered += chunk
            while len(buffered) >= CORE_HEADER.size:
                kind, conn_id, stream_id, length = CORE_HEADER.unpack_from(buffered)
                if len(buffered) < CORE_HEADER.size + length:
                    break
                data = buffered[CORE_HEADER.size:CORE_HEADER.size + length]
                buffered = buffered[CORE_HEADER.size + length:]
                self._on_core(kind, conn_id, stream_id, data)

    def _on_core(self, kind, conn_id, stream_id, data):
        if kind == CORE_OPEN:
            with self.lock:
                connection = QuicConnection(self, len(self.connections), conn_id)
                self.connections.append(connection)
                self.quic[conn_id] = connection
            return
        if kind == CORE_REPLY:
            with self.lock:
                self.front_replies.append(json.loads(data.decode() or "{}"))
                self.front_reply_ready.notify_all()
            return
        with self.lock:
            connection = self.quic.get(conn_id)
        if connection is None:
            return
        if kind == CORE_DATA:
            connection.on_data(stream_id, data)
        elif kind == CORE_END:
            connection.stream(stream_id).closed = True
            self.record({"conn": connection.index, "transport": "quic", "stream": stream_id,
                         "type": -1, "ended": True, "t": time.time()})
        elif kind == CORE_CLOSED:
            connection.open = False

    def front_command(self, command):
        if self.front_sock is None:
            return {"ok": False, "error": "no front"}
        with self.lock:
            self.front_replies = []
        self.front_send(CORE_CONTROL, 0, 0, json.dumps(command).encode())
        with self.lock:
            if not self.front_reply_ready.wait_for(lambda: self.front_replies, timeout=10):
                return {"ok": False, "error": "front did not answer"}
            return self.front_replies[0]

    # --- answers ----------------------------------------------------------
    def answer(self, connection, stream_id, kind, message):
        pb = self.pb
        reply = None
        reply_kind = kind + 1
        if kind == 12 and self.knob("hb"):
            reply = pb.HBResponse(seq=message.seq, timestamp_ms=message.timestamp_ms)
        elif kind == 14:
            config = self.knob("config")
            if config is not None:
                reply = pb.GetConfigResponse(code=0)
                self.json_format.ParseDict(config, reply.data)
        elif kind == 4:
            reply_kind, reply = self._http(message)
        elif kind == 23:
            knob = self.knob("app_config") or {}
            if not knob.get("silent"):
                reply = pb.GetAppConfigResponse(code=knob.get("code", 0),
                                                message=knob.get("message", ""))
                reply.data.tx_id = message.tx_id
                reply.data.config_text = knob.get("text", "")
        elif kind == 26:
            knob = self.knob("dispatch") or {}
            if not knob.get("silent"):
                reply = pb.AccesshubDispatchResponse(code=knob.get("code", 0),
                                                     message=knob.get("message", ""))
                data = {"tx_id": str(message.tx_id)}
                for key in ("rand", "secret", "groups", "ports"):
                    if key in knob:
                        data[key] = knob[key]
                self.json_format.ParseDict(data, reply.data)
        elif kind == 17 and message.need_ack and self.knob("ack"):
            reply = pb.PCUpwardMessageAck(tx_id=message.tx_id)
        if reply is not None:
            connection.send_message(stream_id, reply_kind, reply.SerializeToString())

    def _http(self, request):
        with self.lock:
            entries = self.knobs.get("http")
            if isinstance(entries, list):
                entry = entries[min(self.http_seen, len(entries) - 1)]
            else:
                entry = entries
            self.http_seen += 1
        entry = entry or {}
        pb = self.pb
        if entry.get("silent"):
            return 0, None
        if "drop" in entry:
            return 6, pb.HTTPRequestDroped(reason=entry["drop"])
        if "type" in entry:
            return entry["type"], pb.HTTPRequestAck(tx_id=1)
        if entry.get("empty"):
            return 5, pb.HTTPResponse()
        if "forward" in entry:
            return 5, self._forward(entry["forward"], request)
        response = pb.HTTPResponse(status_code=entry.get("status", 200),
                                   body=entry.get("body", "").encode())
        for name, value in entry.get("headers", []):
            response.headers.add(name=name, value=value)
        return 5, response

    def _forward(self, base, request):
        headers = {header.name: header.value for header in request.headers}
        http_request = urllib.request.Request(base + request.path, data=request.body,
                                              headers=headers, method="POST")
        response = self.pb.HTTPResponse()
        try:
            with urllib.request.urlopen(http_request, timeout=10) as reply:
                response.status_code = reply.status
                response.body = reply.read()
                for name, value in reply.getheaders():
                    response.headers.add(name=name, value=value)
        except urllib.error.HTTPError as error:
            response.status_code = error.code
        except OSError:
            response.status_code = 502
        return response

    # --- commands ---------------------------------------------------------
    def connection(self, index):
        with self.lock:
            if not self.connections:
                raise ValueError("no connection")
            return self.connections[index]

    @staticmethod
    def stream_of(connection, target):
        if target == "last":
            stream_id = connection.last_stream
        elif isinstance(target, str) and target.startswith("last:"):
            stream_id = connection.last_of_type.get(int(target[5:]))
        else:
            stream_id = int(target)
        if stream_id is None:
            raise ValueError("no such stream")
        return stream_id

    def cmd_set(self, command):
        with self.lock:
            for key, value in command.items():
                if key != "cmd":
                    self.knobs[key] = value
            if "http" in command:
                self.http_seen = 0
        return {}

    def cmd_send(self, command):
        connection = self.connection(command.get("conn", -1))
        stream_id = self.stream_of(connection, command.get("stream", "last"))
        kind = int(command["type"])
        if "body_hex" in command:
            plain = bytes.fromhex(command["body_hex"])
        else:
            message = getattr(self.pb, MESSAGES[kind])()
            self.json_format.ParseDict(command.get("fields", {}), message)
            plain = message.SerializeToString()
        raw = {}
        if connection.transport == "tcp":
            raw = {"garbage": bytes.fromhex(command.get("garbage_hex", "")),
                   "repeat": command.get("repeat", 1), "split": command.get("split", []),
                   "gap_ms": command.get("gap_ms", 50)}
        connection.send_message(stream_id, kind, plain, **raw)
        return {"stream": stream_id}

    def cmd_raw(self, command):
        connection = self.connection(command.get("conn", -1))
        data = bytes.fromhex(command["hex"])
        if connection.transport == "tcp":
            connection.write_raw(data)
        else:
            stream_id = self.stream_of(connection, command.get("stream", "last"))
            self.front_send(CORE_DATA, connection.conn_id, stream_id, data)
        return {}

    def cmd_drop(self, command):
        self.connection(command.get("conn", -1)).close()
        return {}

    def cmd_state(self, _command):
        with self.lock:
            return {"frames": list(self.frames), "connections": len(self.connections),
                    "open": sum(1 for c in self.connections if c.open)}

    def cmd_clear(self, _command):
        with self.lock:
            self.frames = []
        return {}

    def cmd_ports(self, _command):
        return {"tcp": self.port, "quic": self.front_port}

    def cmd_front(self, command):
        return self.front_command(command)

    def cmd_stop_front(self, _command):
        if self.front is None:
            return {"ok": False, "error": "no front"}
        self.stop()
        with self.front_lock:
            if self.front_sock is not None:
                self.front_sock.close()
                self.front_sock = None
        return {}

    def stop(self):
        if self.front is not None and self.front.poll() is None:
            self.front.terminate()
            try:
                self.front.wait(timeout=2)
            except subprocess.TimeoutExpired:
                self.front.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--front")
    parser.add_argument("--tls")
    parser.add_argument("--untrusted", action="store_true")
    parser.add_argument("--front-arg", action="append", default=[])
    parser.add_argument("--tls-name")
    args = parser.parse_args()
    out, pb = load_messages()
    hub = Hub(pb)
    try:
        hub.start()
        if args.front:
            hub.start_front(args.front, args.tls, args.untrusted, args.front_arg,
                            args.tls_name)
        control = ControlChannel()
        for name in ("set", "send", "raw", "drop", "state", "clear", "ports", "front",
                     "stop_front"):
            control.on(name, getattr(hub, "cmd_" + name))
        control.announce_port(hub.port)
        control.serve_forever()
    finally:
        hub.stop()
        shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
