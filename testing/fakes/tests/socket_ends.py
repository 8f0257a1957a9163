"""The fake's end of a test's own loopback connection, when the fake runs in
the test's process."""
import os
import socket
import stat
import time


def own_end_has_no_delay(client):
    """TCP_NODELAY of the other end of `client`'s connection, which a fake in
    this process holds; None when no socket of this process is that end."""
    mine = client.getsockname()
    for name in os.listdir("/proc/self/fd"):
        try:
            if not stat.S_ISSOCK(os.fstat(int(name)).st_mode):
                continue
            other = socket.fromfd(int(name), client.family, socket.SOCK_STREAM)
        except OSError:
            continue
        with other:
            try:
                if other.getpeername() != mine:
                    continue
            except OSError:
                continue
            return other.getsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY) != 0
    return None


def wait_for_no_delay(client, seconds=10.0):
    """True as soon as the fake's end of `client`'s connection has
    TCP_NODELAY set (it is set just after the fake accepts); False when
    `seconds` pass first."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if own_end_has_no_delay(client):
            return True
        time.sleep(0.01)
    return False
