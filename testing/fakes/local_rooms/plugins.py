"""A room's teaching tools ("/<family>/plugin/..."): the timer and the quick
question the host opens for the class.

The room keeps the tools open in it, each under a plug-in ID, with its page
and its state. Every member hears of a change at once through the custom
command the members' gateway hands to its plug-in service (10000): a tool
opened (ext type 1, with its page, so that their clients open the same
panel), its new state (ext type 2, the state under "param", which their panels
pass on to the page) and the tools closed (sub-command 5000 with the plug-in
IDs, which the gateway tells one by one). The members' clients drop what they
did themselves. A member who comes later asks for the open tools
("get_opened_plugins") and each page then asks for its tool's state.

A page names its operation "<tool>_<operation>", which reaches the service
under the family's plug-in prefix ("/large_room/plugin/timer_start"). Opening, starting, stopping and closing are the host's (or a
co-host's); every member reads the state and answers a question.
"""
import json

from local_rooms import state
from local_rooms.notices import PLUGIN_PASS_THROUGH

ROLE_CO_HOST = 4
MANAGERS = (state.ROLE_HOST, ROLE_CO_HOST)
NO_PERMISSION = 2
BAD_PARAMETERS = 4
NOT_IN_ROOM = 10005
UNKNOWN_CALL = 404

# The sub-commands of the pass-through; the members' client reads the ext's
# type, and the gateway splits a closing's list of plug-ins.
SUB_CMD_OPEN = 5001
SUB_CMD_PARAM = 5002
SUB_CMD_CLOSE = 5000
EXT_OPEN = 1
EXT_PARAM = 2

MAX_TIMER_SECONDS = 99 * 60 + 59
CLICKER_OPTIONS = (2, 3, 4)

# tool -> (plug-in type, page under the plug-in folder, width, height); the
# panel is centred where its position is -1.
TOOLS = {"timer": (1, "/timer/timer.html", 268, 207),
         "clicker": (2, "/clicker/clicker.html", 300, 236)}


def refusal(code, message):
    return {"code": code, "message": message}


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


class Tool:
    def __init__(self, plugin_id, name, opener_uid):
        self.plugin_id = plugin_id
        self.name = name
        self.opener_uid = opener_uid
        self.answers = {}  # uid -> option, of the question being asked
        self.state = ({"state": "stopped"} if name == "timer" else
                      {"state": "idle", "option_count": 3, "counts": [0, 0, 0]})

    def ext(self):
        kind, page, width, height = TOOLS[self.name]
        return {"type": EXT_OPEN, "plugin_type": kind,
                "pc": {"url": page, "x": -1, "y": -1, "width": width, "height": height}}

    def state_for(self, uid):
        shown = dict(self.state)
        if self.name == "clicker":
            shown["my_option"] = self.answers.get(uid, -1)
        return shown


