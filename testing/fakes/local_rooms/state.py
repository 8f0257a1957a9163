"""The state of the local rooms: each room's type, members with their roles
and switches, class status, on-stage list and the numbers of its data
streams, which move on with every change so that the members' heartbeats see
it.

One lock (Rooms.lock) guards every room; whoever reads or changes a room holds
it and hands out copies. Switches on the wire are 1 (off) and 2 (on); a class
is 1 before it begins and 2 after.

A member is heard of on entering and with each call of its room's family
(its heartbeats among them); one not heard of for the heartbeat's time-out
is gone (a client killed, crashed or cut off), as if it had left. The
time-out counts only the time the service was there to hear: a stall of its
own (the process stopped, the machine asleep) is nobody's silence.
"""
import threading
import time

ONE_TO_ONE_CLASS = 3
LARGE_CLASS = 5
SWITCH_OFF = 1
SWITCH_ON = 2
ROLE_HOST = 1
ROLE_ATTENDEE = 2
ROLE_CO_HOST = 4
# The roles that run a room: they grant rights and close any share.
MANAGERS = (ROLE_HOST, ROLE_CO_HOST)
# The switches that are rights a manager grants, never a member's own.
MEMBER_RIGHTS = ("can_share", "can_draw")
# The service's refusal of a call the member has no right to.
NO_PERMISSION = 2
NOT_IN_ROOM = 10005
CLASS_NOT_STARTED = 1
# The fields of a room's status that a change request may set.
ROOM_FIELDS = ("room_mode", "allow_turn_on_mic", "allow_turn_on_camera", "allow_chat",
               "allow_raise_hand", "camera", "mic", "sync_video_layout", "video_layout_type",
               "speaker_uid", "locked", "status", "live_state")
# The fields of a member that the member or the host may switch.
MEMBER_SWITCHES = ("camera", "mic", "can_share", "can_draw", "wait", "allow_chat")
# The numbered data streams of a room.
ATTENDEES = "attendee_list_seq"
ROOM_STATE = "room_state_seq"
PERSONAL_STATE = "gb_personal_state_seq"
SHARE_LIST = "share_list_seq"
CURRENT_SHARE = "room_cur_share_seq"
# The members' heartbeat period in seconds, as every room family's client
# beats. A client gives its room up after three beats missed in a row; the
# service drops a member when a fourth period passes without a word from it,
# one period of grace for a loaded machine.
BEAT_PERIOD_S = 3
MISSED_BEATS = 3
SILENCE_LIMIT_S = (MISSED_BEATS + 1) * BEAT_PERIOD_S


# The period of the sweep for silent members; a sweep that comes later than
# STALL_S after the one before it finds the service itself stalled.
SWEEP_PERIOD_S = 1
STALL_S = 2 * SWEEP_PERIOD_S


class ServiceClock:
    """The time the service was running: `clock` less the stalls its sweeps
    found."""

    def __init__(self, clock):
        self._clock = clock
        self._stalled = 0.0
        self._last_sweep = None

    def __call__(self):
        return self._clock() - self._stalled

    def sweep(self):
        """A sweep runs: a gap since the last one longer than STALL_S, less
        one period, was a stall."""
        now = self._clock()
        if self._last_sweep is not None and now - self._last_sweep > STALL_S:
            self._stalled += now - self._last_sweep - SWEEP_PERIOD_S
        self._last_sweep = now


def now_ms():
    return int(time.time() * 1000)


def as_uid(value):
    """A user ID as a number: from a number or decimal text; 0 otherwise."""
    if isinstance(value, bool):
        return 0
    if isinstance(value, int):
        return value if value > 0 else 0
    if isinstance(value, str) and value.isdigit():
        return int(value)
    return 0


