"""The teacher's whiteboard in the soak, used as a teacher does: the canvas
tool bar's pen, shapes, text and eraser picked with the pointer, their
colours and widths from the tool's pop-up, strokes dragged across the
canvas, text typed at once after the click, undo, redo, 清空 and its undo,
and a page turned, all through the X server.

The walk keeps its own record of what the board should hold, bottom to top
(`walk.model.board`, one [type, colour, size, text] a drawn item), and the
check after each step holds the teacher's board to it and every member's
board to the teacher's: the same items, in the same order.

Each client tells the items its room window's board holds as
"wb_rows <JSON>" (board_probe_steps.h): [id, type, colour, size, text] each.
"""
import json

from soak_actions import ActionFailed, click, latest, step

PATH, TEXT, LINE, RECTANGLE, ELLIPSE = 1, 2, 4, 8, 16
# The tool pop-ups' items, in the order the tool bar's table lists them.
COLOURS = ("#ffffff", "#8c8f99", "#000000", "#ff3b30", "#2b6cf6", "#ff9500", "#ffcc00",
           "#34c759", "#00c7be", "#af52de", "#ff2d55", "#a2845e")
WIDTHS = (2, 4, 6, 8, 12)
SHAPES = ((LINE, 0), (ELLIPSE, 1), (RECTANGLE, 2))  # (type, item of path_shape)
TEXT_SIZES = (12, 16, 20, 24, 32)
TEXT_LINES = ("abc", "page 2", "x+y=1", "Hello")
# The canvas's lower fifth is kept for the eraser's strokes: nothing else
# is drawn there, so that a swipe across it crosses those strokes only.
ERASER_BAND = (0.82, 0.96)
DRAWN_BAND = (0.12, 0.72)
LEFT_EDGE = 0.05  # nothing is drawn closer to the canvas's left side
STEP_PX = 8  # a drawing hand's motion: one every few pixels
# A swipe's: a quick hand's motions lie tens of pixels apart.
SWIPE_STEPS_PX = (8, 60)


class Board:
    """What the walk drew and may still undo."""

    def __init__(self):
        self.items = []  # [type, colour, size, text], bottom to top
        self.undoable = None  # the item the last drawing added, while undo takes it
        self.redoable = None
        self.cleared = None  # the items 清空 took, while its undo brings them back
        self.tool = None
        self.options = {}  # tool -> {"colour": ..., "size": ..., "shape": ...}


def start_board(walk):
    """A whiteboard shared anew: it shows, holding nothing yet."""
    walk.model.board = Board()
    walk.wait(lambda: None if shown_items(walk.host) == []
              else "the teacher's new whiteboard holds %s" % shown_items(walk.host))


def board_of(walk):
    if getattr(walk.model, "board", None) is None:
        walk.model.board = Board()
    return walk.model.board


def shown_items(client):
    """The items the client's room window's board holds, or None for no board."""
    line = step(client, "wb_rows", r"^wb_rows ")
    rest = line[len("wb_rows "):]
    if rest == "none":
        return None
    return json.loads(rest)


def items_complaint(expected, host_items, member_items):
    """Why the boards are not what the walk drew, or None.
    `expected`: [type, colour, size, text] each; `host_items` the teacher's
    board as shown ([id, type, colour, size, text] each), `member_items`
    {name: that member's, None for no board}."""
    if host_items is None:
        return "the teacher's room window shows no whiteboard"
    drawn = [[item[1], item[2].lower(), item[3], item[4]] for item in host_items]
    wanted = [[kind, colour.lower(), size, text] for kind, colour, size, text in expected]
    if drawn != wanted:
        return "the teacher's board holds %s, the walk drew %s" % (drawn, wanted)
    ids = [item[0] for item in host_items]
    for name, items in sorted(member_items.items()):
        if items is None:
            return "%s shows no whiteboard" % name
        theirs = [item[0] for item in items]
        if theirs != ids:
            return "%s's board holds the items %s, the teacher's %s" % (name, theirs, ids)
        if [item[1:] for item in items] != [item[1:] for item in host_items]:
            return "%s's board draws %s, the teacher's %s" % (
                name, [item[1:] for item in items], [item[1:] for item in host_items])
    return None


