"""The fakes that write their own binary replies (push, name service, network
detection) send without Nagle's delay: a reply written in parts, or a push
right after a reply, does not wait for the client's acknowledgement.

run: /usr/bin/python3 -m unittest discover -s testing/fakes/tests -p '*_test.py'
"""
import os
import socket
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)

import detect_fake  # noqa: E402
import name_service_fake  # noqa: E402
import push_fake  # noqa: E402
from socket_ends import wait_for_no_delay  # noqa: E402


class OwnProtocolSocketsTest(unittest.TestCase):
    def test_each_fake_accepts_connections_without_delay(self):
        # Accepting needs none of the message classes.
        fakes = {
            "push": lambda: push_fake.PushServer("127.0.0.1", None, None),
            "name service": lambda: name_service_fake.NameService("127.0.0.1", None),
            "detection": lambda: detect_fake.Server(None),
        }
        for name, make in fakes.items():
            with self.subTest(fake=name):
                fake = make()
                fake.start()
                listener = getattr(fake, "listener", None) or fake.tcp
                self.addCleanup(listener.close)
                client = socket.create_connection(("127.0.0.1", fake.port), timeout=30)
                self.addCleanup(client.close)
                self.assertTrue(wait_for_no_delay(client))


if __name__ == "__main__":
    unittest.main()
