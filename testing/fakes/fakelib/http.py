"""An HTTP/1.1 server whose answers a test sets per path, recording requests.

A route's behaviour is a dict:
  status (200), body (text) or body_b64, headers ({name: value}),
  delay_ms (before answering), ignore_range (answer 200 whole to a Range),
  close_mid_body (announce the whole length, send half, close),
  drop (close the connection without answering),
  raw_b64 (send these bytes as the whole reply, no status line of ours, and close),
  close_idle_ms (answer, keep the connection that long, then close it unasked),
  mid_body_wait (a Python handler's function: send half the body, call it,
  then send the rest).
A route may be a list of behaviours: each request takes the next, the last
one repeats. Fakes built on this module add Python handlers for paths with
`add_handler(path, fn)`; fn(request) returns a behaviour dict, and hold the
bodies sent to a path half-way with `hold_bodies(path, wait)`: half of each
such body is read, wait() is called, then the rest is read.
"""
import base64
import http.server
import socket
import socketserver
import threading
import time
import urllib.parse

from fakelib.sockets import without_delay


class Request:
    def __init__(self, method, target, headers, body, connection_id):
        self.method = method
        self.target = target
        parsed = urllib.parse.urlsplit(target)
        self.path = parsed.path
        self.query = parsed.query
        self.headers = headers  # list of [name, value] in arrival order
        self.body = body
        self.connection_id = connection_id

    def header(self, name):
        for key, value in self.headers:
            if key.lower() == name.lower():
                return value
        return None

    def to_json(self):
        record = {
            "method": self.method,
            "target": self.target,
            "path": self.path,
            "query": self.query,
            "headers": self.headers,
            "body_b64": base64.b64encode(self.body).decode(),
            "connection": self.connection_id,
        }
        try:
            record["body"] = self.body.decode("utf-8")
        except UnicodeDecodeError:
            pass
        return record


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "KivoFake/1"

    def log_message(self, *args):  # keep stdout for the control channel
        pass

    def _read_body(self):
        if (self.headers.get("Transfer-Encoding") or "").lower() == "chunked":
            chunks = []
            while True:
                size_line = self.rfile.readline()
                if not size_line:
                    break
                size = int(size_line.split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    break
                chunks.append(self.rfile.read(size))
                self.rfile.readline()
            return b"".join(chunks)
        length = int(self.headers.get("Content-Length") or 0)
        if length <= 0:
            return b""
        wait = self.server.fake.body_hold_for(urllib.parse.urlsplit(self.path).path)
        if wait is None:
            return self.rfile.read(length)
        half = self.rfile.read(length // 2)
        wait()
        return half + self.rfile.read(length - len(half))

    def _serve(self):
        # The standard library has already answered an "Expect: 100-continue".
        body = self._read_body()
        request = Request(self.command, self.path, [[k, v] for k, v in self.headers.items()],
                          body, self.server.connection_id_of(self.connection))
        self.server.fake.record(request)
        behaviour = self.server.fake.behaviour_for(request)
        self._answer(request, behaviour)

    def _answer(self, request, behaviour):
        delay = behaviour.get("delay_ms", 0)
        if delay:
            time.sleep(delay / 1000.0)
        if behaviour.get("drop"):
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        if "raw_b64" in behaviour:
            self.wfile.write(base64.b64decode(behaviour["raw_b64"]))
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        status = int(behaviour.get("status", 200))
        if "body_b64" in behaviour:
            payload = base64.b64decode(behaviour["body_b64"])
        else:
            payload = behaviour.get("body", "").encode("utf-8")
        headers = dict(behaviour.get("headers", {}))
        range_header = request.header("Range")
        if (range_header and status == 200 and not behaviour.get("ignore_range")
                and range_header.startswith("bytes=")):
            start_text, _, end_text = range_header[6:].partition("-")
            start = int(start_text or 0)
            end = int(end_text) if end_text else len(payload) - 1
            headers["Content-Range"] = "bytes %d-%d/%d" % (start, end, len(payload))
            payload = payload[start:end + 1]
            status = 206
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        no_body = status in (204, 304) or 100 <= status < 200 or request.method == "HEAD"
        if not no_body or (request.method == "HEAD" and status not in (204, 304)):
            # A HEAD answer announces the length the GET would carry.
            self.send_header("Content-Length", str(len(payload)))
        if no_body:
            self._send_head_and(b"")
            return
        wait = behaviour.get("mid_body_wait")
        if wait is not None:
            self._send_head_and(payload[:len(payload) // 2])
            self.wfile.flush()
            wait()
            self.wfile.write(payload[len(payload) // 2:])
            return
        if behaviour.get("close_mid_body"):
            self._send_head_and(payload[:len(payload) // 2])
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        self._send_head_and(payload)
        idle = behaviour.get("close_idle_ms")
        if idle is not None:
            self.wfile.flush()
            time.sleep(idle / 1000.0)
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            self.server.fake.count_idle_close()

    def _send_head_and(self, payload):
        # The head that send_header gathered and the body in one write: one
        # segment (one record under TLS) the client reads whole.
        self._headers_buffer.append(b"\r\n")
        self.wfile.write(b"".join(self._headers_buffer) + payload)
        self._headers_buffer = []

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = do_OPTIONS = _serve


class _Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 128  # tests open many connections at once

    def __init__(self, address, family, fake, tls_context):
        self.address_family = family
        self.fake = fake
        self._tls_context = tls_context
        self._ids = {}
        self._ids_lock = threading.Lock()
        super().__init__(address, _Handler)

    def get_request(self):
        sock, address = super().get_request()
        # Replies the standard library writes in parts (its error pages, the
        # interim 100 before a final answer) leave at once too.
        without_delay(sock)
        if self._tls_context is not None:
            # The handshake runs on the connection's own thread (finish_request):
            # a slow or silent client must not hold up the accept loop.
            sock = self._tls_context.wrap_socket(sock, server_side=True,
                                                 do_handshake_on_connect=False)
        return sock, address

    def finish_request(self, request, client_address):
        try:
            if self._tls_context is not None:
                request.do_handshake()  # a refused handshake is no connection
            with self._ids_lock:
                self._ids[id(request)] = len(self._ids) + 1
            self.fake.count_connection()
            if self._tls_context is None and request.recv(1, socket.MSG_PEEK) == b"\x16":
                # A TLS client on this plain port would wait for a server hello
                # until its own time-out; end it at once.
                request.shutdown(socket.SHUT_RDWR)
                return
        except OSError:
            return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass  # failed handshakes and resets are part of the tests

    def connection_id_of(self, sock):
        with self._ids_lock:
            return self._ids.get(id(sock), 0)


class FakeHttp:
    def __init__(self, host="127.0.0.1", tls_context=None):
        family = socket.AF_INET6 if ":" in host else socket.AF_INET
        self._lock = threading.Lock()
        self._routes = {}
        self._handlers = {}
        self._body_holds = {}
        self._requests = []
        self._connections = 0
        self._idle_closes = 0
        self.server = _Server((host, 0), family, self, tls_context)
        self.port = self.server.server_address[1]

    def start(self):
        thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        thread.start()

    def add_handler(self, path, function):
        with self._lock:
            self._handlers[path] = function

    def hold_bodies(self, path, wait):
        """`wait` None lets the bodies of `path` through again."""
        with self._lock:
            if wait is None:
                self._body_holds.pop(path, None)
            else:
                self._body_holds[path] = wait

    def body_hold_for(self, path):
        with self._lock:
            return self._body_holds.get(path)

    def set_route(self, path, behaviour):
        with self._lock:
            self._routes[path] = list(behaviour) if isinstance(behaviour, list) else [behaviour]

    def take_route(self, path):
        """The next behaviour of a route set by set_route (None without one)."""
        with self._lock:
            queue = self._routes.get(path)
            if not queue:
                return None
            return queue.pop(0) if len(queue) > 1 else queue[0]

    def record(self, request):
        with self._lock:
            self._requests.append(request)

    def count_connection(self):
        with self._lock:
            self._connections += 1

    def count_idle_close(self):
        with self._lock:
            self._idle_closes += 1

    def behaviour_for(self, request):
        with self._lock:
            handler = self._handlers.get(request.path)
            queue = self._routes.get(request.target) or self._routes.get(request.path) \
                or self._routes.get("*")
            if handler is None and queue is not None:
                return queue.pop(0) if len(queue) > 1 else queue[0]
        if handler is not None:
            return handler(request)
        return {"status": 404, "body": "no route"}

    def requests(self):
        with self._lock:
            return [request.to_json() for request in self._requests]

    def register_commands(self, control):
        control.on("route", lambda c: self.set_route(c["path"], c.get("behaviour", {})))
        control.on("requests", lambda c: {"requests": self.requests()})
        control.on("clear", lambda c: self._clear())
        control.on("connections", lambda c: {"connections": self._connections,
                                              "idle_closes": self._idle_closes})

    def _clear(self):
        with self._lock:
            self._requests = []
            self._connections = 0
            self._idle_closes = 0
