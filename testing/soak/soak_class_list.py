"""The teacher's class list in the soak: while the students are inside, the
teacher leaves the class (without ending it), cancels it in the list by
its row's cancel button, answers the question that asks first, and every
student is told the class ended and leaves it; then the teacher schedules
another class, which everyone joins.
"""
import soak_checks
from soak_actions import LEAVES, STARTS, ActionFailed, click, expect, latest, step

CANCEL_BUTTON = "globalSettingCloseBtn"


def cancel_with_members_inside(walk, rng):
    host = walk.host
    since = host.mark()
    host.send("leave")
    expect(host, r"^left$", since)
    walk.wait(lambda: None if latest(host, "list_shown") == "1"
              and latest(host, "class_list") == "1"
              else "the teacher's class list shows %s rows (shown %s)"
              % (latest(host, "class_list"), latest(host, "list_shown")))
    before = {window[0] for window in soak_checks.shown_windows(host)}
    click(walk, host, CANCEL_BUTTON)
    walk.wait(lambda: None if any(window[0] not in before
                                  for window in soak_checks.shown_windows(host))
              else "the teacher cancels a class with members inside and is asked nothing")
    step(host, "confirm", r"^confirmed$")
    for student in walk.students_in_room():
        walk.wait_out_of_room(student)
        walk.wait(lambda s=student: None if not s.state()["in_room"]
                  else "%s still shows the cancelled class" % s.name)
    if latest(host, "class_list") != "0":
        raise ActionFailed("the cancelled class is still listed")
    walk.new_class()
    return "host leaves, cancels the class with the students inside, and schedules another"


ACTIONS = {
    "cancel_with_members_inside": (cancel_with_members_inside, 1,
                                   lambda w: w.has_desktop_tool() and w.host_in_room()
                                   and bool(w.students_in_room()) and not w.model.recording
                                   and w.model.share is None),
}

EXPECTED_ERRORS = {
    "cancel_with_members_inside": LEAVES + STARTS,
}
