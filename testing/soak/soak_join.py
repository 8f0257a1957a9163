"""A student on a machine of its own joins as a person does, under the
window manager: in the join window of a client just started it types the
class ID and its name, picks the class type and the role from the
drop-downs with the pointer, and clicks join. Each drop-down's list opens
at its box; Escape in a field leaves the window as it was; the services
then hold the student in the role it picked, in a class of the type picked.

The join window's places, texts and open list are the client's lines of
join_window_steps.h.
"""
import json
import os
import re

import soak_dialogs
import soak_paths
from soak_actions import LEAVES, STARTS, STEP_DEADLINE_S, ActionFailed, expect

STUDENT_ROLE = 2
LARGE_CLASS = 5
TYPE_KEYS = {False: "login_class_type_small", True: "login_class_type_large"}
ROLE_KEY = "login_role_student"
TRANSLATIONS = os.path.join(soak_paths.ROOT, "demo", "resources", "halla_zh_CN.ts")


def shown_text(key, path=TRANSLATIONS):
    """The join window's text of a key, in the language the clients show."""
    with open(path, encoding="utf-8") as f:
        found = re.search(r"<source>%s</source>\s*<translation>([^<]*)</translation>"
                          % re.escape(key), f.read())
    if found is None:
        raise RuntimeError("no text of %s in %s" % (key, path))
    return found.group(1)


def read_json(client, command):
    """What the client tells of its join window; None for nothing, also
    once it ended."""
    if not client.running():
        return None
    since = client.mark()
    client.send(command)
    line = client.wait_line(r"^%s " % command, since, STEP_DEADLINE_S)
    if line is None:
        return None
    rest = line.split(" ", 1)[1]
    return None if rest == "none" else json.loads(rest)


def middle(rect):
    x, y, width, height = rect[:4]
    return str(x + width // 2), str(y + height // 2)


def click_at(walk, rect):
    walk.xdotool(["mousemove", "--sync"] + list(middle(rect)) + ["click", "1"])


def click_in_window(walk, window, rect):
    """A click at the middle of `rect` once the pointer there is over the
    window: brought to the front first, as a person's click on it does."""
    own = {int(window)} | set(walk.parents_of(window))
    walk.xdotool(["mousemove", "--sync"] + list(middle(rect)))
    if walk.window_under_pointer() not in own:
        walk.xdotool(["windowraise", window, "windowactivate", "--sync", window])
        walk.wait(lambda: None if walk.window_under_pointer() in own
                  else "the join window lies under other windows (under the pointer: %s)"
                  % walk.describe_window(walk.window_under_pointer()))
    walk.xdotool(["click", "1"])


def type_into(walk, window, rect, text):
    click_in_window(walk, window, rect)
    walk.xdotool(["key", "ctrl+a", "BackSpace"])
    walk.xdotool(["type", "--delay", "30", "--", text])


def wait_texts(walk, client, part, wanted):
    walk.wait(lambda: None if (read_json(client, "login_texts") or {}).get(part) == wanted
              else "%s's join window reads %s for its %s, not %r"
              % (client.name, read_json(client, "login_texts"), part, wanted))


def pick(walk, client, window, rect, wanted):
    """The drop-down opened by a click on its box, its list checked to open
    at the box, and the row that reads `wanted` clicked."""
    click_in_window(walk, window, rect)
    walk.wait(lambda: None if read_json(client, "popup_rows")
              else "%s's drop-down opens no list" % client.name)
    soak_dialogs.check_placements(walk, [client])
    rows = read_json(client, "popup_rows")
    row = next((row for row in rows if row[0] == wanted), None)
    if row is None:
        raise ActionFailed("%s's drop-down offers %s, not %r"
                           % (client.name, [row[0] for row in rows], wanted))
    click_at(walk, row[1:])
    walk.wait(lambda: "%s's drop-down list stays open" % client.name
              if read_json(client, "popup_rows") else None)


def escape_in_field(walk, client, rect, text):
    """Escape in a field that holds `text`, then a key that shows it was
    taken after the Escape: the window and the field are as they were."""
    click_in_window(walk, read_json(client, "login_places")["window"], rect)
    walk.xdotool(["key", "End", "Escape", "z"])
    walk.wait(lambda: "%s ended at an Escape in its join window" % client.name
              if not client.running()
              else None if (read_json(client, "login_texts") or {}).get("name") == text + "z"
              else "%s's name field reads %s after Escape and a key"
              % (client.name, read_json(client, "login_texts")))
    walk.xdotool(["key", "BackSpace"])


TEACHER_ROLE = 1
SMALL_CLASS = 1


def roles_complaint(walk):
    """Why a member's role or the class's type is not the one its client
    picked, or None: the teacher teaches, every student is a student, and
    the class is of the type the seed picked."""
    room = walk.services.rooms().get(walk.room) or {}
    wanted_type = LARGE_CLASS if walk.large_class else SMALL_CLASS
    if room and room.get("room_type") != wanted_type:
        return "the class is of type %s, not %d" % (room.get("room_type"), wanted_type)
    roles = {str(member["uid"]): member.get("role") for member in room.get("members", [])}
    for client in walk.clients():
        if not client.running() or client.uid not in roles:
            continue
        wanted = TEACHER_ROLE if client is walk.host else STUDENT_ROLE
        if roles[client.uid] != wanted:
            return "%s joined as role %s, not %d" % (client.name, roles[client.uid], wanted)
    return None


def join_by_hand(walk, rng):
    student = rng.choice(walk.students_in_room())
    student.stop()
    walk.wait_out_of_room(student)
    walk.shared_window_closed(student)
    student.nickname = "%s-%d" % (student.name, walk.step_number)
    student._args = walk.student_args(student)
    student.start(fresh_home=True, by_hand=True)
    walk.wait(lambda: None if read_json(student, "login_places")
              else "%s shows no join window" % student.name)
    places = read_json(student, "login_places")
    walk.xdotool(["windowactivate", "--sync", places["window"]])
    type_into(walk, places["window"], places["id"], walk.room)
    type_into(walk, places["window"], places["name"], student.nickname)
    wait_texts(walk, student, "name", student.nickname)
    escape_in_field(walk, student, places["name"], student.nickname)
    class_type = shown_text(TYPE_KEYS[walk.large_class])
    pick(walk, student, places["window"], places["type"], class_type)
    wait_texts(walk, student, "type", class_type)
    role = shown_text(ROLE_KEY)
    # The role list changes with the type: read where it is now.
    places = read_json(student, "login_places")
    pick(walk, student, places["window"], places["role"], role)
    wait_texts(walk, student, "role", role)
    since = student.mark()
    click_in_window(walk, places["window"], places["join"])
    line = expect(student, r"^join ", since)
    if line != "join 0":
        raise ActionFailed("%s's join by hand failed: %s" % (student.name, line))
    walk.learn_uid(student)
    complaint = roles_complaint(walk)
    if complaint is not None:
        raise ActionFailed("%s picked %s in a %s: %s" % (student.name, role, class_type,
                                                          complaint))
    return "%s starts afresh and joins through the join window by hand as %s" % (
        student.name, student.nickname)


ACTIONS = {
    "join_by_hand": (join_by_hand, 1, lambda w: w.has_desktop_tool()
                     and bool(w.students_in_room())),
}

EXPECTED_ERRORS = {
    "join_by_hand": LEAVES + STARTS,
}
