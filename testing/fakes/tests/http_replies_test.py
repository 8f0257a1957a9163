"""Every answer of the fakes' HTTP layer leaves at once and whole: a client
reads each reply, head and body, in its first read, over plain TCP and TLS,
and the fake's end of every connection sends without Nagle's delay.

run: /usr/bin/python3 -m unittest discover -s testing/fakes/tests -p '*_test.py'
"""
import base64
import os
import shutil
import socket
import ssl
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)

from fakelib.http import FakeHttp  # noqa: E402
from fakelib.tls import make_server_context  # noqa: E402
from socket_ends import own_end_has_no_delay  # noqa: E402

RAW = b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi"


def status_and_body(reply):
    head, _, body = reply.partition(b"\r\n\r\n")
    return int(head.split(b" ", 2)[1]), head, body


class HttpRepliesTest(unittest.TestCase):
    # (what is sent, route behaviour, status, body as read in the first read)
    CASES = [
        (b"POST /json HTTP/1.1\r\nHost: h\r\nContent-Length: 7\r\n\r\n{\"a\":1}",
         {"body": "{\"ret\": {\"code\": 0}}"}, 200, b"{\"ret\": {\"code\": 0}}"),
        (b"GET /file HTTP/1.1\r\nHost: h\r\nRange: bytes=2-5\r\n\r\n",
         {"body": "0123456789"}, 206, b"2345"),
        (b"GET /open HTTP/1.1\r\nHost: h\r\nRange: bytes=7-\r\n\r\n",
         {"body": "0123456789"}, 206, b"789"),
        (b"GET /whole HTTP/1.1\r\nHost: h\r\nRange: bytes=2-5\r\n\r\n",
         {"body": "0123456789", "ignore_range": True}, 200, b"0123456789"),
        (b"HEAD /file HTTP/1.1\r\nHost: h\r\n\r\n", {"body": "0123456789"}, 200, b""),
        (b"HEAD /none HTTP/1.1\r\nHost: h\r\n\r\n", {"status": 204, "body": "x"}, 204, b""),
        (b"DELETE /gone HTTP/1.1\r\nHost: h\r\n\r\n", {"status": 204, "body": "x"}, 204, b""),
        (b"GET /same HTTP/1.1\r\nHost: h\r\n\r\n", {"status": 304, "body": "x"}, 304, b""),
        (b"GET /hint HTTP/1.1\r\nHost: h\r\n\r\n", {"status": 100, "body": "x"}, 100, b""),
        (b"GET /missing HTTP/1.1\r\nHost: h\r\n\r\n", None, 404, b"no route"),
        (b"PUT /late HTTP/1.1\r\nHost: h\r\nContent-Length: 1\r\n\r\nx",
         {"status": 500, "body": "later", "delay_ms": 1}, 500, b"later"),
    ]

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="http_replies_")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def start(self, tls):
        fake = FakeHttp("127.0.0.1", make_server_context(self.folder) if tls else None)
        fake.start()
        self.addCleanup(fake.server.server_close)
        self.addCleanup(fake.server.shutdown)
        return fake

    def connect(self, fake, tls):
        sock = socket.create_connection(("127.0.0.1", fake.port), timeout=30)
        if tls:
            context = ssl.create_default_context(cafile=os.path.join(self.folder, "ca.pem"))
            sock = context.wrap_socket(sock, server_hostname="localhost")
        self.addCleanup(sock.close)
        return sock

    def test_each_reply_is_read_whole_in_one_read(self):
        for tls in (False, True):
            fake = self.start(tls)
            for sent, behaviour, status, body in self.CASES:
                if behaviour is not None:
                    fake.set_route(sent.split(b" ")[1].decode(), behaviour)
                with self.subTest(tls=tls, request=sent.split(b"\r\n")[0]):
                    sock = self.connect(fake, tls)
                    # Several on one connection: a held second write shows
                    # once the client has stopped acknowledging at once.
                    for _ in range(4):
                        sock.sendall(sent)
                        got_status, head, got_body = status_and_body(sock.recv(65536))
                        self.assertEqual((got_status, got_body), (status, body))
                        # A HEAD answer announces the length a GET would carry;
                        # answers that never carry a body announce none.
                        length = (b"Content-Length: 10" if sent.startswith(b"HEAD") and
                                  status == 200 else b"Content-Length: %d" % len(body))
                        if status in (100, 204, 304):
                            self.assertNotIn(b"Content-Length", head)
                        else:
                            self.assertIn(length, head)
                    self.assertTrue(own_end_has_no_delay(sock))

    def test_interim_and_cut_and_raw_replies_leave_whole(self):
        for tls in (False, True):
            fake = self.start(tls)
            fake.set_route("/up", {"body": "stored"})
            fake.set_route("/half", {"body": "abcdefgh", "close_mid_body": True})
            fake.set_route("/raw", {"raw_b64": base64.b64encode(RAW).decode()})
            with self.subTest(tls=tls, reply="100 then 200"):
                sock = self.connect(fake, tls)
                sock.sendall(b"POST /up HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\n"
                             b"Content-Length: 4\r\n\r\n")
                self.assertEqual(sock.recv(65536), b"HTTP/1.1 100 Continue\r\n\r\n")
                self.assertTrue(own_end_has_no_delay(sock))
                sock.sendall(b"data")
                self.assertEqual(status_and_body(sock.recv(65536))[::2], (200, b"stored"))
            with self.subTest(tls=tls, reply="cut"):
                sock = self.connect(fake, tls)
                sock.sendall(b"GET /half HTTP/1.1\r\nHost: h\r\n\r\n")
                status, head, body = status_and_body(sock.recv(65536))
                self.assertEqual((status, body), (200, b"abcd"))
                self.assertIn(b"Content-Length: 8", head)
            with self.subTest(tls=tls, reply="raw"):
                sock = self.connect(fake, tls)
                sock.sendall(b"GET /raw HTTP/1.1\r\nHost: h\r\n\r\n")
                self.assertEqual(sock.recv(65536), RAW)

    def test_a_held_body_is_read_half_way_then_whole_once_let_go(self):
        fake = self.start(False)
        fake.set_route("/store", {"body": "kept"})
        reached, go = threading.Event(), threading.Event()

        def wait():
            reached.set()
            go.wait(30)
        fake.hold_bodies("/store", wait)
        sock = self.connect(fake, False)
        sock.sendall(b"PUT /store?x=1 HTTP/1.1\r\nHost: h\r\nContent-Length: 8\r\n\r\nabcd")
        self.assertTrue(reached.wait(30))
        fake.hold_bodies("/store", None)
        go.set()
        sock.sendall(b"efgh")
        self.assertEqual(status_and_body(sock.recv(65536))[::2], (200, b"kept"))
        self.assertEqual(fake.requests()[-1]["body"], "abcdefgh")
        self.assertIsNone(fake.body_hold_for("/store"))

    def test_requests_are_recorded_and_routes_answer_in_turn(self):
        fake = self.start(False)
        fake.set_route("/turns", [{"body": "first"}, {"body": "then"}])
        answers = []
        for _ in range(2):
            sock = self.connect(fake, False)
            for _ in range(2):
                sock.sendall(b"POST /turns HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n"
                             b"\r\n3;x=y\r\nabc\r\n10\r\n0123456789abcdef\r\n0\r\nT: v\r\n\r\n")
                answers.append(status_and_body(sock.recv(65536))[2])
            sock.close()
        self.assertEqual(answers, [b"first", b"then", b"then", b"then"])
        records = fake.requests()
        self.assertEqual([r["connection"] for r in records], [1, 1, 2, 2])
        self.assertEqual({r["body"] for r in records}, {"abc0123456789abcdef"})
        self.assertEqual(fake._connections, 2)
        # A handler of a fake takes a route's behaviours the same way.
        fake.set_route("/taken", [{"body": "a"}, {"body": "b"}])
        self.assertEqual([fake.take_route("/taken")["body"] for _ in range(3)], ["a", "b", "b"])
        self.assertIsNone(fake.take_route("/unset"))

    def test_a_range_to_the_end_names_its_bytes_and_tls_on_the_plain_port_ends_at_once(self):
        fake = self.start(False)
        fake.set_route("/file", {"body": "0123456789"})
        sock = self.connect(fake, False)
        sock.sendall(b"GET /file HTTP/1.1\r\nHost: h\r\nRange: bytes=7-\r\n\r\n")
        status, head, body = status_and_body(sock.recv(65536))
        self.assertEqual((status, body), (206, b"789"))
        self.assertIn(b"Content-Range: bytes 7-9/10", head)
        # A TLS client on the plain port is not left waiting for a server hello.
        context = ssl.create_default_context()
        with self.assertRaises(OSError) as refused:
            with context.wrap_socket(socket.create_connection(("127.0.0.1", fake.port),
                                                              timeout=20),
                                     server_hostname="localhost"):
                pass
        self.assertNotIsInstance(refused.exception, socket.timeout)

    def test_the_standard_librarys_error_pages_leave_without_delay(self):
        # Its error page goes out in two writes: only the socket option keeps
        # the second from waiting. The connection ends with the page, so the
        # option is read after an answer before it.
        for tls in (False, True):
            fake = self.start(tls)
            fake.set_route("/pot", {"body": "tea"})
            with self.subTest(tls=tls):
                sock = self.connect(fake, tls)
                sock.sendall(b"GET /pot HTTP/1.1\r\nHost: h\r\n\r\n")
                self.assertEqual(status_and_body(sock.recv(65536))[::2], (200, b"tea"))
                self.assertTrue(own_end_has_no_delay(sock))
                sock.sendall(b"BREW /pot HTTP/1.1\r\nHost: h\r\n\r\n")
                reply = b""
                while b"</html>" not in reply:
                    chunk = sock.recv(65536)
                    self.assertTrue(chunk, reply)
                    reply += chunk
                self.assertEqual(status_and_body(reply)[0], 501)


if __name__ == "__main__":
    unittest.main()
