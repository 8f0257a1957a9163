"""Stalls the soak puts the class through beyond a short outage: one
client's own (its processes stopped, as by a closed laptop lid or a
debugger, then let go on), and the services' past their time-out. After
either, every client is back in the room by itself, without a press of
重试, within the step's deadline.
"""
import os
import signal
import time

import soak_mends
from soak_actions import OUTAGE, STEP_DEADLINE_S, ActionFailed, latest

SCREEN_SHARE_TYPE = 4

OWN_STALL_RANGE_S = (5, 30)
LONG_STALL_RANGE_S = (30, 70)


def stop_client(client):
    """Every process of the client stopped, as a machine that sleeps."""
    os.killpg(client.process.pid, signal.SIGSTOP)


def go_on_client(client):
    os.killpg(client.process.pid, signal.SIGCONT)


def back_by_itself(walk, clients):
    """Why a client is not back in the room by itself, or None: the
    services hold it and it shows the room, with no failure page up."""
    room = walk.services.rooms().get(walk.room) or {}
    members = {str(member["uid"]) for member in room.get("members", [])}
    for client in clients:
        if not client.running():
            continue
        state = client.state()
        if state["failure_page"]:
            return "%s shows the join failure page" % client.name
        if client.uid not in members or not state["in_room"]:
            return "%s is not back in the room" % client.name
        if state["members"] != members:
            return "%s lists %s, the services hold %s" % (client.name, sorted(state["members"]),
                                                          sorted(members))
    return None


def wait_back(walk, clients, what):
    end = time.monotonic() + STEP_DEADLINE_S
    while True:
        complaint = back_by_itself(walk, clients)
        if complaint is None:
            return
        if time.monotonic() >= end:
            raise ActionFailed("%d s after %s: %s" % (STEP_DEADLINE_S, what, complaint))
        time.sleep(0.5)


def own_stall(walk, rng):
    client = rng.choice(walk.in_room())
    seconds = rng.randint(*OWN_STALL_RANGE_S)
    since = walk.host.mark()
    stop_client(client)
    try:
        time.sleep(seconds)  # the stall itself, not a wait for an event
    finally:
        go_on_client(client)
    wait_back(walk, walk.in_room(), "%s's own %d s stall" % (client.name, seconds))
    if client is walk.host:
        follow_ended_screen_share(walk, since)
    return "%s's processes stall for %d s" % (client.name, seconds)


def screen_shared(room):
    return any(share.get("type") == SCREEN_SHARE_TYPE for share in room.get("shares", []))


def long_services_stall(walk, rng):
    seconds = rng.randint(*LONG_STALL_RANGE_S)
    since = walk.host.mark()
    walk.stall_services(seconds)
    wait_back(walk, walk.in_room(), "a %d s stall of the services" % seconds)
    follow_ended_screen_share(walk, since)
    return "the local services stall for %d s" % seconds


def follow_ended_screen_share(walk, since):
    """A teacher whose share ended during the stall (its client gave the
    room up, or the services dropped it) shares nothing once back, and the
    services hold no screen share. A stall short of that keeps the share on."""
    if walk.model.share != "screen":
        return
    if "screen_sharing 0" not in walk.host.read()[since:] and screen_shared(
            walk.services.rooms().get(walk.room) or {}):
        return

    def ended():
        if screen_shared(walk.services.rooms().get(walk.room) or {}):
            return "the services still hold the screen share the host's client ended"
        if latest(walk.host, "screen_sharing") != "0":
            return "the host still shares its screen, which the services closed"
        return None
    walk.wait(ended)
    walk.model.share_ended()
    walk.expect_sharer_read_chat()


ACTIONS = {
    "own_stall": (own_stall, 1, lambda w: bool(w.in_room())),
    "long_services_stall": (long_services_stall, 1,
                            lambda w: w.host_in_room()
                            and not soak_mends.awaited(w, "long_services_stall")),
}

# Past the time-out a client gives the room up and attends again; an attend
# sent while the services are still stalled times out and is sent again.
ATTEND_TIMED_OUT = (r"\[CheckCallbackResult:\d+\] .*api: /(?:large_)?room/attend, code: -102, "
                    r"message: network timeout$",)
# A client the services dropped meanwhile learns it from the first answers
# it gets: a request it sent before it knew is refused, and it attends again.
DROPPED = (r"\[ReadRoomReply:\d+\] \w+, uSeq: \d+, net seq: \d+, json ret code != 0,"
           r"10005\(not in the room\)",)

EXPECTED_ERRORS = {
    "own_stall": OUTAGE + DROPPED,
    "long_services_stall": OUTAGE + ATTEND_TIMED_OUT + DROPPED,
}
