"""A TCP listener and a UDP socket bound to the same loopback port number."""
import socket


def bind_tcp_and_udp(host):
    """(listening TCP socket, UDP socket) on one free port of host; retries
    while the UDP side of a fresh TCP port is taken."""
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    for _ in range(50):
        tcp = socket.socket(family, socket.SOCK_STREAM)
        tcp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        tcp.bind((host, 0))
        udp = socket.socket(family, socket.SOCK_DGRAM)
        try:
            udp.bind((host, tcp.getsockname()[1]))
        except OSError:
            tcp.close()
            udp.close()
            continue
        tcp.listen(16)
        return tcp, udp
    raise RuntimeError("no port free for both TCP and UDP")
