"""Fake name service: 6-byte header (0xAF, 0, type, body length; big-endian)
and protobuf bodies, over TCP and UDP on the same loopback port.

usage: name_service_fake.py [--host 127.0.0.1|::1]
Prints the port, then answers control commands (see fakelib/control.py):
  {"cmd": "set", "type": 6, "code": 0, "message": "", "data": {...},
   "echo": "request"|"wrong"|"none", "silent": false, "close": false,
   "redirect": [KivoNSAddr, ...], "redirect_code": 0, "delay_ms": 0,
   "wrong_first": false, "runts_first": false, "split": [offset, ...],
   "hold": false}
      how requests of that header type are answered: data holds the reply
      data's fields by their proto names (request_id is filled by "echo");
      silent sends nothing; close drops the TCP connection; redirect answers
      with a redirect to those addresses instead (each time). wrong_first
      sends the same reply with another request ID just before it (one TCP
      write, or one datagram more); runts_first sends two UDP datagrams
      first, one of 5 bytes and one shorter than its header says. split
      (TCP) cuts the bytes at those offsets and sends each piece only after
      a {"cmd": "release"}; hold keeps the whole reply until one.
  {"cmd": "release"}  lets the next held reply or piece of a split reply go.
  {"cmd": "state"} -> {"requests": [{"transport", "type", "fields", "present"}]}
      present: the field numbers on the wire, in order (absent vs. empty).
  {"cmd": "clear"}  forgets the requests seen.
The message classes are generated at start-up with protoc from the client's
schema in the source tree, into a private temporary folder.
"""
import argparse
import os
import shutil
import struct
import threading
import time

from fakelib import proto
from fakelib.control import ControlChannel
from fakelib.dual_port import bind_tcp_and_udp
from fakelib.sockets import without_delay

HEADER = struct.Struct(">BBHH")
PROTO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                         "connection", "nameservice")

# request type -> (request class, reply class, reply data class)
MESSAGES = {
    1: ("GetEntrancesRequest", "GetEntrancesResponse"),
    6: ("ResolveDomainRequest", "ResolveDomainResponse"),
    10: ("GetDetectConfigAddrRequest", "GetDetectConfigAddrResponse"),
    12: ("GetNtpAddrsRequest", "GetNtpAddrsResponse"),
    14: ("AccesshubDispatchRequest", "AccesshubDispatchResponse"),
    16: ("GetKivoNSAddrsRequest", "GetKivonsAddrsResponse"),
}
REDIRECT = 3


def packet(kind, body):
    return HEADER.pack(0xAF, 0, kind, len(body)) + body


