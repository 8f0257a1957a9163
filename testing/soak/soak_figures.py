"""Each client's figures, and the check that they stay within bounds of
the first round's: own memory (its PSS without the shared files' pages,
see Client.memory_kb) and open descriptors.

A client's memory follows its layout by tens of MB with nothing leaked:
video tiles, overlays and their caches are sized by its window, so every
reading is taken at one layout (room windows at their default size, no
share shown, each window painted again), and it is the lowest of a few
readings a moment apart, so that frames in flight and buffers about to be
let go do not count as held."""
import time

import soak_actions
import soak_checks
from soak_actions import ActionFailed

MEMORY_GROWTH_LIMIT_KB = 20 * 1024
DESCRIPTOR_GROWTH_LIMIT = 10
# The room window's own default size.
SETTLED_SIZE = (1280, 840)
SIZE_SLACK = 10
# Over three seconds: a relay lets a buffer no frame took go after two.
READINGS = 7
READING_GAP_S = 0.5
# A screen share's pictures are converted on the pooled worker threads (one
# a core), whose event descriptors go only once a thread has been idle for
# half a minute: a count past the bound is read again until it falls within
# it or this passes.
DESCRIPTOR_SETTLE_S = 60


def settled_size(geometry):
    return all(abs(got - wanted) <= SIZE_SLACK
               for got, wanted in zip(geometry[2:], SETTLED_SIZE))


def settle(walk):
    """Each room window at its default size, then every window painted."""
    if walk.has_desktop_tool():
        for client in walk.clients():
            if not (client.running() and client.state()["in_room"]):
                continue
            geometry = walk.room_window_geometry(client)
            if geometry is None or settled_size(geometry):
                continue
            print("soak: %s's room window back to %dx%d from %dx%d for its figures"
                  % ((client.name,) + SETTLED_SIZE + tuple(geometry[2:])), flush=True)
            walk.desktop_action(client, ["windowsize", "%WINDOW%"]
                                + [str(side) for side in SETTLED_SIZE])
            soak_actions.wait_geometry(walk, client, settled_size,
                                       "at %dx%d" % SETTLED_SIZE)
    soak_checks.repaints(walk)


def reading(walk):
    """name -> (starts, own memory kB, descriptors, PSS kB, the browser
    helpers' part of own memory kB) of each running client."""
    rows = {}
    for client in walk.clients():
        if client.running():
            own, pss, helpers = client.memory_kb()
            rows[client.name] = (client.starts, own, client.descriptors(), pss, helpers)
    return rows


def reading_text(rows):
    return " ".join("%s %.1f/%.1f" % (name, row[1] / 1024, row[4] / 1024)
                    for name, row in sorted(rows.items()))


def merged(kept_rows, new_rows, pick):
    """`kept_rows` with `new_rows` taken in, figure by figure by `pick`; a
    client started again since is another process and starts afresh."""
    rows = dict(kept_rows or {})
    for name, row in new_rows.items():
        kept = rows.get(name)
        if kept is None or kept[0] != row[0]:
            rows[name] = row
        else:
            rows[name] = (row[0],) + tuple(pick(a, b) for a, b in zip(kept[1:], row[1:]))
    return rows


def figures(walk):
    settle(walk)
    readings = []
    for index in range(READINGS):
        if index:
            time.sleep(READING_GAP_S)  # the readings' spacing, not a wait for an event
        readings.append(reading(walk))
    lowest = {}
    for rows in readings:
        lowest = merged(lowest, rows, min)
    return lowest


def first_round_due(seen, running, name):
    """The running clients whose first round action `name` goes on: the
    first of its kind since their process started. `seen` (client name ->
    (starts, kinds)) is brought up to date; `running` is client name ->
    starts. A client started again begins a first round of its own."""
    due = set()
    for client, starts in running.items():
        kept_starts, kinds = seen.get(client, (None, frozenset()))
        if kept_starts != starts:
            kinds = frozenset()
        if name not in kinds:
            kinds = kinds | {name}
            due.add(client)
        seen[client] = (starts, kinds)
    return due