class Room:
    def __init__(self, room_id, room_type, subject, scheduler_uid, max_attendees,
                 clock=time.monotonic, host_name=""):
        self.room_id = room_id
        # The host the class was scheduled with, named before they come in.
        self.host_name = host_name
        self._clock = clock
        self._last_heard = {}  # uid -> clock time of its last call
        self.room_type = room_type
        self.subject = subject
        self.scheduler_uid = scheduler_uid
        self.max_attendees = max_attendees
        self.members = {}  # uid -> member record, in order of entering
        # Members the service dropped for their silence, not gone of their
        # own will: once admitted, they are no newcomers to a locked room.
        self.dropped = set()
        self.chat_lines = []  # the lines sent in the room, oldest first
        self.seqs = {ATTENDEES: 0, ROOM_STATE: 0, PERSONAL_STATE: 0, SHARE_LIST: 0,
                     CURRENT_SHARE: 0}
        # Cameras, microphones and chat allowed for everybody; a class has not
        # begun (only a large class's teacher begins one).
        self.fields = {"room_mode": 1, "allow_turn_on_mic": SWITCH_ON,
                       "allow_turn_on_camera": SWITCH_ON, "allow_chat": SWITCH_ON,
                       "allow_raise_hand": SWITCH_ON, "camera": SWITCH_ON, "mic": SWITCH_ON,
                       "sync_video_layout": SWITCH_OFF, "video_layout_type": 0, "speaker_uid": 0,
                       "locked": SWITCH_OFF, "live_state": 0,
                       "status": CLASS_NOT_STARTED, "status_ch_time": 0}

    def record(self):
        """The room as its replies carry it, with its room-status number."""
        record = dict(self.fields, room_id=self.room_id, room_type=self.room_type,
                      subject=self.subject, max_attendee_count=self.max_attendees,
                      seq=self.seqs[ROOM_STATE], wait=SWITCH_OFF)
        host = self.members.get(self.scheduler_uid)
        host_name = host["nick_name"] if host else self.host_name
        if host_name:
            record["host_name"] = host_name
        return record

    def member(self, uid):
        return self.members.get(as_uid(uid))

    def member_list(self):
        return [dict(member) for member in self.members.values()]

    def on_stage(self):
        return [uid for uid, member in self.members.items()
                if member["onstage_state"] == SWITCH_ON]

    def moved(self, stream):
        self.seqs[stream] += 1
        return self.seqs[stream]

    def set_fields(self, body):
        """Takes the room fields a change request carries; the names changed."""
        changed = []
        for key in ROOM_FIELDS:
            value = body.get(key)
            if isinstance(value, int) and not isinstance(value, bool):
                if key == "status" and value != self.fields["status"]:
                    self.fields["status_ch_time"] = now_ms()
                self.fields[key] = value
                changed.append(key)
        return changed

    def role_for(self, uid, asked):
        # The scheduler of a class is its teacher; everyone else is what the
        # login asks for.
        if self.scheduler_uid and uid == self.scheduler_uid:
            return ROLE_HOST
        return asked if isinstance(asked, int) and not isinstance(asked, bool) and asked > 0 \
            else ROLE_ATTENDEE

    def enter(self, uid, nick_name, asked_role):
        role = self.role_for(uid, asked_role)
        # In a meeting room and a large class camera and microphone start
        # off, and the client opens them as the room's join switches say; a
        # one-to-one class has them on from the start (its client does not).
        # In a large class the teacher is on stage.
        device = SWITCH_ON if self.room_type == ONE_TO_ONE_CLASS else SWITCH_OFF
        on_stage = self.room_type == LARGE_CLASS and role == ROLE_HOST
        # A student of a large class watches the teacher's board: sharing and
        # drawing are the teacher's to grant.
        rights = SWITCH_OFF if self.room_type == LARGE_CLASS and role not in MANAGERS \
            else SWITCH_ON
        member = {"uid": uid, "nick_name": nick_name, "role": role, "camera": device,
                  "mic": device, "can_share": rights, "can_draw": rights,
                  "wait": SWITCH_OFF, "allow_chat": SWITCH_ON,
                  "onstage_state": SWITCH_ON if on_stage else SWITCH_OFF,
                  "onstage_timestamp": now_ms() if on_stage else 0,
                  "login_timestamp": now_ms()}
        self.members[uid] = member
        self.dropped.discard(uid)
        self._last_heard[uid] = self._clock()
        self.moved(ATTENDEES)
        return dict(member)

    def leave(self, uid):
        member = self.members.pop(as_uid(uid), None)
        self._last_heard.pop(as_uid(uid), None)
        self.dropped.discard(as_uid(uid))
        if member is not None:
            self.moved(ATTENDEES)
        return member

    def heard(self, uid):
        """A call of member `uid` arrived: it is still there."""
        uid = as_uid(uid)
        if uid in self.members:
            self._last_heard[uid] = self._clock()

    def drop_silent(self):
        """Takes out every member not heard of for SILENCE_LIMIT_S; their
        records."""
        now = self._clock()
        silent = [uid for uid, heard in self._last_heard.items()
                  if now - heard > SILENCE_LIMIT_S]
        gone = [self.leave(uid) for uid in silent]
        self.dropped.update(silent)
        return gone

    def is_manager(self, uid):
        member = self.member(uid)
        return member is not None and member["role"] in MANAGERS

    def switch(self, uid, body):
        """Takes the member switches of a change request: the member and the
        names of the switches that changed, or (None, []) for no member."""
        member = self.member(uid)
        if member is None:
            return None, []
        changed = [key for key in MEMBER_SWITCHES
                   if body.get(key) in (SWITCH_OFF, SWITCH_ON) and member[key] != body[key]]
        for key in changed:
            member[key] = body[key]
        if changed:
            self.moved(PERSONAL_STATE)
        return dict(member), changed

    def put_on_stage(self, uid, on):
        member = self.member(uid)
        if member is None:
            return None
        member["onstage_state"] = SWITCH_ON if on else SWITCH_OFF
        member["onstage_timestamp"] = now_ms() if on else 0
        self.moved(PERSONAL_STATE)
        return dict(member)


class Rooms:
    def __init__(self, clock=time.monotonic):
        self.lock = threading.Lock()
        self._rooms = {}
        self.clock = ServiceClock(clock)

    def open(self, room_id, room_type, subject, scheduler_uid, max_attendees, host_name=""):
        """The room of that ID, made on its first login; a room keeps the
        type it was made with."""
        room = self._rooms.get(room_id)
        if room is None:
            room = Room(room_id, room_type, subject, scheduler_uid, max_attendees, self.clock,
                        host_name)
            self._rooms[room_id] = room
        return room

    def drop_silent(self):
        """Every room's silent members taken out: (room ID, uid) pairs."""
        return [(room.room_id, member["uid"]) for room in self._rooms.values()
                for member in room.drop_silent()]

    def find(self, room_id):
        """The room of the ID (text or number); None for any other."""
        return self._rooms.get(str(room_id))

    def snapshot(self):
        return [{"room_id": room.room_id, "room_type": room.room_type,
                 "status": room.fields["status"], "locked": room.fields["locked"],
                 "seqs": dict(room.seqs),
                 "members": room.member_list(), "on_stage": room.on_stage(),
                 "recording": getattr(room, "recording", None),
                 # The open shares, oldest first, and the current one's ID.
                 "shares": [dict(share) for share in room.shares.shares]
                 if hasattr(room, "shares") else [],
                 "current_share": room.shares.current if hasattr(room, "shares") else ""}
                for room in self._rooms.values()]