def boards_agree(walk):
    if walk.model.share != "whiteboard" or not walk.host_in_room():
        return None
    members = {student.name: shown_items(student) for student in walk.students_in_room()}
    return items_complaint(board_of(walk).items, shown_items(walk.host), members)


def check_boards(walk):
    walk.wait(lambda: boards_agree(walk))


def wait_host_items(walk, count):
    """Until the teacher's board holds that many items (its drawing ended)."""
    walk.wait(lambda: None if len(shown_items(walk.host) or []) == count
              else "the teacher's board holds %s, not %d items"
              % (shown_items(walk.host), count))


# -- the canvas tool bar, through the pointer ------------------------------------
def canvas_place(walk):
    """(x, y, width, height, window) of the teacher's board on the screen."""
    parts = step(walk.host, "wb_canvas", r"^wb_canvas ").split()[1:]
    if parts == ["none"]:
        raise ActionFailed("the teacher's room window shows no whiteboard")
    return tuple(int(part) for part in parts[:4]) + (parts[4],)


def canvas_rect(walk):
    return canvas_place(walk)[:4]


def pop_up_shown(host, name):
    return not step(host, "where " + name, r"^where %s " % name).endswith(" none")


# The canvas tool bar's pop-ups: a tool's colours and widths, and "more".
TOOL_POP_UPS = ("options_container", "more_container")


def close_pop_up(walk):
    """A tool's pop-up open after a pick is closed by Escape, as a person
    closes it before drawing."""
    for name in TOOL_POP_UPS:
        if pop_up_shown(walk.host, name):
            walk.xdotool(["key", "Escape"])
            walk.wait(lambda n=name: "the canvas tool's %s stays open" % n
                      if pop_up_shown(walk.host, n) else None)


def checked_tool(host):
    return step(host, "wb_tool", r"^wb_tool ").split()[1]


# The tools whose click opens a pop-up of their colours and widths.
WITH_OPTIONS = ("path", "shape", "text")


def pick_tool(walk, tool, choices=()):
    """The tool's button, then each of its pop-up's items (named
    "<section>_<index>"); the pop-up closed again. Every click waits for
    what it brings: a press that came before it would land elsewhere."""
    host = walk.host
    click(walk, host, tool)
    walk.wait(lambda: None if checked_tool(host) == tool
              else "the canvas tool bar checks %s, not %s" % (checked_tool(host), tool))
    if tool in WITH_OPTIONS:
        walk.wait(lambda: None if pop_up_shown(host, "options_container")
                  else "the %s tool opens no pop-up" % tool)
    for choice in choices:
        click(walk, host, choice, activate=False)
    close_pop_up(walk)
    board_of(walk).tool = tool


def more(walk, button):
    """One of the "more" pop-up's buttons: undo, redo, 清空."""
    host = walk.host
    if not pop_up_shown(host, "more_container"):
        click(walk, host, "more")
    walk.wait(lambda: None if pop_up_shown(host, "more_container")
              else "the canvas tool's more opens no pop-up")
    click(walk, host, button, activate=False)
    close_pop_up(walk)


