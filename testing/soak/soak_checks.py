"""What must always hold in the soak, each checked within a long deadline
that returns as soon as it holds:
- every client runs and its event loop answers;
- no client sends more than RATE_LIMIT room requests a second for
  RATE_RUN_S seconds running;
- what each client shows agrees with the local services' record: it is in
  the room the services hold it in, it lists exactly their members, its
  own microphone is what they record, and so is each member's camera as it
  shows it (soak_devices.py);
- each client's own memory and open descriptors after the last step stay
  within bounds of their values after the first round (soak_figures.py);
and (check_more) every client paints each shown window again when asked;
what each lists of the open shares, and its mode, is the services' record;
while the host shares its whole screen a viewer's frame shows none of the
host's own windows; no client wrote an error-level line the step's action
(or the one before it) does not expect.
"""
import json
import subprocess
import threading
import time

import soak_devices
from soak_actions import ActionFailed, expect, latest

CHECK_DEADLINE_S = 120
RATE_LIMIT = 20
RATE_RUN_S = 5
SWITCH_ON = 2
POLL_S = 0.5


class RateWatch(threading.Thread):
    """Counts the room requests of each user every second."""

    def __init__(self, services):
        super().__init__(daemon=True)
        self._services = services
        self._seen = 0
        self._runs = {}  # uid -> seconds in a row over the limit
        self._counts = {}  # uid -> its requests in each second it sent any
        self._paused = threading.Event()
        self._stopped = threading.Event()
        self.floods = []  # (uid, the last counts) of each run over the limit
        self.busiest = {}  # uid -> the most requests it sent in a second

    def pause(self):
        self._paused.set()

    def resume(self):
        self._paused.clear()

    def stop(self):
        self._stopped.set()

    def run(self):
        while not self._stopped.wait(1):
            if self._paused.is_set():
                continue
            try:
                requests = self._services.requests_since(self._seen)
            except Exception:  # the services stopped: the walk reports that
                return
            self._seen += len(requests)
            self.take_second(requests)

    def take_second(self, requests):
        """Counts one second's requests by the user each names."""
        counts = {}
        for request in requests:
            uid = str(dict(request.get("pairs") or []).get("uid", "?"))
            counts[uid] = counts.get(uid, 0) + 1
        for uid, count in counts.items():
            self.busiest[uid] = max(self.busiest.get(uid, 0), count)
            self._counts.setdefault(uid, []).append(count)
        for uid in set(self._runs) | set(counts):
            if counts.get(uid, 0) > RATE_LIMIT:
                self._runs[uid] = self._runs.get(uid, 0) + 1
                if self._runs[uid] == RATE_RUN_S:
                    self.floods.append((uid, self._counts[uid][-RATE_RUN_S:]))
            else:
                self._runs[uid] = 0


def wait_until(condition, deadline_s=CHECK_DEADLINE_S):
    """None once the condition holds (it returns None), else its last complaint."""
    end = time.monotonic() + deadline_s
    while True:
        complaint = condition()
        if complaint is None:
            return None
        if time.monotonic() >= end:
            return complaint
        time.sleep(POLL_S)


def _room_members(walk):
    room = walk.services.rooms().get(walk.room) or {}
    return {str(member["uid"]): member for member in room.get("members", [])}


def agreement(walk):
    members = _room_members(walk)
    running = {client.uid for client in walk.clients() if client.running()}
    ghosts = set(members) - running
    if ghosts:
        return "the services hold members no client is: %s" % sorted(ghosts)
    for client in walk.clients():
        if not client.running():
            continue
        state = client.state()
        if not state["in_room"]:
            return "%s is not in the room (join %s)" % (client.name, state["join_failed"])
        if client.uid not in members:
            return "%s shows a room the services no longer hold it in" % client.name
        if state["members"] != set(members):
            return "%s lists %s, the services hold %s" % (
                client.name, sorted(state["members"]), sorted(members))
        own_mic = latest(client, "own_mic")
        if own_mic is not None:
            recorded = members[client.uid].get("mic") == SWITCH_ON
            if (own_mic == "1") != recorded:
                return "%s shows its microphone %s, the services record %s" % (
                    client.name, "on" if own_mic == "1" else "off", "on" if recorded else "off")
    return soak_devices.camera_disagreement(walk, members)


def responsive(client):
    since = client.mark()
    client.send("wake")
    return client.wait_line(r"^awake$", since, CHECK_DEADLINE_S) is not None


def retry_failure_pages(walk):
    """A client the services dropped (its heartbeats held up on a loaded
    machine) shows the join mask's failure page over its room; a person
    presses its 重试, which attends again."""
    import soak_actions
    members = _room_members(walk)
    for client in walk.clients():
        if client.running() and client.uid not in members and client.state()["failure_page"]:
            soak_actions.step(client, "join_mask_retry", r"^join_mask_(clicked|no_link)$")


