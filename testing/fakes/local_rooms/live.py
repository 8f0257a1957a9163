"""The calls of the live room ("/live_room/").

The host and the guests (roles 1, 8 and 32) are its key roles; everyone else
is audience. Each member's own heartbeat ("key_role_heartbeat" or
"audience_heartbeat") tells the number of the key-role list, which moves with
every member who enters or leaves. Starting, pausing and resuming the live
sets the room's live state (1 live, 2 paused), which every member is told at
once through the room's extra information "liveroomcontrol_live_state".
"""
from local_rooms import state
from local_rooms.family import Family

KEY_ROLES = (1, 8, 32)
LIVE_STATES = {"start_live": 1, "pause_live": 2, "resume_live": 1}
EMPTY_LISTS = {"get_raised_hand_list": "raised_hand_list", "get_join_live_list": "join_live_list",
               "get_request_join_live_list": "request_join_live_list"}


def live_record(member):
    return {"uid": member["uid"], "nick_name": member["nick_name"], "role": member["role"],
            "camera": member["camera"], "mic": member["mic"], "enable_share": member["can_share"],
            "join_live_state": 0, "upgrade_to_guest_time": 0, "join_live_time": 0}


class LiveFamily(Family):
    def __init__(self, rooms, notices):
        super().__init__(rooms, notices)
        # A live room's status changes have calls of their own.
        del self.calls["set_room_info"]
        self.calls.update({
            "get_room_info": lambda room, body: {"data": room.record()},
            "key_role_heartbeat": self._heartbeat,
            "audience_heartbeat": self._heartbeat,
            "get_key_role_list": self._key_roles,
        })
        for name, key in EMPTY_LISTS.items():
            self.calls[name] = lambda room, body, key=key: {"data": {"seq": 0, key: []}}
        for name, live_state in LIVE_STATES.items():
            self.calls[name] = lambda room, body, live_state=live_state: \
                self._live_state(room, live_state)

    @staticmethod
    def record_of(member):
        return live_record(member)

    @staticmethod
    def _heartbeat(room, body):
        return {"data": {"online_count": len(room.members),
                         "key_role_list_seq": room.seqs[state.ATTENDEES],
                         "raised_hand_list_seq": 0, "join_live_list_seq": 0,
                         "request_join_live_list_seq": 0}}

    @staticmethod
    def _key_roles(room, body):
        return {"data": {"seq": room.seqs[state.ATTENDEES],
                         "key_role_list": [live_record(member)
                                           for member in room.members.values()
                                           if member["role"] in KEY_ROLES]}}

    def _live_state(self, room, live_state):
        room.fields["live_state"] = live_state
        room.moved(state.ROOM_STATE)
        self._notices.extra_info(room.room_id, "liveroomcontrol_live_state",
                                 {"live_state": live_state, "timestamp": state.now_ms()})
        return {"code": 0}
