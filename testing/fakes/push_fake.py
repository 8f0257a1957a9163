"""Fake push server: the push channel's framed protobuf protocol over TCP.

usage: push_fake.py [--host 127.0.0.1|::1]
Prints the port, then answers control commands (see fakelib/control.py):
  {"cmd": "set", "messages": [...], "login_code": 0, "split": false}
      messages: PushMessage fields (MessageID, ContentType, Title, Author,
      Content, CreateTime) returned for every GetMessageReq; split: write every
      reply in small chunks with pauses.
  {"cmd": "state"} -> what the server saw (logins, heartbeats, frames ...)
  {"cmd": "push", "message": {...}, "count": 1, "split": false}
      count frames of command 101 in one write (coalesced), or chunked.
  {"cmd": "frame", "command": 200, "body_hex": ""}   any frame
  {"cmd": "raw", "hex": "..."}                         any bytes
  {"cmd": "close"}                                     closes the connection
The message classes are generated at start-up with protoc from the schema in
the source tree, into a private temporary folder.
"""
import argparse
import importlib
import os
import shutil
import socket
import struct
import threading
import time

from fakelib import proto
from fakelib.control import ControlChannel
from fakelib.sockets import without_delay

MAGIC = 0x00094613
HEADER = struct.Struct("<IIHHQIHIH")  # 32 bytes, little-endian, unaligned
PROTO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                         "datacenter", "kernel", "modules", "protocol")

CMD_HEART_BEAT = 1
CMD_LOGIN = 100
CMD_PUSH = 101
CMD_GET_MESSAGE = 102
CMD_LOGOUT = 103


def load_messages():
    protos = sorted(p for p in os.listdir(PROTO_DIR) if p.endswith(".proto"))
    out = proto.generate(PROTO_DIR, protos, "push_fake_")
    general = importlib.import_module("service.access.general_pb2")
    message = importlib.import_module("service.access.message_pb2")
    return out, general, message


def frame(command, body, user_id=0):
    return HEADER.pack(MAGIC, 0, 1, command, user_id, len(body), 0, 0, 2) + body


def common_fields(common):
    return {name: getattr(common, name) for name in (
        "DeviceId", "DeviceName", "SystemVersion", "PlatformType", "AppVersion",
        "AppVersionString", "DistributionNumber", "IMEI", "IDFA", "AndroidId", "MAC")}


