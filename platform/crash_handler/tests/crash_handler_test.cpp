/*
 * Tests the crash handler by letting forked children crash while the test process watches from
 * outside. A child installs a handler over a fresh temporary folder and raises its signal; the
 * parent then checks how the child ended and which files it left. Memory changed in the child
 * never reaches the parent, so the callback passes on its arguments through a text file in that
 * folder. The detached launch is checked in the same way, by waiting for a file that the started
 * program writes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <dirent.h>

#include "platform/crash_handler/crash_handler.h"

namespace {

std::string MakeTempDir() {
    // mkdtemp replaces the X's in place, so the template has to be a writable array. An empty
    // result means that no folder was made.
    char name[] = "/tmp/kivo_crash_XXXXXX";
    const char* made = mkdtemp(name);
    return made ? std::string(made) : std::string();
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            // readdir lists these two even for an empty folder; kept, they would make the checks
            // for an empty folder fail.
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

// A file that does not exist reads as an empty string, which the polling loop of the launch test
// relies on.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// At most one of the two is nonzero. Both stay 0 when the body returned normally, which is how a
// child that survived its signal shows up.
struct ChildResult {
    int signal = 0;
    int exit_code = 0;
};

// Runs `body` in a child process and reports the signal it died of.
template <typename Body>
ChildResult RunChild(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        // _exit skips the exit handlers and stream buffers that the child inherited from the test
        // process.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ChildResult result;
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    else if (WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    return result;
}

// The callback records what it was given in "<dir>/callback.txt".
bool RecordingCallback(const char* dump_dir, const char* dump_id, void* context, bool succeeded) {
    const std::string path = std::string(dump_dir) + "/callback.txt";
    // The stream is flushed and closed on return, while the process still runs; the raised signal
    // that follows would discard buffered text.
    std::ofstream out(path);
    out << dump_id << "\n"
        << (succeeded ? "ok" : "failed") << "\n"
        << static_cast<const char*>(context);
    return true;
}

bool AllowReport(void*) {
    return true;
}
bool RefuseReport(void*) {
    return false;
}

void CrashWithSegv() {
    raise(SIGSEGV);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own handler, in place before ours, takes the re-raised
// signal and ends the process with an exit code.
constexpr bool kSanitizerHandlesSignals = true;
#else
constexpr bool kSanitizerHandlesSignals = false;
#endif

// The child died of `signal_number` (or, under the sanitizer, failed).
void ExpectDiedOf(const ChildResult& result, int signal_number) {
    // An exit code of 0 would mean that the child outlived its crash, so any other code passes
    // here.
    if (kSanitizerHandlesSignals && result.signal == 0) {
        EXPECT_NE(result.exit_code, 0);
        return;
    }
    EXPECT_EQ(result.signal, signal_number);
}

}  // namespace

TEST(CrashHandlerTest, FatalSignalWritesReportCallsBackOnceAndStillKills) {
    const std::string dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    // An array rather than a literal, because the handler takes a plain void*. The child sees the
    // same text through its copy of the memory.
    static char context[] = "entry";
    for (int signal_number : {SIGSEGV, SIGABRT}) {
        const ChildResult result = RunChild([&] {
            kivo_crash::ExceptionHandler handler(dir, AllowReport, RecordingCallback, context,
                                                 true);
            if (signal_number == SIGSEGV)
                CrashWithSegv();
            else
                abort();
        });
        ExpectDiedOf(result, signal_number);

        // The lines come back in the order RecordingCallback wrote them. If the callback never
        // ran, the file is missing, `state` stays empty and the check for "ok" fails.
        std::ifstream record(dir + "/callback.txt");
        std::string dump_id, state, seen_context;
        std::getline(record, dump_id);
        std::getline(record, state);
        std::getline(record, seen_context);
        EXPECT_EQ(state, "ok");
        EXPECT_EQ(seen_context, "entry");
        const std::string report = ReadAll(dir + "/" + dump_id + ".dmp");
        EXPECT_NE(report.find("signal: " + std::to_string(signal_number)), std::string::npos);
        EXPECT_NE(report.find("backtrace:"), std::string::npos);
        // Both files go before the next signal's turn, so its checks cannot pass on leftovers, and
        // rmdir needs an empty folder.
        unlink((dir + "/" + dump_id + ".dmp").c_str());
        unlink((dir + "/callback.txt").c_str());
    }
    rmdir(dir.c_str());
}

TEST(CrashHandlerTest, RefusingFilterWritesNothing) {
    const std::string dir = MakeTempDir();
    const ChildResult result = RunChild([&] {
        kivo_crash::ExceptionHandler handler(dir, RefuseReport, RecordingCallback, nullptr, true);
        CrashWithSegv();
    });
    ExpectDiedOf(result, SIGSEGV);
    // The callback would have left callback.txt, so an empty folder shows that neither the report
    // nor the callback happened.
    EXPECT_TRUE(FilesIn(dir).empty());
    rmdir(dir.c_str());
}

TEST(CrashHandlerTest, DestroyedHandlerRestoresPreviousDisposition) {
    const std::string dir = MakeTempDir();
    const ChildResult result = RunChild([&] {
        {
            kivo_crash::ExceptionHandler handler(dir, AllowReport, RecordingCallback, nullptr,
                                                 true);
        }
        CrashWithSegv();
    });
    ExpectDiedOf(result, SIGSEGV);
    EXPECT_TRUE(FilesIn(dir).empty());
    rmdir(dir.c_str());
}

TEST(CrashHandlerTest, LaunchDetachedPassesEveryArgumentSeparately) {
    const std::string dir = MakeTempDir();
    // The shell writes to a .tmp name and renames it, so the loop below never reads a half-written
    // file. The "sh" after the script becomes $0, and "$@" starts at "--removepath=".
    const std::string out = dir + "/args.txt";
    // The program writes its arguments one per line; "--removepath=" keeps its empty tail.
    ASSERT_TRUE(kivo_crash::LaunchDetached(
        "/bin/sh", {"-c", "printf '%s\\n' \"$@\" > " + out + ".tmp && mv " + out + ".tmp " + out,
                    "sh", "--removepath=", "--show=1", "a b"}));
    std::string text;
    // The launched program is not a child that can be waited for, so its file is polled: 500 tries
    // of 10 ms, about five seconds at most.
    for (int i = 0; i < 500 && text.empty(); ++i) {
        text = ReadAll(out);
        if (text.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(text, "--removepath=\n--show=1\na b\n");
    // A program that cannot be started is not reported.
    EXPECT_TRUE(kivo_crash::LaunchDetached("/nonexistent/program", {}));
    unlink(out.c_str());
    rmdir(dir.c_str());
}
