"""The user actions of the soak, each as a person does it through the
scripted user's steps, with the line that tells it was done.

An action is chosen from what the walk's own record of the class allows
(who is in, what is shared, whether it records), never from timing, so that
a seed replays the same walk. Each returns a short text of what it did, or
raises ActionFailed with what did not come.
"""
import random
import re

import soak_files

STEP_DEADLINE_S = 90
# Lines of Chinese, Latin letters and both, as members type them.
CHAT_LINES = ("大家好", "hello class", "第二页看不清楚 page 2", "ok 好的", "老师，我有问题",
              "see you 明天见", "テスト of kana", "1+1=2 对吗")
STALL_RANGE_S = (5, 20)


class ActionFailed(AssertionError):
    pass


def expect(client, pattern, since, deadline_s=STEP_DEADLINE_S):
    line = client.wait_line(pattern, since, deadline_s)
    if line is None:
        raise ActionFailed("%s wrote no line matching %r within %d s"
                           % (client.name, pattern, deadline_s))
    return line


def step(client, command, pattern, deadline_s=STEP_DEADLINE_S):
    since = client.mark()
    client.send(command)
    return expect(client, pattern, since, deadline_s)


def latest(client, prefix):
    """The rest of the last line that begins with the prefix, or None."""
    for line in reversed(client.read()):
        if line.startswith(prefix + " "):
            return line[len(prefix) + 1:]
    return None


def leave(walk, student):
    """The quit button, then the confirm button of a student's question."""
    since = student.mark()
    student.send("leave")
    student.send("confirm")
    expect(student, r"^confirmed$", since)
    expect(student, r"^room_window 0$", since)
    walk.wait_out_of_room(student)
    walk.shared_window_closed(student)
    student.outside = True


# -- the actions --------------------------------------------------------------
def chat(walk, rng):
    # The sharer of its screen has no room window to type into.
    speakers = [client for client in walk.in_room()
                if not (client is walk.host and walk.model.share == "screen")]
    speaker = rng.choice(speakers)
    text = "%s %s#%d" % (rng.choice(CHAT_LINES), speaker.name, walk.step_number)
    speaker.send("chat " + text)
    walk.expect_chat(text, speaker)
    return "%s says %r" % (speaker.name, text)


def open_members(walk, rng):
    host = walk.host
    if latest(host, "member_panel") != "1":
        step(host, "members", r"^member_panel 1$")
    return "host opens the member list"


def mute_all(walk, rng):
    open_members(walk, rng)
    step(walk.host, "mute_all", r"^mute_all_confirmed$")
    walk.model.microphones = "off"
    return "host mutes everyone"


def unmute_all(walk, rng):
    open_members(walk, rng)
    step(walk.host, "unmute_all", r"^unmute_all_confirmed$")
    walk.model.microphones = "asked"
    return "host asks everyone to unmute"


def cameras_off(walk, rng):
    open_members(walk, rng)
    step(walk.host, "cameras_off", r"^cameras_off_confirmed$")
    walk.model.cameras_locked = True
    return "host turns every camera off"


def open_share_count(walk):
    return len((walk.services.rooms().get(walk.room) or {}).get("shares", []))


WHITEBOARD_SHARE_TYPE = 1


def board_question_due(room):
    """Whether the share menu's whiteboard asks before a blank board takes
    the place of the one shown: the room's current share is a board."""
    current = room.get("current_share")
    return any(share.get("id") == current and share.get("type") == WHITEBOARD_SHARE_TYPE
               for share in room.get("shares", []))


