"""Fake scheduling and token service of the demo client.

usage: schedule_fake.py [--tls FOLDER]
Two loopback origins: the token service ("/auth/get_sdk_token") and the
scheduling service ("/room/create", "/room/get", "/room/query",
"/room/cancel"; a doubled leading slash is accepted). The first output
line is {"token": P1, "schedule": P2}. With --tls both speak HTTPS under a
throw-away authority written to FOLDER/ca.pem.

The token request must carry exactly "sign", "secret_id", "device_id" and
"timestamp": timestamp a multiple of 1000 within 300 s of now, sign the
lower-case hex MD5 of lower(secret[0:32]) + device_id + "3" + "1" +
timestamp. The answer carries the token and the name of the device's account
("user_name": "Teacher" for the first device, "Teacher 2" for the next, and
so on, each device keeping its own). Room calls must carry the common keys: "secret_id" 1000001,
"verify_type" 3, a "device_id" text, an issued "sdk_token" and a "uid". A
failed check answers 200 with {"ret": {"code": 1004}}.

A class that has members in its room is under way (status 2) for "/room/get"
and "/room/query", as the room service tells (`members_inside`, room ID ->
bool). A cancel by the class's owner (another uid is refused) takes the class off every list and tells the room service
(`on_cancelled`, (room ID, uid, host name)), which ends the room for its
members.

Commands:
  {"cmd": "secret", "value": hex}           the signing secret (never on the command line)
  {"cmd": "script", "path": "/room/query", "behaviour": B}
      the next request of that path gets B instead of its answer, one per
      script command: "status500" (500 with a JSON body), "array" ("[]"),
      "notjson", "noret", "retnocode" ({"ret": {}}), "toplevel" (a valid
      answer with the payload beside "ret"), "stall" (no answer), "close"
  {"cmd": "bodies"} -> {"bodies": [{"path": p, "json": {...} | null}]}
  {"cmd": "rooms"} -> {"rooms": [...]}
  {"cmd": "add", "room_id": digits, "room_type": T, "subject": S,
   "begin_timestamp": MS, "host_name": N}
      schedules a class of that ID (type, subject, begin and host name
      optional: 0, the ID, none and none) that no account's list shows, its
      host no account
  {"cmd": "clear"}                           forgets the bodies

Both origins serve "/feedback/halla/index.html": a page that checks its
query keys (platform, system_version, app_version, sdk_version, device_id,
log_filename, client, in this order), shows the result in its title and a
feedback form; its submit button (id "submit"), when the keys are right,
calls feedback.uploadLog() and then feedback.callback(0) once the host's
object "feedback" is there. The page speaks the first language of the
request's Accept-Language that it has (zh-CN, zh-TW, en, ja, ko; English
when none), as its "lang" attribute says.
"""
import argparse
import hashlib
import json
import random
import secrets
import string
import threading
import time

from fakelib.control import ControlChannel
from fakelib.http import FakeHttp
from fakelib.tls import make_server_context

APP_ID = 1000001
# The accounts' names, numbered from the second device on.
ACCOUNT_NAME = "Teacher"
TOKEN_KEYS = ["device_id", "secret_id", "sign", "timestamp"]
COMMON_KEYS = ["secret_id", "verify_type", "device_id", "sdk_token", "uid"]
ROOM_PATHS = ["/room/create", "/room/get", "/room/query", "/room/cancel"]
STATUS_NOT_STARTED = 1
# Status bits: a list asks for a mask of them (3: not begun or under way).
STATUS_UNDER_WAY = 2
STATUS_ENDED = 4
FEEDBACK_KEYS = ["platform", "system_version", "app_version", "sdk_version", "device_id",
                 "log_filename", "client"]
# The page's texts, by language tag.
FEEDBACK_TEXTS = {
    "zh-CN": {"heading": "意见反馈", "hint": "请描述你遇到的问题", "submit": "提交",
              "sending": "提交中…"},
    "zh-TW": {"heading": "意見回饋", "hint": "請描述你遇到的問題", "submit": "提交",
              "sending": "提交中…"},
    "en": {"heading": "Feedback", "hint": "Describe what went wrong", "submit": "Submit",
           "sending": "Sending…"},
    "ja": {"heading": "フィードバック", "hint": "発生した問題を入力してください",
           "submit": "送信", "sending": "送信中…"},
    "ko": {"heading": "의견 보내기", "hint": "발생한 문제를 설명해 주세요", "submit": "제출",
           "sending": "제출 중…"},
}
FEEDBACK_FALLBACK = "en"


