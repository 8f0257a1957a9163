"""The local services of a demo run: every fake the demo client talks to, in
one process on 127.0.0.1.

usage: local_services.py [--tls FOLDER] [--settings FILE] [--key KEY --iv IV]
                         [--media FILE [--media-folder NAME]]
Starts the room service (room_fake), the push server (push_fake), the
scheduling and token service (schedule_fake), the feedback service and
object store (feedback_fake), the media relay (media_relay), the
document service (doc_service_fake) and the rooms' event report endpoint
(report_fake, plain HTTP as the client speaks it), then prints their ports on
one line:
  {"room": P, "push": P, "token": P, "schedule": P, "feedback": P, "relay": P,
   "docs": P, "report": P}
With --tls the HTTP services speak HTTPS under one throw-away authority,
written to FOLDER/ca.pem for the client to trust. KEY and IV are the
16-character texts of the data-centre library's general body key; the
defaults are its shipped built-ins.

With --settings the launcher writes the demo's settings file (named by
KIVO_HALLA_SETTINGS; created owner-only, never overwritten) for these
services: the origins, a fresh signing secret (set on the scheduling service
too, never printed), the authority of --tls and the data-centre library's
hosts on loopback with NAT64 off, and the document service's origin
("docs_base").

The room login ("/room/v2/login") of a class the scheduling service holds is
answered with a room of that ID and its scheduled type (1 and 4 meeting room,
2 live room, 3 one-to-one class, 5 large class; 1 when it has none; a room
made once keeps its type); any other ID, as at the services, code 20001
(the class does not exist). A test schedules the class it joins first
({"cmd": "schedule.add", ...}, schedule_fake.py). The attend's room
carries the class's on-stage limit ("max_onstage_count", 2 unless
scheduled). The member is the
one the login names, with the role it asks for, but the scheduler of a class
is its teacher (role 1), and its only one: anyone else asking to be the
teacher is refused (code 2), as is a second teacher of a class scheduled
without one.
The room lets everybody use camera, microphone and chat, and its join
switches open both on entering; its host may mute and unmute everyone
("allow_control_all_mic"): a meeting room or one-to-one class turns its
members' microphones off but the host's, or every one on, and its cameras
off but the host's, telling every member. The quit ("/room/v2/quit") takes the member
out of the room, and so does the heartbeat's time-out: a member that made no
call of its room for four heartbeat periods (three beats missed in a row,
after which its own client would give the room up) is dropped, and the
others learn of it as of a quit; a stall of the services' own (the process
stopped) does not count as the members' silence.

Each room keeps its members, their switches and stage, its status (a large
class begins when its teacher sets status 2) and the numbers of its attendee
list, room status and personal status, which move on with every change; the
calls of the room's family (local_rooms/: "/meeting_room/" and
"/edu_1v1_room/", "/large_room/", "/live_room/") answer from that state, the
heartbeats tell the numbers, so that every member pulls what changed (a
member who joined or left among them). Each change to a member's record (its
switches, its role, its stage) also reaches every member at once with its
number (local_rooms/user_status.py): two changes a moment apart are told as
two. A change of a room's status reaches
every member at once through the media relay's real-time room, as do stage
invitations and answers. A room keeps its shares and its mode with them
(local_rooms/shares.py): every member hears of each change at once as the
service's room broadcast. A member's attend that is no re-attend
("attend_type" 2) begins a new session of its: the media, screen and camera
shares an earlier one left open (its client killed or crashed) are closed,
told as its own close; its boards and documents stay.

The host's controls (local_rooms/controls.py): a removal ("/room/v2/kickout",
"/large_room/kickout") takes the member out of the room and the real-time
room with the kick-out message of a removal, and keeps the member out for
the rest of the class, by its user ID and by the device it attended from; the
end ("/room/v2/end") ends the room for every member with the room broadcast
of a room end, refuses every later attend (20002) and marks its scheduled
class ended, and the class's cancel at the scheduling service ends it the same
way (the class is under way there while its room has members); a locked
room refuses newcomers but its host (20011), and a member it dropped for
its silence is no newcomer; a co-host ("/room/set_assistant")
gets role 4, and role 2 again when it is taken back.
A large class's teacher records on the server: its attend says so
("record_mode" 2), and the room keeps the recording its host starts
("/record/start") and stops ("/record/stop").
A room keeps its chat (local_rooms/chat.py): its lines, served again as the
history a later member reads, and whether the room and each member may
chat; a host or co-host switches it for the room ("/room/v2/disable_chat",
"/room/v2/enable_chat", told as a change of the room's status) or a large
class's member, and a line sent while it is off is refused (code 2). A
member withdraws a line of its own ("/room/v2/withdraw"): it leaves the
history and every member is told. There is no translator: "/im/translate" is
refused (code 2) and the attend offers no translation. A large class's
"get_user_info" answers the members asked for ("target_uids").
A room keeps the teaching tools its host opens (local_rooms/plugins.py,
"/<family>/plugin/..."), their state and every member is told of each change.
The time request ("/misc/get_timestamp") answers the service's clock in ms
("data"."timestamp"). Every other room call answers code 0. The object store's application
preference file (GET "/apppref_v2/...", local_rooms/preference.py) is served
on the same origin, in the client mode's file form.

Each user has a cloud disk of each area ("/cloud_disk/", local_rooms/
cloud_disk.py). With --media the top level of every new disk holds that
file (--media-folder: inside a folder of that name), converted: a row of its name whose document ID the document service
answers ("/doc/access") with its address there (the same scheme, under
"/media/"), where its bytes are served, ranges too; a save-as downloads them
from there too. A document a client
uploads is stored, converted and served by the document service
(local_documents.py), so that a PDF uploaded to a disk opens in a room.

Control commands (one JSON line each, see fakelib/control.py) go to one
service through its prefix: "room.", "push.", "schedule.", "feedback.",
"relay.", "docs.", "report.", e.g. {"cmd": "schedule.secret", "value": hex} sets the signing
secret (never on the command line); {"cmd": "room.received"} lists the room
calls; {"cmd": "room.app_signatures"} the application signatures the logins
issued (random, like a real one; the client makes its room token from it);
{"cmd": "room.rooms"} the rooms (type, status, numbers, members, on stage);
{"cmd": "room.cloud_disks"} every cloud disk and its files;
{"cmd": "room.notices"} what the rooms sent through the relay;
{"cmd": "room.lose_broadcasts", "number": N, "count": C} loses the next C
room broadcasts of number N (1 unless given) on their way; {"cmd": "room.slow",
"path": p, "delay_ms": n} answers a path's calls n ms late;
{"cmd": "room.slow_quits", "ms": N} has every later quit carried out and
answered N ms after it arrives, as a busy service may, while calls that
arrive meanwhile are carried out at once (0, the start, for none);
{"cmd": "room.quits"} the quits carried out, oldest first ("room_id", "uid");
{"cmd": "room.lock_offered", "value": false} tells later attends that their
room has no lock ("allow_lock_room"; true, the start, offers it again);
{"cmd": "room.late_arrival", "path": p} has the next call of p arrive after
the call of p that follows it, or 3 s late without one (fakelib/late_arrival.py).
End of input, SIGINT or SIGTERM stops every service.
"""
import argparse
import base64
import hashlib
import json
import os
import secrets
import shutil
import signal
import ssl
import sys
import threading
import time
import urllib.parse

