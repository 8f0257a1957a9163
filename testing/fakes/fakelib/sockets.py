"""TCP connections of the fakes."""
import socket


def without_delay(sock):
    """Turns Nagle's algorithm off on a connection and returns it. With it on,
    a reply written in two parts, or two replies in a row, holds its second
    write until the peer acknowledges the first: a client that delays its
    acknowledgements (about 40 ms) then waits that long for every reply."""
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return sock
