"""A member the relay sends away while its link is backed up gets its last
message and a clean end of the stream, although it keeps sending.

run: /usr/bin/python3 -m unittest discover -s testing/fakes/tests -p '*_test.py'
"""
import json
import os
import socket
import struct
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
RELAY = os.path.join(HERE, "..", "media_relay.py")
FRAME_SIDE = 256
FRAME_BYTES = FRAME_SIDE * FRAME_SIDE * 4
DEADLINE = 30.0


def message(kind, body):
    return struct.pack("<I", len(body) + 1) + bytes([kind]) + body


def control(op, **fields):
    return message(1, json.dumps(dict(fields, op=op)).encode())


def video_frame(stream_id, number):
    header = bytes([len(stream_id)]) + stream_id.encode()
    header += struct.pack("<IIIIQII", FRAME_SIDE, FRAME_SIDE, FRAME_SIDE * 4, number, 0,
                          FRAME_BYTES, 0)
    return message(2, header + bytes(FRAME_BYTES))


def control_ops(data):
    """The ops of the control messages in a whole stream of messages; None
    when the stream ends inside a message."""
    ops = []
    at = 0
    while at < len(data):
        if at + 4 > len(data):
            return None
        (length,) = struct.unpack_from("<I", data, at)
        body = data[at + 4:at + 4 + length]
        if len(body) < length:
            return None
        if body[0] == 1:
            ops.append(json.loads(body[1:])["op"])
        at += 4 + length
    return ops


class RelayProcess:
    def __init__(self, test):
        self.process = subprocess.Popen([sys.executable, RELAY, "--heartbeat-ms", "0"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        test.addCleanup(self.stop)
        self.port = int(self.process.stdout.readline())

    def call(self, **command):
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def queued_for(self, user):
        """Bytes waiting in the relay for each connection of `user`."""
        return [c["queued_bytes"] for c in self.call(cmd="state")["connections"]
                if c["user_id"] == user]

    def stop(self):
        self.process.stdin.close()
        self.process.wait(DEADLINE)
        self.process.stdout.close()


class RelayClosingTest(unittest.TestCase):
    def connect(self, user, receive_buffer=None):
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.addCleanup(sock.close)
        if receive_buffer:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
        sock.settimeout(DEADLINE)
        sock.connect(("127.0.0.1", self.relay.port))
        sock.sendall(control("hello", app_id=1, room_id="r", user_id=user))
        return sock

    def wait_until(self, condition, what):
        deadline = time.monotonic() + DEADLINE
        while not condition():
            self.assertLess(time.monotonic(), deadline, what)
            time.sleep(0.01)

    def back_up(self):
        """A member that reads nothing while frames fill its small window and
        more wait for it at the relay."""
        publisher = self.connect("publisher")
        publisher.sendall(control("publish", seq=1, stream_id="s"))
        member = self.connect("member", receive_buffer=4096)
        member.sendall(control("play", stream_id="s"))
        number = 0
        while max(self.relay.queued_for("member") or [0]) <= FRAME_BYTES:
            self.assertLess(number, 1000, "the relay never backed up for the member")
            number += 1
            publisher.sendall(video_frame("s", number))
        return member

    def read_to_the_end(self, member):
        """Everything the member gets, read a little at a time while it keeps
        sending, as a busy member does; and whether the link was reset."""
        data = bytearray()
        busy = control("stop", stream_id="none")

        def take(size):
            try:
                chunk = member.recv(size)
                if chunk:
                    member.sendall(busy)
                return chunk, False
            except (ConnectionResetError, BrokenPipeError):
                return b"", True

        # First only until the relay holds nothing more for it, so the last
        # message sits in the relay's kernel queue behind a full window; then
        # to the end.
        relay_holds = lambda: max(self.relay.queued_for("member") or [0]) > 0
        while True:
            chunk, reset = take(1024 if relay_holds() else 65536)
            if reset or not chunk:
                return bytes(data), reset
            data += chunk

    def test_a_member_sent_away_gets_its_last_message_then_the_end_of_the_stream(self):
        def kick(_member):
            self.assertEqual(self.relay.call(cmd="kick", room_id="r", user_id="member",
                                             message="bye")["kicked"], 1)

        def replace(_member):
            self.connect("member")

        def leave(member):
            member.sendall(control("leave"))

        for how, send_away, last in (("kicked", kick, "kicked"),
                                     ("replaced", replace, "replaced"),
                                     ("leaving", leave, None)):
            with self.subTest(how=how):
                self.relay = RelayProcess(self)
                member = self.back_up()
                send_away(member)
                # The frames waiting for it are dropped once it is sent away.
                self.wait_until(lambda: max(self.relay.queued_for("member") or [0]) < FRAME_BYTES,
                                "the relay kept the frames of a member sent away")
                data, reset = self.read_to_the_end(member)
                self.assertFalse(reset, "the relay reset the link after %d bytes" % len(data))
                ops = control_ops(data)
                self.assertIsNotNone(ops, "the stream ended inside a message")
                if last is not None:
                    self.assertEqual(ops[-1], last)
                member.close()
                # Once the member has closed its side the relay forgets it.
                self.wait_until(lambda: len(self.relay.queued_for("member")) ==
                                (1 if how == "replaced" else 0),
                                "the relay kept the link of a member that closed")


if __name__ == "__main__":
    unittest.main()