class RoomPlugins:
    def __init__(self, rooms, notices):
        self._rooms = rooms
        self._notices = notices
        self._next_id = 1
        self._operations = {
            ("timer", "start"): self._start_timer, ("timer", "stop"): self._stop_timer,
            ("clicker", "start"): self._start_question,
            ("clicker", "answer"): self._answer_question,
            ("clicker", "stop"): self._end_question}

    def reply(self, name, body):
        """The reply entry of a plug-in call (the path after the family's
        "plugin/"); None for none."""
        with self._rooms.lock:
            room = self._rooms.find(body.get("room_id") or body.get("meeting_id"))
            if room is None:
                return refusal(NOT_IN_ROOM, "no such room")
            member = room.member(body.get("uid"))
            if member is None:
                return refusal(NOT_IN_ROOM, "not in the room")
            reply = self._call(room, member, name, body)
        self._notices.flush()
        return reply

    def _call(self, room, member, name, body):
        tools = self._tools(room)
        if name == "get_opened_plugins":
            return {"data": {"plugins": [{"plugin_id": tool.plugin_id, "ext": json.dumps(tool.ext())}
                                         for tool in tools.values()]}}
        parts = name.split("_")
        if len(parts) != 2 or parts[0] not in TOOLS:
            return refusal(UNKNOWN_CALL, "no such plug-in call")
        tool_name, operation = parts
        if operation == "state":
            tool = tools.get(tool_name)
            shown = tool.state_for(member["uid"]) if tool else Tool(0, tool_name, 0).state_for(0)
            return {"data": shown}
        if operation == "answer":
            tool = tools.get(tool_name)
            return self._answer_question(room, member, tool, body) if tool else \
                refusal(BAD_PARAMETERS, "no question is open")
        if member["role"] not in MANAGERS:
            return refusal(NO_PERMISSION, "no permission")
        if operation == "close":
            return self._close(room, member, tools.pop(tool_name, None))
        if operation == "open":
            return {"data": {"plugin_id": self._open(room, member, tool_name).plugin_id}}
        call = self._operations.get((tool_name, operation))
        if call is None:
            return refusal(UNKNOWN_CALL, "no such plug-in call")
        return call(room, member, self._open(room, member, tool_name), body)

    @staticmethod
    def _tools(room):
        if not hasattr(room, "plugins"):
            room.plugins = {}  # tool name -> Tool, in order of opening
        return room.plugins

    def _open(self, room, member, tool_name):
        tools = self._tools(room)
        tool = tools.get(tool_name)
        if tool is None:
            tool = Tool(self._next_id, tool_name, member["uid"])
            self._next_id += 1
            tools[tool_name] = tool
            self._tell(room, member, SUB_CMD_OPEN,
                       {"plugin_id": tool.plugin_id, "ext": json.dumps(tool.ext())})
        return tool

    def _close(self, room, member, tool):
        if tool is not None:
            self._tell(room, member, SUB_CMD_CLOSE, {"plugins": [tool.plugin_id]})
        return {"code": 0}

    def _changed(self, room, member, tool):
        self._tell(room, member, SUB_CMD_PARAM,
                   {"plugin_id": tool.plugin_id,
                    "ext": json.dumps({"type": EXT_PARAM, "param": tool.state})})
        return {"code": 0}

    def _tell(self, room, member, sub_cmd, trans_data):
        trans_data = dict({"operator_uid": member["uid"]}, **trans_data)
        self._notices.command(room.room_id, PLUGIN_PASS_THROUGH,
                              {"sub_cmd": sub_cmd, "trans_data": trans_data})

    def _start_timer(self, room, member, tool, body):
        duration = body.get("duration")
        if not is_number(duration) or duration != int(duration) or \
                not 1 <= duration <= MAX_TIMER_SECONDS:
            return refusal(BAD_PARAMETERS, "no such duration")
        tool.state = {"state": "running", "duration": int(duration), "start_time": state.now_ms()}
        return self._changed(room, member, tool)

    def _stop_timer(self, room, member, tool, body):
        tool.state = {"state": "stopped"}
        return self._changed(room, member, tool)

    def _start_question(self, room, member, tool, body):
        count = body.get("option_count")
        if not is_number(count) or count not in CLICKER_OPTIONS:
            return refusal(BAD_PARAMETERS, "no such number of options")
        tool.answers = {}
        tool.state = {"state": "answering", "option_count": int(count), "counts": [0] * int(count),
                      "start_time": state.now_ms()}
        return self._changed(room, member, tool)

    def _answer_question(self, room, member, tool, body):
        option = body.get("option")
        if tool.state["state"] != "answering":
            return refusal(BAD_PARAMETERS, "the question is not being answered")
        if not is_number(option) or option != int(option) or \
                not 0 <= option < tool.state["option_count"]:
            return refusal(BAD_PARAMETERS, "no such option")
        tool.answers[member["uid"]] = int(option)
        counts = [0] * tool.state["option_count"]
        for chosen in tool.answers.values():
            counts[chosen] += 1
        tool.state = dict(tool.state, counts=counts)
        return self._changed(room, member, tool)

    def _end_question(self, room, member, tool, body):
        tool.state = dict(tool.state, state="ended")
        return self._changed(room, member, tool)
