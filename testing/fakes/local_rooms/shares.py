"""A room's shares as the room service keeps them: the open shares in the
order they were made, the current share and the two numbers the heartbeats
tell ("share_list_seq", "room_cur_share_seq"). Every change reaches every
member at once as a room broadcast of the service (3001 list, 3002 switch,
3003 status), and the room is in share mode (2) while a share is current,
in video mode (1) otherwise. The caller holds the rooms' lock."""
from local_rooms import state

SHARE_LIST = 3001
SHARE_SWITCH = 3002
SHARE_STATUS = 3003
LIST_SEQ = state.SHARE_LIST
CURRENT_SEQ = state.CURRENT_SHARE
# The 1401 reasons: made, closed by its member.
CREATED = 1
CLOSED = 2
# The kinds a member's client streams itself: a media file, its screen, a
# second camera.
STREAMED = (3, 4, 5)
VIDEO_MODE = 1
SHARE_MODE = 2
NO_SUCH_SHARE = 40401


def whole(value, fallback=0):
    return value if isinstance(value, int) and not isinstance(value, bool) else fallback


class RoomShares:
    def __init__(self):
        self.shares = []  # records, oldest first
        self.current = ""
        self.made = 0

    def find(self, share_id):
        return next((share for share in self.shares if share["id"] == share_id), None)


def shares_of(room):
    if not hasattr(room, "shares"):
        room.shares = RoomShares()
    return room.shares


class ShareCalls:
    """The share calls of a family; `tell_mode(room, operator)` tells the
    members a change of the room's mode."""

    def __init__(self, notices, tell_mode):
        self._notices = notices
        self._tell_mode = tell_mode
        self.calls = {"get_share_list": self.share_list, "get_current_share": self.current_share,
                      "create_share": self.create, "switch_share": self.switch,
                      "close_share": self.close, "set_share_state": self.set_state}

    @staticmethod
    def share_list(room, body):
        shares = shares_of(room)
        return {"data": {"seq": room.seqs[LIST_SEQ],
                         "share_list": [dict(share) for share in shares.shares]}}

    @staticmethod
    def current_share(room, body):
        shares = shares_of(room)
        return {"data": {"seq": room.seqs[CURRENT_SEQ], "id": shares.current}}

    def create(self, room, body):
        shares = shares_of(room)
        operator = room.member(body.get("uid")) or {}
        shares.made += 1
        record = {"id": "%s-s%d" % (room.room_id, shares.made),
                  "title": str(body.get("title", "")), "type": whole(body.get("type")),
                  "meta_data": str(body.get("meta_data", "")),
                  "creator_id": operator.get("uid", 0),
                  "creator_name": operator.get("nick_name", ""),
                  "create_time": state.now_ms(), "sheet_index": 1,
                  "video_play_state": whole(body.get("video_play_state"), 1)}
        shares.shares.append(record)
        # The new share is the current one at once.
        self._tell_list(room, operator, CREATED, [record], 1, record["id"])
        return {"data": {"id": record["id"]}}

    def switch(self, room, body):
        shares = shares_of(room)
        share_id = str(body.get("id", ""))
        if share_id and shares.find(share_id) is None:
            return {"code": NO_SUCH_SHARE, "message": "no such share"}
        operator = room.member(body.get("uid")) or {}
        self._set_current(room, operator, share_id)
        self._notices.broadcast(room.room_id, SHARE_SWITCH,
                                {"seq": room.seqs[CURRENT_SEQ], "id": share_id,
                                 "operator_uid": operator.get("uid", 0),
                                 "operator_name": operator.get("nick_name", "")})
        return {"code": 0}

    def close(self, room, body):
        shares = shares_of(room)
        ids = body.get("ids")
        ids = [str(one) for one in ids] if isinstance(ids, list) else []
        closed = [share for share in shares.shares if share["id"] in ids]
        if not closed:
            return {"code": 0}
        operator = room.member(body.get("uid"))
        # A member the room dropped learns it here, as from any room call.
        if operator is None:
            return {"code": state.NOT_IN_ROOM, "message": "not in the room"}
        # A share is its creator's to close for the room, or a manager's.
        if not room.is_manager(body.get("uid")) and \
                any(share["creator_id"] != operator.get("uid") for share in closed):
            return {"code": state.NO_PERMISSION, "message": "no permission"}
        self._take_out(room, operator, closed)
        return {"code": 0}

    def end_earlier_session(self, room, member):
        """A member attending anew (not a re-attend of the same session)
        streams nothing yet: the media, screen and camera shares its earlier
        session left open (its client ended without closing them) are closed
        for the room as by the member itself. Its boards and documents live
        on the service and stay."""
        shares = shares_of(room)
        left = [share for share in shares.shares
                if share["creator_id"] == member.get("uid") and share["type"] in STREAMED]
        if left:
            self._take_out(room, member, left)

    def _take_out(self, room, operator, closed):
        shares = shares_of(room)
        shares.shares = [share for share in shares.shares if share not in closed]
        current = shares.current if shares.find(shares.current) else ""
        self._tell_list(room, operator, CLOSED, [{"id": share["id"]} for share in closed],
                        -len(closed), current)

    def set_state(self, room, body):
        shares = shares_of(room)
        share = shares.find(str(body.get("id", "")))
        if share is None:
            return {"code": NO_SUCH_SHARE, "message": "no such share"}
        data = {"id": share["id"]}
        for key in ("sheet_index", "video_play_state"):
            value = whole(body.get(key))
            if value:
                share[key] = value
                data[key] = value
        # A status travels in the list's numbers.
        data["seq"] = room.moved(LIST_SEQ)
        self._notices.broadcast(room.room_id, SHARE_STATUS, data)
        return {"code": 0}

    def _tell_list(self, room, operator, reason, changes, delta, current_id):
        seq = room.moved(LIST_SEQ)
        data = {"seq": seq, "delta": delta, "reason": reason,
                "operator_uid": operator.get("uid", 0),
                "operator_name": operator.get("nick_name", ""), "change_list": changes}
        if current_id != shares_of(room).current:
            self._set_current(room, operator, current_id)
            data["cur_share"] = {"seq": room.seqs[CURRENT_SEQ], "id": current_id}
        self._notices.broadcast(room.room_id, SHARE_LIST, data)

    def _set_current(self, room, operator, share_id):
        shares = shares_of(room)
        shares.current = share_id
        room.moved(CURRENT_SEQ)
        mode = SHARE_MODE if share_id else VIDEO_MODE
        if room.fields["room_mode"] != mode:
            self._tell_mode(room, operator, mode)
