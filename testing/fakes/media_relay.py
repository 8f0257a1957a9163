"""Loopback media relay: the media server that engine stand-ins join rooms
through, so that members in different processes meet. It keeps each room's
members, streams and extra information in one order for all and forwards
media only to the members that play a stream.

usage: media_relay.py [--host 127.0.0.1|::1] [--port N] [--control-limit BYTES]
                      [--heartbeat-ms MS]
Prints the port, then answers control commands (see fakelib/control.py):
  {"cmd": "state"} -> rooms (members, streams, extra info) and connections
      (user, queued bytes, dropped frames, video frames received of each
      layer: "video_in" {"full", "base"}), the most bytes ever queued for one
      connection, connections closed for bad input or slowness.
  {"cmd": "kick", "room_id": R, "user_id": U, "message": M, "code": 0}
  {"cmd": "broadcast", "room_id": R, "text": T}
  {"cmd": "set_extra_info", "room_id": R, "key": K, "value": V}
  {"cmd": "custom_command", "room_id": R, "to": [U, ...], "text": T}
      act as the room's service (sender user ID ""); "app_id" narrows the
      room, else every application's room of that ID.
  {"cmd": "drop_links"}  closes every connection (the relay stays).
  {"cmd": "hold_joined", "ms": N}  answers the joins of the next N ms that
      late (a slow relay: what a member sends meanwhile is still read).
  {"cmd": "whiteboard", "room_id": R, "op": "wb_zorder"|"wb_laser", ...}
      a z-order change or laser pointer as the service (fakelib/whiteboards.py).

Wire: a 4-byte little-endian length L (1 to 16 MiB), then L bytes: a type
byte and the body. Type 1 is control, a JSON object with "op". Type 2 is
video: u8 stream ID length, stream ID, u32 width, height, stride, frame
number, u64 time in ms, u32 encoded size, u32 side-information length, side
information, then stride x height BGRA bytes (width and height 0: side
information alone). Type 3 is audio: u8 stream ID length, stream ID, u32
sample rate, u16 channels, u16 encoded size, u64 time, then s16 samples.
Type 4 is the base layer of layered video: the body of type 2, the frame at
half width and half height. A bad length, an unknown
type, bad control or media for a stream the sender does not publish closes
that connection only, with a line on standard error.

Control from a member: hello {app_id, room_id, user_id, user_name, role
"member" or "service"} first (a member needs a user ID; a second hello of
the same user ID replaces the older, which gets "replaced"); publish
{seq, stream_id, extra_info, camera_on, mic_on, layered}, unpublish
{stream_id}, play {stream_id, layer} (layer 1 plays the base layer, else the
full frames; a play again changes the layer), stop {stream_id}, set_extra_info {seq, key, value}, stream_extra_info
{seq, stream_id, extra_info}, stream_state {stream_id, camera_on, mic_on},
custom_command {seq, to, text}, barrage {seq, text}, the whiteboard messages
"wb_*" of fakelib/whiteboards.py (a member's), leave; from the service
also broadcast {seq, text} and kick {user_id, code, message}. The command
"barrage" {room_id, from_user_id, from_user_name, text} passes a chat line
to every member of the room but its sender. The relay
answers joined {members, streams, extra_info, heartbeat_ms, whiteboards,
client, wb_taken} (the others; heartbeat_ms is the beat below, 0 when off;
the room's whiteboards with their items; the member's client number in the
room, from 1 and kept for its user ID, which its graphic IDs carry; the
number of the member's last board change taken, see fakelib/whiteboards.py),
wb_taken {n} after each numbered board change of the member, refused {code,
reason}, member_added/member_removed, stream_added/stream_removed,
stream_extra_info, stream_state, extra_info (to every member, with update user
and time), custom_command/barrage/broadcast (sender filled by the relay),
result {seq, code, message_id}, kicked {code, message}, and to the publisher
of a layered stream layers {stream_id, full, base} (1 while some member plays
that layer, else 0) after each publish and whenever that changes.

Video of a layered stream (publish with layered 1): type 2 frames go to the
members playing the full layer, type 4 to those on the base layer, side
information alone (type 2 of width 0) to every player; the publisher sends
a layer only while it is played, like a real server's layer subscription.
Every frame of a stream not layered goes to every player of it.

Every --heartbeat-ms (default 1000, 0 for none) each joined member with no
control waiting gets {"op": "heartbeat"}: a member that hears nothing for a
few beats knows the relay has stalled although its connection stays open.

Nothing here blocks: sockets are non-blocking, a message partly written is
finished before the next one starts, and what is dropped is dropped whole
before it starts. Media waits per receiver and stream: at most 2 video
frames (older ones are dropped and counted) and 50 audio blocks; control is
never dropped: a member whose control backlog passes the limit is closed
instead.

A member sent away (kicked, replaced, refused, leaving) gets its last
message, then the end of the stream, never a reset; what it still sends is
read and dropped until it closes its side or CLOSE_GRACE passes.
"""
import argparse
import collections
import json
import os
import queue
import selectors
import signal
import socket
import struct
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fakelib.control import ControlChannel  # noqa: E402
from fakelib.whiteboards import RoomWhiteboards  # noqa: E402

