"""The soak's memory check: a client fails it when its own memory or its
descriptors grew past the bounds since the first round, and only then; a
client started again since is another process and is not compared.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_figures  # noqa: E402
from soak_actions import ActionFailed  # noqa: E402

MB = 1024
LIMIT = soak_figures.MEMORY_GROWTH_LIMIT_KB
FDS = soak_figures.DESCRIPTOR_GROWTH_LIMIT
# (starts, own kB, descriptors, PSS kB)
FIRST = {"host": (1, 100 * MB, 120, 180 * MB)}


class FiguresCheckTest(unittest.TestCase):
    def test_bounds(self):
        cases = [
            ("unchanged", (1, 100 * MB, 120, 180 * MB), None),
            ("own memory at the bound", (1, 100 * MB + LIMIT, 120, 180 * MB), None),
            ("own memory past it", (1, 100 * MB + LIMIT + 1, 120, 180 * MB),
             "host grew from %d to %d kB of its own memory" % (100 * MB, 100 * MB + LIMIT + 1)),
            # The libraries' pages fell to fewer sharers: not the client's.
            ("PSS alone past it", (1, 100 * MB, 120, 180 * MB + 3 * LIMIT), None),
            ("descriptors at the bound", (1, 100 * MB, 120 + FDS, 180 * MB), None),
            ("descriptors past it", (1, 100 * MB, 121 + FDS, 180 * MB),
             "host holds %d descriptors, 120 after the first round" % (121 + FDS)),
            ("started again since", (2, 200 * MB, 200, 300 * MB), None),
            ("less than before", (1, 60 * MB, 90, 100 * MB), None),
        ]
        for name, last, failure in cases:
            with self.subTest(name):
                if failure is None:
                    soak_figures.check_figures(None, FIRST, {"host": last})
                else:
                    with self.assertRaises(ActionFailed) as raised:
                        soak_figures.check_figures(None, FIRST, {"host": last})
                    self.assertEqual(str(raised.exception), failure)

    def test_a_client_not_there_in_the_first_round_is_not_compared(self):
        soak_figures.check_figures(None, FIRST, {"student9": (1, 900 * MB, 900, 900 * MB)})


    def test_the_first_round_keeps_each_clients_most(self):
        taken = [
            {"host": (1, 90 * MB, 118, 170 * MB), "student1": (1, 70 * MB, 100, 150 * MB)},
            # The host just joined a fresh room: its memory is low.
            {"host": (1, 60 * MB, 121, 140 * MB), "student1": (1, 80 * MB, 99, 145 * MB)},
            # student1 was started again; student2 came.
            {"host": (1, 85 * MB, 119, 175 * MB), "student1": (2, 50 * MB, 90, 130 * MB),
             "student2": (1, 65 * MB, 95, 140 * MB)},
        ]
        first = None
        for now in taken:
            first = soak_figures.with_first_round(first, now)
        self.assertEqual(first, {
            "host": (1, 90 * MB, 121, 175 * MB),
            "student1": (2, 50 * MB, 90, 130 * MB),
            "student2": (1, 65 * MB, 95, 140 * MB),
        })
        self.assertEqual(taken[0]["host"], (1, 90 * MB, 118, 170 * MB))  # not changed

    def test_a_first_round_is_each_processes_own(self):
        seen = {}
        steps = [
            # (action, running clients -> starts, the clients a reading is due to)
            ("chat", {"host": 1, "student1": 1}, {"host", "student1"}),
            ("chat", {"host": 1, "student1": 1}, set()),
            ("mute_all", {"host": 1, "student1": 1}, {"host", "student1"}),
            # student1 was started again: its kinds begin anew.
            ("chat", {"host": 1, "student1": 2}, {"student1"}),
            ("mute_all", {"host": 1, "student1": 2}, {"student1"}),
            ("mute_all", {"host": 1, "student1": 2}, set()),
            # A student that came later has its own first round too.
            ("chat", {"host": 1, "student1": 2, "student2": 1}, {"student2"}),
            ("chat", {"host": 1, "student1": 2, "student2": 1}, set()),
        ]
        for number, (action, running, due) in enumerate(steps):
            with self.subTest(number=number, action=action):
                self.assertEqual(soak_figures.first_round_due(seen, running, action), due)

    def test_a_first_round_still_owed_a_reading_at_the_end_is_closed_by_it(self):
        # The walk of seed 9507's end: student1, started again late, met its
        # first document share, which stayed open to the end; the end's
        # reading is the first that holds the document's pages. The host
        # has run since the start and met nothing new: its growth is growth.
        rounds = soak_figures.FirstRounds()
        running = {"host": 1, "student1": 1}
        rounds.went_on(running, "share_document")
        rounds.take({"host": (1, 120 * MB, 110, 140 * MB), "student1": (1, 90 * MB, 113, 99 * MB)})
        running["student1"] = 3
        rounds.went_on(running, "chat")
        rounds.take({"host": (1, 119 * MB, 110, 140 * MB), "student1": (3, 85 * MB, 113, 99 * MB)})
        # A share opened: no reading while it is open, to the walk's end.
        rounds.went_on(running, "share_document")
        rounds.went_on(running, "chat")
        self.assertEqual(rounds.owed, {"student1"})
        settled = (3, 113 * MB, 113, 132 * MB)
        self.assertEqual(rounds.close({"host": (1, 120 * MB, 110, 140 * MB), "student1": settled}),
                         ["student1"])
        soak_figures.check_figures(None, rounds.figures, {"student1": settled})
        leaking = (1, 120 * MB + LIMIT + 1, 110, 140 * MB)
        with self.assertRaises(ActionFailed) as raised:
            soak_figures.check_figures(None, rounds.figures, {"host": leaking, "student1": settled})
        self.assertTrue(str(raised.exception).startswith("host grew"), raised.exception)

    def test_a_first_round_closed_by_a_reading_is_judged_at_the_end(self):
        rounds = soak_figures.FirstRounds()
        rounds.went_on({"host": 1}, "share_document")
        rounds.take({"host": (1, 100 * MB, 110, 140 * MB)})
        rounds.went_on({"host": 1}, "share_document")
        grown = (1, 100 * MB + LIMIT + 1, 110, 140 * MB)
        self.assertEqual(rounds.close({"host": grown}), [])
        with self.assertRaises(ActionFailed):
            soak_figures.check_figures(None, rounds.figures, {"host": grown})

    def test_a_figure_is_each_clients_lowest_over_its_readings(self):
        readings = [
            {"host": (1, 96 * MB, 121, 176 * MB), "student1": (1, 70 * MB, 100, 150 * MB)},
            # Frames in flight; a buffer no frame took not let go yet.
            {"host": (1, 99 * MB, 120, 179 * MB), "student1": (1, 72 * MB, 101, 152 * MB)},
            # student1 was started again between readings.
            {"host": (1, 90 * MB, 122, 171 * MB), "student1": (2, 75 * MB, 95, 155 * MB)},
            {"host": (1, 91 * MB, 119, 172 * MB), "student1": (2, 74 * MB, 96, 154 * MB)},
        ]
        lowest = {}
        for rows in readings:
            lowest = soak_figures.merged(lowest, rows, min)
        self.assertEqual(lowest, {
            "host": (1, 90 * MB, 119, 171 * MB),
            "student1": (2, 74 * MB, 95, 154 * MB),
        })


class CountingClient:
    """A client whose descriptor count goes through `counts`, then stays."""

    def __init__(self, name, starts, counts):
        self.name = name
        self.starts = starts
        self._counts = list(counts)

    def running(self):
        return True

    def descriptors(self):
        return self._counts.pop(0) if len(self._counts) > 1 else self._counts[0]


class CountingWalk:
    def __init__(self, clients):
        self._clients = clients

    def clients(self):
        return self._clients


class DescriptorSettleTest(unittest.TestCase):
    def test_a_count_past_the_bound_is_read_again_until_it_falls_within_it(self):
        over = (1, 100 * MB, 121 + FDS, 180 * MB)
        cases = [
            # Idle pooled threads let their descriptors go a while after a share.
            # Read no more once within it (the deadline is far).
            ("falls within the bound", (1, [121 + FDS, 125 + FDS, 119 + FDS, 100]),
             119 + FDS, None),
            # Held for good: still past the bound at the deadline.
            ("stays past it", (1, [121 + FDS]), 121 + FDS,
             "host holds %d descriptors, 120 after the first round" % (121 + FDS)),
            # Another process since the end's reading: its count is not this one's.
            ("started again", (2, [10]), 121 + FDS,
             "host holds %d descriptors, 120 after the first round" % (121 + FDS)),
        ]
        for name, (starts, counts), settled, failure in cases:
            with self.subTest(name):
                walk = CountingWalk([CountingClient("host", starts, counts)])
                deadline_s = 600 if failure is None else 1.5
                last = soak_figures.settle_descriptors(walk, FIRST, {"host": over},
                                                       deadline_s=deadline_s)
                self.assertEqual(last["host"], over[:2] + (settled,) + over[3:])
                if failure is None:
                    soak_figures.check_figures(walk, FIRST, last)
                else:
                    with self.assertRaises(ActionFailed) as raised:
                        soak_figures.check_figures(walk, FIRST, last)
                    self.assertEqual(str(raised.exception), failure)

    def test_a_count_within_the_bound_is_not_read_again(self):
        walk = CountingWalk([CountingClient("host", 1, [])])
        within = {"host": (1, 100 * MB, 120 + FDS, 180 * MB)}
        self.assertEqual(soak_figures.settle_descriptors(walk, FIRST, within), within)


if __name__ == "__main__":
    unittest.main()
