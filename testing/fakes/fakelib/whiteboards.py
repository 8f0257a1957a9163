"""The whiteboards of one relay room, as a room server keeps them: each
whiteboard (ID, name, aspect, content, h5 extra, scroll h, v, step, creation
time) and the last record of each of its items. IDs are assigned here,
room-unique from 1.

handle(op, message) answers one member's message with (audience, message)
pairs, audience "sender", "others" or "all":
  wb_create {seq, whiteboard:{name, aspect_width, aspect_height, content}}
      -> sender wb_result {seq, code, whiteboard}, others wb_added {whiteboard}
  wb_destroy {seq, id} -> sender wb_result {seq, code, id}, others wb_removed
  wb_scroll {seq, id, h, v, step} -> sender wb_result {seq, code, id, h, v,
      step} (on failure the kept values), others wb_scrolled {id, h, v, step}
  wb_content {seq, id, content} -> sender wb_result, all wb_content
  wb_h5 {seq, id, h5_extra} -> sender wb_result, others wb_h5 (it replaces)
  wb_item {id, item}, wb_delete {id, gids, operator_id, operator_name},
  wb_clear {id, operator_id, operator_name} -> kept, then to the others
  wb_zorder {id, gid, zorder}, wb_laser {id, item}: as the service says
Unknown whiteboards answer code 3100003; item messages for them are dropped.

A member numbers its item, delete and clear messages ("n", from 1 per member
of the room) and sends again, on a new link, those a broken one may have
lost: take(member, n) says whether a number is new, and taken(member) is the
last one taken, which the member hears at every join.
"""
import math
import time

CODE_NO_SUCH_WHITEBOARD = 3100003
CODE_INVALID = 3100004
ITEM_TYPES = (1, 2, 4, 8, 16)
MAX_POINTS = 100000


def _text(message, key):
    value = message.get(key, "")
    return value if isinstance(value, str) else ""


def _uint(message, key):
    value = message.get(key, 0)
    return value if isinstance(value, int) and not isinstance(value, bool) and value >= 0 else 0


def _number(message, key):
    value = message.get(key, 0)
    if isinstance(value, bool) or not isinstance(value, (int, float)) or not math.isfinite(value):
        return 0.0
    return float(value)


def _point(value):
    return (isinstance(value, list) and len(value) == 2 and
            all(isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)
                for v in value))


def valid_item(item, types=ITEM_TYPES):
    if not isinstance(item, dict) or _uint(item, "gid") == 0 or item.get("type") not in types:
        return False
    points = item.get("points")
    if not isinstance(points, list) or not points or len(points) > MAX_POINTS:
        return False
    return all(_point(p) for p in points) and ("pos" not in item or _point(item["pos"]))


class RoomWhiteboards:
    def __init__(self):
        self.boards = {}  # ID -> {"info": dict, "items": {gid: record}} in creation order
        self.next_id = 1
        self.taken_by = {}  # member -> the number of its last change taken

    @staticmethod
    def change_number(message):
        """The number of a member's numbered change, else 0."""
        if message.get("op") not in ("wb_item", "wb_delete", "wb_clear"):
            return 0
        return _uint(message, "n")

    def taken(self, member):
        return self.taken_by.get(member, 0)

    def take(self, member, n):
        """Whether change n of the member is new; it counts from now on."""
        if n <= self.taken(member):
            return False
        self.taken_by[member] = n
        return True

    def snapshot(self):
        return [dict(board["info"], items=list(board["items"].values()))
                for board in self.boards.values()]

    def handle(self, op, message):
        seq = _uint(message, "seq")
        board_id = _uint(message, "id")
        board = self.boards.get(board_id)

        def result(code, **rest):
            return ("sender", dict({"op": "wb_result", "seq": seq, "code": code}, **rest))

        if op == "wb_create":
            asked = message.get("whiteboard")
            if not isinstance(asked, dict):
                return [result(CODE_INVALID)]
            info = {"id": self.next_id, "name": _text(asked, "name"),
                    "aspect_width": _uint(asked, "aspect_width"),
                    "aspect_height": _uint(asked, "aspect_height"),
                    "content": _text(asked, "content"), "h5_extra": "",
                    "h": 0.0, "v": 0.0, "step": 0, "create_time": int(time.time() * 1000)}
            self.next_id += 1
            self.boards[info["id"]] = {"info": info, "items": {}}
            return [result(0, whiteboard=info), ("others", {"op": "wb_added", "whiteboard": info})]
        if op in ("wb_destroy", "wb_scroll", "wb_content", "wb_h5") and board is None:
            if op == "wb_scroll":
                return [result(CODE_NO_SUCH_WHITEBOARD, id=board_id, h=0.0, v=0.0, step=0)]
            return [result(CODE_NO_SUCH_WHITEBOARD, id=board_id)]
        if op == "wb_destroy":
            del self.boards[board_id]
            return [result(0, id=board_id), ("others", {"op": "wb_removed", "id": board_id})]
        if op == "wb_scroll":
            info = board["info"]
            info.update(h=_number(message, "h"), v=_number(message, "v"),
                        step=_uint(message, "step"))
            where = {"id": board_id, "h": info["h"], "v": info["v"], "step": info["step"]}
            return [result(0, **where), ("others", dict({"op": "wb_scrolled"}, **where))]
        if op in ("wb_content", "wb_h5"):
            key = "content" if op == "wb_content" else "h5_extra"
            board["info"][key] = _text(message, key)
            audience = "all" if op == "wb_content" else "others"
            return [result(0, id=board_id),
                    (audience, {"op": op, "id": board_id, key: board["info"][key]})]
        if board is None:
            return []
        items = board["items"]
        if op == "wb_item":
            item = message.get("item")
            if not valid_item(item):
                return []
            items[item["gid"]] = item
            return [("others", {"op": op, "id": board_id, "item": item})]
        if op == "wb_delete":
            gids = [g for g in message.get("gids", []) if isinstance(g, int)] \
                if isinstance(message.get("gids"), list) else []
            for gid in gids:
                items.pop(gid, None)
            return [("others", {"op": op, "id": board_id, "gids": gids,
                                "operator_id": _text(message, "operator_id"),
                                "operator_name": _text(message, "operator_name")})]
        if op == "wb_clear":
            items.clear()
            return [("others", {"op": op, "id": board_id,
                                "operator_id": _text(message, "operator_id"),
                                "operator_name": _text(message, "operator_name")})]
        return []

    def service(self, op, message):
        """Z-order changes and laser pointers, which only the service makes:
        to every member."""
        board = self.boards.get(_uint(message, "id"))
        if board is None:
            return None
        if op == "wb_zorder":
            item = board["items"].get(_uint(message, "gid"))
            if item is None:
                return None
            item["zorder"] = _uint(message, "zorder")
            return {"op": op, "id": board["info"]["id"], "gid": item["gid"],
                    "zorder": item["zorder"]}
        if op == "wb_laser":
            item = message.get("item")
            if not valid_item(item, types=(128,)):
                return None
            return {"op": op, "id": board["info"]["id"], "item": item}
        return None
