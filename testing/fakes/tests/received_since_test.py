"""The room fake's list of received requests, whole or from an index on, as a
watch that reads it every second asks for it.

run: /usr/bin/python3 -m unittest discover -s testing/fakes/tests -p '*_test.py'
"""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from fakelib.control import ControlChannel  # noqa: E402
import local_services  # noqa: E402
import room_fake  # noqa: E402


class ReceivedSinceTest(unittest.TestCase):
    def setUp(self):
        self.fake = room_fake.RoomFake(local_services.DEFAULT_KEY, local_services.DEFAULT_IV,
                                       "127.0.0.1", None)
        self.control = ControlChannel()
        self.fake.register_commands(self.control)
        self.fake.received.extend({"path": "/p%d" % i} for i in range(3))

    def tearDown(self):
        self.fake.http.server.server_close()

    def paths(self, **fields):
        reply = self.control._dispatch(json.dumps(dict(fields, cmd="received")))
        self.assertTrue(reply["ok"], reply)
        return [request["path"] for request in reply["requests"]]

    def test_answers_the_requests_from_the_index_on(self):
        cases = [({}, ["/p0", "/p1", "/p2"]), ({"since": 0}, ["/p0", "/p1", "/p2"]),
                 ({"since": 2}, ["/p2"]), ({"since": 3}, []), ({"since": 9}, []),
                 # Not an index: the whole list, as without one.
                 ({"since": -1}, ["/p0", "/p1", "/p2"]), ({"since": "1"}, ["/p0", "/p1", "/p2"]),
                 ({"since": True}, ["/p0", "/p1", "/p2"])]
        for fields, paths in cases:
            with self.subTest(fields):
                self.assertEqual(self.paths(**fields), paths)


if __name__ == "__main__":
    unittest.main()
