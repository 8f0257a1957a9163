/*
 * Runs a private Xorg server for a test program and points the program's environment at it. Want()
 * merely sets a flag, so the real work waits until StartIfWanted(), which writes the
 * configuration, forks the server, reads its display number from a pipe and switches the second
 * output on through xrandr. One shared Server record ties the steps together: the start fills in
 * the process and folder, and stopServer() reads them at exit to end the process and remove the
 * files.
 */
#include "testing/xorg_dummy.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace kivo {
namespace testing {
namespace {

// Limits the whole wait for the display number, not each single read.
constexpr int kStartTimeoutMs = 60000;

// Both outputs get the one mode; the second starts disconnected in the
// driver and is switched on through xrandr like a plugged-in display.
constexpr char kConfig[] = R"(Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "card"
  Driver "dummy"
  VideoRam 65536
  Option "Monitor-DUMMY0" "left"
  Option "Monitor-DUMMY1" "right"
EndSection
Section "Monitor"
  Identifier "left"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "1280x720" 74.25 1280 1390 1430 1650 720 725 730 750 +hsync +vsync
  Option "PreferredMode" "1280x720"
EndSection
Section "Monitor"
  Identifier "right"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "1280x720" 74.25 1280 1390 1430 1650 720 725 730 750 +hsync +vsync
  Option "PreferredMode" "1280x720"
EndSection
Section "Screen"
  Identifier "screen"
  Device "card"
  Monitor "left"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 2560 720
  EndSubSection
EndSection
)";

// A pid above 0 stands for a child that still has to be ended and waited for; a non-empty folder
// stands for files still to be removed.
struct Server {
    bool wanted = false;
    pid_t pid = -1;
    std::string folder;
    std::string error;
};

// Made on first call, so Want() can use it from another file's static initialiser, whatever the
// initialisation order. It is never deleted, which keeps it valid while exit handlers and static
// destructors run.
Server& server() {
    static Server* instance = new Server;  // read by the exit handler
    return *instance;
}

// Waits for the server to end before deleting the files it has open. Each half resets its own
// field, so a repeated call does nothing.
void stopServer() {
    Server& s = server();
    if (s.pid > 0) {
        kill(s.pid, SIGTERM);
        waitpid(s.pid, nullptr, 0);
        s.pid = -1;
    }
    if (!s.folder.empty()) {
        const std::string config = s.folder + "/xorg.conf";
        const std::string log = s.folder + "/xorg.log";
        unlink(config.c_str());
        unlink(log.c_str());
        // Xorg renames an earlier log to this name; rmdir succeeds only on an empty folder.
        unlink((log + ".old").c_str());
        rmdir(s.folder.c_str());
        s.folder.clear();
    }
}

// Runs a program to its end; its exit status, -1 when it could not run.
int run(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        // Only standard output is discarded; the program's error messages still reach the test's
        // stderr.
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails; the caller then sees 127. _exit skips the inherited exit
        // handlers: with exit(), stopServer() would run in this child and end the parent's server.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// The display number the server writes once it accepts connections.
bool readDisplay(int fd, std::string* display) {
    // A fixed end time: output that arrives in pieces shares one limit instead of restarting it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    std::string text;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            return false;
        }
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left)) <= 0) {
            return false;
        }
        char buffer[32];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // Zero means that the last write end closed, as when the server exits before it has
        // written a number.
        if (n <= 0) {
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    *display = ":" + text.substr(0, text.find('\n'));
    // "7" and a newline give ":7" and true; a lone newline has size 1 and gives false.
    return text.size() > 1;
}

bool startServer(Server& s) {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/kivo-xorg-XXXXXX";
    if (!mkdtemp(pattern)) {
        s.error = "no folder for the server";
        return false;
    }
    s.folder = pattern;
    // The temporary stream closes at the end of the statement, so the file is written out before
    // the fork.
    std::ofstream(s.folder + "/xorg.conf") << kConfig;
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
        s.error = "no pipe";
        return false;
    }
    // Taken before the fork, for the child to compare with.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        s.error = "no fork";
        return false;
    }
    if (pid == 0) {
        // The server goes with the test program, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before the prctl call sends no signal any more; the changed parent id
        // reveals that case.
        if (getppid() != parent) {
            _exit(1);
        }
        dup2(pipe_fds[1], 3);  // dup2 clears close-on-exec on 3
        const int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, 0);
        dup2(null_fd, 1);
        dup2(null_fd, 2);
        const std::string config = s.folder + "/xorg.conf";
        const std::string log = s.folder + "/xorg.log";
        // An empty configuration folder: the machine's own files stay out.
        execlp("Xorg", "Xorg", "-config", config.c_str(), "-configdir", s.folder.c_str(), "-noreset",
               "-nolisten", "tcp", "-logfile", log.c_str(), "-displayfd", "3", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Stored before anything else can fail, so that StartIfWanted() can end the child after a
    // later error.
    s.pid = pid;
    // While the parent held this end open, a server that died early would not show as end of file,
    // and readDisplay() would wait out its full limit.
    close(pipe_fds[1]);
    std::string display;
    const bool up = readDisplay(pipe_fds[0], &display);
    close(pipe_fds[0]);
    if (!up) {
        s.error = "Xorg gave no display (log: " + s.folder + "/xorg.log)";
        return false;
    }
    // Set before the xrandr calls, whose child processes inherit it.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The mode has to be added to DUMMY1 before SetSecondScreen() can select it there.
    if (run({"xrandr", "--addmode", "DUMMY1", "1280x720"}) != 0 || !XorgDummy::SetSecondScreen(true)) {
        s.error = "xrandr could not switch the second screen on";
        return false;
    }
    return true;
}

}  // namespace

bool XorgDummy::Want() {
    server().wanted = true;
    return true;
}

void XorgDummy::StartIfWanted() {
    Server& s = server();
    if (!s.wanted || s.pid > 0) {
        return;
    }
    // Registered before the start, so the folder of a failed start is removed too. Until exit it
    // stays, and the log named in the error can be read.
    atexit(&stopServer);
    if (!startServer(s)) {
        std::fprintf(stderr, "two-screen X server: %s\n", s.error.c_str());
        // The child may still run when only a later step failed. Resetting the pid makes Running()
        // answer false.
        if (s.pid > 0) {
            kill(s.pid, SIGTERM);
            waitpid(s.pid, nullptr, 0);
            s.pid = -1;
        }
    }
}

bool XorgDummy::Running() {
    return server().pid > 0;
}

const std::string& XorgDummy::Error() {
    return server().error;
}

bool XorgDummy::SetSecondScreen(bool on) {
    if (on) {
        // A query probes the outputs: clients that read the current state
        // without probing (Qt) see the output connected only after it.
        return run({"xrandr", "--output", "DUMMY1", "--mode", "1280x720", "--right-of", "DUMMY0"}) == 0 &&
               run({"xrandr", "--query"}) == 0;
    }
    return run({"xrandr", "--output", "DUMMY1", "--off"}) == 0;
}

}  // namespace testing
}  // namespace kivo