def feedback_language(accept_language):
    """The page's language for an Accept-Language value: the first listed
    that it has, by full tag, then by a Chinese script or region, then by
    primary subtag; FEEDBACK_FALLBACK when none."""
    for item in (accept_language or "").split(","):
        tag = item.split(";")[0].strip().lower()
        if not tag:
            continue
        for known in FEEDBACK_TEXTS:
            if tag == known.lower():
                return known
        primary = tag.split("-")[0]
        if primary == "zh":
            traditional = any(part in ("tw", "hk", "mo", "hant") for part in tag.split("-")[1:])
            return "zh-TW" if traditional else "zh-CN"
        if primary in FEEDBACK_TEXTS:
            return primary
    return FEEDBACK_FALLBACK


FEEDBACK_PAGE = string.Template("""<!DOCTYPE html>
<html lang="$lang"><head><meta charset="utf-8"><title>feedback</title>
<style>
body { margin: 0; padding: 24px 32px; background: #ffffff; color: #1f2022;
       font: 14px sans-serif; }
h1 { font-size: 18px; margin: 0 0 16px; }
textarea { box-sizing: border-box; width: 100%; height: 240px; padding: 8px;
           border: 1px solid #c9ccd4; border-radius: 4px; font: inherit; resize: none; }
textarea:focus { outline: none; border-color: #2953ff; }
button { margin-top: 16px; width: 120px; height: 32px; border: none; border-radius: 4px;
         background: #2953ff; color: #ffffff; font: inherit; }
button:disabled { background: #a9b8ff; }
#state { margin-top: 12px; color: #8c909b; }
</style></head><body>
<h1>$heading</h1>
<textarea id="description" placeholder="$hint"></textarea>
<button id="submit">$submit</button>
<div id="state"></div>
<script>
var expected = $expected;
var keys = [];
new URLSearchParams(location.search).forEach(function (value, key) { keys.push(key); });
var ordered = JSON.stringify(keys) === JSON.stringify(expected);
document.title = ordered ? "keys ok" : "keys wrong: " + keys.join(",");
window.__feedbackDone = false;
function useHost() {
  if (typeof feedback === "undefined") { setTimeout(useHost, 50); return; }
  feedback.uploadLog();
  window.__feedbackDone = true;
  setTimeout(function () { feedback.callback(0); }, 200);
}
// The logs go with the feedback when the user submits it.
document.getElementById("submit").addEventListener("click", function () {
  if (!ordered) { document.getElementById("state").textContent = document.title; return; }
  this.disabled = true;
  document.getElementById("state").textContent = $sending_json;
  useHost();
});
</script></body></html>
""")


def feedback_page(language):
    texts = FEEDBACK_TEXTS[language]
    return FEEDBACK_PAGE.substitute(lang=language, heading=texts["heading"], hint=texts["hint"],
                                    submit=texts["submit"],
                                    sending_json=json.dumps(texts["sending"], ensure_ascii=False),
                                    expected=json.dumps(FEEDBACK_KEYS))


def answer(payload=None, code=0, message="ok"):
    body = {"ret": {"code": code, "message": message}}
    if payload is not None:
        body["data"] = payload
    return {"status": 200, "body": json.dumps(body), "headers": {"Content-Type": "application/json"}}


def refuse(message):
    return answer(code=1004, message=message)


SCRIPTED = {
    "status500": {"status": 500, "body": json.dumps({"ret": {"code": 0}, "data": {}})},
    "array": {"status": 200, "body": "[]"},
    "notjson": {"status": 200, "body": "<html>not json</html>"},
    "noret": {"status": 200, "body": json.dumps({"data": {"sdk_token": "x"}})},
    "retnocode": {"status": 200, "body": json.dumps({"ret": {}})},
    "stall": {"delay_ms": 3600 * 1000, "drop": True},
    "close": {"drop": True},
}


