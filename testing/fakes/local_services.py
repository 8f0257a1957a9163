"""The local services of a demo run: every fake the demo client talks to, in
one process on 127.0.0.1.

usage: local_services.py [--tls FOLDER] [--settings FILE] [--key KEY --iv IV]
Starts the room service (room_fake), the push server (push_fake), the
scheduling and token service (schedule_fake), the feedback service and
object store (feedback_fake) and the media relay (media_relay), then prints
their ports on one line:
  {"room": P, "push": P, "token": P, "schedule": P, "feedback": P, "relay": P}
With --tls the HTTP services speak HTTPS under one throw-away authority,
written to FOLDER/ca.pem for the client to trust. KEY and IV are the
16-character texts of the data-centre library's general body key; the
defaults are its shipped built-ins.

With --settings the launcher writes the demo's settings file (named by
KIVO_HALLA_SETTINGS; created owner-only, never overwritten) for these
services: the origins, a fresh signing secret (set on the scheduling service
too, never printed), the authority of --tls and the data-centre library's
hosts on loopback with NAT64 off.

The room login ("/room/v2/login") of a room the scheduling service holds is
answered with a room of that ID and type; any other numeric ID (a quick
join) gets a room of that ID and type 1; anything else code 10004. The
member is the one the login names; each login adds it to the room's members
and moves the room's attendee-list sequence on, which the heartbeat
("/meeting_room/heartbeat") tells and the attendee list
("/meeting_room/get_attendee_list") answers, so every member learns of the
others. The room lets everybody use camera, microphone and chat (its state in
the login, "/meeting_room/login_room" and "/meeting_room/get_room_info"), and
its join switches open both on entering: each member then turns them on with
"/meeting_room/set_user_info", which the room keeps and tells the others like
a login. Switches on the wire are 1 (off) and 2 (on). Every other room call
answers code 0.

Control commands (one JSON line each, see fakelib/control.py) go to one
service through its prefix: "room.", "push.", "schedule.", "feedback.",
"relay.", e.g. {"cmd": "schedule.secret", "value": hex} sets the signing
secret (never on the command line); {"cmd": "room.received"} lists the room
calls; {"cmd": "room.app_signatures"} the application signatures the logins
issued (random, like a real one; the client makes its room token from it). End of input, SIGINT or SIGTERM stops every service.
"""
import argparse
import json
import os
import secrets
import shutil
import signal
import ssl
import sys
import threading
import time

from fakelib.control import ControlChannel
from fakelib.tls import make_authority_and_server
import feedback_fake
import media_relay
import push_fake
import room_fake
import schedule_fake

# The data-centre library's shipped general body key and IV (head + tail).
DEFAULT_KEY = "5f3a9c1e07b4d28e"
DEFAULT_IV = "c1d0a9e47b3f6a20"
LOGIN_PATH = "/room/v2/login"
HEARTBEAT_PATH = "/meeting_room/heartbeat"
ATTENDEES_PATH = "/meeting_room/get_attendee_list"
ROOM_LOGIN_PATH = "/meeting_room/login_room"
USER_INFO_PATH = "/meeting_room/get_user_info"
SET_USER_INFO_PATH = "/meeting_room/set_user_info"
ROOM_INFO_PATH = "/meeting_room/get_room_info"
QUICK_JOIN_ROOM_TYPE = 1
SWITCH_OFF = 1
SWITCH_ON = 2
# The room's join switches: every member enters with camera and microphone on.
JOIN_SWITCHES = {"host_camera_on_join": True, "host_mic_on_join": True,
                 "member_camera_on_join": True, "member_mic_on_join": True}
NO_SUCH_ROOM = 10004


def _room_status(body):
    # Cameras, microphones and chat on and allowed for everybody (2 = on).
    return {"room_id": int(body.get("room_id", 0) or 0), "room_mode": 1, "status": 1,
            "wait": 0, "camera": SWITCH_ON, "mic": SWITCH_ON, "allow_turn_on_camera": SWITCH_ON,
            "allow_turn_on_mic": SWITCH_ON, "allow_chat": SWITCH_ON}


class _Prefixed:
    """Registers a fake's commands on the shared channel under a prefix."""

    def __init__(self, control, prefix):
        self._control = control
        self._prefix = prefix

    def on(self, name, handler):
        self._control.on(self._prefix + name, handler)