TYPE_CONTROL = 1
TYPE_VIDEO = 2
TYPE_AUDIO = 3
TYPE_BASE_VIDEO = 4
LAYER_FULL = 0
LAYER_BASE = 1
MAX_MESSAGE = 16 * 1024 * 1024
VIDEO_WAITING = 2
AUDIO_WAITING = 50
# How long a closing connection that reads nothing keeps its last words, or
# that has them but does not close its side.
CLOSE_GRACE = 5.0
CODE_JOIN_REFUSED = 1002001
CODE_STREAM_TAKEN = 1003025
CODE_NOT_ALLOWED = 1009001


def log(text):
    sys.stderr.write("media_relay: %s\n" % text)
    sys.stderr.flush()


def now_ms():
    return int(time.time() * 1000)


class BadInput(Exception):
    pass


class Connection:
    def __init__(self, sock, address):
        self.sock = sock
        self.address = address
        self.header = bytearray()
        self.body = None
        self.have = 0
        self.control = collections.deque()
        self.control_bytes = 0
        self.media = collections.OrderedDict()  # (kind, stream ID) -> deque
        self.media_bytes = 0
        self.current = None  # list of memoryviews still to send
        self.dropped = 0
        self.joined = False
        self.role = None
        self.key = None
        self.user_id = ""
        self.user_name = ""
        self.playing = {}  # stream ID -> layer
        self.published = set()
        self.layered = set()  # published streams sent in two layers
        self.told_layers = {}  # stream ID -> the layers this publisher was told
        self.video_in = {"full": 0, "base": 0}
        self.last_frame = {}  # stream ID -> number of the last frame queued here
        self.switched_at = {}  # stream ID -> last_frame when the layer changed
        self.close_at = None
        self.write_shut = False

    def queued_bytes(self):
        current = sum(len(part) for part in self.current) if self.current else 0
        return current + self.control_bytes + self.media_bytes

    def has_output(self):
        return bool(self.current or self.control or self.media)


class Room:
    def __init__(self):
        self.members = {}  # user ID -> Connection
        self.services = set()
        self.streams = collections.OrderedDict()  # stream ID -> dict
        self.extra_info = collections.OrderedDict()  # key -> dict
        self.next_message_id = 1
        self.whiteboards = RoomWhiteboards()
        self.clients = {}  # user ID -> client number, kept across rejoins