def check_all(walk):
    for client in walk.clients():
        if not client.running():
            raise ActionFailed("%s ended (exit status %s)" % (client.name,
                                                               client.process.returncode))
        if not responsive(client):
            raise ActionFailed("%s does not answer" % client.name)
    retry_failure_pages(walk)
    complaint = wait_until(lambda: agreement(walk))
    if complaint is not None:
        raise ActionFailed(complaint)
    if walk.rate_watch.floods:
        uid, counts = walk.rate_watch.floods[0]
        names = {client.uid: client.name for client in walk.clients()}
        raise ActionFailed("%s sent %s room requests a second, %d s running"
                           % (names.get(uid, uid), counts, RATE_RUN_S))


def wait_for_chat(walk, text, readers=None):
    """Every reader (every running client unless named) shows the line."""
    def everyone_reads_it():
        for client in readers if readers is not None else walk.clients():
            if not client.running():
                continue
            lines = latest(client, "chat_lines")
            try:
                shown = json.loads(lines) if lines else []
            except ValueError:
                shown = []
            if not any(text in line for line in shown):
                return "%s's chat does not show %r" % (client.name, text)
        return None
    complaint = wait_until(everyone_reads_it)
    if complaint is not None:
        raise ActionFailed(complaint)


def wait_out_of_room(walk, client):
    complaint = wait_until(lambda: "%s is still a member for the services" % client.name
                           if client.uid in _room_members(walk) else None)
    if complaint is not None:
        raise ActionFailed(complaint)


def shown_windows(client):
    """The client's shown X windows: (ID, name, x, y, width, height)."""
    display_env = {"DISPLAY": client._display, "PATH": "/usr/bin:/bin"}
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                            str(client.process.pid), "--name", ""],
                           capture_output=True, text=True, env=display_env, timeout=30)
    windows = []
    for window in found.stdout.split():
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                  capture_output=True, text=True, env=display_env, timeout=30)
        values = dict(line.split("=", 1) for line in geometry.stdout.split() if "=" in line)
        name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                              text=True, env=display_env, timeout=30).stdout.strip()
        windows.append((window, name, int(values.get("X", 0)), int(values.get("Y", 0)),
                        int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))))
    return windows


def room_window_of(client):
    """The X window ID of the client's largest shown window."""
    best, best_area = None, 0
    for window, _, _, _, width, height in shown_windows(client):
        if width * height > best_area:
            best, best_area = window, width * height
    return best


__all__ = ["RateWatch", "check_all", "expect"]


# -- more checks: repaints, shares, own windows, error lines ---------------
def repaints(walk):
    """Every running client paints each shown window again when asked."""
    for client in walk.clients():
        if not client.running():
            continue
        since = client.mark()
        client.send("repaint")
        line = client.wait_line(r"^repaint(ed|_missing) ", since, CHECK_DEADLINE_S)
        if line is None:
            raise ActionFailed("%s did not answer a repaint" % client.name)
        if line.startswith("repaint_missing"):
            raise ActionFailed("%s did not repaint %s" % (client.name, line.split(" ", 1)[1]))


def shown_shares(client):
    """The open shares a client lists, as "<type> <title>" rows."""
    rows = latest(client, "open_shares")
    return [] if rows in (None, "none") else rows.split("|")


def recorded_shares(room):
    """The services' open shares as a client lists them: newest first (the
    services keep them oldest first)."""
    return ["%d %s" % (share["type"], share["title"])
            for share in reversed(room.get("shares", []))]


def shares_agree(walk):
    room = walk.services.rooms().get(walk.room) or {}
    recorded = recorded_shares(room)
    for client in walk.clients():
        if not client.running():
            continue
        shown = shown_shares(client)
        if shown != recorded:
            return "%s lists the shares %s, the services hold %s" % (client.name, shown, recorded)
        mode = latest(client, "share_mode")
        if mode is not None and (mode == "2") != bool(room.get("current_share")):
            return "%s is in mode %s, the services' current share is %r" % (
                client.name, mode, room.get("current_share"))
    return None


SHARE_GONE_DEADLINE_S = 5


def share_still_open(walk, before):
    """Why a share the teacher stopped is not gone everywhere, or None.
    `before`: the services' rows ("<type> <title>") while it was open."""
    room = walk.services.rooms().get(walk.room) or {}
    now = recorded_shares(room)
    if len(now) >= len(before) and now:
        return "the services still hold the shares %s" % now
    return shares_agree(walk)


def check_share_gone(walk, before):
    complaint = wait_until(lambda: share_still_open(walk, before), SHARE_GONE_DEADLINE_S)
    if complaint is not None:
        raise ActionFailed("%d s after the stop: %s" % (SHARE_GONE_DEADLINE_S, complaint))


def own_share_shown(walk):
    """A screen's sharer never shows its own share as a viewer does."""
    import soak_actions
    if walk.model.share != "screen" or not walk.host_in_room():
        return None
    line = soak_actions.step(walk.host, "screen_frame", r"^screen_frame ")
    if line != "screen_frame none":
        return "the host shows its own screen share: %s" % line.split()[1]
    return None


def check_shares(walk):
    complaint = wait_until(lambda: shares_agree(walk))
    if complaint is not None:
        raise ActionFailed(complaint)


