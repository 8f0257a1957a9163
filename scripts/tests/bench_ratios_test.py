"""The ratio table of scripts/bench over Google Benchmark JSON written here."""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent.parent / "bench_ratios.py"


def run(name, real_time, unit, **extra):
    return dict({"name": name, "run_name": name, "run_type": "iteration",
                 "real_time": real_time, "cpu_time": real_time, "time_unit": unit}, **extra)


def median(name, real_time, unit):
    return {"name": name + "_median", "run_name": name, "run_type": "aggregate",
            "aggregate_name": "median", "real_time": real_time, "cpu_time": real_time,
            "time_unit": unit}


def table(files):
    """{label: (ours, ours unit, reference, reference unit, ratio)} and the last line."""
    with tempfile.TemporaryDirectory() as folder:
        for index, benchmarks in enumerate(files):
            (pathlib.Path(folder) / f"p{index}.json").write_text(
                json.dumps({"context": {}, "benchmarks": benchmarks}))
        out = subprocess.run([sys.executable, str(SCRIPT), folder], check=True,
                             capture_output=True, text=True).stdout.splitlines()
    rows = {}
    for line in out[1:]:
        if line.startswith("without a partner: "):
            continue
        label, ours, ours_unit, ref, ref_unit, ratio = line.rsplit(None, 5)
        rows[label.strip()] = (ours, ours_unit, ref, ref_unit, ratio)
    return rows, out[-1]


class BenchRatiosTest(unittest.TestCase):
    def test_each_pair_is_compared_in_one_unit_and_shown_in_its_own(self):
        # (ours, reference, row as printed)
        cases = [
            (run("BM_SlotPage_Kivo/real_time", 197.0, "ns"),
             run("BM_SlotPage_Ref/real_time", 12.8, "ms"),
             ("SlotPage", ("197.0", "ns", "12.8", "ms", "1.54e-05"))),
            (run("BM_Posts_Kivo", 87.0, "ms"), run("BM_Posts_Ref", 44.0, "ms"),
             ("Posts", ("87.0", "ms", "44.0", "ms", "1.98"))),
            (run("BM_Parse_Kivo", 2.5, "us"), run("BM_Parse_Ref", 500.0, "ns"),
             ("Parse", ("2.5", "us", "500.0", "ns", "5"))),
            (run("BM_Open_Kivo", 1.5, "s"), run("BM_Open_Ref", 3000.0, "ms"),
             ("Open", ("1.5", "s", "3000.0", "ms", "0.5"))),
            (run("BM_Hash_Kivo/64", 250.0, "ns"), run("BM_Hash_Ref/64", 1.0, "us"),
             ("Hash/64", ("250.0", "ns", "1.0", "us", "0.25"))),
            (run("BM_Hash_Kivo/128", 3.0, "us"), run("BM_Hash_Ref/128", 1.0, "us"),
             ("Hash/128", ("3.0", "us", "1.0", "us", "3"))),
            # A unit missing from the JSON is Google Benchmark's default.
            (run("BM_Bare_Kivo", 40.0, "ns"), {"name": "BM_Bare_Ref", "run_type": "iteration",
                                               "real_time": 20.0, "cpu_time": 20.0},
             ("Bare", ("40.0", "ns", "20.0", "ns", "2"))),
        ]
        rows, _ = table([[ours, ref] for ours, ref, _ in cases])
        self.assertEqual(rows, dict(row for _, _, row in cases))

    def test_further_references_and_run_options_pair_up(self):
        rows, last = table([[
            run("BM_Cipher_Kivo/iterations:3", 2.0, "ms"),
            run("BM_Cipher_Ref/real_time", 4.0, "ms"),
            run("BM_Cipher_Ref_Gcm", 500.0, "us"),
            run("BM_Lonely_Kivo", 1.0, "ns"),
        ]])
        self.assertEqual(rows, {
            "Cipher": ("2.0", "ms", "4.0", "ms", "0.5"),
            "Cipher vs Gcm": ("2.0", "ms", "500.0", "us", "4"),
        })
        self.assertEqual(last, "without a partner: BM_Lonely_Kivo")

    def test_repetitions_are_read_by_their_median(self):
        rows, _ = table([[
            run("BM_Log_Kivo", 1.0, "us"), run("BM_Log_Kivo", 9.0, "us"),
            median("BM_Log_Kivo", 2.0, "us"),
            run("BM_Log_Ref", 9.0, "ns"), median("BM_Log_Ref", 4000.0, "ns"),
        ]])
        self.assertEqual(rows, {"Log": ("2.0", "us", "4000.0", "ns", "0.5")})

    def test_failed_runs_and_unknown_units_give_no_figure(self):
        rows, last = table([[
            run("BM_Page_Kivo", 5.0, "ms"),
            run("BM_Page_Ref", 0.0, "ms", error_occurred=True, error_message="no deck"),
            run("BM_Odd_Kivo", 5.0, "ms"), run("BM_Odd_Ref", 1.0, "min"),
            run("BM_Zero_Kivo", 5.0, "ms"), run("BM_Zero_Ref", 0.0, "ms"),
        ]])
        self.assertEqual(rows, {"Odd": ("5.0", "ms", "1.0", "min", "unit?"),
                                "Zero": ("5.0", "ms", "0.0", "ms", "nan")})
        self.assertEqual(last, "without a partner: BM_Page_Kivo")


if __name__ == "__main__":
    unittest.main()
