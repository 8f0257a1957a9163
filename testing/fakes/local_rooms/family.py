"""What the calls of every room family share: a call looks its room up
under the rooms' lock and answers from it; a member's own record, switches
and the room's status change read and work alike in each family, which only
tells the status change its own way."""
from local_rooms import state, user_status
from local_rooms.shares import ShareCalls

# The room-status type of a change of the room's mode.
ROOM_MODE_CHANGE = 10


def room_of(rooms, body):
    return rooms.find(body.get("room_id") or body.get("meeting_id"))


def heartbeat_data(room):
    # The period the service times its members out by.
    return dict(room.seqs, interval=state.BEAT_PERIOD_S)


def attendee_list_data(room):
    return dict(room.seqs, attendee_list=room.member_list(), online_num=len(room.members))


class Family:
    def __init__(self, rooms, notices):
        self._rooms = rooms
        self._notices = notices
        # Call name -> function(room, body) returning the reply entry.
        self.calls = {"get_user_info": self.user_info, "set_user_info": self.set_user_info,
                      "set_room_info": self.set_room_info}
        self.shares = ShareCalls(notices, self._tell_mode)
        self.calls.update(self.shares.calls)

    def reply(self, name, body):
        """The reply entry of a call of this family; None for a call it keeps
        no state for."""
        call = self.calls.get(name)
        if call is None:
            return None
        with self._rooms.lock:
            room = room_of(self._rooms, body)
            if room is None:
                return {"code": 0}
            room.heard(body.get("uid"))
            return call(room, body)

    def tell_room_status(self, room, data):
        """Sends a room-status change to every member; none by default."""

    def _tell_mode(self, room, operator, mode):
        # As a member's own change of the room's mode would be told.
        self.set_room_info(room, {"type": ROOM_MODE_CHANGE, "room_mode": mode,
                                  "uid": operator.get("uid", 0)})

    @staticmethod
    def record_of(member):
        """A member as this family's replies carry it."""
        return dict(member)

    def user_info(self, room, body):
        member = room.member(body.get("target_uid", body.get("uid")))
        return {"data": self.record_of(member)} if member else {"code": 0}

    def set_user_info(self, room, body):
        # The member's own switches, or another's set by the host; rights
        # are granted by a manager only.
        target = body.get("target_uid", body.get("uid"))
        asks_right = any(key in body for key in state.MEMBER_RIGHTS)
        if asks_right and not room.is_manager(body.get("uid")):
            return {"code": state.NO_PERMISSION, "message": "no permission"}
        member, changed = room.switch(target, body)
        if changed:
            user_status.tell(self._notices, room, [self.record_of(member)],
                             user_status.switch_type(changed), room.member(body.get("uid")) or {})
        return {"code": 0}

    def set_room_info(self, room, body):
        changed = room.set_fields(body)
        if not changed:
            return {"code": 0}
        seq = room.moved(state.ROOM_STATE)
        operator = room.member(body.get("uid")) or {}
        data = {key: room.fields[key] for key in changed}
        data.update(seq=seq, type=body.get("type", 0), operator_uid=operator.get("uid", 0),
                    operator_name=operator.get("nick_name", ""),
                    status_ch_time=room.fields["status_ch_time"])
        self.tell_room_status(room, data)
        return {"code": 0}
