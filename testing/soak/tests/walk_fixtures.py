"""Small stand-ins of a walk, its clients and its services for the tests
of the soak's checks: a client is the lines its scripted user wrote."""
import argparse

from soak_client import Client


class ShownLines:
    def __init__(self, name, lines, running=True, uid=None):
        self.name = name
        self.uid = uid
        self.lines = lines
        self._running = running

    def read(self):
        return self.lines

    def running(self):
        return self._running

    def state(self):
        client = object.__new__(Client)
        client.read = lambda: self.lines
        return client.state()


class Services:
    def __init__(self, room):
        self.room = room

    def rooms(self):
        return {"r1": self.room}


class Walk:
    """A walk that meets every fault of soak_mends.py unless told which."""

    def __init__(self, room, clients, with_faults=("all",)):
        self.room = "r1"
        self.services = Services(room)
        self._clients = clients
        self.args = argparse.Namespace(with_faults=set(with_faults))

    def clients(self):
        return self._clients


def assert_complaint(test, found, complaint):
    """A check found nothing where `complaint` is None, else a complaint
    that begins with it."""
    if complaint is None:
        test.assertIsNone(found)
    else:
        test.assertTrue(found is not None and found.startswith(complaint), found)
