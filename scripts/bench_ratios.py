"""Pairs BM_<Thing>_Kivo with BM_<Thing>_Ref in Google Benchmark JSON output
and prints both times and the ratio (ours / reference; below 1 is faster).
A further reference BM_<Thing>_Ref_<Name> gets a row "<Thing> vs <Name>"."""
import json
import pathlib
import re
import sys


def main(folder: str) -> int:
    rows = {}
    for path in sorted(pathlib.Path(folder).glob("*.json")):
        data = json.loads(path.read_text())
        for bench in data.get("benchmarks", []):
            if bench.get("run_type") == "aggregate":
                continue
            match = re.match(r"BM_(.+?)_(Kivo|Ref(?:_\w+)?)(/.*)?$", bench["name"])
            if not match:
                continue
            thing, side, args = match.groups()
            entry = rows.setdefault(thing + (args or ""), {})
            if side.startswith("Ref_"):
                entry.setdefault("others", {})[side[len("Ref_"):]] = bench
            else:
                entry[side] = bench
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
            unit = ours.get("time_unit", "ns")
            ratio = ours["real_time"] / ref["real_time"] if ref["real_time"] else float("nan")
            print(f"{label:48} {ours['real_time']:>11.1f} {unit:2} {ref['real_time']:>11.1f}"
                  f" {unit:2} {ratio:>8.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
