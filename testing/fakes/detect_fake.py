"""Fake detection server: the far end of the network detector's TCP and UDP
probes.

usage: detect_fake.py
Prints one port; TCP and UDP both listen on it (127.0.0.1). Every packet is
0xAF, 0, body length, payload length, type (16-bit big-endian each), a
proto_detect body and a payload; the message classes are generated from the
client's own connection/detector/kivodetect.proto. Each DetectRequest (type
1) is answered with a DetectResponse (type 2) echoing its req_id, with the
payload "pong:<number>" unless "payload" is set.
Knobs ({"cmd": "set", ...}, merged; "clear" resets them):
  "answer": n        answer the first n requests of each transport, then none
  "wrong_id": true   echo another request id
  "type": t          the reply's message type
  "body_hex": h      the reply's body bytes instead of a DetectResponse
  "split": true      TCP: write the reply one byte at a time
  "close": k         TCP: close the connection instead of answering the
                     request after the k-th (0: the first)
  "delay_ms": d      answer after d ms
  "payload": text, "extra": text   the reply's payload and field 2
Commands:
  {"cmd": "state"} -> {"requests": [{"transport", "type", "body_len",
      "payload_len", "payload", "fields": {...}, "order": [numbers]}],
      "connections": n}
  {"cmd": "clear"}
"""
import os
import shutil
import socket
import struct
import threading
import time

from fakelib import proto
from fakelib.control import ControlChannel
from fakelib.dual_port import bind_tcp_and_udp
from fakelib.sockets import without_delay

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PROTO_DIR = os.path.join(ROOT, "connection", "detector")
HEADER = struct.Struct(">BBHHH")


def field_order(body):
    """Field numbers of a protobuf body in wire order; none for a broken one."""
    try:
        return proto.field_numbers(body)
    except ValueError:
        return []


def cut_packet(buffer):
    if len(buffer) < HEADER.size:
        return None
    _, _, body, payload, _ = HEADER.unpack_from(buffer)
    size = HEADER.size + body + payload
    if len(buffer) < size:
        return None
    return size


class Server:
    def __init__(self, pb):
        self.pb = pb
        self.lock = threading.Lock()
        self.knobs = {}
        self.requests = []
        self.counts = {"tcp": 0, "udp": 0}
        self.connections = 0
        self.running = True
        self.tcp, self.udp = bind_tcp_and_udp("127.0.0.1")
        self.port = self.tcp.getsockname()[1]

    def start(self):
        threading.Thread(target=self._accept, daemon=True).start()
        threading.Thread(target=self._serve_udp, daemon=True).start()

    # Requests and replies -----------------------------------------------------

    def _record(self, transport, packet):
        _, _, body_len, payload_len, kind = HEADER.unpack_from(packet)
        body = packet[HEADER.size:HEADER.size + body_len]
        payload = packet[HEADER.size + body_len:HEADER.size + body_len + payload_len]
        request = self.pb.DetectRequest()
        fields = {}
        try:
            request.ParseFromString(body)
            for name in ("app_id", "biz_type", "mode", "req_id", "number"):
                if request.HasField(name):
                    fields[name] = getattr(request, name)
        except Exception:  # a bad request is recorded, not answered
            request = None
        with self.lock:
            self.counts[transport] += 1
            self.requests.append({
                "transport": transport, "type": kind, "body_len": body_len,
                "payload_len": payload_len, "payload": payload.decode("latin-1"),
                "fields": fields, "order": field_order(body)})
            return self.counts[transport], dict(self.knobs), request

    def _reply(self, request, knobs):
        if "body_hex" in knobs:
            body = bytes.fromhex(knobs["body_hex"])
        else:
            response = self.pb.DetectResponse()
            response.req_id = ("other-" + request.req_id) if knobs.get("wrong_id") \
                else request.req_id
            if "extra" in knobs:
                response.extra_text = knobs["extra"]
            body = response.SerializeToString()
        payload = knobs.get("payload", "pong:%d" % request.number).encode("latin-1")
        return HEADER.pack(0xAF, 0, len(body), len(payload), knobs.get("type", 2)) + body + payload

    @staticmethod
    def _answers(count, knobs):
        answer = knobs.get("answer")
        return answer is None or count <= answer

    # TCP ---------------------------------------------------------------------

    def _accept(self):
        while self.running:
            try:
                conn = without_delay(self.tcp.accept()[0])
            except OSError:
                return
            with self.lock:
                self.connections += 1
            threading.Thread(target=self._serve_tcp, args=(conn,), daemon=True).start()

    def _serve_tcp(self, conn):
        buffer, answered = b"", 0
        with conn:
            while self.running:
                try:
                    data = conn.recv(65536)
                except OSError:
                    return
                if not data:
                    return
                buffer += data
                while True:
                    size = cut_packet(buffer)
                    if size is None:
                        break
                    packet, buffer = buffer[:size], buffer[size:]
                    count, knobs, request = self._record("tcp", packet)
                    if "close" in knobs and answered >= knobs["close"]:
                        conn.shutdown(socket.SHUT_RDWR)
                        return
                    if request is None or not self._answers(count, knobs):
                        continue
                    reply = self._reply(request, knobs)
                    time.sleep(knobs.get("delay_ms", 0) / 1000.0)
                    try:
                        if knobs.get("split"):
                            for i in range(len(reply)):
                                conn.sendall(reply[i:i + 1])
                                time.sleep(0.005)
                        else:
                            conn.sendall(reply)
                    except OSError:
                        return
                    answered += 1

    # UDP ---------------------------------------------------------------------

    def _serve_udp(self):
        while self.running:
            try:
                packet, source = self.udp.recvfrom(65536)
            except OSError:
                return
            size = cut_packet(packet)
            if size is None:
                continue
            count, knobs, request = self._record("udp", packet[:size])
            if request is None or not self._answers(count, knobs):
                continue
            reply = self._reply(request, knobs)
            delay = knobs.get("delay_ms", 0) / 1000.0
            threading.Timer(delay, self._send_udp, args=(reply, source)).start()

    def _send_udp(self, reply, source):
        try:
            self.udp.sendto(reply, source)
        except OSError:
            pass

    # Commands ----------------------------------------------------------------

    def cmd_set(self, command):
        with self.lock:
            for key, value in command.items():
                if key != "cmd":
                    self.knobs[key] = value

    def cmd_state(self, _command):
        with self.lock:
            return {"requests": list(self.requests), "connections": self.connections}

    def cmd_clear(self, _command):
        with self.lock:
            self.knobs = {}
            self.requests = []
            self.counts = {"tcp": 0, "udp": 0}
            self.connections = 0

    def stop(self):
        self.running = False
        for sock in (self.tcp, self.udp):
            try:
                sock.close()
            except OSError:
                pass


def main():
    out, pb = proto.load(PROTO_DIR, "kivodetect.proto", "detect_fake_")
    server = Server(pb)
    try:
        server.start()
        control = ControlChannel()
        for name in ("set", "state", "clear"):
            control.on(name, getattr(server, "cmd_" + name))
        control.announce_port(server.port)
        control.serve_forever()
    finally:
        server.stop()
        shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
