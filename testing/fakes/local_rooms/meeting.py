"""The calls of the meeting room and of the one-to-one class, which speaks the
same calls under "/edu_1v1_room/".

Every member enters at once (no waiting room). The heartbeat tells the
numbers of the attendee list, the room status and the members' switches; a
member whose number is behind pulls the attendee list (which carries the
switches too) or the room information. A change of the room's status is
also sent to every member at once, as the custom command the members' gateway
takes for a room-status notification.
"""
from local_rooms import state
from local_rooms.notices import MEETING_ROOM_STATUS


def room_of(rooms, body):
    return rooms.find(body.get("room_id") or body.get("meeting_id"))


def heartbeat_data(room):
    return dict(room.seqs)


def attendee_list_data(room):
    return dict(room.seqs, attendee_list=room.member_list(), online_num=len(room.members))


class MeetingFamily:
    def __init__(self, rooms, notices):
        self._rooms = rooms
        self._notices = notices
        self._calls = {
            "login_room": self._login_room,
            "get_user_info": self._user_info,
            "get_room_info": lambda room, body: {"data": self._room_record(room)},
            "heartbeat": lambda room, body: {"data": heartbeat_data(room)},
            "get_attendee_list": lambda room, body: {"data": attendee_list_data(room)},
            "set_user_info": self._set_user_info,
            "set_room_info": self._set_room_info,
        }

    def reply(self, name, body):
        """The reply entry of a call of this family; None for a call it does
        not keep state for."""
        call = self._calls.get(name)
        if call is None:
            return None
        with self._rooms.lock:
            room = room_of(self._rooms, body)
            return call(room, body) if room is not None else {"code": 0}

    @staticmethod
    def _room_record(room):
        record = room.record()
        if str(record["room_id"]).isdigit():
            record["room_id"] = int(record["room_id"])
        return record

    def _login_room(self, room, body):
        member = room.member(body.get("uid"))
        if member is None:
            return {"code": 0}
        return {"data": {"room": self._room_record(room), "user": dict(member)}}

    def _user_info(self, room, body):
        member = room.member(body.get("uid"))
        return {"data": dict(member)} if member else {"code": 0}

    def _set_user_info(self, room, body):
        # The member's own switches, or another's set by the host.
        room.switch(body.get("target_uid", body.get("uid")), body)
        return {"code": 0}

    def _set_room_info(self, room, body):
        changed = room.set_fields(body)
        if not changed:
            return {"code": 0}
        seq = room.moved(state.ROOM_STATE)
        operator = room.member(body.get("uid")) or {}
        data = {key: room.fields[key] for key in changed}
        data.update(seq=seq, type=body.get("type", 0), operator_uid=operator.get("uid", 0),
                    operator_name=operator.get("nick_name", ""),
                    status_ch_time=room.fields["status_ch_time"])
        self._notices.command(room.room_id, MEETING_ROOM_STATUS, data)
        return {"code": 0}