class NameService:
    def __init__(self, host, pb):
        from google.protobuf import json_format
        self.json_format = json_format
        self.pb = pb
        self.lock = threading.Lock()
        self.behaviours = {}
        self.requests = []
        self.released = threading.Semaphore(0)
        self.listener, self.udp = bind_tcp_and_udp(host)
        self.port = self.listener.getsockname()[1]

    def start(self):
        threading.Thread(target=self._accept, daemon=True).start()
        threading.Thread(target=self._serve_udp, daemon=True).start()

    # --- control ---------------------------------------------------------
    def set(self, command):
        with self.lock:
            self.behaviours[int(command["type"])] = command
        return {}

    def state(self, _command):
        with self.lock:
            return {"requests": list(self.requests)}

    def release(self, _command):
        self.released.release()
        return {}

    def clear(self, _command):
        with self.lock:
            self.requests = []
        return {}

    # --- protocol --------------------------------------------------------
    def _answer(self, data, transport):
        """(replies, behaviour) for one request packet: replies is a list of
        packets, or None to close."""
        replies, behaviour = self._replies(data, transport)
        if replies and behaviour.get("wrong_first"):
            replies = [self._with_echo(replies[0], "not-")] + replies
        if replies and transport == "udp" and behaviour.get("runts_first"):
            replies = [replies[0][:5], replies[0][:-1]] + replies
        if replies and behaviour.get("hold") and not self.released.acquire(timeout=10):
            replies = []
        return replies, behaviour

    def _with_echo(self, reply_packet, prefix):
        kind = HEADER.unpack_from(reply_packet)[2]
        name = "Redirect" if kind == REDIRECT else MESSAGES[kind - 1][1]
        reply = getattr(self.pb, name)()
        reply.ParseFromString(reply_packet[HEADER.size:])
        reply.data.request_id = prefix + reply.data.request_id
        return packet(kind, reply.SerializeToString())

    def _replies(self, data, transport):
        if len(data) < HEADER.size:
            return [], {}
        magic, _, kind, length = HEADER.unpack_from(data)
        body = data[HEADER.size:HEADER.size + length]
        if magic != 0xAF or kind not in MESSAGES:
            return [], {}
        request_name, reply_name = MESSAGES[kind]
        request = getattr(self.pb, request_name)()
        request.ParseFromString(body)
        fields = self.json_format.MessageToDict(request, preserving_proto_field_name=True)
        with self.lock:
            self.requests.append({"transport": transport, "type": kind, "fields": fields,
                                  "present": proto.field_numbers(body)})
            behaviour = dict(self.behaviours.get(kind, {}))
        if behaviour.get("delay_ms"):
            time.sleep(behaviour["delay_ms"] / 1000.0)
        if behaviour.get("close"):
            return None, behaviour
        if behaviour.get("silent"):
            return [], behaviour
        echo = {"request": request.request_id, "wrong": "not-" + request.request_id,
                "none": None}[behaviour.get("echo", "request")]
        if "redirect" in behaviour:
            reply = self.pb.Redirect()
            reply.code = behaviour.get("redirect_code", 0)
            self.json_format.ParseDict({"ns_addrs": behaviour["redirect"]}, reply.data)
            if echo is not None:
                reply.data.request_id = echo
            return [packet(REDIRECT, reply.SerializeToString())], behaviour
        reply = getattr(self.pb, reply_name)()
        reply.code = behaviour.get("code", 0)
        if behaviour.get("message"):
            reply.message = behaviour["message"]
        self.json_format.ParseDict(behaviour.get("data", {}), reply.data)
        if echo is not None:
            reply.data.request_id = echo
        return [packet(kind + 1, reply.SerializeToString())], behaviour

    def _accept(self):
        while True:
            try:
                connection = without_delay(self.listener.accept()[0])
            except OSError:
                return
            threading.Thread(target=self._serve_tcp, args=(connection,), daemon=True).start()

    def _serve_tcp(self, connection):
        buffered = b""
        with connection:
            while True:
                try:
                    chunk = connection.recv(65536)
                except OSError:
                    return
                if not chunk:
                    return
                buffered += chunk
                while len(buffered) >= HEADER.size:
                    length = HEADER.unpack_from(buffered)[3]
                    if len(buffered) < HEADER.size + length:
                        break
                    one, buffered = buffered[:HEADER.size + length], buffered[HEADER.size + length:]
                    replies, behaviour = self._answer(one, "tcp")
                    if replies is None:
                        return
                    self._send_tcp(connection, b"".join(replies), behaviour.get("split", []))

    def _send_tcp(self, connection, data, offsets):
        start = 0
        for end in list(offsets) + [len(data)]:
            if start > 0 and not self.released.acquire(timeout=10):
                return
            connection.sendall(data[start:end])
            start = end

    def _serve_udp(self):
        while True:
            try:
                data, peer = self.udp.recvfrom(65536)
            except OSError:
                return
            replies = self._answer(data, "udp")[0] or []
            for reply in replies:
                self.udp.sendto(reply, peer)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1", choices=["127.0.0.1", "::1"])
    args = parser.parse_args()
    out, pb = proto.load(PROTO_DIR, "kivons.proto", "ns_fake_")
    try:
        server = NameService(args.host, pb)
        server.start()
        control = ControlChannel()
        control.on("set", server.set)
        control.on("state", server.state)
        control.on("clear", server.clear)
        control.on("release", server.release)
        control.announce_port(server.port)
        control.serve_forever()
    finally:
        shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
