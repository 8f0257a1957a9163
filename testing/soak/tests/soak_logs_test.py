"""The soak's log reader over log files the clients wrote (tests/logs: lines
of a soak's run, as the libraries scrambled them), and its test of error
lines against the patterns a step expects.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_logs  # noqa: E402

WRITTEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "logs")


class LogReaderTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="soak-logs.")
        self.addCleanup(shutil.rmtree, self.folder)
        for name in os.listdir(WRITTEN):
            shutil.copy(os.path.join(WRITTEN, name), self.folder)

    def test_reads_every_librarys_file_in_the_clear(self):
        lines = soak_logs.LogReader(self.folder).new_lines()
        self.assertEqual(
            [(name, text[:60]) for name, text in lines],
            [("kivo_strata_engine.log", "[strata][info] engine started: app id 1000001, signature ff*"),
             ("kivo_strata_engine.log", "[strata][warn] relay link stalled (the relay went silent); c"),
             ("kivoapplog1.txt", "[2026-12-31 15:39:15.632] [app] [info] [AppEntry][void KivoS"),
             ("kivoapplog1.txt", "[2026-12-31 15:39:16.559] [app] [warning] [15:39:16][Halla]["),
             ("kivoapplog1.txt", "[2026-12-31 15:39:16.791] [app] [error] [ERROR][CurrentShari"),
             ("kivoapplog1.txt", "[2026-12-31 15:41:24.018] [app] [error] [15:41:24][Halla][19"),
             ("kivodocslog1.txt", "[2026-12-31 15:39:16,96][notice][thread:1941][KEY_DOCAPI][ki"),
             ("kivohalladclog1.txt", "[2026-12-31 15:39:15.572] [headinfo] [info] 210628_171116-he"),
             ("kivohalladclog1.txt", "[2026-12-31 15:39:15.573] [halladc] [error] [LoadLastUserDet")])

    def test_keys_are_the_codes_own(self):
        # The data-centre logger's, the document library's, the gateway's.
        self.assertEqual(soak_logs.code_keys(), [b"k9v", b"kDv", b"kvg"])

    def test_a_file_the_rotation_renames_is_read_on_and_its_successor_from_its_start(self):
        reader = soak_logs.LogReader(self.folder)
        reader.skip()
        key = soak_logs.code_keys()[0]
        app = os.path.join(self.folder, "kivoapplog1.txt")
        os.rename(app, os.path.join(self.folder, "kivoapplog2.txt"))
        with open(app, "wb") as f:
            f.write(soak_logs.scramble(b"[2026-12-31 16:00:00.000] [app] [info] first", key) + b"\n")
        self.assertEqual(reader.new_lines(),
                         [("kivoapplog1.txt", "[2026-12-31 16:00:00.000] [app] [info] first")])

    def test_each_line_is_read_once_and_a_new_file_under_a_name_from_its_start(self):
        reader = soak_logs.LogReader(self.folder)
        reader.skip()
        app = os.path.join(self.folder, "kivoapplog1.txt")
        key = soak_logs.code_keys()[0]
        record = soak_logs.scramble(b"[2026-12-31 16:00:00.000] [app] [error] later", key)
        with open(app, "ab") as f:
            f.write(record + b"\n" + record[:10])  # the last record half written
        self.assertEqual(reader.new_lines(),
                         [("kivoapplog1.txt", "[2026-12-31 16:00:00.000] [app] [error] later")])
        self.assertEqual(reader.new_lines(), [])
        os.remove(app)  # rolled over: the name holds a new, shorter file
        with open(app, "wb") as f:
            f.write(record + b"\n")
        self.assertEqual(len(reader.new_lines()), 1)

    def test_only_error_lines_no_pattern_expects_are_unexpected(self):
        docs_key = soak_logs.code_keys()[1]
        docs_error = soak_logs.unscramble_line(soak_logs.scramble(
            b"[2026-12-31 15:39:16,96][error][thread:1941][KEY_DOCAPI] no page", docs_key),
            soak_logs.code_keys()).decode()
        lines = soak_logs.LogReader(self.folder).new_lines() + [
            ("kivodocslog1.txt", docs_error),
            ("kivo_strata_engine.log", "[strata][error] relay refused"),
            ("kivoapplog1.txt", "[2026-12-31 15:39:16.791] [app] [critical] gone")]
        cases = [
            ("nothing expected", [],
             ["invalid sharing module, null", "room is nullptr", "load failed", "no page",
              "relay refused", "gone"]),
            ("two expected", [r"invalid sharing module, null$", r"TRoomLayoutMgr::leave.*room is"],
             ["load failed", "no page", "relay refused", "gone"]),
            ("a warning or an info never counts", [r".*"], []),
        ]
        for name, expected, left in cases:
            with self.subTest(name):
                found = soak_logs.unexpected_errors(lines, expected)
                self.assertEqual(len(found), len(left))
                for (_, text), end in zip(found, left):
                    self.assertTrue(text.endswith(end), text)


def record(second, text, logger="gateway", level="warning"):
    return "[2027-01-01 17:%02d:%02d.%03d] [%s] [%s] %s" % (
        second // 60, second % 60, 7 * second % 1000, logger, level, text)


class RepeatingLinesTest(unittest.TestCase):
    def test_a_record_written_again_every_few_seconds_repeats(self):
        timer = "[17:00:%02d][Gateway][1402] can't find timestamp in rsp, seq: %d"
        cases = [
            ("every 10 s, three times",
             [("gw.txt", record(t, timer % (t % 60, t))) for t in (0, 10, 20)], 1),
            ("the warning told before the transport's line under it",
             [(name, record(t, text, level=level)) for t in (0, 10, 20)
              for name, text, level in (("conn.txt", "WriteBody length: %d" % t, "info"),
                                        ("gw.txt", timer % (t % 60, t), "warning"))], 2),
            ("twice only", [("gw.txt", record(t, timer % (t % 60, t))) for t in (0, 10)], 0),
            ("a burst within a second is one",
             [("gw.txt", record(0, "retry %d" % n)) for n in range(5)], 0),
            ("a burst, then once more", [("gw.txt", record(0, "retry 1")),
                                         ("gw.txt", record(1, "retry 2")),
                                         ("gw.txt", record(3, "retry 3"))], 0),
            ("three different lines", [("app.txt", record(t, text, "app", "info"))
                                       for t, text in ((0, "left"), (5, "list shown"),
                                                       (10, "login window"))], 0),
            ("the same text in two files is two records",
             [("a.txt", record(0, "tick")), ("b.txt", record(5, "tick")),
              ("a.txt", record(10, "tick"))], 0),
            ("lines without a stamp are not judged",
             [("engine.log", "[strata][info] tick")] * 5, 0),
        ]
        for name, lines, count in cases:
            with self.subTest(name):
                found = soak_logs.repeating(lines)
                self.assertEqual(len(found), count, found)
                if count:
                    self.assertIn("can't find timestamp in rsp", found[0])


if __name__ == "__main__":
    unittest.main()