from fakelib.control import ControlChannel
from fakelib.late_arrival import LateArrival
from fakelib.tls import make_authority_and_server
import feedback_fake
from local_rooms import state
from local_rooms.chat import RoomChat
from local_rooms import cloud_disk
from local_rooms.cloud_disk import CloudDisks
from local_rooms.controls import RoomControls, attend_refusal
from local_rooms.large import LargeFamily
from local_rooms.live import LiveFamily
from local_rooms.meeting import MeetingFamily
from local_rooms.notices import Notices
from local_rooms.plugins import RoomPlugins
from local_rooms import preference
from local_rooms.request import Body
from local_documents import LocalDocService
import media_relay
import push_fake
import report_fake
import room_fake
import schedule_fake

# The data-centre library's shipped general body key and IV (head + tail).
DEFAULT_KEY = "5f3a9c1e07b4d28e"
DEFAULT_IV = "c1d0a9e47b3f6a20"
LOGIN_PATH = "/room/v2/login"
# The login's "attend_type" of a re-attend of a session the member holds.
REATTEND = 2
LIVE_ROOM = 2
QUIT_PATHS = ("/room/v2/quit", "/room/quit")
TIME_PATH = "/misc/get_timestamp"
# A family's teaching-tool calls ("/large_room/plugin/...").
PLUGIN_PREFIX = "plugin/"
# A class scheduled without a type is a meeting room.
UNTYPED_ROOM_TYPE = 1
# Every member enters with camera and microphone on and may turn them on;
# the host starts a recording by hand (record start type 0).
ROOM_CONFIGS = {"host_camera_on_join": True, "host_mic_on_join": True,
                "member_camera_on_join": True, "member_mic_on_join": True,
                "allow_open_self_camera": True, "allow_open_self_mic": True,
                # The host may mute and unmute everyone (the member list's
                # bottom bar shows only then).
                "allow_control_all_mic": True,
                # Its rooms lock: a locked room refuses newcomers.
                "allow_lock_room": True,
                "record_start_type": 0,
                # There is no translator here: no line offers translation.
                "translate_enabled": False,
                # The client refuses a share at its room's limit, which is 0
                # when the attend leaves it out.
                "max_whiteboard_count": 5, "max_file_share_count": 5,
                "max_media_share_count": 1}