class ScheduleFake:
    def __init__(self, tls_context):
        self.lock = threading.Lock()
        self.secret = None
        self.tokens = set()
        self.accounts = {}  # device ID -> its account's name
        self.rooms = {}
        self.bodies = []
        self.scripts = {}
        # The room service's side: whether a class has members in its room,
        # and what a cancel does to its room.
        self.members_inside = lambda room_id: False
        self.on_cancelled = lambda room_id, uid, host_name: None
        self.token_http = FakeHttp("127.0.0.1", tls_context)
        self.schedule_http = FakeHttp("127.0.0.1", tls_context)
        self.token_http.add_handler("/auth/get_sdk_token", self._token)
        self.token_http.add_handler("//auth/get_sdk_token", self._token)
        for http in (self.token_http, self.schedule_http):
            http.add_handler("/feedback/halla/index.html", self._feedback_page)
        for path in ROOM_PATHS:
            self.schedule_http.add_handler(path, self._room_call)
            self.schedule_http.add_handler("/" + path, self._room_call)

    # Requests

    def _take(self, request):
        """(normalised path, parsed body or None, scripted behaviour or None)."""
        path = "/" + request.path.lstrip("/")
        try:
            body = json.loads(request.body.decode("utf-8"))
        except (UnicodeDecodeError, ValueError):
            body = None
        with self.lock:
            self.bodies.append({"path": path, "json": body})
            queue = self.scripts.get(path) or []
            scripted = queue.pop(0) if queue else None
        return path, body, scripted

    def _feedback_page(self, request):
        language = feedback_language(request.header("Accept-Language"))
        with self.lock:
            self.bodies.append({"path": request.path, "json": None, "query": request.query,
                                "language": language})
        return {"status": 200, "body": feedback_page(language),
                "headers": {"Content-Type": "text/html"}}

    def _token(self, request):
        path, body, scripted = self._take(request)
        if scripted is not None:
            return self._scripted(scripted, {"sdk_token": self._issue()})
        if not isinstance(body, dict) or sorted(body.keys()) != TOKEN_KEYS:
            return refuse("token request keys")
        with self.lock:
            secret = self.secret
        if not secret:
            return refuse("no secret set")
        timestamp = body["timestamp"]
        if not isinstance(timestamp, int) or timestamp % 1000 != 0 \
                or abs(timestamp / 1000 - time.time()) > 300:
            return refuse("timestamp")
        if body["secret_id"] != APP_ID or not isinstance(body["device_id"], str):
            return refuse("identity")
        text = secret[:32].lower() + body["device_id"] + "3" + "1" + str(timestamp)
        if body["sign"] != hashlib.md5(text.encode("utf-8")).hexdigest():
            return refuse("sign")
        return answer({"sdk_token": self._issue(), "user_name": self._account(body["device_id"])})

    def _account(self, device_id):
        # The name of the device's account, given on its first token.
        with self.lock:
            name = self.accounts.get(device_id)
            if name is None:
                number = len(self.accounts) + 1
                name = ACCOUNT_NAME if number == 1 else "%s %d" % (ACCOUNT_NAME, number)
                self.accounts[device_id] = name
            return name

    def _issue(self):
        token = secrets.token_hex(16)
        with self.lock:
            self.tokens.add(token)
        return token

    def _room_call(self, request):
        path, body, scripted = self._take(request)
        if scripted is not None:
            return self._scripted(scripted, {"room_list": []})
        if not isinstance(body, dict):
            return refuse("body is not a JSON object")
        problem = self._check_common(body)
        if problem:
            return refuse(problem)
        handler = {"/room/create": self._create, "/room/get": self._get,
                   "/room/query": self._query, "/room/cancel": self._cancel}[path]
        return handler(body)

    def _check_common(self, body):
        missing = [key for key in COMMON_KEYS if key not in body]
        if missing:
            return "missing " + ",".join(missing)
        if body["secret_id"] != APP_ID or body["verify_type"] != 3:
            return "identity"
        if not isinstance(body["uid"], int) or body["uid"] <= 0:
            return "uid"
        if not isinstance(body["device_id"], str):
            return "device"
        with self.lock:
            known = body["sdk_token"] in self.tokens
        return None if known else "token"

    def _scripted(self, name, payload):
        if name == "toplevel":
            body = {"ret": {"code": 0}}
            body.update(payload)
            return {"status": 200, "body": json.dumps(body)}
        return dict(SCRIPTED[name])

    # Rooms

    def _create(self, body):
        room_id = str(random.randint(100000000, 999999999))
        room = self.schedule(room_id, body, body["uid"])
        return answer({"room_id": room_id, "room_number": room_id,
                       "begin_timestamp": room["begin_timestamp"]})

    def schedule(self, room_id, fields, owner):
        """Holds a class of that ID, described by the fields of a create
        request (room type, subject, begin, host ...), in `owner`'s list;
        its record."""
        host = fields.get("host") or {}
        room = {
            "room_id": room_id,
            "room_number": room_id,
            "room_type": fields.get("room_type", 0),
            "subject": fields.get("subject", ""),
            "begin_timestamp": fields.get("begin_timestamp", 0),
            "room_begintimestamp": int(fields.get("begin_timestamp", 0) // 1000) & 0x7fffffff,
            "duration": fields.get("duration", 0),
            "status": STATUS_NOT_STARTED,
            "locked": 1,
            "encrypted": 0,
            "can_modify": 1,
            "max_attendee_count": fields.get("max_attendee_count", 0),
            "live_status": 0,
            "settings": fields.get("settings", {}),
            "host": {"uid": host.get("uid", owner), "name": host.get("name", ""),
                     "cellphone": host.get("cellphone", ""), "email": ""},
            "attendees": fields.get("attendees", []),
            "assistants": fields.get("assistants", []),
            "owner": owner,
            "pid": fields.get("pid", 0),
        }
        with self.lock:
            self.rooms[room_id] = room
        return room

    def _get(self, body):
        with self.lock:
            room = self.rooms.get(str(body.get("room_id", "")))
        return answer(self._public(room)) if room else refuse("no such room")

    def _status(self, room):
        # Asked outside the lock: the room service has a lock of its own.
        if room["status"] == STATUS_NOT_STARTED and self.members_inside(room["room_id"]):
            return STATUS_UNDER_WAY
        return room["status"]

    def _query(self, body):
        begin = body.get("begin_timestamp", 0)
        end = body.get("end_timestamp", 0)
        mask = body.get("status", 0)
        page = body.get("page", 0)
        count = body.get("count", 0)
        if not isinstance(page, int) or page < 1 or not isinstance(count, int) or count < 1:
            return refuse("page")
        with self.lock:
            rooms = [room for room in self.rooms.values()
                     if begin <= room["begin_timestamp"] <= end
                     and (body.get("is_include_all") == 1 or room["owner"] == body["uid"])]
        rooms = [room for room in rooms if self._status(room) & mask]
        rooms.sort(key=lambda room: room["begin_timestamp"], reverse=True)
        chosen = rooms[(page - 1) * count:page * count]
        return answer({"room_list": [self._public(room) for room in chosen], "total": len(rooms)})

    def _cancel(self, body):
        with self.lock:
            room = self.rooms.get(str(body.get("room_id", "")))
            if room is None:
                return refuse("no such room")
            # Only the account that scheduled a class cancels it.
            if room["owner"] != body.get("uid"):
                return refuse("not the owner of the class")
            del self.rooms[room["room_id"]]
        self.on_cancelled(room["room_id"], body.get("uid"), room["host"]["name"])
        return answer({})

    def mark_ended(self, room_id):
        """The class of that ID has ended (the room service says so): it
        leaves the list of classes not begun or under way."""
        with self.lock:
            room = self.rooms.get(str(room_id))
            if room is not None:
                room["status"] = STATUS_ENDED

    def _public(self, room):
        public = {key: value for key, value in room.items() if key not in ("owner", "pid")}
        public["status"] = self._status(room)
        return public

    # Control

    def register(self, control):
        control.on("secret", self._set_secret)
        control.on("script", self._script)
        control.on("bodies", lambda c: {"bodies": self._bodies()})
        control.on("rooms", lambda c: {"rooms": self._rooms()})
        control.on("add", self._add)
        control.on("clear", lambda c: self._clear())

    def _set_secret(self, command):
        with self.lock:
            self.secret = str(command["value"])

    def _script(self, command):
        behaviour = command["behaviour"]
        if behaviour not in SCRIPTED and behaviour != "toplevel":
            raise ValueError("unknown behaviour %s" % behaviour)
        with self.lock:
            self.scripts.setdefault(command["path"], []).append(behaviour)

    def _add(self, command):
        # A class scheduled by nobody's account: in no one's list.
        room_id = str(command["room_id"])
        if not room_id.isdigit():
            raise ValueError("a class ID is digits")
        self.schedule(room_id, {"room_type": command.get("room_type", 0),
                                "subject": command.get("subject", room_id),
                                "begin_timestamp": command.get("begin_timestamp", 0),
                                "host": {"uid": 0, "name": command.get("host_name", "")}}, 0)

    def _bodies(self):
        with self.lock:
            return list(self.bodies)

    def _rooms(self):
        with self.lock:
            return list(self.rooms.values())

    def _clear(self):
        with self.lock:
            self.bodies = []

    def start(self):
        self.token_http.start()
        self.schedule_http.start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls")
    args = parser.parse_args()
    context = make_server_context(args.tls) if args.tls else None
    fake = ScheduleFake(context)
    control = ControlChannel()
    fake.register(control)
    fake.start()
    control.announce_port(json.dumps({"token": fake.token_http.port,
                                      "schedule": fake.schedule_http.port}))
    control.serve_forever()


if __name__ == "__main__":
    main()
