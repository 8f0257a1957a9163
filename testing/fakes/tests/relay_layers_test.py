"""The relay's video layers without a network peer: which layer reaches
which player, what a layered publisher is told, and a switch of layer.

run: /usr/bin/python3 -m unittest discover -s testing/fakes/tests -p '*_test.py'
"""
import json
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import media_relay  # noqa: E402
from media_relay import Connection, Relay  # noqa: E402


def video(kind, stream_id, width, height, number=1, sei=b""):
    header = bytes([len(stream_id)]) + stream_id.encode()
    header += struct.pack("<IIIIQII", width, height, width * 4, number, 0, 100, len(sei))
    return bytes([kind]) + header + sei + bytes(width * height * 4)


class RelayLayersTest(unittest.TestCase):
    def setUp(self):
        self.relay = Relay("127.0.0.1", 0, 1 << 20, heartbeat_ms=0)
        self.members = {}

    def tearDown(self):
        self.relay.listener.close()
        self.relay.wake_read.close()
        self.relay.wake_write.close()

    def control(self, user, op, **fields):
        body = json.dumps(dict(fields, op=op)).encode()
        self.relay.handle(self.members[user], bytearray([media_relay.TYPE_CONTROL]) + body)

    def join(self, *users):
        for user in users:
            self.members[user] = Connection(None, ("127.0.0.1", 0))
            self.relay.connections.add(self.members[user])
            self.control(user, "hello", app_id=1, room_id="r", user_id=user)
        self.told("publisher")  # drops what joining said

    def told(self, user):
        """The layers messages the member got since last asked."""
        conn = self.members[user]
        messages = [json.loads(bytes(body[1:])) for _, body in conn.control]
        conn.control.clear()
        conn.control_bytes = 0
        return [(m["full"], m["base"]) for m in messages if m["op"] == "layers"]

    def frames(self, user):
        """(type, width) of the video waiting for the member, taken."""
        conn = self.members[user]
        out = []
        for key in list(conn.media):
            for _, body in conn.media.pop(key):
                id_length = body[1]
                out.append((body[0], struct.unpack_from("<I", body, 2 + id_length)[0]))
        conn.media_bytes = 0
        return out

    def send(self, kind, width, height, sei=b"", number=1):
        self.relay.handle(self.members["publisher"],
                          bytearray(video(kind, "s", width, height, number, sei)))

    def test_each_player_gets_its_layer_and_the_publisher_is_told_what_is_played(self):
        self.join("publisher", "small", "big", "idle")
        self.control("small", "play", stream_id="s", layer=1)
        self.control("publisher", "publish", seq=1, stream_id="s", layered=1)
        self.assertEqual(self.told("publisher"), [(0, 1)])
        self.control("big", "play", stream_id="s", layer=0)
        self.assertEqual(self.told("publisher"), [(1, 1)])
        self.send(media_relay.TYPE_VIDEO, 8, 4)
        self.send(media_relay.TYPE_BASE_VIDEO, 4, 2)
        self.assertEqual(self.frames("big"), [(2, 8)])
        self.assertEqual(self.frames("small"), [(4, 4)])
        self.assertEqual(self.frames("idle"), [])
        # Side information alone reaches every player, whatever its layer.
        self.send(media_relay.TYPE_VIDEO, 0, 0, sei=b"tick")
        self.assertEqual(self.frames("big"), [(2, 0)])
        self.assertEqual(self.frames("small"), [(2, 0)])
        state = self.relay.cmd_state({})
        self.assertIn({"full": 1, "base": 1}, [c["video_in"] for c in state["connections"]])

    def test_a_switch_stop_or_leave_tells_the_publisher_and_moves_the_frames(self):
        self.join("publisher", "viewer", "other")
        self.control("publisher", "publish", seq=1, stream_id="s", layered=1)
        self.assertEqual(self.told("publisher"), [(0, 0)])
        self.control("viewer", "play", stream_id="s")
        self.assertEqual(self.told("publisher"), [(1, 0)])
        self.control("viewer", "play", stream_id="s", layer=1)
        self.assertEqual(self.told("publisher"), [(0, 1)])
        self.send(media_relay.TYPE_VIDEO, 8, 4)
        self.send(media_relay.TYPE_BASE_VIDEO, 4, 2)
        self.assertEqual(self.frames("viewer"), [(4, 4)])
        # Back to full: the frame the viewer had as base does not come again.
        self.send(media_relay.TYPE_BASE_VIDEO, 4, 2, number=2)
        self.control("viewer", "play", stream_id="s", layer=0)
        self.send(media_relay.TYPE_VIDEO, 8, 4, number=2)
        self.send(media_relay.TYPE_VIDEO, 8, 4, number=3)
        self.assertEqual(self.frames("viewer"), [(4, 4), (2, 8)])
        self.send(media_relay.TYPE_VIDEO, 8, 4, number=1)  # the publisher began again
        self.assertEqual(self.frames("viewer"), [(2, 8)])
        self.assertEqual(self.told("publisher"), [(1, 0)])
        self.control("viewer", "play", stream_id="s", layer=1)
        self.assertEqual(self.told("publisher"), [(0, 1)])
        self.control("viewer", "play", stream_id="s", layer=1)  # no change, nothing told
        self.control("other", "play", stream_id="s", layer=1)
        self.assertEqual(self.told("publisher"), [])
        self.control("viewer", "stop", stream_id="s")
        self.assertEqual(self.told("publisher"), [])  # "other" still plays the base
        self.relay.close_after_flush(self.members["other"])
        self.assertEqual(self.told("publisher"), [(0, 0)])

    def test_a_stream_not_layered_sends_its_frames_to_every_player(self):
        self.join("publisher", "small", "big")
        self.control("publisher", "publish", seq=1, stream_id="s")
        self.control("small", "play", stream_id="s", layer=1)
        self.control("big", "play", stream_id="s")
        self.assertEqual(self.told("publisher"), [])
        self.send(media_relay.TYPE_VIDEO, 8, 4)
        self.assertEqual(self.frames("small"), [(2, 8)])
        self.assertEqual(self.frames("big"), [(2, 8)])


if __name__ == "__main__":
    unittest.main()
