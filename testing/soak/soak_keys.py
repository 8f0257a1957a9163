"""The characters a walk types that the keyboard lacks, bound to spare key
codes before xdotool types them, so that it finds them on the keyboard.

By itself xdotool binds such a character to a spare key for its press only
and binds the next a few milliseconds later: a client whose reading of the
key map comes after that (a loaded machine) cannot tell what the press
meant, a race no client can win. Bound beforehand, a key holds its character
until a later line needs the key, after the walk saw this one arrive.
"""
import re
import subprocess

# xdotool's own spare key, for a character no key could be found for.
KEPT_FOR_XDOTOOL = 1


def symbol_name(character):
    """The key symbol's name xmodmap reads and prints for a character past
    Latin-1 (the keyboard has ASCII; Latin-1 stays xdotool's own way)."""
    return "U%04X" % ord(character) if ord(character) >= 0x100 else None


def key_map(env):
    """{key code: its symbols' names} of the display's keyboard."""
    return parse_key_map(subprocess.run(["xmodmap", "-pke"], env=env, capture_output=True,
                                        text=True, timeout=60, check=False).stdout)


def parse_key_map(listing):
    """{key code: its symbols' names} of an xmodmap -pke listing."""
    keys = {}
    for line in listing.splitlines():
        match = re.match(r"keycode\s+(\d+) =(.*)$", line)
        if match:
            keys[int(match.group(1))] = match.group(2).split()
    return keys


def bindings_for(keys, text):
    """xmodmap expressions binding each character of `text` past Latin-1
    that no key has to a key bound to nothing or to a character `text` does
    not hold (one bound by an earlier line); the highest codes first."""
    needed = list(dict.fromkeys(name for name in map(symbol_name, text) if name))
    on_keys = {names[0] for names in keys.values() if names}
    empty = sorted((code for code, names in keys.items() if not names), reverse=True)
    free = empty[:max(0, len(empty) - KEPT_FOR_XDOTOOL)]
    free += sorted((code for code, names in keys.items() if names
                    and re.fullmatch(r"U[0-9A-F]{4,6}", names[0]) and names[0] not in needed
                    and set(names) <= {names[0], "NoSymbol"}), reverse=True)
    expressions = []
    for name in needed:
        if name in on_keys or not free:
            continue
        expressions.append("keycode %d = %s" % (free.pop(0), name))
    return expressions


def bind_missing(env, text):
    """Binds what `text` needs on the display of `env`, before typing it."""
    expressions = bindings_for(key_map(env), text)
    if expressions:
        arguments = ["xmodmap"]
        for expression in expressions:
            arguments += ["-e", expression]
        subprocess.run(arguments, env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60, check=False)
