"""Pairs BM_<Thing>_Kivo with BM_<Thing>_Ref in Google Benchmark JSON output
and prints both times and the ratio (ours / reference; below 1 is faster).
A further reference BM_<Thing>_Ref_<Name> gets a row "<Thing> vs <Name>".

Each time is shown in the unit its benchmark reports; the ratio is taken on
both times in nanoseconds. With repetitions the median stands for a run.
Run options in a name (/real_time, /iterations:3, ...) do not keep a pair
apart, and a benchmark left without its partner is named at the end."""
import json
import pathlib
import re
import sys

NANOSECONDS_PER = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
# Name parts that say how a benchmark was run, not what it measures.
RUN_OPTIONS = re.compile(r"/(?:real_time|manual_time|process_time|iterations:\d+|repeats:\d+"
                         r"|min_time:[\d.]+s?|min_warmup_time:[\d.]+s?)(?=/|$)")
NAME = re.compile(r"BM_(.+?)_(Kivo|Ref(?:_\w+)?)(/.*)?$")


def nanoseconds(bench):
    """The benchmark's real time in nanoseconds; None for a unit not known."""
    factor = NANOSECONDS_PER.get(bench.get("time_unit", "ns"))
    return None if factor is None else bench["real_time"] * factor


def figure(bench):
    return f"{bench['real_time']:>11.1f} {bench.get('time_unit', 'ns'):2}"


def ratio_text(ours, ref):
    ours_ns, ref_ns = nanoseconds(ours), nanoseconds(ref)
    if ours_ns is None or ref_ns is None:
        return "unit?"
    if not ref_ns:
        return "nan"
    # Three significant digits: a ratio far below 1 stays readable.
    return f"{ours_ns / ref_ns:.3g}"


def representative_runs(benchmarks):
    """One row per benchmark: its median aggregate when repeated, else its run."""
    runs, medians = {}, {}
    for bench in benchmarks:
        if bench.get("error_occurred"):
            continue
        if bench.get("run_type") == "aggregate":
            if bench.get("aggregate_name") == "median":
                medians[bench.get("run_name", bench["name"])] = bench
            continue
        runs[bench.get("run_name", bench["name"])] = bench
    runs.update(medians)
    return runs


def collect(folder):
    rows, unpaired = {}, []
    for path in sorted(pathlib.Path(folder).glob("*.json")):
        data = json.loads(path.read_text())
        for name, bench in representative_runs(data.get("benchmarks", [])).items():
            match = NAME.match(RUN_OPTIONS.sub("", name))
            if not match:
                continue
            thing, side, args = match.groups()
            entry = rows.setdefault(thing + (args or ""), {"names": []})
            entry["names"].append(name)
            if side.startswith("Ref_"):
                entry.setdefault("others", {})[side[len("Ref_"):]] = bench
            else:
                entry[side] = bench
    for key, entry in rows.items():
        if "Kivo" not in entry or ("Ref" not in entry and not entry.get("others")):
            unpaired += entry["names"]
    return rows, sorted(unpaired)


def main(folder: str) -> int:
    rows, unpaired = collect(folder)
    if not rows:
        print("no benchmark pairs found")
        return 0
    print(f"{'benchmark':48} {'ours':>14} {'reference':>14} {'ratio':>8}")
    for key, pair in sorted(rows.items()):
        ours = pair.get("Kivo")
        references = [(key, pair.get("Ref"))]
        references += [(f"{key} vs {name}", bench)
                       for name, bench in sorted(pair.get("others", {}).items())]
        for label, ref in references:
            if not ours or not ref:
                continue
            print(f"{label:48} {figure(ours)} {figure(ref)} {ratio_text(ours, ref):>8}")
    if unpaired:
        print("without a partner: " + ", ".join(unpaired))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
