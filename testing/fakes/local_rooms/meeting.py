"""The calls of the meeting room and of the one-to-one class, which speaks the
same calls under "/edu_1v1_room/".

Every member enters at once (no waiting room). The heartbeat tells the
numbers of the attendee list, the room status and the members' switches; a
member whose number is behind pulls the attendee list (which carries the
switches too) or the room information. A change of the room's status is
also sent to every member at once, as the custom command the members' gateway
takes for a room-status notification.

The room-wide microphone and camera switches and rules are the host's (or a
co-host's). Muting all turns off every member's microphone but the host's
own, unmuting all turns on every one; turning off all cameras leaves the
host's own. The members' records change as each member's list changes them on
the notice, so that a later pull of the list agrees with it.
"""
from local_rooms import state
from local_rooms.controls import MANAGERS, NO_PERMISSION, refusal
from local_rooms.family import Family, attendee_list_data, heartbeat_data
from local_rooms.notices import MEETING_ROOM_STATUS

# Room-status types of the host's room-wide switches.
CAMERA_RULE = 1
MICROPHONE_RULE = 2
ALL_CAMERAS = 4
ALL_MICROPHONES = 5
HOST_SWITCHES = (CAMERA_RULE, MICROPHONE_RULE, ALL_CAMERAS, ALL_MICROPHONES)


def numbered_record(room):
    record = room.record()
    if str(record["room_id"]).isdigit():
        record["room_id"] = int(record["room_id"])
    return record


def switch_everyone(room, key, value, operator_uid, operator_too):
    """Sets member switch `key` of every member (the operator's only when
    `operator_too`); moves the personal-status number when one changed."""
    if value not in (state.SWITCH_OFF, state.SWITCH_ON):
        return
    changed = False
    for uid, member in room.members.items():
        if (uid != operator_uid or operator_too) and member[key] != value:
            member[key] = value
            changed = True
    if changed:
        room.moved(state.PERSONAL_STATE)


class MeetingFamily(Family):
    def __init__(self, rooms, notices):
        super().__init__(rooms, notices)
        self.calls.update({
            "login_room": self._login_room,
            "get_room_info": lambda room, body: {"data": numbered_record(room)},
            "heartbeat": lambda room, body: {"data": heartbeat_data(room)},
            "get_attendee_list": lambda room, body: {"data": attendee_list_data(room)},
        })

    def tell_room_status(self, room, data):
        self._notices.command(room.room_id, MEETING_ROOM_STATUS, data)

    def set_room_info(self, room, body):
        kind = body.get("type")
        operator = room.member(body.get("uid"))
        if kind in HOST_SWITCHES and (operator is None or operator["role"] not in MANAGERS):
            return refusal(NO_PERMISSION, "no permission")
        reply = super().set_room_info(room, body)
        if kind == ALL_MICROPHONES:
            switch_everyone(room, "mic", body.get("mic"), operator["uid"],
                            operator_too=body.get("mic") == state.SWITCH_ON)
        elif kind == ALL_CAMERAS:
            switch_everyone(room, "camera", body.get("camera"), operator["uid"],
                            operator_too=False)
        return reply

    @staticmethod
    def _login_room(room, body):
        member = room.member(body.get("uid"))
        if member is None:
            return {"code": 0}
        return {"data": {"room": numbered_record(room), "user": dict(member)}}
