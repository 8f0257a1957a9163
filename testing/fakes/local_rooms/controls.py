"""The host's controls of a room, as the room service carries them out:
removing a member, ending the room for everyone, making a member co-host and
back, and the attend checks that follow from them (an ended room, a locked
room, a removed member, kept out by its user ID and its device).

A removed member leaves the room's attendee list (the others' heartbeats see
the number move and pull the list) and is put out of the real-time room with
the kick-out message of a removal by the host, so that the member's window
closes with its message. An ended room tells every member at once through the
room broadcast of a room end (5004), keeps nobody, refuses every later attend,
and its scheduled class is marked ended; a class cancelled at the scheduling
service ends its room the same way (cancel). A role change moves the members'
personal-status number, so that every member pulls the new role. The server
recording of a room ("/record/start", "/record/stop") is its host's (or a
co-host's) to start and stop; the room keeps which streams it records.

Each call takes the rooms' lock; what it tells goes out once the lock is let
go.
"""
import json

from local_rooms import state, user_status

# The room broadcast of a room end; its reason 1 is the host's ending (the
# members' gateway reports it as the room ended, 201).
ROOM_END = 5004
END_BY_HOST = 1
# The kick-out message type of a removal by the host (reported as 301).
REMOVED_BY_HOST = 10022
ROLE_CO_HOST = state.ROLE_CO_HOST
# "/room/set_assistant" types.
MAKE_CO_HOST = 0
REVOKE_CO_HOST = 1
# The service's refusals.
NO_PERMISSION = state.NO_PERMISSION
BAD_PARAMETERS = 4
NOT_IN_ROOM = 10005
ROOM_KICKOUT = 105
ROOM_ENDED = 20002
ROOM_LOCKED = 20011
MANAGERS = state.MANAGERS


def refusal(code, message):
    return {"code": code, "message": message}


def attend_refusal(room, uid, device="", asked_role=None):
    """The refusal of `uid`'s attend to `room` from `device` in `asked_role`,
    or None when it may enter."""
    if getattr(room, "ended", False):
        return refusal(ROOM_ENDED, "the room has ended")
    # A class has one teacher: its scheduler, or where it has none, the first
    # teacher in it.
    asks_teacher = asked_role == state.ROLE_HOST and not isinstance(asked_role, bool)
    if asks_teacher and uid != room.scheduler_uid:
        teacher_inside = any(member["role"] == state.ROLE_HOST and member["uid"] != uid
                             for member in room.members.values())
        if room.scheduler_uid or teacher_inside:
            return refusal(NO_PERMISSION, "the class has its teacher")
    # A removed member stays out under another name (a new uid) from the same
    # device; the class's own host is never kept out.
    removed_device = device and device in getattr(room, "removed_devices", ())
    if uid in getattr(room, "removed", ()) or (removed_device and uid != room.scheduler_uid):
        return refusal(ROOM_KICKOUT, "removed from the room")
    # A locked room keeps newcomers out: not its host, whoever is in it, nor
    # a member it dropped for a silence (a stalled client back).
    locked = room.fields.get("locked") == state.SWITCH_ON
    newcomer = room.member(uid) is None and state.as_uid(uid) not in room.dropped
    if locked and newcomer and uid != room.scheduler_uid:
        return refusal(ROOM_LOCKED, "the room is locked")
    return None


