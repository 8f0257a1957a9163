"""Faults of the product that other work is mending at this time. While one
is listed here, the walk keeps clear of it: the action that meets it is not
chosen, or the check that finds it is not made, unless the walk is started
with `--with NAME` (or `--with all`). Once a mend lands, its line goes.
"""

AWAITING = {
}

# The error lines of those faults, expected while the walk keeps clear of them.
AWAITED_ERRORS = {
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
