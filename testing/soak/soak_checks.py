"""What must always hold in the soak, each checked within a long deadline
that returns as soon as it holds:
- every client runs and its event loop answers;
- no client sends more than RATE_LIMIT room requests a second for
  RATE_RUN_S seconds running;
- what each client shows agrees with the local services' record: it is in
  the room the services hold it in, it lists exactly their members, its
  own microphone is what they record, and so is each member's camera as it
  shows it (soak_devices.py);
- each client's PSS and open descriptors after the last step stay within
  bounds of their values after the first round.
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
PSS_GROWTH_LIMIT_KB = 20 * 1024
DESCRIPTOR_GROWTH_LIMIT = 10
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


def check_all(walk):
    for client in walk.clients():
        if not client.running():
            raise ActionFailed("%s ended (exit status %s)" % (client.name,
                                                               client.process.returncode))
        if not responsive(client):
            raise ActionFailed("%s does not answer" % client.name)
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


def figures(walk):
    return {client.name: (client.starts, client.pss_kb(), client.descriptors())
            for client in walk.clients() if client.running()}


def check_figures(walk, first, last):
    for name, (starts, pss, descriptors) in last.items():
        if name not in first or first[name][0] != starts:
            continue  # started again since: another process
        if pss - first[name][1] > PSS_GROWTH_LIMIT_KB:
            raise ActionFailed("%s grew from %d to %d kB" % (name, first[name][1], pss))
        if descriptors - first[name][2] > DESCRIPTOR_GROWTH_LIMIT:
            raise ActionFailed("%s holds %d descriptors, %d after the first round"
                               % (name, descriptors, first[name][2]))


def figures_text(walk):
    last = figures(walk)
    rows = ["soak: figures (PSS kB and descriptors, after the first round -> at the end):"]
    for name, (starts, pss, descriptors) in sorted(last.items()):
        first = (walk.first_figures or {}).get(name)
        if first and first[0] == starts:
            rows.append("  %s: %d -> %d kB, %d -> %d descriptors"
                        % (name, first[1], pss, first[2], descriptors))
        else:
            rows.append("  %s: %d kB, %d descriptors (started again since)"
                        % (name, pss, descriptors))
    rows.append("  busiest second of each user: %s" % walk.rate_watch.busiest)
    return "\n".join(rows)


__all__ = ["RateWatch", "check_all", "expect"]
