"""The control channel every fake shares.

A fake prints its port on the first line of standard output, then reads one
JSON command per line on standard input and answers each with one JSON line.
End of input stops the fake. Commands are dispatched to handler functions
registered by the fake; errors come back as {"ok": false, "error": text}.
"""
import json
import sys
import threading


class ControlChannel:
    def __init__(self):
        self._handlers = {}
        self._write_lock = threading.Lock()

    def on(self, name, handler):
        self._handlers[name] = handler

    def announce_port(self, port):
        self._write(str(port))

    def serve_forever(self):
        for line in sys.stdin:
            line = line.strip()
            if not line:
                continue
            self._write(json.dumps(self._dispatch(line)))

    def _dispatch(self, line):
        try:
            command = json.loads(line)
        except ValueError as error:
            return {"ok": False, "error": "bad json: %s" % error}
        if not isinstance(command, dict):
            return {"ok": False, "error": "command is not an object"}
        handler = self._handlers.get(command.get("cmd"))
        if handler is None:
            return {"ok": False, "error": "unknown command %r" % command.get("cmd")}
        try:
            reply = handler(command)
        except Exception as error:  # a fake must keep answering
            return {"ok": False, "error": "%s: %s" % (type(error).__name__, error)}
        reply = reply or {}
        reply.setdefault("ok", True)
        return reply

    def _write(self, text):
        with self._write_lock:
            sys.stdout.write(text + "\n")
            sys.stdout.flush()
