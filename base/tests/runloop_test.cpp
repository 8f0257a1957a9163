/*
 * Exercises timers that tick on a task thread, the replaceable log hook, and the lookup of the
 * user's documents folder. The timer tests share a fixture with a running task: they start and
 * stop timers through OnTask, while the test thread watches an atomic tick count. The log test
 * swaps the global hook for one that collects text, and the folder tests point HOME and
 * XDG_CONFIG_HOME into a temporary directory. Both kinds of global state are put back afterwards.
 */
#include "base/runloop/osutils_documents_path.h"
#include "base/runloop/osutils_log.h"
#include "base/runloop/osutils_timer.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/task/kivo_queue_runner.h"
#include "base/task/kivo_task.h"

namespace fs = std::filesystem;

namespace {

// Target of the timer delegate. The counts are atomic because the task thread raises them while
// the test thread reads them; `expected_task` is a plain pointer and has to be set before the
// timer starts.
class TickCounter {
  public:
    int Tick() {
        if (CKIVOTaskBase::GetCurrentTask() != expected_task) {
            ++foreign_ticks;
        }
        // The new count is also the delegate's answer, which Timer::OnTimer hands back: the first
        // call gives 1.
        return ++ticks;
    }
    CKIVOTaskBase* expected_task = nullptr;
    std::atomic<int> ticks{0};
    std::atomic<int> foreign_ticks{0};
};

bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::mutex g_log_mutex;
std::string g_log_text;
int g_log_level = -1;

void CaptureLog(int level, const char* format, va_list args) {
    char buffer[256];
    // Text beyond 255 characters is cut off. Messages are appended one after another, but the
    // level is overwritten, so it tells about the last message.
    vsnprintf(buffer, sizeof(buffer), format, args);
    std::lock_guard<std::mutex> lock(g_log_mutex);
    g_log_text += buffer;
    g_log_level = level;
}

class RunloopTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The task has to be running before a test body calls OnTask, which waits for its job to
        // finish on that task.
        task_ = KIVOTaskCreate("runloop", 2);
        ASSERT_NE(task_, nullptr);
        ASSERT_TRUE(task_->Start());
    }
    void TearDown() override {
        // Runs after the test body has ended, so timers local to the body are destroyed while
        // their task still exists.
        task_->Stop();
        task_->Release();
    }
    // Runs `job` on the task thread and waits for it.
    void OnTask(const std::function<void()>& job) { runner_.sync_job(job, task_); }

    CKIVOTaskBase* task_ = nullptr;
    KIVO::UTILS::CKivoQueueRunner runner_;
};

TEST_F(RunloopTimerTest, TicksOnTheTaskUntilStoppedThenLogsTheStop) {
    // Declared before the timer and so destroyed after it: if a failed assertion leaves early, the
    // timer goes first and cannot call a dead counter.
    TickCounter counter;
    counter.expected_task = task_;
    std::unique_ptr<osutils::Timer> timer;
    OnTask([&] {
        timer.reset(new osutils::Timer(0));
        timer->SetDelegate(CDelegate<int()>(&counter, &TickCounter::Tick));
        timer->Start(20);
    });
    ASSERT_TRUE(WaitUntil([&] { return counter.ticks >= 3; }));

    testing::internal::CaptureStdout();
    OnTask([&] { timer->Stop(); });
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "[DEBUG] timer stop\n");

    // Stop has already run on the task thread, so the count should be final. The 150 ms wait spans
    // seven periods of 20 ms.
    const int after_stop = counter.ticks;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(counter.ticks, after_stop);
    OnTask([&] { timer.reset(); });
    EXPECT_EQ(counter.foreign_ticks, 0);
}