def share_whiteboard(walk, rng):
    host = walk.host
    opened = open_share_count(walk)
    asked = board_question_due(walk.services.rooms().get(walk.room) or {})
    since = host.mark()
    host.send("share_whiteboard")
    expect(host, r"^share_clicked$", since)
    if asked:
        # A person who chose a new board opens it.
        host.send("board_question open")
        expect(host, r"^board_question_answered open$", since)
    # A large class begins in share mode, on a whiteboard of its own: the
    # new board is one share more.
    walk.wait(lambda: None if latest(host, "share_mode") == "2" and open_share_count(walk) > opened
              else "host's new whiteboard is not open (share mode %s, %d shares)"
              % (latest(host, "share_mode"), open_share_count(walk)))
    walk.model.share = "whiteboard"
    import soak_board  # it imports this module
    soak_board.start_board(walk)
    for _ in range(rng.randint(1, 3)):
        soak_board.draw_with_pen(walk, rng)
    return "host shares a whiteboard and draws"


def share_screen(walk, rng):
    host = walk.host
    since = host.mark()
    host.send("share_screen")
    expect(host, r"^screen_sharing 1$", since)
    walk.model.screen_shared()
    return "host shares its screen"


def stop_share(walk, rng):
    import soak_checks  # it imports this module
    host = walk.host
    before = soak_checks.recorded_shares(walk.services.rooms().get(walk.room) or {})
    since = host.mark()
    if walk.model.share == "screen":
        host.send("stop_screen")
        expect(host, r"^screen_stop_confirmed$", since)
        expect(host, r"^screen_sharing 0$", since)
        soak_checks.check_share_gone(walk, before)
        walk.expect_sharer_read_chat()
    else:
        host.send("share_close")
        expect(host, r"^share_close_confirmed$", since)
        # A large class stays in share mode on the share that stays open.
        if len(before) < 2 or not walk.large_class:
            expect(host, r"^share_mode 1$", since)
        soak_checks.check_share_gone(walk, before)
    what = walk.model.share
    walk.model.share_ended()
    return "host stops its %s share" % what


def record_button(walk):
    """The screen's sharer has the floating bar's record button instead."""
    return "floating" if walk.model.share == "screen" else "toolbar"


def start_recording(walk, rng):
    step(walk.host, "record " + record_button(walk), r"^record_state 1$")
    walk.model.recording = True
    return "host starts a recording"


def stop_recording(walk, rng):
    host = walk.host
    since = host.mark()
    host.send("stop_record " + record_button(walk))
    expect(host, r"^record_state 0$", since)
    # A large class's teacher records on the services: no file of its own.
    if not walk.large_class:
        expect(host, r"^record_file ", since)
    walk.model.recording = False
    return "host stops the recording"


def leave_and_return(walk, rng):
    student = rng.choice(walk.students_in_room())
    leave(walk, student)
    since = student.mark()
    student.send("rejoin " + student.nickname)
    expect(student, r"^join 0$", since)
    student.outside = False
    return "%s leaves and joins again" % student.name


def return_under_another_name(walk, rng):
    student = rng.choice(walk.students_in_room())
    leave(walk, student)
    student.nickname = "%s-%d" % (student.name, walk.step_number)
    since = student.mark()
    student.send("rejoin " + student.nickname)
    expect(student, r"^join 0$", since)
    student.outside = False
    walk.learn_uid(student)
    return "%s joins again as %s" % (student.name, student.nickname)


def stall_services(walk, rng):
    seconds = rng.randint(*STALL_RANGE_S)
    walk.stall_services(seconds)
    return "the local services stall for %d s" % seconds


def kill_and_restart(walk, rng):
    student = rng.choice(walk.students_in_room())
    student.kill()
    walk.wait_out_of_room(student)
    walk.shared_window_closed(student)
    walk.start_student(student)
    return "%s is killed and started again" % student.name


def lock_and_unlock(walk, rng):
    open_members(walk, rng)
    host = walk.host
    step(host, "lock", r"^lock_button unlock$")
    step(host, "lock", r"^lock_button lock$")
    return "host locks and unlocks the room"


LARGE_CLASS_REMOVE = "移出课堂"