class Relay:
    def __init__(self, host, port, control_limit, heartbeat_ms=1000):
        family = socket.AF_INET6 if ":" in host else socket.AF_INET
        self.listener = socket.socket(family, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((host, port))
        self.listener.listen(64)
        self.listener.setblocking(False)
        self.port = self.listener.getsockname()[1]
        self.control_limit = control_limit
        self.heartbeat = heartbeat_ms / 1000.0
        self.next_beat = time.monotonic() + self.heartbeat
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.listener, selectors.EVENT_READ, None)
        self.wake_read, self.wake_write = socket.socketpair()
        self.wake_read.setblocking(False)
        self.selector.register(self.wake_read, selectors.EVENT_READ, None)
        self.connections = set()
        self.rooms = {}  # (app ID, room ID) -> Room
        self.tasks = queue.Queue()
        self.max_queued = 0
        self.closed_bad = 0
        self.closed_slow = 0
        self.hold_joined_until = 0.0
        self.held_joined = []  # (when, connection, the joined answer)

    # ---- the loop thread ----

    def run(self):
        while True:
            timeout = 0.2
            if self.heartbeat > 0:
                timeout = max(0.0, min(timeout, self.next_beat - time.monotonic()))
            for key, events in self.selector.select(timeout):
                if key.fileobj is self.listener:
                    self.accept()
                elif key.fileobj is self.wake_read:
                    try:
                        self.wake_read.recv(4096)
                    except BlockingIOError:
                        pass
                else:
                    conn = key.data
                    if events & selectors.EVENT_READ and conn in self.connections:
                        self.read(conn)
                    if events & selectors.EVENT_WRITE and conn in self.connections:
                        self.write(conn)
            self.run_tasks()
            self.answer_held_joins()
            self.close_expired()
            self.beat()
            for conn in list(self.connections):
                self.update_interest(conn)

    def answer_held_joins(self):
        now = time.monotonic()
        due = [held for held in self.held_joined if held[0] <= now]
        self.held_joined = [held for held in self.held_joined if held[0] > now]
        for _, conn, answer in due:
            if conn in self.connections:
                self.send(conn, answer)

    def beat(self):
        now = time.monotonic()
        if self.heartbeat <= 0 or now < self.next_beat:
            return
        self.next_beat += self.heartbeat
        if self.next_beat <= now:  # after a pause of the process: one beat, not a burst
            self.next_beat = now + self.heartbeat
        held = [held_conn for _, held_conn, _ in self.held_joined]
        for conn in list(self.connections):
            if conn.joined and conn.close_at is None and not conn.control and conn not in held:
                self.send(conn, {"op": "heartbeat"})

    def call(self, fn):
        """Runs fn on the loop thread and returns its result."""
        done = threading.Event()
        box = {}

        def task():
            try:
                box["result"] = fn()
            except Exception as error:  # reported to the control channel
                box["error"] = error
            done.set()

        self.tasks.put(task)
        self.wake_write.send(b"x")
        done.wait(10)
        if "error" in box:
            raise box["error"]
        return box.get("result")

    def run_tasks(self):
        while True:
            try:
                task = self.tasks.get_nowait()
            except queue.Empty:
                return
            task()

    def accept(self):
        try:
            sock, address = self.listener.accept()
        except BlockingIOError:
            return
        sock.setblocking(False)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        conn = Connection(sock, address)
        self.connections.add(conn)
        self.selector.register(sock, selectors.EVENT_READ, conn)

    def update_interest(self, conn):
        events = selectors.EVENT_READ
        if conn.has_output():
            events |= selectors.EVENT_WRITE
        try:
            self.selector.modify(conn.sock, events, conn)
        except (KeyError, ValueError):
            pass

    def close(self, conn, reason=None):
        if conn not in self.connections:
            return
        if reason:
            log("closed %s: %s" % (conn.address[0], reason))
        self.leave(conn)
        self.connections.discard(conn)
        try:
            self.selector.unregister(conn.sock)
        except (KeyError, ValueError):
            pass
        conn.sock.close()

    def close_after_flush(self, conn):
        self.leave(conn)
        # What it is told last (kicked, replaced) must not wait behind frames
        # it will never show, nor the grace run out on them.
        conn.media.clear()
        conn.media_bytes = 0
        conn.close_at = time.monotonic() + CLOSE_GRACE

    def close_expired(self):
        now = time.monotonic()
        for conn in list(self.connections):
            if conn.close_at is None:
                continue
            if now > conn.close_at:
                self.close(conn)
            elif not conn.has_output() and not conn.write_shut:
                self.shut_writing(conn)

    def shut_writing(self, conn):
        # A flushed buffer here only means the kernel holds the last words.
        # close() while the member's bytes wait unread, or before more of
        # them come, resets the link and throws those words away; a FIN goes
        # after them, and the member's own close ends the connection.
        conn.write_shut = True
        try:
            conn.sock.shutdown(socket.SHUT_WR)
        except OSError:
            self.close(conn)

    def drain(self, conn):
        """Drops what a closing member still sends, until it closes its side."""
        for _ in range(64):
            try:
                if not conn.sock.recv(65536):
                    self.close(conn)
                    return
            except BlockingIOError:
                return
            except OSError:
                self.close(conn)
                return

    # ---- reading ----

    def read(self, conn):
        for _ in range(64):
            if conn.close_at is not None:
                self.drain(conn)
                return
            try:
                if conn.body is None:
                    chunk = conn.sock.recv(4 - len(conn.header))
                    if not chunk:
                        self.close(conn)
                        return
                    conn.header += chunk
                    if len(conn.header) < 4:
                        continue
                    (length,) = struct.unpack("<I", bytes(conn.header))
                    if length < 1 or length > MAX_MESSAGE:
                        self.bad(conn, "bad length %d" % length)
                        return
                    conn.body = bytearray(length)
                    conn.have = 0
                    continue
                view = memoryview(conn.body)[conn.have:]
                got = conn.sock.recv_into(view)
                if got == 0:
                    self.close(conn)
                    return
                conn.have += got
                if conn.have < len(conn.body):
                    continue
                body = conn.body
                conn.body = None
                conn.header = bytearray()
                self.handle(conn, body)
            except BlockingIOError:
                return
            except (ConnectionResetError, BrokenPipeError):
                self.close(conn)
                return
            except BadInput as error:
                self.bad(conn, str(error))
                return
            if conn not in self.connections:
                return

    def bad(self, conn, reason):
        self.closed_bad += 1
        self.close(conn, reason)

    def handle(self, conn, body):
        kind = body[0]
        if kind == TYPE_CONTROL:
            try:
                message = json.loads(bytes(body[1:]).decode("utf-8"))
            except (ValueError, UnicodeDecodeError):
                raise BadInput("bad control")
            if not isinstance(message, dict) or not isinstance(message.get("op"), str):
                raise BadInput("bad control")
            self.handle_control(conn, message)
        elif kind in (TYPE_VIDEO, TYPE_BASE_VIDEO, TYPE_AUDIO):
            self.handle_media(conn, kind, body)
        else:
            raise BadInput("unknown type %d" % kind)

    # ---- control ----

    def handle_control(self, conn, message):
        op = message["op"]
        if not conn.joined:
            if op != "hello":
                raise BadInput("%s before hello" % op)
            self.hello(conn, message)
            return
        if op.startswith("wb_") and conn.role == "member":
            self.whiteboard(conn, message)
            return
        handler = {
            "publish": self.publish,
            "unpublish": self.unpublish,
            "play": self.play,
            "stop": self.stop,
            "set_extra_info": self.set_extra_info,
            "stream_extra_info": self.stream_extra_info,
            "stream_state": self.stream_state,
            "custom_command": self.custom_command,
            "barrage": self.barrage,
            "broadcast": self.broadcast,
            "kick": self.kick,
            "leave": lambda c, m: self.close_after_flush(c),
        }.get(op)
        if handler is None:
            raise BadInput("unknown op %r" % op)
        handler(conn, message)

    def send(self, conn, message):
        body = bytes([TYPE_CONTROL]) + json.dumps(message).encode("utf-8")
        prefix = struct.pack("<I", len(body))
        conn.control.append((prefix, body))
        conn.control_bytes += len(prefix) + len(body)
        if conn.control_bytes > self.control_limit and conn.close_at is None:
            self.closed_slow += 1
            self.close(conn, "control backlog over %d bytes" % self.control_limit)
            return
        self.max_queued = max(self.max_queued, conn.queued_bytes())

    def room_of(self, conn):
        return self.rooms.get(conn.key)

    def members(self, room, but=None):
        return [c for c in room.members.values() if c is not but]

    def hello(self, conn, message):
        app_id = message.get("app_id")
        room_id = text(message, "room_id")
        user_id = text(message, "user_id")
        role = message.get("role", "member")
        refusal = None
        if not isinstance(app_id, int) or not room_id:
            refusal = "hello needs app_id and room_id"
        elif role not in ("member", "service"):
            refusal = "unknown role %r" % role
        elif role == "member" and not user_id:
            refusal = "a member needs a user ID"
        if refusal:
            self.send(conn, {"op": "refused", "code": CODE_JOIN_REFUSED, "reason": refusal})
            conn.close_at = time.monotonic() + CLOSE_GRACE
            return
        conn.key = (app_id, room_id)
        conn.role = role
        conn.user_id = user_id if role == "member" else ""
        conn.user_name = text(message, "user_name") if role == "member" else ""
        room = self.rooms.setdefault(conn.key, Room())
        if role == "member":
            older = room.members.get(user_id)
            if older is not None:
                self.send(older, {"op": "replaced"})
                self.close_after_flush(older)
        conn.joined = True
        answer = {
            "op": "joined",
            "members": [{"user_id": c.user_id, "user_name": c.user_name}
                        for c in self.members(room)],
            "streams": list(room.streams.values()),
            "extra_info": list(room.extra_info.values()),
            "heartbeat_ms": int(self.heartbeat * 1000),
            "whiteboards": room.whiteboards.snapshot(),
            "client": room.clients.setdefault(user_id, len(room.clients) + 1) if role == "member"
            else 0,
            "wb_taken": room.whiteboards.taken(user_id) if role == "member" else 0,
        }
        now = time.monotonic()
        if now < self.hold_joined_until:
            self.held_joined.append((self.hold_joined_until, conn, answer))
        else:
            self.send(conn, answer)
        if role == "member":
            for other in self.members(room):
                self.send(other, {"op": "member_added", "user_id": user_id,
                                  "user_name": conn.user_name})
            room.members[user_id] = conn
        else:
            room.services.add(conn)

    def leave(self, conn):
        room = self.room_of(conn)
        if room is None or not conn.joined:
            return
        conn.joined = False
        if conn.role == "service":
            room.services.discard(conn)
            return
        if room.members.get(conn.user_id) is not conn:
            return
        del room.members[conn.user_id]
        for stream_id in sorted(conn.published):
            self.remove_stream(room, stream_id)
        conn.published.clear()
        for stream_id in sorted(conn.playing):
            self.update_layers(room, stream_id)
        for other in self.members(room):
            self.send(other, {"op": "member_removed", "user_id": conn.user_id})

    def whiteboard(self, conn, message):
        room = self.room_of(conn)
        n = room.whiteboards.change_number(message)
        if n and not room.whiteboards.take(conn.user_id, n):
            # Sent again after a broken link, but it had arrived.
            self.send(conn, {"op": "wb_taken", "n": room.whiteboards.taken(conn.user_id)})
            return
        for audience, answer in room.whiteboards.handle(message["op"], message):
            if audience == "sender":
                self.send(conn, answer)
            else:
                for member in self.members(room, but=conn if audience == "others" else None):
                    self.send(member, answer)
        if n:
            self.send(conn, {"op": "wb_taken", "n": n})

    def remove_stream(self, room, stream_id):
        if room.streams.pop(stream_id, None) is None:
            return
        for other in self.members(room):
            self.send(other, {"op": "stream_removed", "stream_id": stream_id})

    def result(self, conn, message, code=0, message_id=None):
        answer = {"op": "result", "seq": message.get("seq", 0), "code": code}
        if message_id is not None:
            answer["message_id"] = message_id
        self.send(conn, answer)

    def publish(self, conn, message):
        room = self.room_of(conn)
        stream_id = text(message, "stream_id")
        if conn.role != "member" or not stream_id or len(stream_id.encode()) > 255:
            raise BadInput("bad publish")
        owner = room.streams.get(stream_id)
        if owner is not None and owner["user_id"] != conn.user_id:
            self.result(conn, message, CODE_STREAM_TAKEN)
            return
        stream = {"user_id": conn.user_id, "user_name": conn.user_name,
                  "stream_id": stream_id, "extra_info": text(message, "extra_info"),
                  "camera_on": flag(message, "camera_on"), "mic_on": flag(message, "mic_on")}
        room.streams[stream_id] = stream
        conn.published.add(stream_id)
        conn.told_layers.pop(stream_id, None)
        if message.get("layered") in (1, True):
            conn.layered.add(stream_id)
        else:
            conn.layered.discard(stream_id)
        self.result(conn, message)
        self.update_layers(room, stream_id)
        if owner is None:
            for other in self.members(room, conn):
                self.send(other, dict(stream, op="stream_added"))

    def play(self, conn, message):
        stream_id = text(message, "stream_id")
        layer = LAYER_BASE if message.get("layer") == LAYER_BASE else LAYER_FULL
        if conn.playing.get(stream_id, layer) != layer and stream_id in conn.last_frame:
            conn.switched_at[stream_id] = conn.last_frame[stream_id]
        conn.playing[stream_id] = layer
        self.update_layers(self.room_of(conn), stream_id)

    def stop(self, conn, message):
        stream_id = text(message, "stream_id")
        if conn.playing.pop(stream_id, None) is not None:
            self.update_layers(self.room_of(conn), stream_id)

    def update_layers(self, room, stream_id):
        """Tells a layered stream's publisher which layers its players play,
        when that changed."""
        stream = room.streams.get(stream_id)
        publisher = room.members.get(stream["user_id"]) if stream else None
        if publisher is None or stream_id not in publisher.layered:
            return
        layers = set(member.playing[stream_id] for member in self.members(room, publisher)
                     if stream_id in member.playing and member.close_at is None)
        wanted = {"full": int(LAYER_FULL in layers), "base": int(LAYER_BASE in layers)}
        if publisher.told_layers.get(stream_id) != wanted:
            publisher.told_layers[stream_id] = wanted
            self.send(publisher, dict(wanted, op="layers", stream_id=stream_id))

    def unpublish(self, conn, message):
        stream_id = text(message, "stream_id")
        if stream_id in conn.published:
            conn.published.discard(stream_id)
            conn.layered.discard(stream_id)
            conn.told_layers.pop(stream_id, None)
            self.remove_stream(self.room_of(conn), stream_id)

    def owned_stream(self, conn, message):
        stream_id = text(message, "stream_id")
        return self.room_of(conn).streams.get(stream_id) if stream_id in conn.published else None

    def stream_extra_info(self, conn, message):
        stream = self.owned_stream(conn, message)
        if stream is not None:
            stream["extra_info"] = text(message, "extra_info")
            for other in self.members(self.room_of(conn), conn):
                self.send(other, {"op": "stream_extra_info", "stream_id": stream["stream_id"],
                                  "extra_info": stream["extra_info"]})
        self.result(conn, message)

    def stream_state(self, conn, message):
        stream = self.owned_stream(conn, message)
        if stream is None:
            return
        stream["camera_on"] = flag(message, "camera_on")
        stream["mic_on"] = flag(message, "mic_on")
        for other in self.members(self.room_of(conn), conn):
            self.send(other, {"op": "stream_state", "stream_id": stream["stream_id"],
                              "camera_on": stream["camera_on"], "mic_on": stream["mic_on"]})

    def set_extra_info(self, conn, message):
        self.keep_extra_info(self.room_of(conn), text(message, "key"), text(message, "value"),
                             conn.user_id, conn.user_name)
        self.result(conn, message)

    def keep_extra_info(self, room, key, value, user_id, user_name):
        info = {"key": key, "value": value, "update_user_id": user_id,
                "update_user_name": user_name, "update_time": now_ms()}
        room.extra_info[key] = info
        for member in self.members(room):
            self.send(member, dict(info, op="extra_info"))

    def custom_command(self, conn, message):
        self.deliver_command(self.room_of(conn), conn, message.get("to") or [],
                             text(message, "text"))
        self.result(conn, message)

    def deliver_command(self, room, sender, to, command):
        if not isinstance(to, list):
            raise BadInput("custom command 'to' is not a list")
        wanted = set(str(user) for user in to)
        for member in self.members(room, sender):
            if not wanted or member.user_id in wanted:
                self.send(member, {"op": "custom_command", "from_user_id": sender_id(sender),
                                   "from_user_name": sender_name(sender), "text": command})

    def barrage(self, conn, message):
        room = self.room_of(conn)
        message_id = str(room.next_message_id)
        room.next_message_id += 1
        for member in self.members(room, conn):
            self.send(member, {"op": "barrage", "from_user_id": conn.user_id,
                               "from_user_name": conn.user_name, "text": text(message, "text"),
                               "message_id": message_id, "send_time": now_ms()})
        self.result(conn, message, 0, message_id)

    def broadcast(self, conn, message):
        if conn.role != "service":
            self.result(conn, message, CODE_NOT_ALLOWED)
            return
        message_id = self.send_broadcast(self.room_of(conn), text(message, "text"))
        self.result(conn, message, 0, message_id)

    def send_broadcast(self, room, body):
        message_id = room.next_message_id
        room.next_message_id += 1
        for member in self.members(room):
            self.send(member, {"op": "broadcast", "from_user_id": "", "from_user_name": "",
                               "text": body, "message_id": message_id, "send_time": now_ms()})
        return message_id

    def kick(self, conn, message):
        if conn.role != "service":
            log("kick from member %r ignored" % conn.user_id)
            return
        self.kick_member(self.room_of(conn), text(message, "user_id"),
                         message.get("code", 0), text(message, "message"))

    def kick_member(self, room, user_id, code, reason):
        target = room.members.get(user_id)
        if target is None:
            return False
        self.send(target, {"op": "kicked", "code": code if isinstance(code, int) else 0,
                           "message": reason})
        self.close_after_flush(target)
        return True

    # ---- media ----

    def handle_media(self, conn, kind, body):
        if not conn.joined or len(body) < 2:
            raise BadInput("media before joining")
        id_length = body[1]
        stream_id = bytes(body[2:2 + id_length]).decode("utf-8", "replace")
        if stream_id not in conn.published:
            raise BadInput("media for stream %r it does not publish" % stream_id)
        rest = 2 + id_length
        layer = None  # every player
        number = None
        if kind in (TYPE_VIDEO, TYPE_BASE_VIDEO):
            if len(body) < rest + 32:
                raise BadInput("short video header")
            width, height, stride = struct.unpack_from("<III", body, rest)
            (sei_length,) = struct.unpack_from("<I", body, rest + 28)
            pixels = len(body) - rest - 32 - sei_length
            if pixels < 0 or stride < 4 * width or pixels != stride * height:
                raise BadInput("video frame of the wrong size")
            if kind == TYPE_BASE_VIDEO:
                layer = LAYER_BASE
            elif width > 0 and stream_id in conn.layered:
                layer = LAYER_FULL
            if width > 0:
                conn.video_in["base" if kind == TYPE_BASE_VIDEO else "full"] += 1
                (number,) = struct.unpack_from("<I", body, rest + 12)
            kind = TYPE_VIDEO  # both layers of a stream wait in one queue
            limit = VIDEO_WAITING
        else:
            if len(body) < rest + 16 or (len(body) - rest - 16) % 2:
                raise BadInput("bad audio block")
            limit = AUDIO_WAITING
        room = self.room_of(conn)
        prefix = struct.pack("<I", len(body))
        for member in self.members(room, conn):
            played = member.playing.get(stream_id)
            if played is None or member.close_at is not None:
                continue
            if layer is not None and played != layer:
                continue
            if number is not None and self.repeats_frame(member, stream_id, number):
                continue
            waiting = member.media.setdefault((kind, stream_id), collections.deque())
            if len(waiting) >= limit:
                _, old = waiting.popleft()
                member.media_bytes -= len(old) + 4
                if kind == TYPE_VIDEO:
                    member.dropped += 1
            waiting.append((prefix, body))
            member.media_bytes += len(body) + 4
            self.max_queued = max(self.max_queued, member.queued_bytes())

    def repeats_frame(self, member, stream_id, number):
        """Whether a frame of the new layer after a switch is one the member
        already had in the old layer (the publisher had it on its way in
        both); any other frame ends the switch."""
        switched_at = member.switched_at.get(stream_id)
        if switched_at is not None and switched_at - VIDEO_WAITING < number <= switched_at:
            return True
        member.switched_at.pop(stream_id, None)
        member.last_frame[stream_id] = number
        return False

    # ---- writing ----

    def next_output(self, conn):
        if conn.control:
            prefix, body = conn.control.popleft()
            conn.control_bytes -= len(prefix) + len(body)
            return [memoryview(prefix), memoryview(body)]
        # Audio before video, streams in turn.
        for wanted in (TYPE_AUDIO, TYPE_VIDEO):
            for key in list(conn.media):
                if key[0] != wanted:
                    continue
                waiting = conn.media.pop(key)
                prefix, body = waiting.popleft()
                conn.media_bytes -= len(body) + 4
                if waiting:
                    conn.media[key] = waiting  # to the end of the turn
                return [memoryview(prefix), memoryview(body)]
        return None

    def write(self, conn):
        while True:
            if not conn.current:
                conn.current = self.next_output(conn)
                if not conn.current:
                    return
            try:
                sent = conn.sock.sendmsg(conn.current)
            except BlockingIOError:
                return
            except (ConnectionResetError, BrokenPipeError):
                self.close(conn)
                return
            while sent and conn.current:
                head = conn.current[0]
                if sent >= len(head):
                    sent -= len(head)
                    conn.current.pop(0)
                else:
                    conn.current[0] = head[sent:]
                    sent = 0

    # ---- control commands (stdin) ----

    def service_rooms(self, command):
        room_id = command.get("room_id")
        app_id = command.get("app_id")
        return [room for (app, rid), room in self.rooms.items()
                if rid == room_id and (app_id is None or app == app_id)]

    def cmd_state(self, _command):
        rooms = []
        for (app_id, room_id), room in self.rooms.items():
            rooms.append({
                "app_id": app_id, "room_id": room_id,
                "members": sorted(room.members),
                "streams": list(room.streams.values()),
                "extra_info": list(room.extra_info.values()),
                "whiteboards": room.whiteboards.snapshot(),
            })
        connections = [{"user_id": c.user_id, "role": c.role, "queued_bytes": c.queued_bytes(),
                        "dropped": c.dropped, "video_in": dict(c.video_in)}
                       for c in self.connections]
        return {"rooms": rooms, "connections": connections, "max_queued_bytes": self.max_queued,
                "closed_bad_input": self.closed_bad, "closed_slow": self.closed_slow}

    def cmd_kick(self, command):
        kicked = [self.kick_member(room, command.get("user_id", ""), command.get("code", 0),
                                   command.get("message", "")) for room in self.service_rooms(command)]
        return {"kicked": sum(1 for k in kicked if k)}

    def cmd_broadcast(self, command):
        ids = [self.send_broadcast(room, command.get("text", ""))
               for room in self.service_rooms(command)]
        return {"message_ids": ids}

    def cmd_set_extra_info(self, command):
        rooms = self.service_rooms(command)
        for room in rooms:
            self.keep_extra_info(room, command.get("key", ""), command.get("value", ""), "", "")
        return {"rooms": len(rooms)}

    def cmd_custom_command(self, command):
        rooms = self.service_rooms(command)
        for room in rooms:
            self.deliver_command(room, None, command.get("to") or [], command.get("text", ""))
        return {"rooms": len(rooms)}

    def cmd_barrage(self, command):
        """A chat line the room service passes on: to every member of the room
        but its sender, as if the sender's engine had sent it."""
        sender = str(command.get("from_user_id", ""))
        sent = 0
        for room in self.service_rooms(command):
            message_id = str(room.next_message_id)
            room.next_message_id += 1
            for member in self.members(room):
                if member.user_id == sender:
                    continue
                self.send(member, {"op": "barrage", "from_user_id": sender,
                                   "from_user_name": text(command, "from_user_name"),
                                   "text": text(command, "text"), "message_id": message_id,
                                   "send_time": now_ms()})
                sent += 1
        return {"sent": sent}

    def cmd_whiteboard(self, command):
        """A z-order change or a laser pointer {op: "wb_zorder" {id, gid,
        zorder} or "wb_laser" {id, item}} from the service, to every member."""
        sent = 0
        for room in self.service_rooms(command):
            answer = room.whiteboards.service(command.get("op", ""), command)
            if answer is None:
                continue
            for member in self.members(room):
                self.send(member, answer)
                sent += 1
        return {"sent": sent}

    def cmd_hold_joined(self, command):
        ms = command.get("ms", 0)
        self.hold_joined_until = time.monotonic() + (ms / 1000.0 if isinstance(ms, int) else 0)
        return {}

    def cmd_drop_links(self, _command):
        count = len(self.connections)
        for conn in list(self.connections):
            self.close(conn, "links dropped")
        return {"closed": count}


