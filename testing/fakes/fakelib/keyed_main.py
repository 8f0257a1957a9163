"""The command line of the fakes that read bodies under the general body key.

usage: <fake>.py --key KEY --iv IV [--host 127.0.0.1|::1]
                 [--tls FOLDER [--tls-host NAME]...]
`run(make_fake)` parses it, builds the fake with make_fake(key, iv, host,
tls_context) (an object with `http` and `register_commands`), prints its port
and serves the control channel until its input ends.
"""
import argparse

from fakelib.control import ControlChannel
from fakelib.tls import make_server_context


def run(make_fake):
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1", choices=["127.0.0.1", "::1"])
    parser.add_argument("--key", required=True)
    parser.add_argument("--iv", required=True)
    parser.add_argument("--tls")
    parser.add_argument("--tls-host", action="append", default=[])
    args = parser.parse_args()
    context = None
    if args.tls:
        context = make_server_context(args.tls, hosts=tuple(["localhost"] + args.tls_host))
    fake = make_fake(args.key, args.iv, args.host, context)
    control = ControlChannel()
    fake.register_commands(control)
    fake.http.start()
    control.announce_port(fake.http.port)
    control.serve_forever()