def remove_student(walk, rng):
    open_members(walk, rng)
    student = rng.choice(walk.students_in_room())
    if walk.large_class:
        # A large class's menu reads a fixed text of its own, not a key's.
        step(walk.host, "member_menu %s %s" % (student.uid, LARGE_CLASS_REMOVE),
             r"^member_picked %s$" % LARGE_CLASS_REMOVE)
        step(walk.host, "confirm", r"^confirmed$")
    else:
        step(walk.host, "member_menu %s meeting_remove" % student.uid,
             r"^member_picked meeting_remove$")
    walk.wait_out_of_room(student)
    walk.shared_window_closed(student)
    # It may not come back: the services keep it out for the rest of the class.
    since = student.mark()
    student.send("rejoin " + student.nickname)
    line = expect(student, r"^join ", since)
    if line == "join 0":
        raise ActionFailed("%s was let in again after its removal" % student.name)
    # A new user on a new machine takes its place.
    student.kill()
    student.nickname = "%s-%d" % (student.name, walk.step_number)
    walk.start_student(student, fresh_home=True)
    return "host removes %s, who is refused again; a new student takes its place" % student.name


def end_and_schedule_again(walk, rng):
    host = walk.host
    step(host, "end_room", r"^end_clicked$")
    for student in walk.students:
        walk.wait_out_of_room(student)
    import soak_checks  # it imports this module
    soak_checks.check_quiet_after_end(walk)
    walk.new_class()
    return "host ends the class for all and schedules a new one"


def resize_room_window(walk, rng):
    client = rng.choice(walk.in_room())
    width, height = rng.choice(((900, 560), (1024, 700), (1280, 800), (1500, 950)))
    walk.desktop_action(client, ["windowsize", "%WINDOW%", str(width), str(height)])
    return "%s's room window resized to %dx%d" % (client.name, width, height)


def minimise_and_restore(walk, rng):
    client = rng.choice(walk.in_room())
    window = walk.desktop_action(client, ["windowminimize", "%WINDOW%"])
    walk.desktop_action(client, ["windowactivate", "--sync", "%WINDOW%"], window)
    return "%s's room window minimised and restored" % client.name


# name -> (action, weight, whether the walk's record allows it now)
ACTIONS = {
    "chat": (chat, 8, lambda w: bool(w.in_room())),
    "open_members": (open_members, 2, lambda w: w.host_in_room()),
    "mute_all": (mute_all, 2, lambda w: w.host_in_room()),
    "unmute_all": (unmute_all, 2, lambda w: w.host_in_room()),
    "cameras_off": (cameras_off, 1, lambda w: w.host_in_room()),
    "share_whiteboard": (share_whiteboard, 2, lambda w: w.host_in_room() and w.model.share is None),
    "share_screen": (share_screen, 2, lambda w: w.host_in_room() and w.model.share is None),
    "stop_share": (stop_share, 3, lambda w: w.host_in_room() and w.model.share is not None),
    "start_recording": (start_recording, 1, lambda w: w.host_in_room() and not w.model.recording),
    "stop_recording": (stop_recording, 2, lambda w: w.host_in_room() and w.model.recording),
    "leave_and_return": (leave_and_return, 3, lambda w: bool(w.students_in_room())),
    "return_under_another_name": (return_under_another_name, 1,
                                  lambda w: bool(w.students_in_room())),
    "stall_services": (stall_services, 1, lambda w: w.host_in_room()),
    "kill_and_restart": (kill_and_restart, 1, lambda w: bool(w.students_in_room())),
    "lock_and_unlock": (lock_and_unlock, 1, lambda w: w.host_in_room() and not w.model.share),
    "remove_student": (remove_student, 1, lambda w: w.host_in_room() and w.students_in_room()),
    "end_and_schedule_again": (end_and_schedule_again, 1,
                               lambda w: w.host_in_room() and not w.model.recording
                               and w.model.share is None),
    "resize_room_window": (resize_room_window, 2, lambda w: w.has_desktop_tool() and w.in_room()),
    "minimise_and_restore": (minimise_and_restore, 1,
                             lambda w: w.has_desktop_tool() and w.in_room()),
}


