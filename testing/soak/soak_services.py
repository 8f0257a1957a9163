"""The local services for the soak (testing/fakes/local_services.py), with
their control channel: what the rooms hold, which requests arrived, and a
stall of the whole process (SIGSTOP, then SIGCONT) as an outage."""
import json
import os
import signal
import subprocess
import threading

import soak_paths

START_DEADLINE_S = 60
# A stalled services process answers nothing, its control channel included.
REPLY_DEADLINE_S = 120


class ServicesError(RuntimeError):
    pass


class Services:
    def __init__(self, folder, media=None):
        self.folder = folder
        self.settings = os.path.join(folder, "settings.json")
        self._log = open(os.path.join(folder, "services.log"), "w")
        self._process = subprocess.Popen(
            [soak_paths.PYTHON, soak_paths.LOCAL_SERVICES, "--tls", os.path.join(folder, "tls"),
             "--settings", self.settings] + (["--media", media] if media else []),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log,
            text=True, bufsize=1)
        self._lock = threading.Lock()
        self.ports = json.loads(self._read_line(START_DEADLINE_S))
        self.stalled = False

    @property
    def pid(self):
        return self._process.pid

    def _read_line(self, deadline_s):
        result = []
        reader = threading.Thread(target=lambda: result.append(self._process.stdout.readline()),
                                  daemon=True)
        reader.start()
        reader.join(deadline_s)
        if not result or not result[0]:
            raise ServicesError("the local services did not answer within %d s" % deadline_s)
        return result[0]

    def command(self, name, **fields):
        with self._lock:
            self._process.stdin.write(json.dumps(dict(fields, cmd=name)) + "\n")
            self._process.stdin.flush()
            reply = json.loads(self._read_line(REPLY_DEADLINE_S))
        if not reply.get("ok", False):
            raise ServicesError("%s: %s" % (name, reply.get("error")))
        return reply

    def rooms(self):
        return {room["room_id"]: room for room in self.command("room.rooms")["rooms"]}

    def disks(self):
        """Every cloud disk: {"uid", "zoom_type", "files": [{"file_id",
        "file_name", "file_type", "parent", ...}]}."""
        return self.command("room.cloud_disks")["disks"]

    def requests_since(self, index):
        return self.command("room.received", since=index)["requests"]

    def stall(self):
        os.kill(self._process.pid, signal.SIGSTOP)
        self.stalled = True

    def resume(self):
        os.kill(self._process.pid, signal.SIGCONT)
        self.stalled = False

    def running(self):
        return self._process.poll() is None

    def stop(self):
        if self.stalled:
            self.resume()
        try:
            self._process.stdin.close()
        except OSError:
            pass
        try:
            self._process.wait(20)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        self._log.close()