# How many may be on stage in a class scheduled without a limit.
DEFAULT_ON_STAGE_LIMIT = 2
# A large class's teacher records on the server (the others locally).
SERVER_RECORDING = 2
# The shared media file's document ID and its file type (video) on the disk.
MEDIA_DOCS_ID = "k-media"
MEDIA_FILE_TYPE = 2048
# The services' answer to a class never scheduled (or cancelled).
NO_SUCH_CLASS = 20001
NOT_IN_ROOM = 10005
# The document library's shipped IV of its local store, under which its
# preference arrives; the path its settings entry names ("{appid}" filled in).
DOCS_STORE_IV = "Dk4s8VmQ2xLr7nTz"
# The document library's shipped key and IV of its page files' heads.
DOCS_FILE_KEY = "d0cF1leK3yKivo16"
DOCS_FILE_IV = "d0cF1le1vKivo-16"
DOCS_PREFERENCE_PATH = "/doc_init/"
# The event reporter's shipped package key, and where a room's reports go.
REPORT_PACKAGE_KEY = "Kr8pT4q2Lm6Zx1Wd"
ROOM_REPORT_PATH = "/kstats/speed"


class _Prefixed:
    """Registers a fake's commands on the shared channel under a prefix."""

    def __init__(self, control, prefix):
        self._control = control
        self._prefix = prefix

    def on(self, name, handler):
        self._control.on(self._prefix + name, handler)