def choose(walk, rng):
    allowed = [(name, weight) for name, (action, weight, allows) in ACTIONS.items()
               if allows(walk)]
    # A walk kept to a few actions (to replay a finding) takes the others
    # only where none of its own can be done.
    only = getattr(getattr(walk, "args", None), "only", None)
    kept = [(name, weight) for name, weight in allowed if only and name in only]
    allowed = kept or allowed
    names = [name for name, _ in allowed]
    return rng.choices(names, weights=[weight for _, weight in allowed])[0]


def new_rng(seed):
    return random.Random(seed)


# -- more actions: settings, window states, documents, media, regions -------
# The error-level lines each action may make the clients write (patterns);
# EVERY_STEP's may come with any step.
EVERY_STEP = (
    # The open-shares header asks for the current share on every list
    # change, none included.
    r"KivoCurrentSharingModuleView::.*invalid sharing module, null$",
    # The local stores log a lookup of a key not stored yet (the caller
    # takes the absence), the data-centre's and the document library's.
    r"\[KivoDataBaseOperation::ReadData\] (error NotFound: |value is empty)$",
)
DECK_NAME = "soak_deck.pdf"
DECK_PAGES = 3
MEDIA_NAME = "soak_media.mp4"
SCREEN_SIZE = (1600, 1000)


def where(client, name):
    """The screen rectangle of the client's shown widget of that name, and
    its window's X ID."""
    line = step(client, "where " + name, r"^where %s " % re.escape(name))
    parts = line.split()[2:]
    if parts == ["none"]:
        raise ActionFailed("%s shows no %s" % (client.name, name))
    return tuple(int(part) for part in parts[:4]) + (parts[4],)


# Where along a widget a click may land, from its middle out: another
# program's window (a sharer's floating bar) may lie over part of it.
CLICK_PLACES = (0.5, 0.3, 0.7, 0.15, 0.85)
# How many of the other clients' windows one place may lie under (a panel,
# then a notice under it).
MOST_WINDOWS_ASIDE = 4


