"""Fake HTTP(S) server: behaviour per path, set by the test over stdin.

usage: http_fake.py [--host 127.0.0.1|::1]
                    [--tls FOLDER [--untrusted | --impostor] [--tls-host NAME]...]
Prints the port, then answers control commands (see fakelib/control.py):
  {"cmd": "route", "path": "/x", "behaviour": {...}}  (see fakelib/http.py)
  {"cmd": "requests"} -> {"requests": [...]}
  {"cmd": "connections"} -> {"connections": n, "idle_closes": m}
  {"cmd": "clear"}
With --tls, FOLDER/ca.pem is the authority the client must trust. The
certificate names 127.0.0.1, ::1 and each NAME (default: localhost).
--untrusted: another authority signs it; --impostor: another authority of
ca.pem's own name signs it.
"""
import argparse

from fakelib.control import ControlChannel
from fakelib.http import FakeHttp
from fakelib.tls import AUTHORITY_NAME, STRANGER_NAME, make_server_context


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1", choices=["127.0.0.1", "::1"])
    parser.add_argument("--tls")
    parser.add_argument("--untrusted", action="store_true")
    parser.add_argument("--impostor", action="store_true")
    parser.add_argument("--tls-host", action="append", default=[])
    args = parser.parse_args()
    context = None
    if args.tls:
        context = make_server_context(
            args.tls, hosts=tuple(args.tls_host or ["localhost"]),
            untrusted=args.untrusted or args.impostor,
            stranger_name=AUTHORITY_NAME if args.impostor else STRANGER_NAME)
    fake = FakeHttp(args.host, context)
    control = ControlChannel()
    fake.register_commands(control)
    fake.start()
    control.announce_port(fake.port)
    control.serve_forever()


if __name__ == "__main__":
    main()
