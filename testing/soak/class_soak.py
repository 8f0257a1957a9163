"""A class soak: a teacher and N - 1 students on the local services, on a
virtual desktop with a window manager, driven through a seeded random walk
over the user actions of soak_actions.py. After every step what must always
hold is checked (soak_checks.py), each within a long deadline that returns
as soon as it holds. A failure prints the seed, the step, the last actions
and every client's state, saves a picture of every window and keeps the run
folder; the same seed walks the same way.

usage: class_soak.py --driver PATH [--minutes M] [--clients N] [--seed S]
                     [--folder DIR]
"""
import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import soak_actions  # noqa: E402
import soak_board  # noqa: E402
import soak_chat  # noqa: E402
import soak_class_list  # noqa: E402
import soak_checks  # noqa: E402
import soak_dialogs  # noqa: E402
import soak_disk  # noqa: E402
import soak_document  # noqa: E402
import soak_join  # noqa: E402
import soak_keys  # noqa: E402
import soak_large_class  # noqa: E402
import soak_stalls  # noqa: E402
import soak_devices  # noqa: E402
import soak_files  # noqa: E402
import soak_figures  # noqa: E402
from soak_client import Client  # noqa: E402
from soak_desktop import Desktop  # noqa: E402
from soak_services import Services  # noqa: E402

for kind in (soak_devices, soak_board, soak_chat, soak_class_list, soak_dialogs, soak_disk,
             soak_document, soak_join, soak_large_class, soak_stalls):
    soak_actions.ACTIONS.update(kind.ACTIONS)
    soak_actions.EXPECTED_ERRORS.update(getattr(kind, "EXPECTED_ERRORS", {}))
soak_large_class.keep_to_small_classes(soak_actions.ACTIONS)

JOIN_DEADLINE_S = 180
HISTORY = 20
LARGE_CLASS = "5"
# The share of seeds whose classes are large ones.
LARGE_CLASS_SHARE = 0.4


def large_class_picked(seed):
    """Whether the seed's classes are large ones: drawn apart from the walk's
    own choices, which stay as they were."""
    return random.Random("class type %d" % seed).random() < LARGE_CLASS_SHARE


class Model:
    """What the walk itself has done: the ground truth of its choices."""

    def __init__(self):
        self.share = None  # None, "whiteboard" or "screen"
        self.recording = False
        self.microphones = None
        # After "cameras off" the students may not turn their cameras on.
        self.cameras_locked = False
        # Lines said while the host shared its screen: its room window, and
        # the chat in it, show again only once the share ends.
        self.unread_by_sharer = []
        # What of the screen a "screen" share shares: "screen", "region" or
        # "window".
        self.screen_kind = "screen"
        # The client whose window a "window" share shares (None for none of
        # the walk's): its window's end ends the share.
        self.shared_window_owner = None
        # The clients whose send box or member search a click gave the
        # keyboard: a letter typed there is text, never a room shortcut.
        self.focus_in_text_box = set()

    def screen_shared(self, kind="screen", owner=None):
        """A share of the host's screen began: what it shares is this
        share's alone, never a past one's."""
        self.share = "screen"
        self.screen_kind = kind
        self.shared_window_owner = owner

    def share_ended(self):
        self.share = None
        self.screen_kind = "screen"
        self.shared_window_owner = None