class LocalRoomService(room_fake.RoomFake):
    """The room fake, answering logins from the scheduled rooms and keeping
    each room's state for the calls of its family."""

    def __init__(self, key, iv, tls_context, schedule, relay=None, disk_seed=None,
                 clock=time.monotonic):
        super().__init__(key, iv, "127.0.0.1", tls_context)
        self._schedule = schedule
        self.cloud_disks = CloudDisks(disk_seed, state.now_ms)
        self._rooms = state.Rooms(clock)
        self._notices = Notices(relay)
        meeting = MeetingFamily(self._rooms, self._notices)
        self._controls = RoomControls(self._rooms, self._notices, schedule.mark_ended)
        schedule.members_inside = self._has_members
        schedule.on_cancelled = self._controls.cancel
        large = LargeFamily(self._rooms, self._notices)
        self._families = {"/meeting_room/": meeting, "/edu_1v1_room/": meeting,
                          "/large_room/": large,
                          "/live_room/": LiveFamily(self._rooms, self._notices)}
        # A room's status changes as its own family tells them.
        self._chat = RoomChat(self._rooms, self._notices, lambda room, body: (
            large if room.room_type == state.LARGE_CLASS else meeting).set_room_info(room, body))
        self._plugins = RoomPlugins(self._rooms, self._notices)
        self._app_signatures = []  # issued by logins, for the tests' secrets checks
        self._signature_of_app = {}  # one per application, as a real service keeps it
        # Told of each application's signature once: its document preference
        # is kept under it.
        self.on_app_signed = None
        self._slow = {}  # path: how late its calls are answered, in ms
        # How late a quit is carried out and answered (s), and the quits
        # carried out, oldest first.
        self._quit_lag_s = 0.0
        self._quits_done = []
        self._lock_offered = True
        self._late_arrival = LateArrival(self.http)

    def register_commands(self, control):
        super().register_commands(control)
        control.on("app_signatures", lambda c: {"app_signatures": self._issued_signatures()})
        control.on("rooms", lambda c: {"rooms": self._rooms_snapshot()})
        control.on("cloud_disks", lambda c: {"disks": self.cloud_disks.snapshot()})
        control.on("notices", lambda c: {"notices": list(self._notices.sent)})
        control.on("lose_broadcasts",
                   lambda c: self._notices.lose(int(c["number"]), int(c.get("count", 1))))
        control.on("slow", self._slow_down)
        control.on("slow_quits", self._slow_quits)
        control.on("quits", lambda c: {"quits": self._carried_out_quits()})
        control.on("lock_offered", self._offer_lock)
        control.on("late_arrival", lambda c: self._late_arrival.arm(c.get("path")))

    def _slow_down(self, command):
        """{"cmd": "slow", "path": p, "delay_ms": n}: the path's calls are
        carried out as before, and answered n ms late (0: at once), as a
        loaded service answers."""
        delay = command.get("delay_ms")
        if not isinstance(delay, int) or isinstance(delay, bool) or not 0 <= delay <= 60000:
            raise ValueError("delay_ms must be a whole number of ms up to a minute")
        with self.lock:
            self._slow[command["path"]] = delay
        return {}

    def _slow_quits(self, command):
        lag = command.get("ms", 0)
        if not isinstance(lag, int) or isinstance(lag, bool) or lag < 0:
            raise ValueError("ms must be a whole number, 0 or more")
        with self.lock:
            self._quit_lag_s = lag / 1000.0

    def _offer_lock(self, command):
        offered = command.get("value")
        if not isinstance(offered, bool):
            raise ValueError("value must be true or false")
        with self.lock:
            self._lock_offered = offered

    def _carried_out_quits(self):
        with self.lock:
            return list(self._quits_done)

    def _issued_signatures(self):
        with self.lock:
            return list(self._app_signatures)

    def _rooms_snapshot(self):
        with self._rooms.lock:
            return self._rooms.snapshot()

    def _app_signature(self, app_id):
        # 32 bytes, as a real one: the document library refuses a shorter sign.
        with self.lock:
            signature = self._signature_of_app.get(app_id)
            fresh = signature is None
            if fresh:
                signature = secrets.token_hex(32)
                self._signature_of_app[app_id] = signature
            self._app_signatures.append(signature)
        if fresh and self.on_app_signed is not None:
            self.on_app_signed(app_id, signature)
        return signature

    def _serve(self, request):
        # The object store's preference file shares the room service's origin.
        stored = preference.reply(request.path) if request.method == "GET" else None
        if stored is None:
            behaviour = super()._serve(request)
            self._late_arrival.carried_out(request.path)
            return behaviour
        with self.lock:
            self.received.append({"path": request.path, "method": request.method,
                                  "headers": request.headers, "pairs": None, "json": None,
                                  "error": "", "status": stored["status"],
                                  "answer": stored["body"]})
        return stored

    def _next_reply(self, path, pairs=None):
        reply = self._carried_out(path, pairs)
        with self.lock:
            delay = self._slow.get("/" + path.lstrip("/"), 0)
        return dict(reply, delay_ms=delay) if delay else reply

    def _carried_out(self, path, pairs):
        with self.lock:
            scripted = path in self.scripts
        if scripted:
            return super()._next_reply(path, pairs)
        body = Body(pairs)
        path = "/" + path.lstrip("/")
        if path == LOGIN_PATH:
            return self._login_reply(body)
        if path in QUIT_PATHS:
            self._quit(body)
            return {"code": 0}
        if path == TIME_PATH:
            return {"data": {"timestamp": state.now_ms()}}
        control = self._controls.reply(path, body)
        if control is not None:
            return control
        chat = self._chat.reply(path, body)
        if chat is not None:
            return chat
        for prefix, family in self._families.items():
            if path.startswith(prefix + PLUGIN_PREFIX):
                return self._plugins.reply(path[len(prefix + PLUGIN_PREFIX):], body)
            if path.startswith(prefix):
                reply = family.reply(path[len(prefix):], body)
                self._notices.flush()
                if reply is not None:
                    return reply
        return super()._next_reply(path, pairs)

    def start_dropping_silent_members(self):
        """Looks for members whose heartbeats stopped once a second, in a
        thread of its own."""
        def loop():
            while True:
                time.sleep(state.SWEEP_PERIOD_S)
                self.sweep()
        threading.Thread(target=loop, daemon=True).start()

    def sweep(self):
        """One sweep of that thread: the members dropped."""
        with self._rooms.lock:
            self._rooms.clock.sweep()
        return self.drop_silent_members()

    def drop_silent_members(self):
        with self._rooms.lock:
            dropped = self._rooms.drop_silent()
        for room_id, uid in dropped:
            sys.stderr.write("local_rooms: %s left room %s: no heartbeat for %d s\n"
                             % (uid, room_id, state.SILENCE_LIMIT_S))
        return dropped

    def _family_of(self, room):
        if room.room_type == state.LARGE_CLASS:
            return self._families["/large_room/"]
        if room.room_type == LIVE_ROOM:
            return self._families["/live_room/"]
        return self._families["/meeting_room/"]

    def _has_members(self, room_id):
        with self._rooms.lock:
            room = self._rooms.find(room_id)
            return room is not None and bool(room.members)

    def _quit(self, body):
        # A busy service may carry a quit out late, after calls that came in
        # behind it on other connections.
        with self.lock:
            lag = self._quit_lag_s
        if lag:
            time.sleep(lag)
        # The others learn of it from their next heartbeat: the attendee list
        # moved on without the member.
        room_id = body.get("room_id") or body.get("meeting_id")
        with self._rooms.lock:
            room = self._rooms.find(room_id)
            if room is not None:
                room.leave(body.get("uid"))
        with self.lock:
            self._quits_done.append({"room_id": str(room_id), "uid": state.as_uid(body.get("uid"))})

    def _login_reply(self, body):
        room_id = str(body.get("room_id", ""))
        with self._schedule.lock:
            scheduled = self._schedule.rooms.get(room_id)
        if scheduled is None:
            return {"code": NO_SUCH_CLASS, "message": "conference not exist"}
        uid = state.as_uid(body.get("uid"))
        with self.lock:
            lock_offered = self._lock_offered
        with self._rooms.lock:
            host = scheduled.get("host") or {}
            host_name = host.get("name")
            room = self._rooms.open(room_id, scheduled.get("room_type") or UNTYPED_ROOM_TYPE,
                                    scheduled.get("subject", room_id),
                                    state.as_uid(host.get("uid")),
                                    scheduled.get("max_attendee_count") or 50,
                                    host_name if isinstance(host_name, str) else "")
            device = body.get("device_id")
            device = device if isinstance(device, str) else ""
            refused = attend_refusal(room, uid, device, body.get("role"))
            if refused is not None:
                return refused
            # A first attend is a new session of the member's (its client
            # started again, or on another machine): the streams the old one
            # shared end with it. A re-attend carries them on.
            if body.get("attend_type") != REATTEND:
                self._family_of(room).shares.end_earlier_session(
                    room, room.member(uid) or {"uid": uid,
                                               "nick_name": body.get("nick_name", "")})
            user = room.enter(uid, body.get("nick_name", ""), body.get("role"))
            if device:
                if not hasattr(room, "devices"):
                    room.devices = {}
                room.devices[uid] = device
            record = dict(room.record(), room_id=room_id,
                          max_onstage_count=_on_stage_limit(scheduled))
            # A class starts when it was scheduled to (ms); one scheduled
            # without a begin has no start time.
            begin = scheduled.get("begin_timestamp")
            if isinstance(begin, int) and not isinstance(begin, bool) and begin > 0:
                record["start_time"] = begin
            configs = dict(ROOM_CONFIGS, allow_lock_room=lock_offered)
            if room.room_type == state.LARGE_CLASS:
                configs["record_mode"] = SERVER_RECORDING
        self._notices.flush()
        # The service's time in "ret": a member drops room broadcasts older
        # than its login.
        app_id = body.get("app_id", 0)
        return {"json": {"ret": {"code": 0, "message": "succeed", "timestamp": state.now_ms()},
                         "data": {"app_info": {"app_id": app_id,
                                               "app_signature": self._app_signature(app_id)},
                                  "room": record, "user": user, "configs": configs}}}


