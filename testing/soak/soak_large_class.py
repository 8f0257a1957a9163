"""What a large class adds to the soak: the teacher invites a student on
stage, the student accepts, and the teacher ends it; the teacher searches
the member list by a name typed in its search box (the services answer at
Return) and clears the search. The walk's record of who is on stage is the
services'; the member list shows exactly the members whose name holds
what was typed.
"""
from soak_actions import ActionFailed, click, latest, open_members, step

ON_STAGE_KEY = "invite_to_stage"
OFF_STAGE_KEY = "invite_to_stage_leave"


def on_stage(walk):
    room = walk.services.rooms().get(walk.room) or {}
    return {str(uid) for uid in room.get("on_stage", [])}


def invite_on_stage_and_end(walk, rng):
    host = walk.host
    student = rng.choice([s for s in walk.students_in_room() if s.uid not in on_stage(walk)])
    open_members(walk, rng)
    step(host, "member_menu %s %s" % (student.uid, ON_STAGE_KEY),
         r"^member_(picked %s|missing)" % ON_STAGE_KEY)
    if latest(host, "member_missing") == ON_STAGE_KEY:
        raise ActionFailed("the teacher's menu of %s offers no stage invitation" % student.name)
    step(student, "accept_stage", r"^stage_accepted$")
    walk.wait(lambda: None if student.uid in on_stage(walk)
              else "%s accepted and is not on stage for the services" % student.name)
    step(host, "member_menu %s %s" % (student.uid, OFF_STAGE_KEY),
         r"^member_(picked|missing) %s" % OFF_STAGE_KEY)
    if latest(host, "member_missing") == OFF_STAGE_KEY:
        raise ActionFailed("the teacher's menu of %s on stage offers no way off it"
                           % student.name)
    walk.wait(lambda: "%s is still on stage for the services" % student.name
              if student.uid in on_stage(walk) else None)
    return "host invites %s on stage, %s accepts, host ends it" % (student.name, student.name)


def shown_rows(host):
    rest = step(host, "member_rows", r"^member_rows ").split(" ", 1)[1]
    if rest == "none":
        return None
    return [] if rest == "-" else rest.split("|")


def matching(walk, text):
    """The members whose name holds the text, for the services."""
    room = walk.services.rooms().get(walk.room) or {}
    return sorted(str(member["uid"]) for member in room.get("members", [])
                  if text.lower() in member.get("nick_name", "").lower())


def rows_complaint(shown, wanted):
    if shown is None:
        return "the member list does not show"
    if sorted(shown) != sorted(wanted) or len(shown) != len(set(shown)):
        return "the member list shows %s, the members named so are %s" % (shown, wanted)
    return None


def search_members(walk, rng):
    host = walk.host
    open_members(walk, rng)
    student = rng.choice(walk.students_in_room())
    text = student.nickname[:rng.randint(3, len(student.nickname))]
    click(walk, host, "member_search")
    # The box keeps the keys after its clear button: the room's own keys
    # no longer reach the shortcuts.
    walk.model.focus_in_text_box.add(host.name)
    walk.xdotool(["key", "ctrl+a", "BackSpace"])
    walk.xdotool(["type", "--delay", "30", "--", text])
    walk.xdotool(["key", "Return"])
    walk.wait(lambda: rows_complaint(shown_rows(host), matching(walk, text)))
    click(walk, host, "member_search_close")
    walk.wait(lambda: rows_complaint(shown_rows(host), matching(walk, "")))
    return "host searches the member list for %r and clears it" % text


def in_large_class(walk):
    return (walk.large_class and walk.host_in_room() and bool(walk.students_in_room())
            and not sharing_screen(walk))


def sharing_screen(walk):
    """A large class's teacher that shares its screen has no member list to
    open: its floating bar has no member button."""
    return walk.model.share == "screen"


ACTIONS = {
    "invite_on_stage_and_end": (invite_on_stage_and_end, 2,
                                lambda w: in_large_class(w) and any(
                                    s.uid not in on_stage(w) for s in w.students_in_room())),
    "search_members": (search_members, 1,
                       lambda w: in_large_class(w) and w.has_desktop_tool()),
}

# The controls a large class does not have as a small one does: the member
# list's all-microphone and all-camera buttons and its lock, the members'
# own switches and the teacher's switch of a student's microphone (the
# audience is not on stage).
SMALL_CLASS_ONLY = ("mute_all", "unmute_all", "cameras_off", "lock_and_unlock",
                    "toggle_own_microphone", "toggle_own_camera",
                    "host_switches_student_microphone")


# The teacher's member list's actions, which its room window holds.
MEMBER_LIST_ACTIONS = ("open_members", "remove_student")


def keep_to_small_classes(actions):
    """The small classes' own actions allowed in small classes only, and
    the member list's in a large class only while the teacher's room
    window shows."""
    for name in SMALL_CLASS_ONLY:
        action, weight, allows = actions[name]
        actions[name] = (action, weight,
                         lambda w, allows=allows: not w.large_class and allows(w))
    for name in MEMBER_LIST_ACTIONS:
        action, weight, allows = actions[name]
        actions[name] = (action, weight, lambda w, allows=allows: allows(w) and not (
            w.large_class and sharing_screen(w)))
