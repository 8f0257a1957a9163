"""The soak's chat as members type it through the X server, and the check
that every line the walk's members said shows once in every window that
shows chat, within CHAT_DEADLINE_S of showing at its sender.

A client's window tells the lines its message list holds as
"chat_lines <JSON array>" (chat_steps.h), the newest last.
"""
import json
import time

from soak_actions import CHAT_LINES, ActionFailed, click

CHAT_DEADLINE_S = 5
# A quick typist: a key every 20 ms, the next line right after Return.
KEY_DELAY_MS = 20
# Every line the walk says ends with this mark and the step's number.
MARK = "#"


def shown_lines(client):
    """The texts of the client's message list, [] before any."""
    from soak_actions import latest
    lines = latest(client, "chat_lines")
    try:
        shown = json.loads(lines) if lines else []
    except ValueError:
        return []
    return [line for line in shown if isinstance(line, str)]


def times_shown(lines, text):
    return sum(1 for line in lines if line.strip() == text)


def repeated_lines(lines):
    """The walk's lines (those with its mark) a message list holds more than once."""
    seen, repeated = set(), []
    for line in lines:
        if MARK not in line:
            continue
        if line in seen and line not in repeated:
            repeated.append(line)
        seen.add(line)
    return repeated


def readers(walk):
    """The clients whose window shows chat: the screen's sharer's does not."""
    return [client for client in walk.in_room()
            if not (client is walk.host and walk.model.share == "screen")]


def once_complaint(texts, shown):
    """Why the members' lists do not show each text once, or None.
    `shown`: {client name: its lines}."""
    for name, lines in sorted(shown.items()):
        for text in texts:
            count = times_shown(lines, text)
            if count != 1:
                return "%s's chat shows %r %d times" % (name, text, count)
        stripped = [line.strip() for line in lines]
        order = [stripped.index(text) for text in texts]
        if order != sorted(order):
            return "%s's chat shows %s out of the order said" % (name, texts)
    return None


def wait_shown_once(walk, speaker, texts):
    """The lines show at their sender within the step's deadline, then in
    every other reader's window within CHAT_DEADLINE_S, each once."""
    walk.wait(lambda: once_complaint(texts, {speaker.name: shown_lines(speaker)}))
    others = [client for client in readers(walk) if client is not speaker]
    end = time.monotonic() + CHAT_DEADLINE_S
    while True:
        complaint = once_complaint(texts, {client.name: shown_lines(client)
                                           for client in others if client.running()})
        if complaint is None:
            return
        if time.monotonic() >= end:
            raise ActionFailed("%s s after %s showed it: %s" % (CHAT_DEADLINE_S, speaker.name,
                                                                 complaint))
        time.sleep(0.2)


def draft(client):
    """What the client's send box holds."""
    from soak_actions import step
    parts = step(client, "chat_draft", r"^chat_draft ").split(" ", 2)
    return parts[2] if len(parts) == 3 else ""


def both_sent(texts, lines, box):
    """Why the speaker's window does not show each line once, whole, in the
    order typed, with its box empty; or None. The client paces lines to its
    chat library's least interval: none is refused for coming too soon."""
    for text in texts:
        if times_shown(lines, text) != 1:
            return "the speaker's chat shows %r %d times and its box holds %r" % (
                text, times_shown(lines, text), box)
    stripped = [line.strip() for line in lines]
    if stripped.index(texts[0]) > stripped.index(texts[1]):
        return "the speaker's chat shows %r before %r" % (texts[1], texts[0])
    if box:
        return "the speaker's box still holds %r" % box
    return None


def type_two_lines(walk, rng):
    """A click in the send box, then two lines typed back to back, each
    ended by Return, at KEY_DELAY_MS a key."""
    speaker = rng.choice(readers(walk))
    texts = ["%s %s%s%d.%d" % (rng.choice(CHAT_LINES), speaker.name, MARK, walk.step_number, i)
             for i in (1, 2)]
    click(walk, speaker, "chat_send_box")
    walk.model.focus_in_text_box.add(speaker.name)
    # Both lines' keys at once: the second's must not take back the first's
    # before the speaker has read them.
    walk.bind_missing_keys(" ".join(texts))
    for text in texts:
        walk.xdotool(["type", "--delay", str(KEY_DELAY_MS), "--", text])
        walk.xdotool(["key", "Return"])
    walk.wait(lambda: both_sent(texts, shown_lines(speaker), draft(speaker)))
    wait_shown_once(walk, speaker, texts)
    if walk.model.share == "screen":
        walk.model.unread_by_sharer.extend(texts)
    return "%s types %r and %r back to back" % (speaker.name, texts[0], texts[1])


def check_once(walk):
    """No window shows a line of the walk twice."""
    for client in readers(walk):
        repeated = repeated_lines(shown_lines(client))
        if repeated:
            return "%s's chat shows %r more than once" % (client.name, repeated[0])
    return None


# The chat library's refusal of a line too soon, as it logs it: a paced line
# may still meet it when the library's own clock runs late, and goes again.
EXPECTED_ERRORS = {
    "type_two_lines": (r"\[SendMessage\] too frequent$",),
}

ACTIONS = {
    "type_two_lines": (type_two_lines, 2,
                       lambda w: w.has_desktop_tool() and bool(readers(w))),
}