def click(walk, client, name, repeat=1, activate=True):
    """A click (or a double click) on the widget, through X, its window first
    brought to the front as a person's click on it does (not a pop-up's: the
    window manager never activates one); at the first place along it where
    the pointer is over its window. Where another client's windows lie over
    every place, they are moved aside for the click and back after it."""
    x, y, width, height, window = where(client, name)
    if activate:
        walk.xdotool(["windowactivate", "--sync", window])
    own = {int(window)} | set(walk.parents_of(window))
    places = [(x + int(width * share), y + height // 2) for share in CLICK_PLACES]
    at = first_clear_place(walk, own, places)
    aside = []
    try:
        if at is None:
            at = clear_of_others(walk, client, own, places, aside)
        if at is None:
            raise ActionFailed("%s's %s lies under other windows" % (client.name, name))
        walk.xdotool(["click", "--repeat", str(repeat), "--delay", "80", "1"])
    finally:
        for moved, left, top in reversed(aside):
            walk.xdotool(["windowmove", moved, str(left), str(top)])


def point_at(walk, place):
    walk.xdotool(["mousemove", "--sync", str(place[0]), str(place[1])])
    return walk.window_under_pointer()


def first_clear_place(walk, own, places):
    for place in places:
        if point_at(walk, place) in own:
            return place
    return None


def clear_of_others(walk, client, own, places, aside):
    """The first place cleared of the other clients' windows over it, each
    moved off the screen and noted in `aside` as (window, x, y); None where a
    window of no other client (the client's own included) stays over each.
    All the clients share the soak's one screen; a person's screen shows
    only that person's own windows, as the sharer's floating member list."""
    for place in places:
        for _ in range(MOST_WINDOWS_ASIDE + 1):
            over = point_at(walk, place)
            if over in own:
                return place
            covering = others_window(walk, client, over)
            if covering is None:
                break
            moved, left, top = covering
            aside.append(covering)
            walk.xdotool(["windowmove", moved, str(SCREEN_SIZE[0]), str(SCREEN_SIZE[1])])
    return None


def others_window(walk, client, over):
    """(window, x, y) of another running client's shown window that is the
    top-level window `over` or lies in it (a window manager's frame), else
    None."""
    for other in walk.clients():
        if other is client or not other.running():
            continue
        for window, _, left, top, _, _ in walk.shown_windows(other):
            if int(window) == over or over in walk.parents_of(window):
                return window, left, top
    return None


def with_room_window(walk):
    """The running clients that show their room window (a screen's sharer
    does not)."""
    return [client for client in walk.in_room()
            if not (client is walk.host and walk.model.share == "screen")]


SETTINGS = "KivoSettingsContainer"


def settings_shown(client):
    line = step(client, "where " + SETTINGS, r"^where %s " % SETTINGS)
    return not line.endswith(" none")


def with_shortcut_keys(walk):
    """The clients with a room window whose keys reach its shortcuts."""
    return [client for client in with_room_window(walk)
            if client.name not in walk.model.focus_in_text_box]


def open_and_close_settings(walk, rng):
    client = rng.choice(with_shortcut_keys(walk))
    # The settings key on the room window, through the X server (the
    # driver's click on its title, then the key), the window in front first.
    walk.xdotool(["windowactivate", "--sync", soak_window(walk, client)])
    press_room_key(client, "q")
    walk.wait(lambda: None if settings_shown(client) else "%s shows no settings" % client.name)
    # Its close button, found by the driver in the settings window (every
    # window's has the same name), clicked through the X server.
    step(client, "close_settings", r"^settings_closed$")
    walk.wait(lambda: "%s still shows its settings" % client.name
              if settings_shown(client) else None)
    return "%s opens the settings and closes them" % client.name


def press_room_key(client, key):
    """The driver clicks where the room window's own title bar shows (other
    programs' windows that stay on top may lie over part of it), then the key."""
    line = step(client, "room_key " + key, r"^room_key(_covered)? %s$" % key)
    if line.startswith("room_key_covered"):
        raise ActionFailed("%s's title bar lies under other windows" % client.name)


def wait_geometry(walk, client, holds, what):
    def check():
        window = walk.room_window_geometry(client)
        return None if window is not None and holds(window) else (
            "%s's room window is not %s: %s" % (client.name, what, window))
    walk.wait(check)


def maximise_and_restore(walk, rng):
    client = rng.choice(with_room_window(walk))
    walk.wait(lambda: None if walk.room_window_geometry(client)
              else "%s shows no room window" % client.name)
    before = walk.room_window_geometry(client)
    click(walk, client, "kivo_title_bar", repeat=2)
    wait_geometry(walk, client, lambda g: g[2] >= SCREEN_SIZE[0] - 10, "maximised")
    click(walk, client, "kivo_title_bar", repeat=2)
    wait_geometry(walk, client, lambda g: g[2] <= before[2] + 10, "back to %dx%d" % before[2:])
    return "%s's room window maximised and restored by its title bar" % client.name


def full_screen_and_back(walk, rng):
    client = rng.choice(with_room_window(walk))
    click(walk, client, "fullscreen_button")
    wait_geometry(walk, client, lambda g: (g[2], g[3]) == SCREEN_SIZE, "full screen")
    window = soak_window(walk, client)
    walk.xdotool(["windowactivate", "--sync", window, "key", "--window", window, "Escape"])
    wait_geometry(walk, client, lambda g: (g[2], g[3]) != SCREEN_SIZE, "out of full screen")
    return "%s's room window goes full screen and back" % client.name


def soak_window(walk, client):
    import soak_checks  # the checks import this module
    window = soak_checks.room_window_of(client)
    if window is None:
        raise ActionFailed("%s shows no room window" % client.name)
    return window


MENU_DEADLINE_S = 30


def from_share_menu(walk, client, command, pattern):
    """A step through the share menu, asked again once if nothing came of
    it: another program's window coming up (a student's, joining) takes
    the focus and closes the menu, and a person clicks the share tool again.
    The driver's clicks do not bring the window to the front as a person's
    do: the room window is brought there first, or its menus close as they
    open under another program's window."""
    try:
        walk.xdotool(["windowactivate", "--sync", soak_window(walk, client)])
        return step(client, command, pattern, MENU_DEADLINE_S)
    except ActionFailed:
        walk.xdotool(["windowactivate", "--sync", soak_window(walk, client)])
        return step(client, command, pattern)


def share_document(walk, rng):
    host = walk.host
    since = host.mark()
    if walk.deck_uploaded:
        from_share_menu(walk, host, "cloud_disk " + DECK_NAME, r"^cloud_disk_shown ")
    else:
        from_share_menu(walk, host, "cloud_disk_upload " + walk.deck, r"^cloud_disk_uploading$")
        expect(host, r"^cloud_disk_uploaded$", since)
        walk.deck_uploaded = True
    expect(host, r"^cloud_disk_opened$", since)
    expect(host, r"^share_mode 2$", 0)
    expect(host, r"^page_tools 1/%d$" % DECK_PAGES, since)
    walk.model.share = "document"
    walk.close_cloud_disk(host)
    turns = []
    for _ in range(rng.randint(1, 3)):
        page = int(latest(host, "page_tools").split("/")[0])
        forward = page < DECK_PAGES and (page == 1 or rng.random() < 0.7)
        # Only what the click brings counts: the page it turns back to may
        # have shown earlier in the share.
        turned = host.mark()
        click(walk, host, "page_next" if forward else "page_previous")
        page += 1 if forward else -1
        expect(host, r"^page_tools %d/%d$" % (page, DECK_PAGES), turned)
        turns.append(page)
    return "host shares %s and turns to pages %s" % (DECK_NAME, turns)


MEDIA_MOVES = ("pause", "play", "forward", "rewind", "seek")


def share_media(walk, rng):
    host = walk.host
    since = host.mark()
    from_share_menu(walk, host, "cloud_disk " + MEDIA_NAME, r"^cloud_disk_shown ")
    expect(host, r"^media_play_clicked$", since)
    expect(host, r"^media_state playing$", since)
    walk.model.share = "media"
    moves = []
    for _ in range(rng.randint(2, 4)):
        # The menu offers 暂停 while it plays and 播放 while it is paused.
        playing = latest(host, "media_state") == "playing"
        move = rng.choice([m for m in MEDIA_MOVES if m != ("play" if playing else "pause")])
        media_move(walk, host, move)
        moves.append(move)
    return "host shares %s and moves it: %s" % (MEDIA_NAME, ",".join(moves))


def seek_place(shown_second):
    """Where along the seek slider a person clicks to move the clip: the
    quarter away from the place it shows (a click where it already is moves
    nothing, and no new position is shown)."""
    second = int(shown_second) if shown_second and shown_second.isdigit() else 0
    return 0.25 if second >= soak_files.MEDIA_SECONDS / 2 else 0.75


def media_move(walk, host, move):
    since = host.mark()
    if move == "seek":
        # A click on the footer's slider, as a person drags to a place.
        step(host, "media hover 0", r"^media_done 1$")
        x, y, width, height, window = where(host, "footer_view>QSlider")
        walk.xdotool(["windowactivate", "--sync", window])
        place = seek_place(latest(host, "media_second"))
        walk.xdotool(["mousemove", "--sync", str(x + int(width * place)), str(y + height // 2),
                      "click", "1"])
        expect(host, r"^media_second ", since)
        return
    # The picture's context menu: 播放, 暂停, 快进, 快退.
    line = step(host, "media %s 0" % move, r"^media_(done|missed) ")
    if line.startswith("media_missed"):
        # A clip that reached its end pauses itself: between the walk's look
        # at the state and the menu it may have, and the menu then rightly
        # offers the other entry.
        now = latest(host, "media_state")
        if (move, now) not in (("pause", "paused"), ("play", "playing")):
            raise ActionFailed("host found no %s in the media page's menu" % move)
        return
    if move in ("pause", "play"):
        expect(host, r"^media_state %s$" % ("paused" if move == "pause" else "playing"), since)


def share_screen_part(walk, rng):
    host = walk.host
    kind = rng.choice(("region", "window"))
    since = host.mark()
    host.send("share_screen " + kind)
    line = expect(host, r"^screen_pick(ed|_missing|_unchosen)", since)
    if line.startswith("screen_pick_missing"):
        raise ActionFailed("the screen picker offers no %s" % kind)
    if line.startswith("screen_pick_unchosen"):
        clicked, chosen = line.split()[1:3]
        raise ActionFailed("the screen picker holds tile %s after the host clicked the %s tile %s"
                           % (chosen, kind, clicked))
    if kind == "region":
        # 开始共享 on the region's bar.
        click(walk, host, "share_button")
    expect(host, r"^screen_sharing 1$", since)
    walk.model.screen_shared(kind, walk.owner_of_shared_window() if kind == "window" else None)
    return "host shares a %s of its screen" % kind


def has_room_window(walk):
    return walk.has_desktop_tool() and bool(with_room_window(walk))


ACTIONS.update({
    "open_and_close_settings": (open_and_close_settings, 1,
                                lambda w: w.has_desktop_tool() and bool(with_shortcut_keys(w))),
    "maximise_and_restore": (maximise_and_restore, 1, has_room_window),
    "full_screen_and_back": (full_screen_and_back, 1,
                             lambda w: has_room_window(w)
                             and w.model.share in ("whiteboard", "document", "media")),
    "share_document": (share_document, 2, lambda w: w.host_in_room() and w.model.share is None),
    "share_media": (share_media, 2, lambda w: w.host_in_room() and w.model.share is None),
    "share_screen_part": (share_screen_part, 1,
                          lambda w: w.host_in_room() and w.model.share is None),
})

# name -> the patterns of error lines it may make a client write.
# A client's start: a new home has no preference file (until it is read
# from the services), last user or history.
STARTS = (r"Init, preference file is NOT exists", r"LoadLastUserDetail, load failed",
          r"LoadConferenceHistory, failed")
# A member who leaves has no room left for the layout to leave.
LEAVES = (r"TRoomLayoutMgr::leave\]\[\d+\]:room is nullptr$",)
# A file's first opening misses the document library's cache.
FIRST_OPENING = (r"\[CacheExistRead\]\[\d+\]:GetHistoryRecord, failed to read, file_id",)
# Requests the services did not answer while they stalled are tried again;
# one whose tries ran out before they came back fails with a transfer code.
OUTAGE = (r"\[CKivoHttpCenter::RetryHttpRequest\], .*has tried \d+ times, url: https://127\.0\.0\.1:",
          r"\[ReadRoomReply:\d+\] \w+, uSeq: \d+, net seq: \d+, error: 12000(?:0[4-8]|28|55) or lost buffer$")
EXPECTED_ERRORS = {
    "stall_services": OUTAGE,
    "share_document": FIRST_OPENING,
    "share_media": FIRST_OPENING,
    "leave_and_return": LEAVES,
    "return_under_another_name": LEAVES,
    "remove_student": LEAVES + STARTS,
    "kill_and_restart": STARTS,
    "end_and_schedule_again": LEAVES + STARTS,
}
