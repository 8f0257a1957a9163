"""Many class soaks, one walk per seed: `--seeds FIRST-LAST` (or a list,
`3,7,9-12`), up to `--side-by-side K` walks at once, each in a folder of its
own under `--folder` with its whole output in `soak.log`. A line per seed is
printed as each walk ends: passed with its steps, or the step, the failure and
the folder kept (a passed walk keeps only its log). Exits non-zero when a walk
failed.

usage: soak_seeds.py --driver PATH --seeds SPEC [--side-by-side K]
                     [--folder DIR] [class_soak.py options...]
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SOAK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "class_soak.py")
PASSED = re.compile(r"^soak: passed (\d+) steps with seed (\d+)")
FAILED = re.compile(r"^soak: FAILED at step (\d+) with seed (\d+): (.*)")


def seed_list(spec):
    """The seeds a spec names, in its order, each once: "5-8,12" gives 5, 6, 7, 8, 12."""
    seeds = []
    for part in spec.split(","):
        part = part.strip()
        match = re.fullmatch(r"(\d+)(?:-(\d+))?", part)
        if not match:
            raise ValueError("not a seed or a range of seeds: %r" % part)
        first = int(match.group(1))
        last = int(match.group(2)) if match.group(2) else first
        if last < first:
            raise ValueError("a range runs upwards: %r" % part)
        seeds.extend(seed for seed in range(first, last + 1) if seed not in seeds)
    return seeds


def outcome(seed, log_lines, folder, code):
    """Whether a walk passed, and the line its end gets, from what it printed."""
    for line in log_lines:
        failed = FAILED.match(line)
        if failed:
            return False, "seed %d: FAILED at step %s: %s (kept in %s)" % (
                seed, failed.group(1), failed.group(3), folder)
    for line in log_lines:
        passed = PASSED.match(line)
        if passed and code == 0:
            return True, "seed %d: passed %s steps" % (seed, passed.group(1))
    return False, "seed %d: FAILED before its walk ended (exit code %s; kept in %s)" % (
        seed, code, folder)


def keep_only_the_log(folder):
    for name in os.listdir(folder):
        if name != "soak.log":
            path = os.path.join(folder, name)
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.rmtree(path, ignore_errors=True)
            else:
                os.remove(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--seeds", required=True)
    parser.add_argument("--side-by-side", type=int, default=1)
    parser.add_argument("--folder")
    args, walk_options = parser.parse_known_args()
    if any(option == "--seed" or option.startswith("--seed=") for option in walk_options):
        parser.error("--seeds names every walk's seed: --seed goes with a single walk")
    try:
        seeds = seed_list(args.seeds)
    except ValueError as error:
        parser.error(str(error))
    if args.side_by_side < 1:
        parser.error("--side-by-side takes 1 or more")
    base = args.folder or tempfile.mkdtemp(prefix="kivo-soaks.")
    os.makedirs(base, exist_ok=True)
    print("soaks: seeds %s, %d side by side, in %s"
          % (" ".join(map(str, seeds)), args.side_by_side, base), flush=True)
    waiting = list(seeds)
    running = {}  # seed: (process, folder, log file)
    # Stopped from outside, every walk is stopped too: each stops what it started.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    try:
        failures = walk_all(args, walk_options, base, waiting, running)
    finally:
        for process, _, _ in running.values():
            if process.poll() is None:
                process.terminate()
        for process, _, _ in running.values():
            process.wait()
    print("soaks: %d of %d seeds passed" % (len(seeds) - failures, len(seeds)), flush=True)
    return 1 if failures else 0


def walk_all(args, walk_options, base, waiting, running):
    failures = 0
    while waiting or running:
        while waiting and len(running) < args.side_by_side:
            seed = waiting.pop(0)
            folder = os.path.join(base, "seed-%d" % seed)
            os.makedirs(folder, exist_ok=True)
            log = open(os.path.join(folder, "soak.log"), "w")
            process = subprocess.Popen(
                [sys.executable, SOAK, "--driver", args.driver, "--seed", str(seed),
                 "--folder", folder] + walk_options,
                stdout=log, stderr=subprocess.STDOUT)
            running[seed] = (process, folder, log)
        for seed, (process, folder, log) in list(running.items()):
            code = process.poll()
            if code is None:
                continue
            log.close()
            with open(os.path.join(folder, "soak.log"), errors="replace") as text:
                passed, line = outcome(seed, text.read().splitlines(), folder, code)
            failures += not passed
            if passed:
                keep_only_the_log(folder)
            print(line, flush=True)
            del running[seed]
        time.sleep(1)
    return failures


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.exit(130)
