"""The clients' log files read back in the clear, and their error-level lines.

Each library scrambles its records with its own key (the data-centre
library's logger, which writes the app, connection, gateway and data-centre
files, and the document library's own): byte i of a record is combined by
exclusive-or with key byte (i modulo the key's length), except where the
byte or the result would be a zero byte or a line feed. That is its own
inverse, so a record is unscrambled by scrambling it again. The keys are the
code's built-in settings, read from where the code keeps them; a line is
unscrambled with the key under which it reads as a record.
"""
import os
import re

import soak_paths

# (file, the expression that holds the key), one per key the code keeps.
KEY_SOURCES = (
    ("datacenter/kernel/log/kivo_halla_logger.cpp", r'kKivoLogPass\[\]\s*=\s*"([^"]+)"'),
    ("docsview/sdk/kivo_docs_builtins.cpp", r'log_scramble_key\s*=\s*"([^"]+)"'),
    ("gateway/core/gateway_builtins.h", r'kKivoLogPass\[\]\s*=\s*"([^"]+)"'),
)
# A record's head: the logger's time stamp, then the level in its place.
RECORD_HEAD = re.compile(rb"^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d[.,]\d+\]")
HEAD_BYTES = 32
# Error-level records: the data-centre logger's ("[time] [logger] [level]"),
# the document library's ("[time][level]") and the engine stand-in's.
ERROR_LEVEL = (
    re.compile(r"^\[[^\]]+\] \[[^\]]+\] \[(error|critical)\]"),
    re.compile(r"^\[[^\]]+\]\[(error|panic)\]"),
    re.compile(r"^\[strata\]\[error\]"),
)
# The files written in the clear (the engine stand-in's, the whiteboard's:
# the latter has no level in its lines).
PLAIN_FILES = ("kivo_strata_engine.log",)


def code_keys(root=soak_paths.ROOT):
    """The scramble keys as the code keeps them, in KEY_SOURCES' order."""
    keys = []
    for path, expression in KEY_SOURCES:
        with open(os.path.join(root, path), encoding="utf-8") as f:
            found = re.search(expression, f.read())
        if found is None:
            raise RuntimeError("no log key in %s" % path)
        key = found.group(1).encode()
        if key not in keys:
            keys.append(key)
    return keys


def scramble(data, key):
    out = bytearray(data)
    for i, byte in enumerate(out):
        mixed = byte ^ key[i % len(key)]
        if byte not in (0, 10) and mixed not in (0, 10):
            out[i] = mixed
    return bytes(out)


def unscramble_line(line, keys):
    """The line in the clear: under the first key it reads as a record with,
    else as it is (a plain line, or the rest of a record of several lines)."""
    if RECORD_HEAD.match(line):
        return line
    for key in keys:
        # The head tells the key: only then is the whole line worked through.
        if RECORD_HEAD.match(scramble(line[:HEAD_BYTES], key)):
            return scramble(line, key)
    return line


def is_error(text):
    return any(level.match(text) for level in ERROR_LEVEL)


class LogReader:
    """The lines each log file of a folder gained since the last read."""

    def __init__(self, folder, keys=None):
        self.folder = folder
        self.keys = keys if keys is not None else code_keys()
        # Bytes read of each file by its inode: a file the rotation renames
        # ("…1.txt" to "…2.txt") is read on from where it was.
        self._offsets = {}

    def _files(self):
        try:
            names = sorted(os.listdir(self.folder))
        except FileNotFoundError:
            return []
        return [name for name in names
                if name.endswith(".txt") or name in PLAIN_FILES]

    def new_lines(self):
        """[(file name, text)] written since the last call; whole lines only."""
        found = []
        for name in self._files():
            path = os.path.join(self.folder, name)
            try:
                with open(path, "rb") as f:
                    status = os.fstat(f.fileno())
                    offset = self._offsets.get(status.st_ino, 0)
                    if status.st_size < offset:
                        offset = 0  # cut short: written anew
                    f.seek(offset)
                    chunk = f.read()
            except OSError:
                continue
            whole = chunk[:chunk.rfind(b"\n") + 1]
            self._offsets[status.st_ino] = offset + len(whole)
            for line in whole.split(b"\n")[:-1]:
                found.append((name, unscramble_line(line, self.keys).decode("utf-8", "replace")))
        return found

    def skip(self):
        """What the files hold now is read: only later lines count."""
        self.new_lines()


def unexpected_errors(lines, expected):
    """The error-level lines that match none of the expected patterns."""
    patterns = [re.compile(pattern) for pattern in expected]
    return [(name, text) for name, text in lines
            if is_error(text) and not any(pattern.search(text) for pattern in patterns)]


# -- lines that keep coming ------------------------------------------------------
# A record's own stamps: the logger's date and time, and the time some
# libraries write again inside the text.
STAMPS = re.compile(r"^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d[.,]\d+\]\s*|\[\d\d:\d\d:\d\d\]")
TIME_OF = re.compile(r"^\[\d{4}-\d\d-\d\d (\d\d):(\d\d):(\d\d)[.,](\d+)\]")
NUMBERS = re.compile(r"\d+")
# A line that comes this often, spaced at least this far apart, repeats.
REPEATS = 3
LEAST_SPACING_S = 2.0
WARNED = re.compile(r"\[(warning|warn|error|critical)\]")


def seconds_of(text):
    """The second of the day a record is stamped with, or None."""
    found = TIME_OF.match(text)
    if found is None:
        return None
    hours, minutes, seconds, fraction = found.groups()
    return int(hours) * 3600 + int(minutes) * 60 + int(seconds) + float("0." + fraction)


def what_it_says(text):
    """A record without its stamps and with every number as "#": the same
    line written again reads the same."""
    return NUMBERS.sub("#", STAMPS.sub("", text)).strip()


def repeating(lines):
    """The records (their first text) that the lines hold REPEATS times or
    more, each at least LEAST_SPACING_S after the one before: what keeps
    running, as a timer's line. `lines`: [(file name, text)]."""
    times = {}
    first = {}
    for name, text in lines:
        when = seconds_of(text)
        if when is None:
            continue
        said = (name, what_it_says(text))
        first.setdefault(said, text)
        times.setdefault(said, []).append(when)
    found = []
    for said, stamps in times.items():
        spaced = [stamps[0]]
        for when in stamps[1:]:
            if when - spaced[-1] >= LEAST_SPACING_S:
                spaced.append(when)
        if len(spaced) >= REPEATS:
            found.append(first[said])
    # Warnings and errors first: they name what runs on, the lines of the
    # transport under them do not.
    return sorted(found, key=lambda text: 0 if WARNED.search(text) else 1)