TEST_F(RunloopTimerTest, RestartReplacesTheRunningTimer) {
    TickCounter counter;
    std::unique_ptr<osutils::Timer> timer;
    OnTask([&] {
        timer.reset(new osutils::Timer(0));
        timer->SetDelegate(CDelegate<int()>(&counter, &TickCounter::Tick));
        timer->Start(10);
        timer->Start(100000);  // an earlier timer left running would tick soon
    });
    // A surviving 10 ms timer would tick about 20 times in this wait, while the 100-second one
    // cannot fire yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(counter.ticks, 0);
    OnTask([&] { timer->Start(10); });
    EXPECT_TRUE(WaitUntil([&] { return counter.ticks >= 2; }));
    // Destroying a ticking timer stops it; no tick reaches the dead delegate.
    OnTask([&] { timer.reset(); });
    const int at_destroy = counter.ticks;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(counter.ticks, at_destroy);
}

TEST_F(RunloopTimerTest, TimerBoundToATaskAndWithoutDelegate) {
    // Ticks with no delegate do nothing; OnTimer answers 0.
    osutils::Timer bare(0, task_);
    EXPECT_EQ(bare.OnTimer(), 0);

    TickCounter counter;
    std::unique_ptr<osutils::Timer> timer(new osutils::Timer(0, task_));
    timer->SetDelegate(CDelegate<int()>(&counter, &TickCounter::Tick));
    // This direct call already raises the count to 1, so the wait for 3 below needs two ticks from
    // the running timer.
    EXPECT_EQ(timer->OnTimer(), 1);
    OnTask([&] { timer->Start(10); });
    EXPECT_TRUE(WaitUntil([&] { return counter.ticks >= 3; }));
    OnTask([&] { timer.reset(); });
}

TEST(RunloopLogTest, TheHookCanBeReplaced) {
    const osutils_logger saved = osutils_log_logger;
    osutils_log_logger.log = &CaptureLog;
    {
        osutils::Timer timer(0);
        timer.Stop();  // not started: still logs
    }
    osutils_log(4, "x=%d", 5);
    // The hook is global, so it is put back before the checks and later tests log as usual.
    osutils_log_logger = saved;
    std::lock_guard<std::mutex> lock(g_log_mutex);
    // The timer was destroyed while the hook was in place, so the single stop line also shows that
    // its destructor logs nothing more.
    EXPECT_EQ(g_log_text, "[DEBUG] timer stop\nx=5");
    EXPECT_EQ(g_log_level, 4);
}

class DocumentsPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        root_ = fs::temp_directory_path() / ("kivo_docs_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "config");
        Save("HOME");
        Save("XDG_CONFIG_HOME");
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    }
    void TearDown() override {
        Restore("HOME", home_);
        Restore("XDG_CONFIG_HOME", config_);
        fs::remove_all(root_);
    }
    void Save(const char* name) {
        const char* value = getenv(name);
        (std::string(name) == "HOME" ? home_ : config_) =
            value ? std::make_unique<std::string>(value) : nullptr;
    }
    static void Restore(const char* name, const std::unique_ptr<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    static std::string Lookup() {
        // The path comes back in malloc'd memory that the caller frees. A null result turns into
        // visible text so that a comparison can report it.
        char* path = osutils_debug_path_internal_get_path();
        std::string result = path ? path : "<null>";
        free(path);
        return result;
    }
    void WriteDirs(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the new text has replaced
        // the old before the next Lookup.
        std::ofstream(root_ / "config" / "user-dirs.dirs") << text;
    }

    fs::path root_;
    std::unique_ptr<std::string> home_;
    std::unique_ptr<std::string> config_;
};

TEST_F(DocumentsPathTest, ReadsTheXdgSettingAndFallsBackToHomeDocuments) {
    const std::string home = (root_ / "home").string();
    // No settings file exists yet, hence the fallback. The home directory itself is not created,
    // so the answer does not depend on the folder being there.
    EXPECT_EQ(Lookup(), home + "/Documents");

    WriteDirs("# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    EXPECT_EQ(Lookup(), home + "/Docs");

    WriteDirs("XDG_DOCUMENTS_DIR=\"/srv/shared docs\"\n");
    EXPECT_EQ(Lookup(), "/srv/shared docs");

    // Neither line is usable: $HOMEWORK merely begins with $HOME and must not be expanded, and the
    // second value is neither quoted nor absolute.
    WriteDirs("XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\nXDG_DOCUMENTS_DIR=relative\n");
    EXPECT_EQ(Lookup(), home + "/Documents");
}

}  // namespace
