"""Faults of the product that other work is mending at this time. While one
is listed here, the walk keeps clear of it: the action that meets it is not
chosen, or the check that finds it is not made, unless the walk is started
with `--with NAME` (or `--with all`). Once a mend lands, its line goes.
"""

AWAITING = {
    # A click with the text tool opens no edit box; the typed text is lost.
    "board_text": "the whiteboard's text tool",
    # Keys typed right after Return join the line just sent, which stays.
    "chat_after_return": "chat lines typed back to back",
    # A client whose own processes stalled never comes back by itself.
    "own_stall": "a client's own stall",
    # After a stall of the services past their time-out, each client stays
    # on the failure page until its own 重试.
    "long_services_stall": "the services stalled past their time-out",
    # After a room ends, the gateway's time requests go on, each reply
    # logged as a warning every 10 s.
    "repeats_after_end": "lines that keep coming after a room ended",
    # The cloud disk's rename takes an empty name, drops 「/」 without a word
    # and takes a name that exists.
    "disk_rename": "renames to names the disk refuses",
    # Sorting the cloud disk by name flips the arrow, not the order.
    "disk_sort": "the cloud disk's sort",
    # 另存为 writes nothing and says nothing.
    "disk_save_as": "the cloud disk's 另存为",
    # A class cancelled in the list while members are inside: nothing asks,
    # and the members are never told and stay.
    "cancel_with_members": "a class cancelled with members inside",
    # Escape in the join window quits the client at once.
    "escape_quits": "Escape in the join window",
    # The invitation takes no focus when it opens: Escape leaves it open.
    "dialog_escape": "Escape on the invitation",
    # The invitation reopens where it first was, not over its room window.
    "dialog_place": "dialogs opened again after the room window moved",
    # Under a window manager a fresh client's drop-downs may open far from
    # their box.
    "popup_place": "pop-ups opened away from their control",
    # The current share closed while another stays open (a large class's
    # whiteboard): the services go back to video mode, the clients stay in
    # share mode.
    "share_mode_after_close": "share mode after the current share closed",
    # The docked chat list takes the presses in the sharing area's
    # lower-left corner: nothing is drawn there.
    "chat_corner": "presses under the docked chat list",
    # A room attended again by the client itself (after a stall) logs an
    # error: its modules are made already.
    "reattend_logs_error": "the error line of a room attended again",
}

# The error lines of those faults, expected while the walk keeps clear of them.
AWAITED_ERRORS = {
    "reattend_logs_error": (r"TInRoomModule::initialize\]\[\d+\]:module manager is already init!$",),
}


def awaited(walk, name):
    """Whether the walk keeps clear of that fault now."""
    if name not in AWAITING:
        return False
    chosen = getattr(getattr(walk, "args", None), "with_faults", None) or set()
    return not ({name, "all"} & set(chosen))


def awaited_errors(walk):
    """The error lines of the faults the walk keeps clear of now."""
    return tuple(pattern for name, patterns in sorted(AWAITED_ERRORS.items())
                 if awaited(walk, name) for pattern in patterns)
