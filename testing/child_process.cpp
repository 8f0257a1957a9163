/*
 * Starts a program with pipes on its input and output, trades lines with it and records how it
 * ended. The constructor opens both pipes, merges the environment and spawns; on failure it leaves
 * `error_` set and `pid_` at -1. `WriteLine` pushes whole lines into one pipe, while `ReadLine`
 * collects chunks from the other in `buffer_` until a newline appears. `Stop`, which the
 * destructor also runs, closes the input, waits for the process and turns its status into the text
 * that `ended_cleanly()` checks.
 */
#include "testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace kivo {
namespace testing {
namespace {

// The pointers lead into the strings' own storage, so `texts` must outlive the result and stay
// unchanged while it is used. The closing null marks the end of the array for `posix_spawn`.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Decodes a `waitpid` status: a program that returned 3 gives "exit 3", one ended by signal 11
// gives "signal 11".
std::string ExitText(int status) {
    if (WIFEXITED(status)) {
        return "exit " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status)) + (WCOREDUMP(status) ? " (core)" : "");
    }
    return "status " + std::to_string(status);
}

}  // namespace

int64_t SteadyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::vector<std::string> MergedEnvironment(char** inherited,
                                           const std::vector<std::string>& changes) {
    // "PATH=/bin" gives "PATH". An entry without '=' counts as all name, because `substr` then
    // takes the whole text.
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> merged;
    for (char** entry = inherited; entry && *entry; ++entry) {
        const std::string name = nameOf(*entry);
        const bool replaced = std::any_of(changes.begin(), changes.end(),
                                          [&](const std::string& c) { return nameOf(c) == name; });
        // The child reads the first of equal names: an inherited one would win.
        if (!replaced) {
            merged.push_back(*entry);
        }
    }
    merged.insert(merged.end(), changes.begin(), changes.end());
    return merged;
}

ChildProcess::ChildProcess(const std::string& program,
                           const std::vector<std::string>& args,
                           const std::vector<std::string>& environment) {
    int in_pipe[2];
    int out_pipe[2];
    // Close-on-exec keeps these descriptors out of other programs the test starts. A stray copy of
    // the write end there would stop the child from seeing end of input when `Stop` closes ours.
    // The copies that dup2 makes in the child don't carry the flag, so its standard input and
    // output stay open.
    if (pipe2(in_pipe, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    if (pipe2(out_pipe, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        close(in_pipe[0]);
        close(in_pipe[1]);
        return;
    }
    std::vector<std::string> argv_text = {program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<std::string> env_text = MergedEnvironment(environ, environment);
    std::vector<char*> argv = Pointers(argv_text);
    std::vector<char*> envp = Pointers(env_text);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    // A group of its own: when a group holding a stopped process (a fake a
    // test paused) is orphaned, any exit in it makes the kernel continue
    // every member, which would resume the fake behind the test's back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    // `posix_spawn` takes `program` as a path and doesn't search PATH. It returns the error number
    // itself, which is why the message below uses `rc` and not errno.
    const int rc =
        posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends must be closed here: while we held the write end of its output, `ReadLine`
    // would never see end of file after the child exits.
    close(in_pipe[0]);
    close(out_pipe[1]);
    // Both descriptors are kept even when the spawn failed; `Stop` closes them and skips the wait
    // because `pid_` is -1.
    to_child_ = in_pipe[1];
    from_child_ = out_pipe[0];
    if (rc != 0) {
        pid_ = -1;
        error_ = "spawn " + program + ": " + std::strerror(rc);
    }
}

ChildProcess::~ChildProcess() {
    Stop();
}

bool ChildProcess::Signal(int signal) {
    // kill() with -1 or 0 would reach every process we may signal, or our group.
    return pid_ > 0 && kill(pid_, signal) == 0;
}

bool ChildProcess::WriteLine(const std::string& text) {
    if (to_child_ < 0) {
        return false;
    }
    const std::string line = text + "\n";
    size_t sent = 0;
    // A pipe may take only part of the line, so the loop goes on from `sent` until all of it,
    // newline included, is written.
    while (sent < line.size()) {
        const ssize_t n = write(to_child_, line.data() + sent, line.size() - sent);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool ChildProcess::ReadLine(std::string* line, int timeout_ms) {
    const int64_t deadline = SteadyNowMs() + timeout_ms;
    for (;;) {
        // The buffer is searched before the clock is checked, so a line that has already arrived
        // is returned even with a timeout of 0. After a chunk "a\nb" the call returns "a", and "b"
        // stays for the next call.
        const size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            *line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return true;
        }
        const int64_t left = deadline - SteadyNowMs();
        if (left <= 0 || from_child_ < 0) {
            return false;
        }
        pollfd pfd{from_child_, POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char chunk[4096];
        const ssize_t n = read(from_child_, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // At end of file an unfinished last line is not returned; it stays in `buffer_`.
        if (n <= 0) {
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

bool ChildProcess::Stop(int grace_ms) {
    if (to_child_ >= 0) {
        close(to_child_);
        to_child_ = -1;
    }
    if (pid_ > 0) {
        int status = 0;
        const int64_t deadline = SteadyNowMs() + grace_ms;
        bool killed = false;
        // WNOHANG makes `waitpid` return 0 while the program still runs, so this looks about every
        // 10 ms until the grace time is over. The blocking wait after SIGKILL collects the
        // process, so no zombie is left.
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (SteadyNowMs() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                killed = true;
                break;
            }
            usleep(10000);
        }
        // Once collected, the process ID may be given to another process, so it is forgotten at
        // once. `Signal` then refuses, and a second `Stop` skips the wait and returns the same
        // verdict.
        pid_ = -1;
        ended_ = !killed;
        exit_text_ = killed ? "killed after " + std::to_string(grace_ms) + " ms" : ExitText(status);
    }
    // The output is closed only after the program has ended, so its last writes don't fail on a
    // pipe without a reader.
    if (from_child_ >= 0) {
        close(from_child_);
        from_child_ = -1;
    }
    return ended_cleanly();
}

}  // namespace testing
}  // namespace kivo
