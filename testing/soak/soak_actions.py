"""The user actions of the soak, each as a person does it through the
scripted user's steps, with the line that tells it was done.

An action is chosen from what the walk's own record of the class allows
(who is in, what is shared, whether it records), never from timing, so that
a seed replays the same walk. Each returns a short text of what it did, or
raises ActionFailed with what did not come.
"""
import random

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
    student.outside = True


# -- the actions --------------------------------------------------------------
def chat(walk, rng):
    # The sharer of its screen has no room window to type into.
    speakers = [client for client in walk.in_room()
                if not (client is walk.host and walk.model.share == "screen")]
    speaker = rng.choice(speakers)
    text = "%s %s#%d" % (rng.choice(CHAT_LINES), speaker.name, walk.step_number)
    since = speaker.mark()
    speaker.send("chat " + text)
    walk.expect_chat(text, since)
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


def share_whiteboard(walk, rng):
    host = walk.host
    since = host.mark()
    host.send("share_whiteboard")
    expect(host, r"^share_clicked$", since)
    expect(host, r"^share_mode 2$", since)
    walk.model.share = "whiteboard"
    for _ in range(rng.randint(1, 3)):
        step(host, "whiteboard_stroke", r"^whiteboard_stroke")
    return "host shares a whiteboard and draws"


def share_screen(walk, rng):
    host = walk.host
    since = host.mark()
    host.send("share_screen")
    expect(host, r"^screen_sharing 1$", since)
    walk.model.share = "screen"
    return "host shares its screen"


def stop_share(walk, rng):
    host = walk.host
    since = host.mark()
    if walk.model.share == "screen":
        host.send("stop_screen")
        expect(host, r"^screen_stop_confirmed$", since)
        expect(host, r"^screen_sharing 0$", since)
        walk.expect_sharer_read_chat()
    else:
        host.send("share_close")
        expect(host, r"^share_close_confirmed$", since)
        expect(host, r"^share_mode 1$", since)
    what, walk.model.share = walk.model.share, None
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
    walk.start_student(student)
    return "%s is killed and started again" % student.name


def lock_and_unlock(walk, rng):
    open_members(walk, rng)
    host = walk.host
    step(host, "lock", r"^lock_button unlock$")
    step(host, "lock", r"^lock_button lock$")
    return "host locks and unlocks the room"


def remove_student(walk, rng):
    open_members(walk, rng)
    student = rng.choice(walk.students_in_room())
    step(walk.host, "member_menu %s meeting_remove" % student.uid,
         r"^member_picked meeting_remove$")
    walk.wait_out_of_room(student)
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
    names = [name for name, _ in allowed]
    return rng.choices(names, weights=[weight for _, weight in allowed])[0]


def new_rng(seed):
    return random.Random(seed)