class LocalRoomService(room_fake.RoomFake):
    """The room fake, answering logins from the scheduled rooms."""

    def __init__(self, key, iv, tls_context, schedule):
        super().__init__(key, iv, "127.0.0.1", tls_context)
        self._schedule = schedule
        self._rooms = {}  # room ID -> {"seq": n, "members": {uid: attendee}}
        self._app_signatures = []  # issued by logins, for the tests' secrets checks

    def register_commands(self, control):
        super().register_commands(control)
        control.on("app_signatures", lambda c: {"app_signatures": self._issued_signatures()})

    def _issued_signatures(self):
        with self.lock:
            return list(self._app_signatures)

    def _new_app_signature(self):
        signature = secrets.token_hex(16)
        with self.lock:
            self._app_signatures.append(signature)
        return signature

    def _next_reply(self, path, pairs=None):
        with self.lock:
            scripted = path in self.scripts
        body = dict(pairs or [])
        if scripted:
            return super()._next_reply(path, pairs)
        if path == LOGIN_PATH:
            reply = self._login_reply(body)
            if reply["code"] == 0:
                self._add_member(reply["data"]["room"]["room_id"], reply["data"]["user"])
            return reply
        if path in (HEARTBEAT_PATH, ATTENDEES_PATH):
            return self._attendees_reply(path, body)
        if path in (ROOM_LOGIN_PATH, USER_INFO_PATH):
            return self._member_reply(path, body)
        if path == ROOM_INFO_PATH:
            return {"code": 0, "data": _room_status(body)}
        if path == SET_USER_INFO_PATH:
            return self._set_user_info(body)
        return super()._next_reply(path, pairs)

    def _add_member(self, room_id, user):
        # Camera and microphone start off (1); the client opens them as the
        # room's join switches say, through "set_user_info".
        attendee = {"uid": user["uid"], "nick_name": user["nick_name"], "role": user["role"],
                    "camera": SWITCH_OFF, "mic": SWITCH_OFF, "can_share": 0, "wait": 0,
                    "login_timestamp": int(time.time() * 1000)}
        with self.lock:
            room = self._rooms.setdefault(room_id, {"seq": 0, "members": {}})
            room["members"][user["uid"]] = attendee
            room["seq"] += 1

    def _set_user_info(self, body):
        # A member's switches as the member or the host set them (1 off, 2 on);
        # the next heartbeat tells every member to pull the list again.
        target = body.get("target_uid", body.get("uid"))
        with self.lock:
            room = self._room_of(body)
            member = room["members"].get(int(target)) if room and str(target).isdigit() else None
            if member is None:
                return {"code": 0}
            for key in ("camera", "mic", "can_share", "can_draw", "wait"):
                if body.get(key) in (SWITCH_OFF, SWITCH_ON):
                    member[key] = body[key]
            room["seq"] += 1
        return {"code": 0}

    def _room_of(self, body):
        room = self._rooms.get(str(body.get("room_id", "")))
        if room is None and len(self._rooms) == 1:
            room = next(iter(self._rooms.values()))
        return room

    def _member_reply(self, path, body):
        # The member enters at once: no waiting room, camera and microphone open.
        with self.lock:
            room = self._room_of(body)
            uid = body.get("uid")
            member = room["members"].get(int(uid)) if room and str(uid).isdigit() else None
        if member is None:
            return {"code": 0}
        if path == USER_INFO_PATH:
            return {"code": 0, "data": member}
        return {"code": 0, "data": {"room": _room_status(body), "user": member}}

    def _attendees_reply(self, path, body):
        with self.lock:
            room = self._room_of(body)
            seq = room["seq"] if room else 0
            members = list(room["members"].values()) if room else []
        if path == HEARTBEAT_PATH:
            return {"code": 0, "data": {"attendee_list_seq": seq}}
        return {"code": 0, "data": {"attendee_list": members, "attendee_list_seq": seq}}

    def _login_reply(self, body):
        room_id = str(body.get("room_id", ""))
        with self._schedule.lock:
            room = self._schedule.rooms.get(room_id)
        if room is None and not room_id.isdigit():
            return {"code": NO_SUCH_ROOM, "message": "no such room"}
        room_type = room["room_type"] if room else QUICK_JOIN_ROOM_TYPE
        uid = body.get("uid", 0)
        return {"code": 0, "data": {
            "app_info": {"app_id": body.get("app_id", 0),
                         "app_signature": self._new_app_signature()},
            "room": dict(_room_status(body), room_id=room_id, room_type=room_type,
                         subject=room["subject"] if room else room_id,
                         max_attendee_count=(room or {}).get("max_attendee_count") or 50),
            "user": {"uid": int(uid) if str(uid).isdigit() else 0,
                     "nick_name": body.get("nick_name", ""),
                     "role": body.get("role", 1)},
            "configs": dict(JOIN_SWITCHES)}}


