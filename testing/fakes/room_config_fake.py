"""Fake room service for the configuration request "/config/getv2".

usage: room_config_fake.py --key KEY --iv IV [--host 127.0.0.1|::1]
The feedback fake's encrypted-POST checks and commands ("reply",
"decrypted", "requests", ...) on the path "/config/getv2" as well; see
feedback_fake.py.
"""
import argparse

from fakelib.control import ControlChannel
from feedback_fake import FeedbackFake

CONFIG_PATH = "/config/getv2"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1", choices=["127.0.0.1", "::1"])
    parser.add_argument("--key", required=True)
    parser.add_argument("--iv", required=True)
    args = parser.parse_args()
    fake = FeedbackFake(args.key, args.iv, args.host)
    fake.replies[CONFIG_PATH] = {"json": {"ret": {"code": 0}}}
    fake.http.add_handler(CONFIG_PATH, fake._encrypted_post)
    control = ControlChannel()
    fake.register_commands(control)
    fake.http.start()
    control.announce_port(fake.http.port)
    control.serve_forever()


if __name__ == "__main__":
    main()
