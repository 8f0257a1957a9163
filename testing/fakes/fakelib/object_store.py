"""The object store's signed PUT, as the fakes check it.

`ObjectStore.put(request)` checks a PUT of "/<object>": the four headers
Date, Content-Type, Authorization and x-oss-security-token in this order, the
bucket host, and the signature recomputed with HMAC-SHA1 under the secret.
It records every PUT (with what `annotate(request, record)` adds) and answers
200, or 403 on a bad request. A fake that
accepted any signature would hide signing faults, so nothing is skipped.
"""
import base64
import email.utils
import hashlib
import hmac
import threading

HEADERS = ["date", "content-type", "authorization", "x-oss-security-token"]
CONTENT_TYPE = "application/x-www-form-urlencoded"


class ObjectStore:
    def __init__(self, annotate=None):
        self._annotate = annotate
        self._lock = threading.Lock()
        self._puts = []
        self.oss = None

    def configure(self, command):
        """{"bucket", "object", "id", "secret", "token", "end_point"} of a command;
        "delay_ms" holds every answer back (a transfer in flight)."""
        self.oss = {"bucket": command["bucket"], "object": command["object"],
                    "id": command["id"], "secret": command["secret"],
                    "token": command["token"], "end_point": command["end_point"],
                    "delay_ms": int(command.get("delay_ms", 0))}
        return "/" + command["object"]

    def puts(self):
        with self._lock:
            return list(self._puts)

    def put(self, request):
        oss = self.oss
        names = [name.lower() for name, _ in request.headers]
        record = {"path": request.path, "ok": False, "reason": "", "size": len(request.body),
                  "headers": request.headers, "host": request.header("Host") or "",
                  "sha1": hashlib.sha1(request.body).hexdigest()}
        try:
            if request.method != "PUT":
                raise ValueError("method %s" % request.method)
            positions = []
            for name in HEADERS:
                if name not in names:
                    raise ValueError("missing header %s" % name)
                positions.append(names.index(name))
            if positions != sorted(positions):
                raise ValueError("headers out of order: %s" % names)
            date = request.header("Date")
            if email.utils.parsedate_to_datetime(date) is None or not date.endswith(" GMT"):
                raise ValueError("bad date %r" % date)
            if request.header("Content-Type") != CONTENT_TYPE:
                raise ValueError("bad content type")
            token = request.header("x-oss-security-token")
            if token != oss["token"]:
                raise ValueError("bad security token")
            expected_host = "%s.%s" % (oss["bucket"], oss["end_point"])
            if request.header("Host") not in (expected_host, expected_host.split(":")[0]):
                raise ValueError("bad host %s" % request.header("Host"))
            to_sign = "PUT\n\n%s\n%s\nx-oss-security-token:%s\n/%s/%s" % (
                CONTENT_TYPE, date, token, oss["bucket"], oss["object"])
            mac = hmac.new(oss["secret"].encode(), to_sign.encode(), hashlib.sha1).digest()
            expected = "OSS %s:%s" % (oss["id"], base64.b64encode(mac).decode())
            if request.header("Authorization") != expected:
                raise ValueError("bad signature")
            record["ok"] = True
        except Exception as error:
            record["reason"] = "%s: %s" % (type(error).__name__, error)
        if self._annotate:
            self._annotate(request, record)
        with self._lock:
            self._puts.append(record)
        return {"status": 200 if record["ok"] else 403, "body": "",
                "delay_ms": oss.get("delay_ms", 0) if oss else 0}
