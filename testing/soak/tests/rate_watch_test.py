"""The soak's watch of request rates: a client is flagged once it sent more
than the limit in each of RATE_RUN_S seconds in a row, and only then.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_checks  # noqa: E402

LIMIT = soak_checks.RATE_LIMIT
RUN = soak_checks.RATE_RUN_S


def second(**counts):
    """One second's requests: `uid=count` each."""
    return [{"path": "/meeting_room/heartbeat", "pairs": [["uid", int(uid[1:])]]}
            for uid, count in counts.items() for _ in range(count)]


class RateWatchTest(unittest.TestCase):
    def walk(self, seconds):
        watch = soak_checks.RateWatch(services=None)
        for requests in seconds:
            watch.take_second(requests)
        return watch

    def test_flags_only_a_run_of_busy_seconds_long_enough(self):
        cases = [
            ("at the limit for long", [second(u1=LIMIT)] * (RUN * 2), []),
            ("over it one second short", [second(u1=LIMIT + 1)] * (RUN - 1), []),
            ("over it for the whole run", [second(u1=LIMIT + 1)] * RUN,
             [("1", [LIMIT + 1] * RUN)]),
            ("a quiet second breaks the run",
             [second(u1=LIMIT + 1)] * (RUN - 1) + [second()] + [second(u1=LIMIT + 1)] * (RUN - 1),
             []),
            ("a second of another user breaks it",
             [second(u1=LIMIT + 1)] * (RUN - 1) + [second(u2=1)] + [second(u1=LIMIT + 1)], []),
            ("each user on its own",
             [second(u1=LIMIT + 1, u2=LIMIT + 5)] * RUN,
             [("1", [LIMIT + 1] * RUN), ("2", [LIMIT + 5] * RUN)]),
            ("a long flood is one finding", [second(u1=LIMIT + 1)] * (RUN * 3),
             [("1", [LIMIT + 1] * RUN)]),
        ]
        for name, seconds, floods in cases:
            with self.subTest(name):
                self.assertEqual(sorted(self.walk(seconds).floods), floods)

    def test_keeps_each_users_busiest_second_and_counts_requests_without_a_user(self):
        watch = self.walk([second(u1=3), second(u1=7, u2=1), second(u1=2),
                           [{"path": "/room/v2/login", "pairs": None}]])
        self.assertEqual(watch.busiest, {"1": 7, "2": 1, "?": 1})


if __name__ == "__main__":
    unittest.main()