def _tls_context(folder):
    if not folder:
        return None
    cert, key = make_authority_and_server(folder)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def write_settings(path, ports, ca_file):
    """The demo's settings file for these services; returns the secret."""
    secret = secrets.token_hex(32)
    scheme = "https" if ca_file else "http"
    room = "%s://127.0.0.1:%d/" % (scheme, ports["room"])
    settings = {
        "schedule_base": "%s://127.0.0.1:%d/" % (scheme, ports["schedule"]),
        "token_base": "%s://127.0.0.1:%d" % (scheme, ports["token"]),
        "feedback_base": "%s://127.0.0.1:%d" % (scheme, ports["schedule"]),
        "server_base": room,
        "secret": secret,
        "data_centre": {
            "api_url": room, "update_url": room + "check_update", "report_url": room,
            "storage_url": room.rstrip("/"), "root_cert_domain": "127.0.0.1",
            "feedback_url": "%s://127.0.0.1:%d/" % (scheme, ports["feedback"]),
            "push_url": "http://127.0.0.1", "push_addresses": "127.0.0.1",
            "push_port": ports["push"], "net_agent_domain": "127.0.0.1",
            "net_agent_backup_addresses": ["127.0.0.1"], "nat64": False,
            # Loopback: a name to resolve would leave the machine and hold up
            # the client's other requests while it is looked up.
            "stats_host": "127.0.0.1:%d" % ports["room"],
        },
    }
    if ca_file:
        settings["ca_file"] = os.path.abspath(ca_file)
    descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(descriptor, "w") as out:
        json.dump(settings, out, indent=2)
    return secret


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls")
    parser.add_argument("--settings")
    parser.add_argument("--key", default=DEFAULT_KEY)
    parser.add_argument("--iv", default=DEFAULT_IV)
    args = parser.parse_args()
    context = _tls_context(args.tls)
    control = ControlChannel()

    schedule = schedule_fake.ScheduleFake(context)
    schedule.register(_Prefixed(control, "schedule."))
    room = LocalRoomService(args.key, args.iv, context, schedule)
    room.register_commands(_Prefixed(control, "room."))
    feedback = feedback_fake.FeedbackFake(args.key, args.iv, "127.0.0.1", context)
    feedback.register_commands(_Prefixed(control, "feedback."))
    proto_folder, general, message = push_fake.load_messages()
    push = push_fake.PushServer("127.0.0.1", general, message)
    push.register_commands(_Prefixed(control, "push."))
    relay = media_relay.Relay("127.0.0.1", 0, 8 * 1024 * 1024)
    for name in ("state", "kick", "broadcast", "set_extra_info", "custom_command", "drop_links"):
        method = getattr(relay, "cmd_" + name)
        control.on("relay." + name,
                   lambda command, method=method: relay.call(lambda: method(command)))

    # A signal ends the process as the end of input does: everything here is
    # in this process, so nothing outlives it.
    for number in (signal.SIGINT, signal.SIGTERM):
        signal.signal(number, lambda *_: sys.exit(0))
    try:
        schedule.start()
        room.http.start()
        feedback.http.start()
        push.start()
        threading.Thread(target=relay.run, daemon=True).start()
        ports = {"room": room.http.port, "push": push.port, "token": schedule.token_http.port,
                 "schedule": schedule.schedule_http.port, "feedback": feedback.http.port,
                 "relay": relay.port}
        if args.settings:
            ca_file = os.path.join(args.tls, "ca.pem") if args.tls else None
            secret = write_settings(args.settings, ports, ca_file)
            with schedule.lock:
                schedule.secret = secret
        control.announce_port(json.dumps(ports))
        control.serve_forever()
    finally:
        shutil.rmtree(proto_folder, ignore_errors=True)


if __name__ == "__main__":
    main()
