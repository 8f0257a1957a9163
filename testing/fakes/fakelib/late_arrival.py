"""Has the next call of a path arrive after the one that follows it, as two
calls sent together on two connections may.

arm(path): the next call of `path` is held half-way through its body until
another call of `path` has been carried out (carried_out(path) says so), or
for `limit_s` at most (a client that sends its second call only once the
first is answered). Then the path is let through again.
"""
import threading


class LateArrival:
    def __init__(self, http, limit_s=3.0):
        self._http = http
        self._limit_s = limit_s
        self._lock = threading.Lock()
        self._armed = {}  # path: {"held": bool, "passed": Event}

    def arm(self, path):
        if not isinstance(path, str) or not path.startswith("/"):
            raise ValueError("path must be a text starting with /")
        entry = {"held": False, "passed": threading.Event()}
        with self._lock:
            self._armed[path] = entry
        self._http.hold_bodies(path, lambda: self._hold(path, entry))
        return {}

    def _hold(self, path, entry):
        with self._lock:
            first = not entry["held"]
            entry["held"] = True
        if not first:
            return
        entry["passed"].wait(self._limit_s)
        with self._lock:
            if self._armed.get(path) is entry:
                del self._armed[path]
                self._http.hold_bodies(path, None)

    def carried_out(self, path):
        with self._lock:
            entry = self._armed.get(path)
        # The held call itself is carried out only after its path is disarmed.
        if entry is not None and entry["held"]:
            entry["passed"].set()