def drag(walk, points, step_px=STEP_PX):
    """A press at the first point, motions every `step_px` along the
    others, the release at the last."""
    moves = ["mousemove", "--sync", str(points[0][0]), str(points[0][1]), "mousedown", "1"]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(1, int(max(abs(x1 - x0), abs(y1 - y0)) / step_px))
        for i in range(1, steps + 1):
            moves += ["mousemove", str(x0 + (x1 - x0) * i // steps),
                      str(y0 + (y1 - y0) * i // steps)]
    moves += ["mouseup", "1"]
    walk.xdotool(moves)


def place(rect, fx, fy):
    x, y, width, height = rect
    return int(x + width * fx), int(y + height * fy)


def random_points(walk, rng, rect, count, band=DRAWN_BAND):
    return [place(rect, rng.uniform(LEFT_EDGE, 0.85), rng.uniform(*band))
            for _ in range(count)]


def bring_host_to_front(walk):
    """The teacher's room window in front, and its member list closed by
    its button (the list lies over the canvas tool bar)."""
    host = walk.host
    walk.xdotool(["windowactivate", "--sync", canvas_place(walk)[4]])
    if latest(host, "member_panel") == "1":
        click(walk, host, "member")
        walk.wait(lambda: "the teacher's member list stays open"
                  if latest(host, "member_panel") == "1" else None)


# -- the actions -----------------------------------------------------------------
def draw_with_pen(walk, rng):
    board = board_of(walk)
    colour, width = rng.randrange(len(COLOURS)), rng.randrange(len(WIDTHS))
    bring_host_to_front(walk)
    pick_tool(walk, "path", ["path_color_%d" % colour, "path_size_%d" % width])
    board.options["path"] = {"colour": COLOURS[colour], "size": WIDTHS[width]}
    rect = canvas_rect(walk)
    drag(walk, random_points(walk, rng, rect, rng.randint(2, 4)))
    board.items.append([PATH, COLOURS[colour], WIDTHS[width], ""])
    wait_host_items(walk, len(board.items))
    board.undoable, board.redoable, board.cleared = board.items[-1], None, None
    return "host draws a pen stroke in %s, %d px wide" % (COLOURS[colour], WIDTHS[width])


def draw_shape(walk, rng):
    board = board_of(walk)
    (kind, item), colour = rng.choice(SHAPES), rng.randrange(len(COLOURS))
    width = rng.randrange(len(WIDTHS))
    bring_host_to_front(walk)
    pick_tool(walk, "shape", ["path_shape_%d" % item, "path_color_%d" % colour,
                              "path_size_%d" % width])
    rect = canvas_rect(walk)
    start, end = random_points(walk, rng, rect, 2)
    drag(walk, [start, end])
    board.items.append([kind, COLOURS[colour], WIDTHS[width], ""])
    wait_host_items(walk, len(board.items))
    board.undoable, board.redoable, board.cleared = board.items[-1], None, None
    names = {LINE: "line", ELLIPSE: "ellipse", RECTANGLE: "rectangle"}
    return "host draws a %s in %s" % (names[kind], COLOURS[colour])


def type_text(walk, rng):
    """A click with the text tool, then the text typed at once; another
    tool picked ends it."""
    board = board_of(walk)
    colour, size = rng.randrange(len(COLOURS)), rng.randrange(len(TEXT_SIZES))
    text = rng.choice(TEXT_LINES)
    bring_host_to_front(walk)
    pick_tool(walk, "text", ["text_color_%d" % colour, "text_size_%d" % size])
    x, y = random_points(walk, rng, canvas_rect(walk), 1)[0]
    walk.xdotool(["mousemove", "--sync", str(x), str(y), "click", "1"])
    walk.xdotool(["type", "--delay", "30", "--", text])
    pick_tool(walk, "path")
    board.items.append([TEXT, COLOURS[colour], TEXT_SIZES[size], text])
    wait_host_items(walk, len(board.items))
    board.undoable, board.redoable, board.cleared = board.items[-1], None, None
    return "host types %r on the board" % text


def swipe_eraser(walk, rng):
    """Strokes drawn across the eraser's band, then the eraser swiped
    across all of them at once."""
    board = board_of(walk)
    bring_host_to_front(walk)
    pick_tool(walk, "path")
    rect = canvas_rect(walk)
    count = rng.randint(2, 5)
    first = int(LEFT_EDGE * 20) + 1
    columns = sorted(rng.sample(range(first, 19), count))
    for column in columns:
        drag(walk, [place(rect, column / 20, ERASER_BAND[0]),
                    place(rect, column / 20 + 0.01, ERASER_BAND[1])])
        board.items.append([PATH, current_colour(board, "path"), current_size(board, "path"), ""])
        wait_host_items(walk, len(board.items))
    pick_tool(walk, "eraser")
    middle = sum(ERASER_BAND) / 2
    drag(walk, [place(rect, (first - 0.5) / 20, middle), place(rect, 0.97, middle)],
         rng.randint(*SWIPE_STEPS_PX))
    del board.items[-count:]
    wait_host_items(walk, len(board.items))
    board.undoable = board.redoable = board.cleared = None
    return "host erases %d strokes with one swipe" % count


def current_colour(board, tool):
    return board.options.get(tool, {}).get("colour", COLOURS[4])


def current_size(board, tool):
    return board.options.get(tool, {}).get("size", WIDTHS[1])


def undo_and_redo(walk, rng):
    board = board_of(walk)
    if board.undoable is None or not board.items or board.items[-1] is not board.undoable:
        draw_with_pen(walk, rng)
    bring_host_to_front(walk)
    taken = board.items.pop()
    more(walk, "btn_undo")
    wait_host_items(walk, len(board.items))
    check_boards(walk)
    more(walk, "btn_redo")
    board.items.append(taken)
    wait_host_items(walk, len(board.items))
    board.undoable = taken
    return "host undoes its last item and redoes it"


def clear_and_undo(walk, rng):
    board = board_of(walk)
    if not board.items:
        draw_with_pen(walk, rng)
    bring_host_to_front(walk)
    kept, board.items = board.items, []
    more(walk, "btn_clear")
    wait_host_items(walk, 0)
    check_boards(walk)
    more(walk, "btn_undo")
    board.items = kept
    wait_host_items(walk, len(board.items))
    board.undoable = board.redoable = board.cleared = None
    return "host clears the board (%d items) and undoes it" % len(kept)


def turn_board_page(walk, rng):
    host = walk.host
    shown = latest(host, "page_tools") or "1/1"
    page, count = (int(part) for part in shown.split("/"))
    forward = page < count and (page == 1 or rng.random() < 0.6)
    since = host.mark()
    click(walk, host, "page_next" if forward else "page_previous")
    page += 1 if forward else -1
    pattern = r"^page_tools %d/%d$" % (page, count)
    if host.wait_line(pattern, since, 90) is None:
        raise ActionFailed("the teacher's board did not turn to page %d" % page)
    return "host turns the board to page %d" % page


def pages_agree(walk):
    """Every member shows the page of the teacher's share."""
    if walk.model.share not in ("whiteboard", "document") or not walk.host_in_room():
        return None
    shown = latest(walk.host, "page_tools")
    for student in walk.students_in_room():
        theirs = latest(student, "page_tools")
        if theirs != shown:
            return "%s shows page %s of the share, the teacher %s" % (student.name, theirs, shown)
    return None


def pop_up_left(walk):
    """Why a step left a canvas tool's pop-up open, or None. On the one screen
    the walk's clients share, it holds the pointer and the keys: the next
    step's click on another client would only close it, and that client's
    keys would go astray."""
    if walk.model.share != "whiteboard" or not walk.host_in_room():
        return None
    for name in TOOL_POP_UPS:
        if pop_up_shown(walk.host, name):
            return "the canvas tool's %s stays open after the step" % name
    return None


def check_more(walk):
    """The board checks after every step."""
    check_boards(walk)
    walk.wait(lambda: pages_agree(walk))
    walk.wait(lambda: pop_up_left(walk))


def on_board(walk):
    return (walk.has_desktop_tool() and walk.host_in_room()
            and walk.model.share == "whiteboard")


# name -> (action, weight, whether the walk's record allows it now)
ACTIONS = {
    "draw_with_pen": (draw_with_pen, 3, on_board),
    "draw_shape": (draw_shape, 3, on_board),
    "type_text": (type_text, 2,
                  lambda w: on_board(w)),
    "swipe_eraser": (swipe_eraser, 2,
                     lambda w: on_board(w)),
    "undo_and_redo": (undo_and_redo, 1, on_board),
    "clear_and_undo": (clear_and_undo, 1, on_board),
    "turn_board_page": (turn_board_page, 1, on_board),
}
