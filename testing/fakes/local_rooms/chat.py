"""A room's chat as the room service keeps it: the lines sent in the room,
whether the room and each member may chat, and the history a member who
enters later reads.

A line ("/im/send_message") goes to the room's other members over the
real-time room under an ID of the service's, and the room keeps it for the
history ("/im/get_history_message": the newest `count` lines, at most a page
of 50, up to the line `offset`, or the newest when it is 0). While the room's
chat or the member's own is off, a line of a member who is not host or
co-host is refused and reaches nobody.

The room's chat is switched by its host or co-host ("/room/v2/disable_chat",
"/room/v2/enable_chat") as a change of the room's status, told to every
member as the room's family tells one; a large class's member's own chat
("/large_room/disable_chat", "/large_room/enable_chat" with "target_uid")
moves the members' personal-status number, so that every member pulls the
member's new switch.

A member withdraws a line of its own ("/room/v2/withdraw": "msg_seq" the
line's ID, "target_uid" its sender): the line leaves the history and every
member is told with the room broadcast of a withdrawal. The service has no
translator: "/im/translate" is refused, as a room whose attend offers no
translation would refuse it.

Each call takes the rooms' lock; what it tells goes out once the lock is let
go.
"""
from local_rooms import state, user_status
from local_rooms.controls import BAD_PARAMETERS, MANAGERS, NO_PERMISSION, NOT_IN_ROOM, refusal
from local_rooms.notices import CHAT_WITHDRAWN

# The room-status type of a change of the room's chat.
CHAT_STATUS = 3
HISTORY_PAGE = 50
ROOM_CHAT = {"/room/v2/disable_chat": state.SWITCH_OFF, "/room/v2/enable_chat": state.SWITCH_ON}
MEMBER_CHAT = {"/large_room/disable_chat": state.SWITCH_OFF,
               "/large_room/enable_chat": state.SWITCH_ON}


def _whole(value, default):
    if isinstance(value, int) and not isinstance(value, bool):
        return value
    return default


def _manager(room, body):
    member = room.member(body.get("uid"))
    return member if member is not None and member["role"] in MANAGERS else None


class RoomChat:
    """`set_room_info(room, body)` changes the room's status and tells it
    the way the room's family does."""

    def __init__(self, rooms, notices, set_room_info):
        self._rooms = rooms
        self._notices = notices
        self._set_room_info = set_room_info
        self._message_ids = 7000  # the lines' IDs, the service's own, across rooms
        self._calls = {"/im/send_message": self.send, "/im/get_history_message": self.history,
                       "/room/v2/withdraw": self.withdraw, "/im/translate": self.translate}
        self._calls.update({path: self.switch_room for path in ROOM_CHAT})
        self._calls.update({path: self.switch_member for path in MEMBER_CHAT})

    def reply(self, path, body):
        """The reply entry of a chat call; None for any other path."""
        call = self._calls.get(path)
        if call is None:
            return None
        with self._rooms.lock:
            room = self._rooms.find(body.get("room_id") or body.get("meeting_id"))
            member = room.member(body.get("uid")) if room is not None else None
            reply = call(room, member, path, body) if member is not None \
                else refusal(NOT_IN_ROOM, "not in the room")
        self._notices.flush()
        return reply

    def send(self, room, sender, path, body):
        if sender["role"] not in MANAGERS and (
                room.fields["allow_chat"] == state.SWITCH_OFF
                or sender.get("allow_chat") == state.SWITCH_OFF):
            return refusal(NO_PERMISSION, "chat is forbidden")
        self._message_ids += 1
        line = {"message_category": state.as_uid(body.get("message_category")) or 1,
                "message_type": state.as_uid(body.get("message_type")) or 1,
                "uid": sender["uid"], "message_id": self._message_ids,
                "nick_name": sender["nick_name"],
                "message_content": body.get("message_content", "")}
        room.chat_lines.append(dict(line, role=sender["role"], timestamp=state.now_ms()))
        self._notices.chat_line(room.room_id, sender["uid"], sender["nick_name"], line)
        return {"code": 0, "data": {"message_id": self._message_ids}}

    @staticmethod
    def history(room, member, path, body):
        offset = _whole(body.get("offset"), 0)
        count = min(max(_whole(body.get("count"), HISTORY_PAGE), 0), HISTORY_PAGE)
        lines = [line for line in room.chat_lines if offset <= 0 or line["message_id"] <= offset]
        page = lines[len(lines) - count:] if count else []
        return {"code": 0, "data": {"message_list": [dict(line) for line in page]}}

    def withdraw(self, room, member, path, body):
        message_id = state.as_uid(body.get("msg_seq"))
        line = next((line for line in room.chat_lines if line["message_id"] == message_id), None)
        if line is None:
            return refusal(BAD_PARAMETERS, "no such message")
        if state.as_uid(body.get("target_uid")) != line["uid"]:
            return refusal(BAD_PARAMETERS, "the message is not that member's")
        if line["uid"] != member["uid"]:
            return refusal(NO_PERMISSION, "only its sender withdraws a message")
        room.chat_lines.remove(line)
        self._notices.broadcast(room.room_id, CHAT_WITHDRAWN,
                                {"message_id": message_id, "uid": line["uid"],
                                 "operator_uid": member["uid"],
                                 "operator_name": member["nick_name"]})
        return {"code": 0}

    @staticmethod
    def translate(room, member, path, body):
        return refusal(NO_PERMISSION, "translation is not offered in this room")

    def switch_room(self, room, member, path, body):
        if _manager(room, body) is None:
            return refusal(NO_PERMISSION, "no permission")
        self._set_room_info(room, {"type": CHAT_STATUS, "allow_chat": ROOM_CHAT[path],
                                   "uid": member["uid"]})
        return {"code": 0}

    def switch_member(self, room, member, path, body):
        if _manager(room, body) is None:
            return refusal(NO_PERMISSION, "no permission")
        target = room.member(body.get("target_uid"))
        if target is None:
            return refusal(NOT_IN_ROOM, "not in the room")
        if target["role"] == state.ROLE_HOST:
            return refusal(NO_PERMISSION, "no permission")
        switched, changed = room.switch(target["uid"], {"allow_chat": MEMBER_CHAT[path]})
        if changed:
            user_status.tell(self._notices, room, [switched], user_status.switch_type(changed),
                             member)
        return {"code": 0}
