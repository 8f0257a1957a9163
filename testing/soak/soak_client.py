"""One demo client of the soak: the end-to-end tests' scripted user
(demo/tests/e2e_driver) in a home of its own, told its steps through its
input, and what it wrote to its result file read back as the client's state:
its user ID, whether it is in the room, and the members it lists."""
import os
import re
import shutil
import signal
import subprocess
import time

from soak_logs import LogReader

POLL_S = 0.2
# Programs a client starts whose memory is not the client's.
OTHER_PROGRAMS = ("KivoRecord",)
# The browser pages' helper processes (their command name is cut to 15
# characters), whose part of a client's memory is shown apart.
BROWSER_HELPERS = ("QtWebEngineProc",)


class Client:
    def __init__(self, name, role, driver, folder, services, display, args):
        self.name = name
        self.role = role  # "host" or "student"
        self._driver = driver
        self._folder = folder
        self._services = services
        self._display = display
        self._args = list(args)
        self.home = os.path.join(folder, name + "-home")
        self.shots = os.path.join(folder, "shots")
        self.result = os.path.join(folder, name + ".result")
        self.process = None
        self.lines = []
        self._offset = 0
        self._partial = b""
        self.starts = 0
        self.uid = None
        self.nickname = name
        # The libraries' log files (the demo's data folder, by program name).
        self.logs = LogReader(os.path.join(self.home, "data", os.path.basename(driver), "logs"))

    # -- the process ---------------------------------------------------------
    def start(self, fresh_home=False, by_hand=False):
        """`by_hand`: a student that waits in the join window for a walker's
        pointer and keys instead of joining by itself."""
        if fresh_home:
            shutil.rmtree(self.home, ignore_errors=True)
        os.makedirs(self.home, exist_ok=True)
        os.chmod(self.home, 0o700)  # it is the client's runtime folder too
        os.makedirs(self.shots, exist_ok=True)
        env = dict(os.environ,
                   HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_CACHE_HOME=os.path.join(self.home, "cache"), XDG_RUNTIME_DIR=self.home,
                   KIVO_HALLA_SETTINGS=self._services.settings,
                   KIVO_STRATA_RELAY="127.0.0.1:%d" % self._services.ports["relay"],
                   DISPLAY=self._display, QT_QPA_PLATFORM="xcb", QT_QUICK_BACKEND="software",
                   # A screen share sends the desktop, the other clients' windows
                   # on it; the scripted user shows no window of its own there.
                   DEMO_E2E_DESKTOP_WALK="1")
        if by_hand:
            env["DEMO_E2E_JOIN_BY_HAND"] = "1"
        # The browser view's sandbox cannot run as root; nobody else turns it off.
        if os.geteuid() == 0:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        self.starts += 1
        # A start begins a new result file: the state read is this run's.
        self.lines = []
        self._offset = 0
        self._partial = b""
        if os.path.exists(self.result):
            os.replace(self.result, "%s.%d" % (self.result, self.starts - 1))
        log = open(os.path.join(self._folder, "%s.%d.log" % (self.name, self.starts)), "wb")
        self.process = subprocess.Popen(
            [self._driver, self.role, self.result, self.shots] + self._args,
            stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT, env=env,
            start_new_session=True)
        log.close()

    def running(self):
        return self.process is not None and self.process.poll() is None

    def send(self, command):
        self.process.stdin.write((command + "\n").encode())
        self.process.stdin.flush()

    def kill(self):
        if self.running():
            os.killpg(self.process.pid, signal.SIGKILL)
        if self.process is not None:
            self.process.wait()

    def stop(self, deadline_s=30):
        if not self.running():
            return
        try:
            self.process.stdin.close()  # its input ends: it leaves and quits
            self.process.wait(deadline_s)
        except (OSError, subprocess.TimeoutExpired):
            self.kill()

    # -- what it wrote -------------------------------------------------------
    def read(self):
        try:
            with open(self.result, "rb") as f:
                f.seek(self._offset)
                chunk = f.read()
        except FileNotFoundError:
            return self.lines
        self._offset += len(chunk)
        data = self._partial + chunk
        *whole, self._partial = data.split(b"\n")
        self.lines.extend(line.decode("utf-8", "replace") for line in whole)
        return self.lines

    def mark(self):
        """Where the lines written from now on begin."""
        return len(self.read())

    def wait_line(self, pattern, since, deadline_s):
        """The first line from `since` on that matches, or None at the deadline."""
        expression = re.compile(pattern)
        end = time.monotonic() + deadline_s
        while True:
            for line in self.read()[since:]:
                if expression.search(line):
                    return line
            if time.monotonic() >= end or not self.running():
                return None
            time.sleep(POLL_S)

    def state(self):
        """uid, whether it is in a room, the members it lists, the room ID,
        and whether the join mask's failure page shows over its room."""
        uid, in_room, members, room, failed = None, False, set(), None, None
        failure_page = False
        for line in self.read():
            word, _, rest = line.partition(" ")
            if word == "join_mask_failure":
                failure_page = True
            elif word in ("join", "leave") or line == "join_mask hidden":
                failure_page = False
            if word == "user":
                uid = rest.strip()
            elif word == "room":
                room = rest.strip()
            elif word == "join":
                in_room = rest.strip() == "0"
                failed = None if in_room else rest.strip()
                members = set()
            elif word == "leave":
                in_room = False
                members = set()
            elif word == "member_join":
                members.add(rest.strip())
            elif word == "member_leave":
                members.discard(rest.strip())
        return {"uid": uid, "in_room": in_room, "members": members, "room": room,
                "join_failed": failed, "failure_page": failure_page}

    # -- the process's figures -----------------------------------------------
    def memory_kb(self):
        """(own, pss, helpers) in kB, of the client and every process it
        started but the local recorder (another program that runs only while
        it records): `pss` their proportional set size, `own` the part of it
        in anonymous and shared-memory pages, `helpers` the part of `own` in
        the browser pages' helper processes. The rest of PSS is file pages,
        the libraries' code above all, whose share moves with every other
        process that maps the same files (a browser view starting in another
        client, another program on the machine), not with what the client
        holds."""
        own = pss = helpers = 0
        for pid in _tree(self.process.pid):
            command = _command(pid)
            if command in OTHER_PROGRAMS:
                continue
            try:
                with open("/proc/%d/smaps_rollup" % pid) as f:
                    for line in f:
                        key, _, value = line.partition(":")
                        if key == "Pss":
                            pss += int(value.split()[0])
                        elif key in ("Pss_Anon", "Pss_Shmem"):
                            own += int(value.split()[0])
                            if command in BROWSER_HELPERS:
                                helpers += int(value.split()[0])
            except OSError:
                pass
        return own, pss, helpers

    def descriptors(self):
        try:
            return len(os.listdir("/proc/%d/fd" % self.process.pid))
        except OSError:
            return 0


def _command(pid):
    try:
        with open("/proc/%d/comm" % pid) as f:
            return f.read().strip()
    except OSError:
        return ""


def _tree(top):
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], [top]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(parents.get(pid, []))
    return found