def with_first_round(first, now):
    """The first round's figures with `now`'s taken in: each client's most
    (its working set at rest can be low just after it joined a room, which
    frees what the last one held, or high after a share in the same room)."""
    return merged(first, now, max)


class FirstRounds:
    """Each client's first round: its figures, the most of the readings
    taken after each first of a kind of action since its process started,
    and the clients a reading is owed to (taken only with no share open)."""

    def __init__(self):
        self.figures = None
        self.owed = set()
        self._kinds_seen = {}

    def went_on(self, running, name):
        self.owed |= first_round_due(self._kinds_seen, running, name)

    def take(self, reading):
        self.figures = with_first_round(self.figures, reading)
        self.owed = set()

    def close(self, last):
        """The walk's end, with `last` its reading: a client still owed one
        (a share stayed open from its new kind of action to the end) has
        its first round closed by it, so what that action holds is not
        taken for growth. Returns those clients' names."""
        closed = sorted(name for name in self.owed if name in last)
        self.take({name: last[name] for name in closed})
        return closed


def over_descriptor_bound(first, name, row):
    kept = first.get(name)
    return (kept is not None and kept[0] == row[0]
            and row[2] - kept[2] > DESCRIPTOR_GROWTH_LIMIT)


def settle_descriptors(walk, first, last, deadline_s=DESCRIPTOR_SETTLE_S):
    """`last` with the descriptors of each client past the bound read again
    until they fall within it or `deadline_s` passes, its lowest count
    kept; a process started again in between keeps the count it had."""
    rows = dict(last)
    clients = {client.name: client for client in walk.clients()}
    end = time.monotonic() + deadline_s
    waited = set()
    while True:
        over = [name for name, row in rows.items()
                if name in clients and over_descriptor_bound(first, name, row)]
        if not over or time.monotonic() >= end:
            for name in sorted(set(waited) - set(over)):
                print("soak: %s's descriptors settled at %d from %d"
                      % (name, rows[name][2], last[name][2]), flush=True)
            return rows
        waited.update(over)
        time.sleep(READING_GAP_S)  # polling the count, bounded by the deadline
        for name in over:
            client = clients[name]
            row = rows[name]
            if client.starts == row[0] and client.running():
                rows[name] = row[:2] + (min(row[2], client.descriptors()),) + row[3:]


def check_figures(walk, first, last):
    for name, row in last.items():
        starts, own, descriptors = row[:3]
        if name not in first or first[name][0] != starts:
            continue  # started again since: another process
        if own - first[name][1] > MEMORY_GROWTH_LIMIT_KB:
            raise ActionFailed("%s grew from %d to %d kB of its own memory"
                               % (name, first[name][1], own))
        if descriptors - first[name][2] > DESCRIPTOR_GROWTH_LIMIT:
            raise ActionFailed("%s holds %d descriptors, %d after the first round"
                               % (name, descriptors, first[name][2]))


def figures_text(walk, last):
    rows = ["soak: figures (own memory kB, PSS kB and descriptors,"
            " after the first round -> at the end):"]
    for name, row in sorted(last.items()):
        starts, own, descriptors, pss, helpers = row
        first = (walk.first_figures or {}).get(name)
        if first and first[0] == starts:
            rows.append("  %s: %d -> %d kB own (browser helpers %d -> %d), %d -> %d kB PSS,"
                        " %d -> %d descriptors"
                        % (name, first[1], own, first[4], helpers, first[3], pss, first[2],
                           descriptors))
        else:
            rows.append("  %s: %d kB own (browser helpers %d), %d kB PSS, %d descriptors"
                        " (started again since)" % (name, own, helpers, pss, descriptors))
    rows.append("  busiest second of each user: %s" % walk.rate_watch.busiest)
    return "\n".join(rows)
