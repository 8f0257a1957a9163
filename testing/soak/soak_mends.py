"""Faults of the product that other work is mending at this time. While one
is listed here, the walk keeps clear of it: the action that meets it is not
chosen, or the check that finds it is not made, unless the walk is started
with `--with NAME` (or `--with all`). Once a mend lands, its line goes.
"""

AWAITING = {
    # After a second stall of the services past their time-out, the
    # teacher's member list keeps only itself while the services hold
    # every member.
    "long_services_stall": "the services stalled past their time-out",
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
