"""The calls of the meeting room and of the one-to-one class, which speaks the
same calls under "/edu_1v1_room/".

Every member enters at once (no waiting room). The heartbeat tells the
numbers of the attendee list, the room status and the members' switches; a
member whose number is behind pulls the attendee list (which carries the
switches too) or the room information. A change of the room's status is
also sent to every member at once, as the custom command the members' gateway
takes for a room-status notification.
"""
from local_rooms.family import Family, attendee_list_data, heartbeat_data
from local_rooms.notices import MEETING_ROOM_STATUS


def numbered_record(room):
    record = room.record()
    if str(record["room_id"]).isdigit():
        record["room_id"] = int(record["room_id"])
    return record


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

    @staticmethod
    def _login_room(room, body):
        member = room.member(body.get("uid"))
        if member is None:
            return {"code": 0}
        return {"data": {"room": numbered_record(room), "user": dict(member)}}