def text(message, key):
    value = message.get(key, "")
    return value if isinstance(value, str) else ""


def flag(message, key):
    value = message.get(key, 1)
    return 1 if value in (1, True) else 0


def sender_id(conn):
    return conn.user_id if conn is not None else ""


def sender_name(conn):
    return conn.user_name if conn is not None else ""


def main():
    # Tests pause the relay with SIGSTOP. Should its process group be orphaned
    # meanwhile, the kernel sends SIGHUP with the SIGCONT: the relay outlives
    # it, since the end of its input is what stops it.
    signal.signal(signal.SIGHUP, signal.SIG_IGN)
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1", choices=["127.0.0.1", "::1"])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--control-limit", type=int, default=8 * 1024 * 1024)
    parser.add_argument("--heartbeat-ms", type=int, default=1000)
    args = parser.parse_args()
    relay = Relay(args.host, args.port, args.control_limit, max(0, args.heartbeat_ms))
    threading.Thread(target=relay.run, daemon=True).start()
    control = ControlChannel()
    for name in ("state", "kick", "broadcast", "set_extra_info", "custom_command", "drop_links",
                 "whiteboard"):
        method = getattr(relay, "cmd_" + name)
        control.on(name, lambda command, method=method: relay.call(lambda: method(command)))
    control.announce_port(relay.port)
    control.serve_forever()


if __name__ == "__main__":
    main()
