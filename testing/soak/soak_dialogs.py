"""The soak's pop-ups and dialogs: each opens at its control or within its
owner's window (checked after every step and whenever an action opens
one), and Escape closes a dialog with a cancel, nothing more.

A client tells where its shown pop-ups and dialogs stand as
"placements <JSON>" (placement_steps.h): [kind, name, rect, owner, owner
rect] each, the owner rectangle a pop-up's control where it is known.
"""
import json

from soak_actions import ActionFailed, click, step, with_room_window

# How far from its control a pop-up may open: a menu above its button, a
# list just under its box.
NEAR_PX = 40


def placements(client):
    line = step(client, "placements", r"^placements ")
    return json.loads(line.split(" ", 1)[1])


def grown(rect, by):
    x, y, width, height = rect
    return x - by, y - by, width + 2 * by, height + 2 * by


def meets(a, b):
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2]
            and a[1] < b[1] + b[3] and b[1] < a[1] + a[3])


def centre_inside(rect, owner):
    cx, cy = rect[0] + rect[2] / 2, rect[1] + rect[3] / 2
    return owner[0] <= cx <= owner[0] + owner[2] and owner[1] <= cy <= owner[1] + owner[3]


def misplaced(rows):
    """Why a pop-up or dialog stands away from what it belongs to, or None."""
    for kind, name, rect, owner, owner_rect in rows:
        if kind == "popup" and not meets(rect, grown(owner_rect, NEAR_PX)):
            return "the pop-up %s opens at %s, away from its control %s at %s" % (
                name, rect, owner, owner_rect)
        if kind == "dialog" and not centre_inside(rect, owner_rect):
            return "the dialog %s opens at %s, outside its window %s at %s" % (
                name, rect, owner, owner_rect)
    return None


def placement_complaint(walk, client):
    return misplaced(placements(client))


def check_placements(walk, clients=None):
    for client in clients if clients is not None else walk.in_room():
        complaint = placement_complaint(walk, client)
        if complaint is not None:
            raise ActionFailed("%s: %s" % (client.name, complaint))


# -- Escape on an open dialog ----------------------------------------------------
# The buttons that open a dialog with a cancel: the leave (or end) question,
# the invitation.
DIALOG_BUTTONS = ("quit_room_btn", "invite")


def escape_closes_dialog(walk, rng):
    """The dialog's button clicked, the window it opens found among the
    client's X windows, then Escape: the window goes, nothing else."""
    import soak_checks
    client = rng.choice(with_room_window(walk))
    button = rng.choice(DIALOG_BUTTONS)
    room = walk.room_window_geometry(client)
    before = {window[0] for window in soak_checks.shown_windows(client)}
    click(walk, client, button)

    def opened():
        return [window for window in soak_checks.shown_windows(client)
                if window[0] not in before]
    walk.wait(lambda: None if opened() else "%s's %s opens no window" % (client.name, button))
    dialog = opened()[0]
    if not centre_inside(dialog[2:], room):
        raise ActionFailed("%s's dialog %r opens at %s, outside its room window at %s"
                           % (client.name, dialog[1], dialog[2:], room))
    walk.xdotool(["key", "Escape"])
    walk.wait(lambda: "%s's dialog %r stays open after Escape" % (client.name, dialog[1])
              if any(window[0] == dialog[0] for window in soak_checks.shown_windows(client))
              else None)
    if not client.running():
        raise ActionFailed("%s ended at an Escape" % client.name)
    return "%s opens %r and closes it with Escape" % (client.name, dialog[1])


ACTIONS = {
    "escape_closes_dialog": (escape_closes_dialog, 1,
                             lambda w: w.has_desktop_tool() and bool(with_room_window(w))),
}