def check_logs(walk, expected):
    """No client wrote an error-level line that none of the patterns expects."""
    import soak_actions
    import soak_logs
    patterns = tuple(soak_actions.EVERY_STEP) + tuple(expected)
    for client in walk.clients():
        found = soak_logs.unexpected_errors(client.logs.new_lines(), patterns)
        if found:
            raise ActionFailed("%s wrote %d unexpected error lines, the first: %s: %s"
                               % (client.name, len(found), found[0][0], found[0][1]))


def share_target(walk):
    """(x, y, w, h) on the screen of what the host's capture takes, and the
    X window shared (None for the screen or a region); None without one."""
    import soak_actions
    parts = soak_actions.step(walk.host, "share_target", r"^share_target ").split()
    if parts[1] == "rect":
        return tuple(int(value) for value in parts[2:6]), None
    if parts[1] == "screen":
        return (0, 0) + tuple(soak_actions.SCREEN_SIZE), None
    if parts[1] == "window":
        display_env = {"DISPLAY": walk.host._display, "PATH": "/usr/bin:/bin"}
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", parts[2]],
                                  capture_output=True, text=True, env=display_env, timeout=30)
        values = dict(line.split("=", 1) for line in geometry.stdout.split() if "=" in line)
        if "WIDTH" not in values:
            return None
        return ((int(values["X"]), int(values["Y"]), int(values["WIDTH"]),
                 int(values["HEIGHT"])), int(parts[2]))
    return None


SHARED_WINDOW_NOTICE = r"^message_dialog 你共享的窗口已关闭，共享已结束$"


def answer_shared_window_notice(walk):
    """The notice that the shared window closed, answered by its button."""
    import soak_actions
    host = walk.host
    lines = host.read()
    since = max((index for index, line in enumerate(lines) if line == "screen_sharing 1"),
                default=0)
    soak_actions.expect(host, SHARED_WINDOW_NOTICE, since)
    soak_actions.click(walk, host, "MessageButton")


def own_windows_out(walk):
    """While the host shares its screen, a region or a window, a viewer's
    frame shows none of the host's own windows (its floating bar and the
    like) where they lie over what is shared."""
    import soak_actions
    import soak_pictures
    if walk.model.share != "screen":
        return None
    viewers = walk.students_in_room()
    if not viewers:
        return None
    shared = share_target(walk)
    if shared is None:
        return "the host's capture takes nothing while it shares its %s" % getattr(
            walk.model, "screen_kind", "screen")
    target, shared_window = shared
    viewer = viewers[0]
    line = soak_actions.step(viewer, "screen_frame", r"^screen_frame ")
    parts = line.split()
    if parts[1] == "none":
        return "%s shows no page of the host's screen" % viewer.name
    frame, size = parts[1], (int(parts[2]), int(parts[3]))
    for window, name, x, y, width, height in shown_windows(walk.host):
        if shared_window is not None and int(window) == shared_window:
            continue  # the window the host chose to share
        if soak_pictures.overlap(target, (x, y, width, height)) is None:
            continue
        picture = soak_pictures.window_picture(walk.desktop.display, window)
        if soak_pictures.frame_shows(frame, size, target, (x, y, width, height), picture):
            return "%s's frame %s shows the host's window %r at %d,%d %dx%d" % (
                viewer.name, frame, name, x, y, width, height)
    return None


QUIET_WATCH_S = 32


def check_quiet_after_end(walk):
    """Once the room ended, no client writes a line that keeps coming every
    few seconds: nothing of the room runs on."""
    import soak_logs
    readers = {client: soak_logs.LogReader(client.logs.folder)
               for client in walk.clients() if client.running()}
    for reader in readers.values():
        reader.skip()
    time.sleep(QUIET_WATCH_S)  # the watch itself, not a wait for an event
    for client, reader in readers.items():
        found = soak_logs.repeating(reader.new_lines())
        if found:
            raise ActionFailed("%s writes again and again after the room ended: %s"
                               % (client.name, found[0]))


def check_more(walk, name):
    """The checks after each step beside check_all's. The error lines a step
    expects may still come during the next one (a retry after an outage)."""
    import soak_actions
    import soak_board
    import soak_chat
    import soak_dialogs
    repaints(walk)
    check_shares(walk)
    soak_board.check_more(walk)
    complaint = wait_until(lambda: soak_chat.check_once(walk))
    if complaint is not None:
        raise ActionFailed(complaint)
    complaint = wait_until(lambda: own_windows_out(walk))
    if complaint is not None:
        raise ActionFailed(complaint)
    complaint = own_share_shown(walk)
    if complaint is not None:
        raise ActionFailed(complaint)
    soak_dialogs.check_placements(walk)
    import soak_join
    complaint = soak_join.roles_complaint(walk)
    if complaint is not None:
        raise ActionFailed(complaint)
    import soak_mends
    previous = getattr(walk, "previous_action", None)
    check_logs(walk, tuple(soak_actions.EXPECTED_ERRORS.get(name, ()))
               + tuple(soak_actions.EXPECTED_ERRORS.get(previous, ()))
               + soak_mends.awaited_errors(walk))
    walk.previous_action = name
