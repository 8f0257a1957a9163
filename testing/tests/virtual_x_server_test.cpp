// The private Xvfb of a test: up and accepting once constructed, on a display
// of its own, and gone, reaped, with its display free once destroyed or once
// the program that started it has died.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "testing/child_process.h"
#include "testing/virtual_x_server.h"

namespace kivo {
namespace testing {
namespace {

constexpr int kDeadlineMs = 30000;

std::string socketPath(const std::string& display) {
    return "/tmp/.X11-unix/X" + display.substr(1);
}

// The process that accepts connections on the display; -1 when none does.
pid_t serverOf(const std::string& display) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPath(display);
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ucred peer{};
    socklen_t size = sizeof(peer);
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
    close(fd);
    return connected ? peer.pid : -1;
}

// No such process: ended, and reaped (a zombie still takes signals).
bool reaped(pid_t pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// Ended, reaped or not: no process, or a zombie.
bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string skipped;
    char state = 0;
    return !(stat >> skipped >> skipped >> state) || state == 'Z';
}

// A killed server leaves its socket file; one asked to end removes it.
bool socketLeftBehind(const std::string& display) {
    return access(socketPath(display).c_str(), F_OK) == 0 && serverOf(display) < 0;
}

// The server ended and left its display (which another server may take).
bool leftDisplay(pid_t pid, const std::string& display) {
    return ended(pid) && serverOf(display) != pid;
}

TEST(VirtualXServerTest, TwoAtOnceTakeTwoDisplaysAndEachIsGoneWithItsObject) {
    auto first = std::make_unique<VirtualXServer>();
    const VirtualXServer second({"640x480x24", "320x200x16"}, {"Composite"});
    ASSERT_TRUE(first->started()) << first->error();
    ASSERT_TRUE(second.started()) << second.error();
    ASSERT_NE(first->display(), second.display());
    const std::string display = first->display();
    const pid_t pid = serverOf(display);
    ASSERT_GT(pid, 0) << "up as soon as constructed";

    first.reset();
    EXPECT_TRUE(reaped(pid)) << "stopped and reaped when the object went";
    EXPECT_TRUE(leftDisplay(pid, display));
    EXPECT_FALSE(socketLeftBehind(display)) << "asked to end, not killed";
    EXPECT_GT(serverOf(second.display()), 0) << "the other one runs on";
}

TEST(VirtualXServerTest, AServerThatCannotStartIsReportedAtOnce) {
    const int64_t before = SteadyNowMs();
    const VirtualXServer server({"not-a-size"});
    EXPECT_FALSE(server.started());
    EXPECT_EQ(server.display(), "");
    EXPECT_NE(server.error().find("exit 1"), std::string::npos) << server.error();
    EXPECT_LT(SteadyNowMs() - before, VirtualXServer::kStartTimeoutMs / 2);
}

TEST(VirtualXServerTest, AServerEndsWithTheProgramThatStartedIt) {
    int up[2];   // the program's display, once its server is up
    int end[2];  // closed: the program dies
    ASSERT_EQ(pipe(up), 0);
    ASSERT_EQ(pipe(end), 0);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        // Dies with its server up, its destructor never run.
        close(up[0]);
        close(end[1]);
        const VirtualXServer server;
        const std::string line = server.display() + "\n";
        char none;
        if (write(up[1], line.data(), line.size()) > 0 && read(end[0], &none, 1) == 0)
            _exit(0);
        _exit(2);
    }
    close(up[1]);
    close(end[0]);
    char text[32] = {};
    const ssize_t length = read(up[0], text, sizeof(text) - 1);
    close(up[0]);
    const std::string display(text, length > 0 ? std::strcspn(text, "\n") : 0);
    const pid_t server = display.empty() ? -1 : serverOf(display);
    close(end[1]);
    int status = 0;
    waitpid(program, &status, 0);
    ASSERT_GT(server, 0) << "the program's server came up: " << text;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const int64_t deadline = SteadyNowMs() + kDeadlineMs;
    while (!leftDisplay(server, display) && SteadyNowMs() < deadline)
        usleep(20000);
    const bool left = leftDisplay(server, display);
    // A server left behind is this test's to end.
    if (!left)
        kill(server, SIGTERM);
    EXPECT_TRUE(left) << "the server of " << display << " outlived its program";
}

}  // namespace
}  // namespace testing
}  // namespace kivo
