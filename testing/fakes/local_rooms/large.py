"""The calls of the large class ("/large_room/").

The teacher (the class's scheduler) enters on stage; the class begins when
the teacher sets its status to 2 ("set_room_info" of type 11), which every
member is told at once through the room broadcast the members' gateway takes
for a room-status notification, and which the room information and later
logins carry. The heartbeat tells the numbers of the attendee list, the room
status and the members' personal status (switches and stage); a member whose
number is behind pulls the attendee list or the room information. A stage
invitation and its answer go to the other side as custom commands.

A member's records ("get_user_info") are asked by "target_uids" (the caller's
own without it) and answered as an attendee list with the personal-status
number, which the members' library reads as the user status it fetched.
"""
from local_rooms import state, user_status
from local_rooms.family import Family, attendee_list_data, heartbeat_data
from local_rooms.notices import LARGE_ROOM_STATUS, ONSTAGE_INVITE, ONSTAGE_RESPOND
from local_rooms.request import first_value

INVITE_EXPIRY_MS = 60000


class LargeFamily(Family):
    def __init__(self, rooms, notices):
        super().__init__(rooms, notices)
        self.calls.update({
            "login_room": self._room_and_user,
            "get_room_info": self._room_and_user,
            "heartbeat": lambda room, body: {"data": heartbeat_data(room)},
            "get_attendee_list": lambda room, body: {"data": attendee_list_data(room)},
            "get_online_list": self._online_list,
            "invite_onstage": self._invite,
            "response_onstage_invite": self._respond,
            "ask_leave_stage": self._leave_stage,
        })

    @staticmethod
    def user_info(room, body):
        asked = body.get("target_uids")
        uids = asked if isinstance(asked, list) else [body.get("uid")]
        found = {state.as_uid(uid): room.member(uid) for uid in uids}
        return {"data": {"attendee_list": [dict(member) for member in found.values() if member],
                         state.PERSONAL_STATE: room.seqs[state.PERSONAL_STATE]}}

    def tell_room_status(self, room, data):
        self._notices.broadcast(room.room_id, LARGE_ROOM_STATUS, data)

    @staticmethod
    def _room_and_user(room, body):
        # The login-style state: the room with its status number, and the
        # asking member's own record.
        data = {"room": room.record()}
        member = room.member(body.get("uid"))
        if member:
            data["user"] = dict(member)
        return {"data": data}

    @staticmethod
    def _online_list(room, body):
        start = body.get("page_start", 0)
        size = body.get("page_size", 0)
        start = start if isinstance(start, int) and start >= 0 else 0
        size = size if isinstance(size, int) and size > 0 else len(room.members)
        users = [{"uid": member["uid"], "nick_name": member["nick_name"]}
                 for member in room.members.values()]
        return {"data": {"online_list": users[start:start + size],
                         "online_num": len(users)}}

    def _invite(self, room, body):
        inviter = room.member(body.get("uid"))
        invitee = room.member(body.get("target_uid"))
        if inviter is None or invitee is None:
            return {"code": 0}
        self._notices.command(room.room_id, ONSTAGE_INVITE,
                              {"uid": inviter["uid"], "nick_name": inviter["nick_name"],
                               "time": state.now_ms(), "expiry": INVITE_EXPIRY_MS},
                              to=[invitee["uid"]])
        return {"code": 0}

    def _respond(self, room, body):
        # The answer carries the inviter's "uid" before the invitee's own.
        inviter_uid = state.as_uid(first_value(body.pairs, "uid"))
        invitee = room.member(body.get("uid"))
        if invitee is None:
            return {"code": 0}
        if body.get("response") == state.SWITCH_ON:
            self._tell_stage(room, room.put_on_stage(invitee["uid"], True), invitee)
        elif inviter_uid and inviter_uid != invitee["uid"]:
            self._notices.command(room.room_id, ONSTAGE_RESPOND,
                                  {"operator_uid": invitee["uid"],
                                   "operator_name": invitee["nick_name"]},
                                  to=[inviter_uid])
        return {"code": 0}

    def _leave_stage(self, room, body):
        self._tell_stage(room, room.put_on_stage(body.get("target_uid"), False),
                         room.member(body.get("uid")) or {})
        return {"code": 0}

    def _tell_stage(self, room, member, operator):
        if member is not None:
            user_status.tell(self._notices, room, [member], user_status.STAGE, operator)
