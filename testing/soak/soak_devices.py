"""The soak's microphone and camera: the actions of a member on its own
switches and of the teacher on a student's microphone, and the check that
each member's camera, as each client shows it, is what the services record.

A client shows the cameras it knows two ways: its own on the bottom
toolbar ("own_camera"), every member's on the rows of its member list while
that list is open ("member_camera <uid>"). Both are read from the lines the
scripted user writes on a change.
"""
from soak_actions import ActionFailed, expect, latest, step

SWITCH_ON = 2
FLIPPED = {"0": "1", "1": "0"}


def _has_toolbar(walk, client):
    # The sharer of its screen has no room window, so no toolbar to click.
    return not (client is walk.host and walk.model.share == "screen")


def _with_toolbar(walk):
    return [client for client in walk.in_room() if _has_toolbar(walk, client)]


def _flip_own(walk, rng, line, command, may_turn_on):
    """A member clicks its own switch: it flips, unless it was off and
    `may_turn_on(walk, client)` says no (then it stays off, which the check
    after the step holds against the services). What the member did."""
    client = rng.choice(_with_toolbar(walk))
    shown = latest(client, line)
    if shown not in FLIPPED:
        raise ActionFailed("%s shows no %s switch" % (client.name, line))
    since = client.mark()
    client.send(command)
    expect(client, r"^%sed$" % command, since)
    if shown == "0" and not may_turn_on(walk, client):
        return "%s is not let turn it on" % client.name
    expect(client, r"^%s %s$" % (line, FLIPPED[shown]), since)
    return "%s turns it %s" % (client.name, "on" if FLIPPED[shown] == "1" else "off")


def toggle_own_microphone(walk, rng):
    return "own microphone: " + _flip_own(walk, rng, "own_mic", "mic_click",
                                          lambda w, c: True)


def _may_turn_camera_on(walk, client):
    # Once the host turned every camera off, the students may not turn theirs on.
    return client is walk.host or not walk.model.cameras_locked


def toggle_own_camera(walk, rng):
    return "own camera: " + _flip_own(walk, rng, "own_camera", "camera_click",
                                      _may_turn_camera_on)


def host_switches_student_microphone(walk, rng):
    """The teacher hovers a student's row and clicks its microphone button;
    the student's own switch follows."""
    host = walk.host
    if latest(host, "member_panel") != "1":
        step(host, "members", r"^member_panel 1$")
    student = rng.choice(walk.students_in_room())
    before = latest(student, "own_mic")
    if before not in FLIPPED:
        raise ActionFailed("%s shows no own_mic switch" % student.name)
    since = student.mark()
    step(host, "member_button %s hover_view_microphone_btn" % student.uid,
         r"^member_button_clicked %s " % student.uid)
    expect(student, r"^own_mic %s$" % FLIPPED[before], since)
    return "host turns %s's microphone %s" % (student.name,
                                              "on" if FLIPPED[before] == "1" else "off")


def shown_cameras(client):
    """uid -> "0"/"1": the own camera, and each row's while the list is open."""
    shown = {}
    lines = client.read()
    if latest(client, "member_panel") == "1":
        for line in lines:
            word, _, rest = line.partition(" ")
            if word == "member_camera":
                uid, _, value = rest.partition(" ")
                shown[uid] = value.strip()
    own = latest(client, "own_camera")
    if own is not None:
        shown[client.uid] = own
    return shown


def camera_disagreement(walk, members):
    """The first camera a running client shows otherwise than the services'
    record of `members` (uid -> record), or None."""
    for client in walk.clients():
        if not client.running():
            continue
        for uid, value in sorted(shown_cameras(client).items()):
            if uid not in members:
                continue  # a member that left: the lists are checked apart
            recorded = members[uid].get("camera") == SWITCH_ON
            if (value == "1") != recorded:
                whose = "its own camera" if uid == client.uid else "%s's camera" % uid
                return "%s shows %s %s, the services record %s" % (
                    client.name, whose, "on" if value == "1" else "off",
                    "on" if recorded else "off")
    return None


# name -> (action, weight, whether the walk's record allows it now)
ACTIONS = {
    "toggle_own_microphone": (toggle_own_microphone, 2, lambda w: bool(_with_toolbar(w))),
    "toggle_own_camera": (toggle_own_camera, 2, lambda w: bool(_with_toolbar(w))),
    "host_switches_student_microphone": (
        host_switches_student_microphone, 2,
        lambda w: _has_toolbar(w, w.host) and w.host_in_room() and bool(w.students_in_room())),
}
