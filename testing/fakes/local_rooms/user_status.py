"""A change to members' records told to every member at once, as the room
service pushes it: the personal-status number it moved to, what changed (the
members' library's status types) and the members' new records. A meeting
room and a one-to-one class send it as a custom command, a large class as
its room broadcast; a live room has calls of its own and is told nothing.

Each change is its own notice: two made a moment apart reach a member as
two, in order, where the heartbeats would tell only their sum.
"""
from local_rooms import state
from local_rooms.notices import LARGE_USER_STATUS, MEETING_USER_STATUS

LIVE_ROOM = 2
ROLE = 1
STAGE = 7
# A change of several kinds at once: the whole record.
WHOLE_RECORD = -1
# The status type of each member switch; the share right carries the
# drawing right with it.
SWITCH_TYPES = {"camera": 2, "mic": 3, "wait": 4, "can_share": 5, "can_draw": 6,
                "allow_chat": 9}
SHARE = SWITCH_TYPES["can_share"]
DRAW = SWITCH_TYPES["can_draw"]


def switch_type(changed):
    """The status type of the switches named in `changed` (at least one)."""
    kinds = {SWITCH_TYPES[key] for key in changed}
    if kinds == {SHARE, DRAW}:
        return SHARE
    return kinds.pop() if len(kinds) == 1 else WHOLE_RECORD


def tell(notices, room, members, kind, operator):
    """Tells every member of `room` that `members` (records) changed by
    `kind`, by `operator` (a record, or {} for the service)."""
    if room.room_type == LIVE_ROOM or not members:
        return
    data = {state.PERSONAL_STATE: room.seqs[state.PERSONAL_STATE], "type": kind,
            "users": [dict(member) for member in members],
            "operator_uid": operator.get("uid", 0),
            "operator_name": operator.get("nick_name", "")}
    if room.room_type == state.LARGE_CLASS:
        notices.broadcast(room.room_id, LARGE_USER_STATUS, data)
    else:
        notices.command(room.room_id, MEETING_USER_STATUS, data)
