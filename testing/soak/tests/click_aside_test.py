"""The soak's click on a widget another client's windows lie over: on the
soak's one screen the sharer's floating member list (and its notice) cover
a student's chat box, which no person's own screen shows.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_actions  # noqa: E402

ROOM = 100          # the student's room window, framed by 101
LIST = 200          # the host's floating member list, framed by 201
NOTICE = 300        # the host's notice over the list (no frame)
OWN_MENU = 400      # the student's own pop-up
STRANGER = 500      # a window of no client
BOX = (160, 860, 240, 40)


class Client:
    def __init__(self, name):
        self.name = name
        self.sent = []

    def running(self):
        return True

    def mark(self):
        return 0

    def send(self, command):
        self.sent.append(command)

    def wait_line(self, pattern, since, deadline_s):
        x, y, width, height = BOX
        return "where chat_send_box %d %d %d %d %d" % (x, y, width, height, ROOM)


class Desk:
    """A stack of windows, the last on top: id -> [x, y, w, h, owner, frame]."""

    def __init__(self, student, host, windows):
        self.student, self.host = student, host
        self.stack = [ROOM] + [window for window, _ in windows]
        self.windows = {ROOM: [160, 80, 1280, 840, student, 101]}
        self.windows.update(dict(windows))
        self.pointer = (0, 0)
        self.clicked_on = []

    def clients(self):
        return [self.host, self.student]

    def xdotool(self, arguments):
        if arguments[0] == "mousemove":
            self.pointer = (int(arguments[2]), int(arguments[3]))
        elif arguments[0] == "click":
            self.clicked_on.append(self.window_under_pointer())
        elif arguments[0] == "windowmove":
            self.windows[int(arguments[1])][:2] = [int(arguments[2]), int(arguments[3])]

    def window_under_pointer(self):
        px, py = self.pointer
        for window in reversed(self.stack):
            x, y, width, height, _, frame = self.windows[window]
            if x <= px < x + width and y <= py < y + height:
                return frame or window
        return 0

    def parents_of(self, window):
        frame = self.windows[int(window)][5]
        return [frame] if frame else []

    def shown_windows(self, client):
        return [(str(window), "w", x, y, width, height)
                for window, (x, y, width, height, owner, _) in self.windows.items()
                if owner is client]


class ClickAsideTest(unittest.TestCase):
    def test_other_clients_windows_over_the_widget_move_aside_for_the_click_only(self):
        student, host = Client("student3"), Client("host")
        member_list = (LIST, [10, 540, 380, 450, host, 201])
        notice = (NOTICE, [10, 850, 380, 40, host, None])
        cases = [
            ("nothing over it", [], True),
            ("the host's list over all of it", [member_list], True),
            ("the host's notice, then its list under it", [member_list, notice], True),
            ("the list over half of it: the click lands beside", [
                (LIST, [10, 540, 270, 450, host, 201])], True),
            ("its own pop-up over it stays", [(OWN_MENU, [0, 800, 500, 200, student, None])],
             False),
            ("a window of no client stays", [(STRANGER, [0, 800, 500, 200, None, None])], False),
            ("its own pop-up under the host's list stays", [
                (OWN_MENU, [0, 800, 500, 200, student, None]), member_list], False),
        ]
        for name, windows, clicked in cases:
            with self.subTest(name):
                desk = Desk(student, host, windows)
                before = {window: list(place) for window, place in desk.windows.items()}
                if clicked:
                    soak_actions.click(desk, student, "chat_send_box")
                    self.assertEqual(desk.clicked_on, [101])
                else:
                    with self.assertRaisesRegex(soak_actions.ActionFailed,
                                                "chat_send_box lies under other windows"):
                        soak_actions.click(desk, student, "chat_send_box")
                    self.assertEqual(desk.clicked_on, [])
                self.assertEqual(desk.windows, before, "every window back in its place")


if __name__ == "__main__":
    unittest.main()
