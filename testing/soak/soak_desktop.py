"""A virtual desktop for the soak: an X server of its own (it picks a free
display) with a window manager on it, as a user's desktop has one."""
import os
import shutil
import subprocess
import tempfile
import time

START_DEADLINE_S = 30


class Desktop:
    def __init__(self, width=1600, height=1000):
        self._folder = tempfile.mkdtemp(prefix="kivo-soak-x.")
        self._server = None
        self._manager = None
        self._size = "%dx%dx24" % (width, height)
        self.display = None
        # The root's colour: an even ground where a window is left out of a
        # shared screen and nothing else lies under it.
        self.background = (58, 125, 44)

    def start(self):
        display_file = os.path.join(self._folder, "display")
        with open(display_file, "w") as out:
            self._server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0", self._size,
                 "-nolisten", "tcp"], pass_fds=(out.fileno(),),
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + START_DEADLINE_S
        while time.monotonic() < deadline:
            with open(display_file) as f:
                number = f.read().strip()
            if number:
                self.display = ":" + number
                break
            if self._server.poll() is not None:
                break
            time.sleep(0.1)
        if self.display is None:
            raise RuntimeError("no X server came up")
        env = dict(os.environ, DISPLAY=self.display)
        if shutil.which("xsetroot"):
            subprocess.run(["xsetroot", "-solid", "#%02x%02x%02x" % self.background], env=env,
                           check=False, timeout=30)
        if shutil.which("openbox"):
            self._manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                             stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL)
        return self.display

    def save_screen(self, path):
        """The whole screen as PNG, as the X server holds it (ImageMagick's
        import). Not xwd -root: it puts its picture together from each
        window's own contents, and shows a rounded dialog's cut corners as
        black dots and a drop-down over its program's window as a black box."""
        if not shutil.which("import"):
            return False
        env = dict(os.environ, DISPLAY=self.display)
        saved = subprocess.run(["import", "-silent", "-window", "root", path], env=env,
                               capture_output=True, timeout=60)
        return saved.returncode == 0

    def has_window_manager(self):
        return self._manager is not None and self._manager.poll() is None

    def stop(self):
        for process in (self._manager, self._server):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self._folder, ignore_errors=True)
