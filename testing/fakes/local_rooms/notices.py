"""What the room service tells a room's members at once, through the real-time
room the members' engines join at the media relay: a room broadcast (the
room's extra information "room_broadcast", which every member gets, later
members on joining too) or a custom command to some or all members. Both
carry {"cmd": number, "data": {...}}; a broadcast also its time in ms, by
which a member drops one older than its own login.

What the heartbeats tell (the numbered streams) needs nothing from here.
"""
import collections
import json
import sys
import threading

from local_rooms.state import now_ms

# The numbers the members' gateway hands on to its room modules.
CHAT_WITHDRAWN = 4001
LARGE_ROOM_STATUS = 5001
LARGE_USER_STATUS = 5002
MEETING_ROOM_STATUS = 2001
MEETING_USER_STATUS = 2002
ONSTAGE_INVITE = 12003
ONSTAGE_RESPOND = 12004
PLUGIN_PASS_THROUGH = 10000


class Notices:
    """Sends through a relay; a service without one tells nothing at once.
    What a call queues under the rooms' lock goes out with flush(), after the
    lock is let go: the relay's loop answers in its own time."""

    def __init__(self, relay=None):
        self._relay = relay
        self._queued = []
        self._lock = threading.Lock()
        # Broadcast number -> how many of the next ones are lost on the way.
        self._lost = {}
        # What went out, newest last, for the control command "room.notices".
        self.sent = collections.deque(maxlen=1000)

    def lose(self, number, count=1):
        """The next `count` broadcasts of that number never reach the members,
        as a broadcast lost on its way: they learn the change from the
        heartbeats' numbers."""
        with self._lock:
            self._lost[number] = self._lost.get(number, 0) + count

    def broadcast(self, room_id, number, data):
        with self._lock:
            if self._lost.get(number, 0) > 0:
                self._lost[number] -= 1
                return
        self.extra_info(room_id, "room_broadcast",
                        {"cmd": number, "data": data, "timestamp": now_ms()})

    def extra_info(self, room_id, key, value):
        self._send("set_extra_info", {"room_id": str(room_id), "key": key,
                                      "value": json.dumps(value)})

    def command(self, room_id, number, data, to=()):
        """To the members of `to` (user IDs), or to every member when empty."""
        self._send("custom_command", {"room_id": str(room_id),
                                      "to": [str(uid) for uid in to],
                                      "text": json.dumps({"cmd": number, "data": data})})

    def kick(self, room_id, uid, message):
        """Puts the member out of the real-time room with a kick-out message."""
        self._send("kick", {"room_id": str(room_id), "user_id": str(uid), "message": message})

    def chat_line(self, room_id, sender_uid, sender_name, line):
        """A member's chat line, to the room's other members."""
        self._send("barrage", {"room_id": str(room_id), "from_user_id": str(sender_uid),
                               "from_user_name": sender_name, "text": json.dumps(line)})

    def _send(self, name, command):
        with self._lock:
            self._queued.append((name, command))

    def flush(self):
        with self._lock:
            queued, self._queued = self._queued, []
            self.sent.extend(dict(command, cmd=name) for name, command in queued)
        for name, command in queued:
            if self._relay is None:
                continue
            method = getattr(self._relay, "cmd_" + name)
            try:
                self._relay.call(lambda method=method, command=command: method(command))
            except Exception as error:  # the call is answered all the same
                sys.stderr.write("local_rooms: %s not sent: %s\n" % (name, error))