def _on_stage_limit(scheduled):
    # The class's scheduled limit (2 unless set): the teacher's member menu
    # is offered only where more than one may be on stage.
    settings = scheduled.get("settings")
    limit = settings.get("max_onstage_count") if isinstance(settings, dict) else None
    return limit if isinstance(limit, int) and not isinstance(limit, bool) and limit > 0 \
        else DEFAULT_ON_STAGE_LIMIT


# The log upload's object store: a bucket host under "localhost", which the
# client's HTTP library takes for the loopback address, on the feedback port.
LOG_BUCKET = "kivo-logs"


def _tls_context(folder):
    if not folder:
        return None
    cert, key = make_authority_and_server(folder, hosts=("localhost", LOG_BUCKET + ".localhost"))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def _open_log_store(feedback):
    """The feedback service hands out a bucket of its own store, with fresh
    credentials that the store checks, so that a log upload reaches it."""
    oss = {"bucket": LOG_BUCKET, "object": "logs/upload.zip", "id": "local-logs",
           "secret": secrets.token_hex(16), "token": secrets.token_hex(8),
           "end_point": "localhost:%d" % feedback.http.port}
    feedback.register_oss(oss)


def serve_application_docs(docs, docs_base, app_id, signature):
    """What the document side knows of one application: its document
    preference, under its store key, as the preference service keeps one per
    application (the services' own document service as its host), and its
    signature's first 16 bytes, which sign its document tokens."""
    docs.sign_hex = signature[:32]
    docs.set_preference({"path": DOCS_PREFERENCE_PATH + str(state.as_uid(app_id)),
                         "json": {"host": {"main": docs_base}},
                         "store_key": str(state.as_uid(app_id)) + signature,
                         "store_iv": DOCS_STORE_IV})


