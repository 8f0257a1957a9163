"""The teacher's tools over a shared document, through the pointer: a page
typed into the page field, and the zoom's buttons. Every member then shows
the teacher's page (soak_board.pages_agree).
"""
import re

from soak_actions import DECK_PAGES, ActionFailed, click, latest, step


def shown_page(host):
    shown = latest(host, "page_tools") or ""
    found = re.fullmatch(r"(\d+)/(\d+)", shown)
    if found is None:
        raise ActionFailed("the teacher's page tools read %r" % shown)
    return int(found.group(1)), int(found.group(2))


def jump_to_page(walk, rng):
    """A click on the page field, then the page's number and Return."""
    host = walk.host
    page, count = shown_page(host)
    target = rng.choice([number for number in range(1, count + 1) if number != page])
    since = host.mark()
    click(walk, host, "page_current")
    walk.xdotool(["key", "ctrl+a", "BackSpace"])
    walk.xdotool(["type", "--delay", "30", "--", str(target)])
    walk.xdotool(["key", "Return"])
    if host.wait_line(r"^page_tools %d/%d$" % (target, count), since, 90) is None:
        raise ActionFailed("the teacher typed page %d and shows %s"
                           % (target, latest(host, "page_tools")))
    return "host jumps from page %d to page %d" % (page, target)


def zoom_shown(host):
    """The zoom the teacher's page tools show, in per cent, or None."""
    text = step(host, "zoom_shown", r"^zoom_shown ").split(" ", 1)[1]
    found = re.fullmatch(r"(\d+)%", text)
    return int(found.group(1)) if found else None


def zoom_document(walk, rng):
    host = walk.host
    before = zoom_shown(host)
    if before is None:
        raise ActionFailed("the teacher's page tools show no zoom")
    zoom_in = before <= 100 or rng.random() < 0.4
    click(walk, host, "zoom_in" if zoom_in else "zoom_out")

    def moved():
        now = zoom_shown(host)
        if now is not None and (now > before if zoom_in else now < before):
            return None
        return "the zoom reads %s%% after a zoom %s from %d%%" % (
            now, "in" if zoom_in else "out", before)
    walk.wait(moved)
    return "host zooms %s from %d%% to %d%%" % ("in" if zoom_in else "out", before,
                                                zoom_shown(host))


def on_document(walk):
    return (walk.has_desktop_tool() and walk.host_in_room()
            and walk.model.share == "document")


ACTIONS = {
    "jump_to_page": (jump_to_page, 2, lambda w: on_document(w) and DECK_PAGES > 1),
    "zoom_document": (zoom_document, 1, on_document),
}
