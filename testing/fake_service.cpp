#include "testing/fake_service.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace kivo {
namespace testing {
namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::string FakesDirectory() {
    return KIVO_FAKES_DIR;
}

std::string MakeTempDirectory(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        return std::string();
    }
    return std::string(buffer.data());
}

FakeService::FakeService(const std::string& name, const std::vector<std::string>& args) {
    int in_pipe[2];
    int out_pipe[2];
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const char* python = std::getenv("KIVO_PYTHON");
    std::string interpreter = python && *python ? python : "/usr/bin/python3";
    std::string script = FakesDirectory() + "/" + name + ".py";
    std::vector<std::string> argv_text = {interpreter, "-u", script};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& text : argv_text) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    int rc = posix_spawn(&pid_, interpreter.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in_pipe[0]);
    close(out_pipe[1]);
    to_fake_ = in_pipe[1];
    from_fake_ = out_pipe[0];
    if (rc != 0) {
        pid_ = -1;
        error_ = std::string("spawn ") + interpreter + ": " + std::strerror(rc);
        return;
    }
    std::string line;
    if (!ReadLine(&line, 20000)) {
        error_ = "fake " + name + " printed no port";
        Stop();
        return;
    }
    port_ = std::atoi(line.c_str());
    if (port_ <= 0) {
        error_ = "fake " + name + " printed '" + line + "' instead of a port";
        port_ = 0;
        Stop();
    }
}

FakeService::~FakeService() {
    Stop();
}

std::string FakeService::Call(const std::string& command, int timeout_ms) {
    if (to_fake_ < 0) {
        return std::string();
    }
    std::string line = command + "\n";
    size_t sent = 0;
    while (sent < line.size()) {
        ssize_t n = write(to_fake_, line.data() + sent, line.size() - sent);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::string();
        }
        sent += static_cast<size_t>(n);
    }
    std::string reply;
    return ReadLine(&reply, timeout_ms) ? reply : std::string();
}

bool FakeService::ReadLine(std::string* line, int timeout_ms) {
    const int64_t deadline = NowMs() + timeout_ms;
    for (;;) {
        size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            *line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return true;
        }
        int64_t left = deadline - NowMs();
        if (left <= 0 || from_fake_ < 0) {
            return false;
        }
        pollfd pfd{from_fake_, POLLIN, 0};
        int ready = poll(&pfd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char chunk[4096];
        ssize_t n = read(from_fake_, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

void FakeService::Stop() {
    if (to_fake_ >= 0) {
        close(to_fake_);
        to_fake_ = -1;
    }
    if (pid_ > 0) {
        int status = 0;
        const int64_t deadline = NowMs() + 2000;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (NowMs() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            usleep(10000);
        }
        pid_ = -1;
    }
    if (from_fake_ >= 0) {
        close(from_fake_);
        from_fake_ = -1;
    }
}

}  // namespace testing
}  // namespace kivo