class Walk:
    def __init__(self, args, folder):
        self.args = args
        self.folder = folder
        self.step_number = 0
        self.history = []
        self.model = Model()
        self.desktop = Desktop()
        self.services = None
        self.host = None
        self.students = []
        self.room = None
        self.rate_watch = None
        self.first_figures = None
        # The folders the walk made on the host's cloud disk.
        self.disk_folders = []
        # Whether the classes are large ones (the seed picks).
        self.large_class = False
        self.figures_report = None
        self._desktop_tool = shutil.which("xdotool")
        # The host's cloud disk keeps the deck once uploaded, class to class.
        self.deck = os.path.join(folder, soak_actions.DECK_NAME)
        self.deck_uploaded = False

    # -- starting --------------------------------------------------------------
    def start(self):
        display = self.desktop.start()
        if not self.desktop.has_window_manager():
            print("soak: no window manager (openbox) on the display", flush=True)
        media = soak_files.write_media(os.path.join(self.folder, soak_actions.MEDIA_NAME))
        soak_files.write_deck(self.deck, soak_actions.DECK_PAGES)
        self.services = Services(self.folder, media=media)
        self.rate_watch = soak_checks.RateWatch(self.services)
        self.rate_watch.start()
        self.large_class = large_class_picked(self.args.seed)
        self.host = Client("host", "host", self.args.driver, self.folder, self.services, display,
                           [LARGE_CLASS, "start"] if self.large_class else ["1"])
        self.students = [Client("student%d" % i, "student", self.args.driver, self.folder,
                                self.services, display, [])
                         for i in range(1, self.args.clients)]
        for student in self.students:
            student.nickname = student.name.capitalize()
        self.new_class(first=True)
        soak_checks.check_logs(self, soak_actions.STARTS)

    def new_class(self, first=False):
        """The host schedules a class and joins it; every student joins."""
        self.model = Model()
        if not first:
            self.host.stop()
            for student in self.students:
                student.stop()
        self.host.start()
        self.room = soak_actions.expect(self.host, r"^room ", 0, JOIN_DEADLINE_S).split()[1]
        soak_actions.expect(self.host, r"^join 0$", 0, JOIN_DEADLINE_S)
        uid, self.host.uid = self.host.uid, self.host.state()["uid"]
        if uid != self.host.uid:
            self.disk_folders = []  # another user's cloud disk
        for student in self.students:
            self.start_student(student, wait=False)
        for student in self.students:
            self._wait_joined(student)

    def start_student(self, student, fresh_home=False, wait=True):
        student._args = self.student_args(student)
        student.start(fresh_home=fresh_home)
        if wait:
            self._wait_joined(student)

    def student_args(self, student):
        """A student's class and name, and a large class's type."""
        return [self.room, student.nickname] + ([LARGE_CLASS] if self.large_class else [])

    def _wait_joined(self, student):
        soak_actions.expect(student, r"^join 0$", 0, JOIN_DEADLINE_S)
        self.learn_uid(student)

    def learn_uid(self, student):
        """The user ID the services gave the student's name."""
        end = time.monotonic() + soak_actions.STEP_DEADLINE_S
        while time.monotonic() < end:
            room = self.services.rooms().get(self.room)
            for member in (room or {}).get("members", []):
                if member.get("nick_name") == student.nickname:
                    student.uid = str(member["uid"])
                    return
            time.sleep(0.5)
        raise soak_actions.ActionFailed("the services hold no member named %r"
                                        % student.nickname)

    # -- what the walk's record allows -----------------------------------------
    def clients(self):
        return [self.host] + self.students

    def in_room(self):
        return [client for client in self.clients() if client.running()]

    def students_in_room(self):
        return [student for student in self.students if student.running()]

    def host_in_room(self):
        return self.host.running()

    def has_desktop_tool(self):
        return self._desktop_tool is not None

    # -- helpers of the actions ------------------------------------------------
    def expect_chat(self, text, speaker):
        if self.model.share == "screen":
            self.model.unread_by_sharer.append(text)
        soak_chat.wait_shown_once(self, speaker, [text])

    def expect_sharer_read_chat(self):
        """The lines the host missed while it shared its screen, once it is back."""
        for text in self.model.unread_by_sharer:
            soak_checks.wait_for_chat(self, text, [self.host])
        self.model.unread_by_sharer = []

    def wait_out_of_room(self, client):
        soak_checks.wait_out_of_room(self, client)

    def owner_of_shared_window(self):
        """The client that shows the window the host's capture takes, or None."""
        shared = soak_checks.share_target(self)
        if shared is None or shared[1] is None:
            return None
        found = subprocess.run([self._desktop_tool, "getwindowpid", str(shared[1])],
                               env=dict(os.environ, DISPLAY=self.desktop.display),
                               capture_output=True, text=True, timeout=60).stdout.strip()
        for client in self.clients():
            if client.running() and found == str(client.process.pid):
                return client
        return None

    def shared_window_closed(self, client):
        """The client's windows closed: where the host shared one of them,
        its share ends as a closed window's does, the host answers the notice
        that says so, and its room window (with the lines said meanwhile)
        shows again."""
        if (self.model.share != "screen" or self.model.screen_kind != "window"
                or self.model.shared_window_owner is not client):
            return
        self.wait(lambda: None if soak_actions.latest(self.host, "screen_sharing") == "0"
                  else "the host shares the closed window of %s" % client.name)
        soak_checks.answer_shared_window_notice(self)
        self.model.share_ended()
        self.expect_sharer_read_chat()

    def stall_services(self, seconds):
        self.rate_watch.pause()
        self.services.stall()
        try:
            time.sleep(seconds)  # the outage itself, not a wait for an event
        finally:
            self.services.resume()
            self.rate_watch.resume()

    def desktop_action(self, client, arguments, window=None):
        """Runs xdotool on the client's room window; returns its ID."""
        window = window or soak_checks.room_window_of(client)
        if window is None:
            raise soak_actions.ActionFailed("%s shows no room window" % client.name)
        subprocess.run([self._desktop_tool] + [window if a == "%WINDOW%" else a
                                               for a in arguments],
                       env=dict(os.environ, DISPLAY=self.desktop.display), check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return window

    def bind_missing_keys(self, text):
        """The characters of `text` the keyboard lacks, on keys of their own."""
        soak_keys.bind_missing(dict(os.environ, DISPLAY=self.desktop.display), text)

    def xdotool(self, arguments):
        """xdotool on the walk's display, as a person's pointer and keys; a
        text typed finds the characters the keyboard lacks on keys of their
        own (soak_keys)."""
        if arguments and arguments[0] == "type":
            self.bind_missing_keys(arguments[-1])
        env = dict(os.environ, DISPLAY=self.desktop.display)
        subprocess.run([self._desktop_tool] + arguments, env=env, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def focused_window(self):
        """The X ID of the window that holds the keyboard's focus, 0 for none."""
        found = subprocess.run([self._desktop_tool, "getwindowfocus"],
                               env=dict(os.environ, DISPLAY=self.desktop.display),
                               capture_output=True, text=True, timeout=60)
        return int(found.stdout.strip() or "0")

    def window_under_pointer(self):
        """The X ID of the window the pointer is over, 0 for none."""
        found = subprocess.run([self._desktop_tool, "getmouselocation", "--shell"],
                               env=dict(os.environ, DISPLAY=self.desktop.display),
                               capture_output=True, text=True, timeout=60)
        values = dict(line.split("=", 1) for line in found.stdout.split() if "=" in line)
        return int(values.get("WINDOW", "0"))

    def describe_window(self, window):
        """The window's ID, name and class as a failure names it."""
        info = subprocess.run(["xprop", "-id", str(window), "WM_NAME", "WM_CLASS", "_NET_WM_PID"],
                              env=dict(os.environ, DISPLAY=self.desktop.display),
                              capture_output=True, text=True, timeout=60).stdout
        said = "; ".join(line.split(" = ", 1)[1] for line in info.splitlines() if " = " in line)
        return "0x%x (%s)" % (window, said or "no name")

    def shown_windows(self, client):
        return soak_checks.shown_windows(client)

    def parents_of(self, window):
        """The window's ancestors below the root (a window manager's frame)."""
        found = []
        while True:
            tree = subprocess.run(["xwininfo", "-tree", "-id", str(window)],
                                  env=dict(os.environ, DISPLAY=self.desktop.display),
                                  capture_output=True, text=True, timeout=60).stdout
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree)
            root = re.search(r"Root window id: (0x[0-9a-f]+)", tree)
            if parent is None or root is None or parent.group(1) == root.group(1):
                return found
            window = int(parent.group(1), 16)
            found.append(window)

    def wait(self, condition):
        complaint = soak_checks.wait_until(condition, soak_actions.STEP_DEADLINE_S)
        if complaint is not None:
            raise soak_actions.ActionFailed(complaint)

    def room_window_geometry(self, client):
        """(x, y, width, height) of the client's largest shown window."""
        best = None
        for _, _, x, y, width, height in soak_checks.shown_windows(client):
            if best is None or width * height > best[2] * best[3]:
                best = (x, y, width, height)
        return best

    def close_cloud_disk(self, client):
        """The cloud-disk window's own close button, once a file opened."""
        line = soak_actions.step(client, "where courseware_disk>title_close_button",
                                 r"^where courseware_disk>title_close_button ")
        if not line.endswith(" none"):
            soak_actions.click(self, client, "courseware_disk>title_close_button")

    # -- the walk --------------------------------------------------------------
    def run(self):
        rng = soak_actions.new_rng(self.args.seed)
        end = time.monotonic() + self.args.minutes * 60
        # A client's first round ends with the first of each kind of action
        # since its process started: what it holds after it (a browser for
        # the whiteboard, the recorder's link) is its working set.
        rounds = soak_figures.FirstRounds()
        while time.monotonic() < end:
            self.step_number += 1
            name = soak_actions.choose(self, rng)
            action = soak_actions.ACTIONS[name][0]
            began = time.monotonic()
            said = action(self, rng)
            self.history.append("%d %s: %s (%.1f s)"
                                % (self.step_number, name, said, time.monotonic() - began))
            print("soak: " + self.history[-1], flush=True)
            soak_checks.check_all(self)
            soak_checks.check_more(self, name)
            running = {client.name: client.starts for client in self.clients() if client.running()}
            rounds.went_on(running, name)
            # A shown share holds its frames (tens of MB at full screen):
            # figures are taken with none open, like with like; the first
            # round's are each client's most at such moments.
            if rounds.owed and self.model.share is None:
                # The walk's minutes are its steps': the time a reading takes
                # to settle is added.
                began = time.monotonic()
                reading = soak_figures.figures(self)
                print("soak: reading after step %d (own memory MB, browser helpers' part): %s"
                      % (self.step_number, soak_figures.reading_text(reading)), flush=True)
                rounds.take(reading)
                self.first_figures = rounds.figures
                end += time.monotonic() - began
        self.end_shares()
        if rounds.figures is None:
            rounds.take(soak_figures.figures(self))
        # One reading, taken while the clients still run, is both checked
        # and reported.
        last = soak_figures.figures(self)
        closed = rounds.close(last)
        last = soak_figures.settle_descriptors(self, rounds.figures, last)
        if closed:
            print("soak: the first round of %s ended only with the walk: its end closes it"
                  % ", ".join(closed), flush=True)
        self.first_figures = rounds.figures
        self.figures_report = soak_figures.figures_text(self, last)
        soak_figures.check_figures(self, self.first_figures, last)

    def end_shares(self):
        """The walk's last step: a share still open is stopped, as checked as any."""
        if self.model.share is None or not self.host_in_room():
            return
        self.step_number += 1
        said = soak_actions.stop_share(self, None)
        self.history.append("%d stop_share: %s (at the end)" % (self.step_number, said))
        print("soak: " + self.history[-1], flush=True)
        soak_checks.check_all(self)
        soak_checks.check_more(self, "stop_share")

    def report(self, error):
        print("soak: FAILED at step %d with seed %d: %s" % (self.step_number, self.args.seed, error),
              flush=True)
        print("soak: the last actions:")
        for line in self.history[-HISTORY:]:
            print("  " + line)
        for client in self.clients():
            print("soak: %s (%s) running=%s %s" % (client.name, getattr(client, "uid", "?"),
                                                  client.running(), client.state()))
            if client.running():
                for window in soak_checks.shown_windows(client):
                    print("  window %s %r at %d,%d %dx%d" % window)
                try:
                    client.send("save failure_" + client.name)
                except OSError:
                    pass
        try:
            rooms = self.services.rooms()
            print("soak: the services hold: %s" % rooms.get(self.room))
            requests = self.services.requests_since(0)
            for client in self.clients():
                paths = [request["path"] for request in requests
                         if str(dict(request.get("pairs") or []).get("uid")) == client.uid]
                print("soak: %s's last room requests (%d in all): %s"
                      % (client.name, len(paths), " ".join(paths[-HISTORY:])))
        except Exception as error:  # the services may be the fault
            print("soak: the services do not answer: %s" % error)
        screen = os.path.join(self.folder, "screen.png")
        if self.desktop.save_screen(screen):
            print("soak: the screen: %s" % screen)
        for client in self.clients():
            if client.running():
                client.wait_line(r"^shot ", max(0, len(client.lines) - 1), 30)
        print("soak: pictures and logs kept in %s" % self.folder, flush=True)

    def stop(self):
        for client in self.clients():
            client.stop()
        if self.rate_watch is not None:
            self.rate_watch.stop()
        if self.services is not None:
            self.services.stop()
        self.desktop.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--minutes", type=float, default=3)
    parser.add_argument("--clients", type=int, default=3)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--folder")
    parser.add_argument("--only", type=lambda text: set(text.split(",")), default=None,
                        help="actions (comma-separated) the walk keeps to where it can")
    parser.add_argument("--with", dest="with_faults", type=lambda text: set(text.split(",")),
                        default=set(), help="faults of soak_mends.py (comma-separated, or "
                        "all) the walk meets all the same")
    args = parser.parse_args()
    if args.clients < 2:
        parser.error("--clients takes 2 or more: a teacher and a student at least")
    if args.seed is None:
        args.seed = int.from_bytes(os.urandom(4), "big")
    folder = args.folder or tempfile.mkdtemp(prefix="kivo-soak.")
    os.makedirs(folder, exist_ok=True)
    print("soak: seed %d, %d clients, %.1f minutes, in %s"
          % (args.seed, args.clients, args.minutes, folder), flush=True)
    walk = Walk(args, folder)
    # Stopped from outside (a CI time-out), it still stops what it started:
    # the clients run in sessions of their own and would outlive it.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    failed = False
    try:
        walk.start()
        walk.run()
    except Exception as error:  # every failure is reported the same way
        failed = True
        traceback.print_exc()
        walk.report(error)
        if walk.figures_report:
            print(walk.figures_report, flush=True)
    finally:
        walk.stop()
    if failed:
        return 1
    print("soak: passed %d steps with seed %d" % (walk.step_number, args.seed), flush=True)
    print(walk.figures_report, flush=True)
    if not args.folder:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