def media_entry(path):
    """The cloud-disk row of the media file at `path`."""
    return {"file_id": "media", "file_name": os.path.basename(path),
            "file_type": MEDIA_FILE_TYPE, "status": 16, "file_size": os.path.getsize(path),
            "create_timestamp": state.now_ms(), "kivodocs_file_id": MEDIA_DOCS_ID}


def media_entries(path, folder_name):
    """The disk's rows of the media file, inside a folder of the top level
    when `folder_name` is given."""
    media = media_entry(path)
    if not folder_name:
        return [media]
    folder = {"file_id": "media-folder", "file_name": folder_name,
              "file_type": cloud_disk.FOLDER_TYPE, "status": cloud_disk.CONVERTED,
              "file_size": 0, "create_timestamp": state.now_ms()}
    return [folder, dict(media, parent=folder["file_id"])]


def serve_media(docs, path):
    """The media file's bytes under "/media/<name>" and its document ID's
    address on the document service."""
    name = os.path.basename(path)
    with open(path, "rb") as media:
        data = media.read()
    payload = base64.b64encode(data).decode("ascii")
    route = "/media/" + urllib.parse.quote(name)
    docs.http.set_route(route, {"body_b64": payload})
    docs.set_access({"file_id": MEDIA_DOCS_ID,
                     "reply": {"file_type": MEDIA_FILE_TYPE, "expect_file_type": MEDIA_FILE_TYPE,
                               "file_hash": hashlib.md5(data).hexdigest(),
                               "file_name": name, "file_urls": ["{base}" + route],
                               "original_file_urls": ["{base}" + route]}})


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
        "docs_base": "%s://127.0.0.1:%d" % (scheme, ports["docs"]),
        "docs_preference_url": "https://127.0.0.1:%d%s{appid}" % (ports["docs"],
                                                                  DOCS_PREFERENCE_PATH),
        "data_centre": {
            "api_url": room, "update_url": room + "check_update", "report_url": room,
            "storage_url": room.rstrip("/"), "root_cert_domain": "127.0.0.1",
            "feedback_url": "%s://127.0.0.1:%d/" % (scheme, ports["feedback"]),
            "push_url": "http://127.0.0.1", "push_addresses": "127.0.0.1",
            "push_port": ports["push"], "net_agent_domain": "127.0.0.1",
            "net_agent_backup_addresses": ["127.0.0.1"], "nat64": False,
            # Loopback: a name to resolve would leave the machine and hold up
            # the client's other requests while it is looked up.
            "stats_host": "127.0.0.1:%d" % ports["report"],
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
    parser.add_argument("--media")
    parser.add_argument("--media-folder")
    args = parser.parse_args()
    context = _tls_context(args.tls)
    control = ControlChannel()

    schedule = schedule_fake.ScheduleFake(context)
    schedule.register(_Prefixed(control, "schedule."))
    relay = media_relay.Relay("127.0.0.1", 0, 8 * 1024 * 1024)
    seed = (lambda: media_entries(args.media, args.media_folder)) if args.media else None
    room = LocalRoomService(args.key, args.iv, context, schedule, relay, seed)
    room.register_commands(_Prefixed(control, "room."))
    feedback = feedback_fake.FeedbackFake(args.key, args.iv, "127.0.0.1", context)
    feedback.register_commands(_Prefixed(control, "feedback."))
    # The document library reads its bodies under the same shipped key.
    docs = LocalDocService(args.key, args.iv, "127.0.0.1", context)
    docs.file_key = (DOCS_FILE_KEY.encode(), DOCS_FILE_IV.encode())
    docs.register_commands(_Prefixed(control, "docs."))
    if args.media:
        serve_media(docs, args.media)
    # Reports nobody takes stay queued in the client's memory.
    report = report_fake.ReportFake(REPORT_PACKAGE_KEY, "", "127.0.0.1", ROOM_REPORT_PATH)
    report.register_commands(_Prefixed(control, "report."))
    proto_folder, general, message = push_fake.load_messages()
    push = push_fake.PushServer("127.0.0.1", general, message)
    push.register_commands(_Prefixed(control, "push."))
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
        room.start_dropping_silent_members()
        feedback.http.start()
        _open_log_store(feedback)
        docs.http.start()
        report.http.start()
        push.start()
        threading.Thread(target=relay.run, daemon=True).start()
        ports = {"room": room.http.port, "push": push.port, "token": schedule.token_http.port,
                 "schedule": schedule.schedule_http.port, "feedback": feedback.http.port,
                 "relay": relay.port, "docs": docs.http.port, "report": report.http.port}
        docs_base = "%s://127.0.0.1:%d" % ("https" if context else "http", docs.http.port)

        def on_app_signed(app_id, signature):
            serve_application_docs(docs, docs_base, app_id, signature)
            report.set_app_signature(signature)
        room.on_app_signed = on_app_signed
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