class RoomControls:
    """`mark_ended(room_id)` is told of each room that ends, outside the
    rooms' lock."""

    def __init__(self, rooms, notices, mark_ended=None):
        self._rooms = rooms
        self._notices = notices
        self._mark_ended = mark_ended
        self._calls = {"/room/v2/kickout": self.kick_out, "/large_room/kickout": self.kick_out,
                       "/room/v2/end": self.end, "/room/set_assistant": self.set_co_host,
                       "/record/start": self.start_recording,
                       "/record/stop": self.stop_recording}

    def reply(self, path, body):
        """The reply entry of a control call; None for any other path."""
        call = self._calls.get(path)
        if call is None:
            return None
        with self._rooms.lock:
            room = self._rooms.find(body.get("room_id") or body.get("meeting_id"))
            if room is None:
                return refusal(NOT_IN_ROOM, "no such room")
            reply = call(room, body)
            ended = room.room_id if reply.get("code", 0) == 0 and call == self.end else None
        # Ended at the scheduling service before any member hears of it: a
        # list asked on hearing the end no longer holds the class.
        if ended is not None and self._mark_ended is not None:
            self._mark_ended(ended)
        self._notices.flush()
        return reply

    def kick_out(self, room, body):
        operator = room.member(body.get("uid"))
        target = room.member(body.get("target_uid"))
        if operator is None or operator["role"] not in MANAGERS:
            return refusal(NO_PERMISSION, "no permission")
        if target is None:
            return refusal(NOT_IN_ROOM, "not in the room")
        if target["uid"] == room.scheduler_uid or target["uid"] == operator["uid"]:
            return refusal(NO_PERMISSION, "no permission")
        room.leave(target["uid"])
        if not hasattr(room, "removed"):
            room.removed = set()
        room.removed.add(target["uid"])
        device = getattr(room, "devices", {}).get(target["uid"])
        if device:
            if not hasattr(room, "removed_devices"):
                room.removed_devices = set()
            room.removed_devices.add(device)
        message = {"type": REMOVED_BY_HOST, "from_uid": operator["uid"],
                   "from_name": operator["nick_name"]}
        self._notices.kick(room.room_id, target["uid"], json.dumps(message))
        return {"code": 0}

    def end(self, room, body):
        operator = room.member(body.get("uid"))
        if operator is None or operator["role"] != state.ROLE_HOST:
            return refusal(NO_PERMISSION, "no permission")
        self._end(room, operator["uid"], operator["nick_name"])
        return {"code": 0}

    def cancel(self, room_id, uid, host_name):
        """The class of that ID was cancelled by its scheduler `uid`: its room,
        when it was ever opened, ends for every member as the host's end
        does."""
        with self._rooms.lock:
            room = self._rooms.find(room_id)
            if room is None:
                return
            operator = room.member(uid)
            self._end(room, state.as_uid(uid),
                      operator["nick_name"] if operator is not None else host_name)
        self._notices.flush()

    def _end(self, room, operator_uid, operator_name):
        room.ended = True
        for uid in list(room.members):
            room.leave(uid)
        room.moved(state.ROOM_STATE)
        self._notices.broadcast(room.room_id, ROOM_END,
                                {"reason": END_BY_HOST, "operator_uid": operator_uid,
                                 "operator_name": operator_name})

    def set_co_host(self, room, body):
        operator = room.member(body.get("uid"))
        target = room.member(body.get("assistant_id"))
        kind = body.get("type")
        if operator is None or operator["role"] != state.ROLE_HOST:
            return refusal(NO_PERMISSION, "no permission")
        if target is None:
            return refusal(NOT_IN_ROOM, "not in the room")
        if kind not in (MAKE_CO_HOST, REVOKE_CO_HOST) or target["role"] == state.ROLE_HOST:
            return refusal(NO_PERMISSION, "no permission")
        target["role"] = ROLE_CO_HOST if kind == MAKE_CO_HOST else state.ROLE_ATTENDEE
        room.moved(state.PERSONAL_STATE)
        user_status.tell(self._notices, room, [target], user_status.ROLE, operator)
        return {"code": 0}

    @staticmethod
    def start_recording(room, body):
        # The server records the streams the host names ("a,b").
        operator = room.member(body.get("uid"))
        if operator is None or operator["role"] not in MANAGERS:
            return refusal(NO_PERMISSION, "no permission")
        streams = body.get("streams")
        streams = [one for one in streams.split(",") if one] if isinstance(streams, str) else []
        if not streams:
            return refusal(BAD_PARAMETERS, "no streams to record")
        room.recording = {"uid": operator["uid"], "streams": streams}
        return {"code": 0}

    @staticmethod
    def stop_recording(room, body):
        operator = room.member(body.get("uid"))
        if operator is None or operator["role"] not in MANAGERS:
            return refusal(NO_PERMISSION, "no permission")
        room.recording = None
        return {"code": 0}