class PushServer:
    def __init__(self, host, general, message):
        self.general = general
        self.message = message
        family = socket.AF_INET6 if ":" in host else socket.AF_INET
        self.listener = socket.socket(family, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((host, 0))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]
        self.lock = threading.Lock()
        # Replies (read loop) and control commands (pushes) write from two
        # threads: one frame, chunked or not, ends before the next begins.
        self.send_lock = threading.Lock()
        self.conn = None
        self.messages = []
        self.login_code = 0
        self.split = False
        self.closed_by_fake = set()
        self.state = {"connections": 0, "open": False, "client_closed": 0, "logins": [],
                      "heartbeats": 0, "get_messages": 0, "get_message_users": [],
                      "get_message_commons": [], "heartbeat_commons": [], "logouts": 0, "frames": [], "bad_frames": 0}

    def start(self):
        threading.Thread(target=self._accept_loop, daemon=True).start()

    # -- network side ---------------------------------------------------
    def _accept_loop(self):
        while True:
            try:
                conn = without_delay(self.listener.accept()[0])
            except OSError:
                return
            with self.lock:
                # A client that reconnects at once may connect before its old
                # socket's end is read: the old one is left to end by itself.
                self.conn = conn
                self.state["connections"] += 1
                self.state["open"] = True
            threading.Thread(target=self._read_loop, args=(conn,), daemon=True).start()

    def _read_loop(self, conn):
        buffer = b""
        while True:
            try:
                chunk = conn.recv(65536)
            except OSError:
                chunk = b""
            if not chunk:
                break
            buffer += chunk
            while len(buffer) >= HEADER.size:
                fields = HEADER.unpack_from(buffer)
                magic, _, version, command, user_id, length, _, _, platform = fields
                if magic != MAGIC:
                    with self.lock:
                        self.state["bad_frames"] += 1
                    buffer = b""
                    break
                if len(buffer) < HEADER.size + length:
                    break
                body = buffer[HEADER.size:HEADER.size + length]
                buffer = buffer[HEADER.size + length:]
                self._on_frame(conn, command, user_id, version, platform, body)
        with self.lock:
            if conn not in self.closed_by_fake:
                self.state["client_closed"] += 1
            self.closed_by_fake.discard(conn)
            if self.conn is conn:
                self.conn = None
                self.state["open"] = False
        conn.close()

    def _on_frame(self, conn, command, user_id, version, platform, body):
        with self.lock:
            self.state["frames"].append({"cmd": command, "user_id": user_id, "version": version,
                                         "platform": platform, "length": len(body)})
        general, message = self.general, self.message
        if command == CMD_LOGIN:
            request = general.LoginReq()
            request.ParseFromString(body)
            with self.lock:
                self.state["logins"].append({
                    "ProductId": request.ProductId, "UserId": request.UserId,
                    "DeviceId": request.DeviceId, "Token": request.Token,
                    "PushToken": request.PushToken, "fields": proto.field_numbers(body),
                    "has_common": request.HasField("common"),
                    "common": common_fields(request.common)})
                code = self.login_code
            reply = general.LoginResp()
            reply.ret.Code = code
            self._send(conn, frame(CMD_LOGIN, reply.SerializeToString()))
        elif command == CMD_GET_MESSAGE:
            request = message.GetMessageReq()
            request.ParseFromString(body)
            reply = message.GetMessageResp()
            reply.ret.Code = 0
            with self.lock:
                self.state["get_messages"] += 1
                self.state["get_message_users"].append(request.UserId)
                self.state["get_message_commons"].append(common_fields(request.common))
                for item in self.messages:
                    reply.msgs.add(**item)
            self._send(conn, frame(CMD_GET_MESSAGE, reply.SerializeToString()))
        elif command == CMD_HEART_BEAT:
            request = general.HeartBeatReq()
            request.ParseFromString(body)
            with self.lock:
                self.state["heartbeats"] += 1
                self.state["heartbeat_commons"].append(common_fields(request.common))
            self._send(conn, frame(CMD_HEART_BEAT, general.HeartBeatResp().SerializeToString()))
        elif command == CMD_LOGOUT:
            with self.lock:
                self.state["logouts"] += 1
            self._send(conn, frame(CMD_LOGOUT, general.LoginResp().SerializeToString()))

    def _send(self, conn, data, split=None):
        if split is None:
            split = self.split
        try:
            with self.send_lock:
                if not split:
                    conn.sendall(data)
                    return
                for start in range(0, len(data), 7):
                    conn.sendall(data[start:start + 7])
                    time.sleep(0.005)
        except OSError:
            pass

    def _current(self):
        with self.lock:
            return self.conn

    def _close_locked(self):
        self.closed_by_fake.add(self.conn)
        try:
            self.conn.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.conn = None
        self.state["open"] = False

    # -- control side ---------------------------------------------------
    def register_commands(self, control):
        control.on("set", self.cmd_set)
        control.on("state", self.cmd_state)
        control.on("push", self.cmd_push)
        control.on("frame", self.cmd_frame)
        control.on("raw", self.cmd_raw)
        control.on("close", self.cmd_close)

    def cmd_set(self, command):
        with self.lock:
            self.messages = list(command.get("messages", self.messages))
            self.login_code = int(command.get("login_code", self.login_code))
            self.split = bool(command.get("split", self.split))

    def cmd_state(self, _):
        with self.lock:
            return {"state": self.state}

    def _require(self):
        conn = self._current()
        if conn is None:
            raise RuntimeError("no connection")
        return conn

    def cmd_push(self, command):
        conn = self._require()
        body = self.message.PushMessage(**command.get("message", {})).SerializeToString()
        data = frame(CMD_PUSH, body) * int(command.get("count", 1))
        self._send(conn, data, bool(command.get("split", False)))

    def cmd_frame(self, command):
        conn = self._require()
        body = bytes.fromhex(command.get("body_hex", ""))
        self._send(conn, frame(int(command["command"]), body))

    def cmd_raw(self, command):
        self._send(self._require(), bytes.fromhex(command["hex"]))

    def cmd_close(self, _):
        with self.lock:
            if self.conn is not None:
                self._close_locked()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1", choices=["127.0.0.1", "::1"])
    args = parser.parse_args()
    folder, general, message = load_messages()
    try:
        server = PushServer(args.host, general, message)
        control = ControlChannel()
        server.register_commands(control)
        server.start()
        control.announce_port(server.port)
        control.serve_forever()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
