// The QUIC client's loop thread and wake-up pipes: a loop stopped from
// another thread ends and says so, and pipes give back their descriptors.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>
#include <event2/event.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "connection/quic/common/quic_log.h"
#include "connection/quic/libquic_cli/quic_api.h"
#include "connection/quic/libquic_cli/quic_plumbing.h"
#include "connection/tests/quic_log_lines.h"

namespace {


// Checks from outside that a loop thread ends when told to and that a pipe returns its
// descriptors. The loop test stops the loop from a second thread under a deadline, then compares
// its state and log lines. The pipe test compares descriptor counts around a pipe's life, then
// lowers the process limit so that creation must fail.
int OpenDescriptors() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    // The count includes "." and ".." and the descriptor opendir holds, the same surplus each
    // time, so only differences between counts mean anything.
    while (readdir(dir))
        ++count;
    closedir(dir);
    return count;
}

TEST(QuicPlumbingTest, ALoopStoppedFromAnotherThreadEndsWithItsLinesAndRunsNoMore) {
    // The start and stop lines are logged at verbose level and would be dropped at kInfo.
    quic_set_log_level(kivo_quic::kVerbose);
    quic_set_log_callback(&quic_test::KeepLine);
    {
        kivo_quic::EventLoop loop;
        std::promise<void> started;
        ASSERT_TRUE(loop.Start([&] { started.set_value(); }, nullptr));
        ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
        auto stopped = std::async(std::launch::async, [&] { loop.Stop(); });
        // The future from std::async waits in its destructor, so a plain failed assertion would
        // hang on a stuck Stop.
        if (stopped.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            fprintf(stderr, "the loop did not stop\n");
            std::abort();
        }
        EXPECT_FALSE(loop.running());
        EXPECT_TRUE(loop.exited());
    }
    quic_set_log_callback(nullptr);
    quic_set_log_level(kivo_quic::kInfo);
    EXPECT_EQ(quic_test::TakeLines(), (std::vector<std::string>{"[VERBOSE1] looper -- start\n", "[INFO] looper -- running\n",
                                                 "[VERBOSE1] looper -- stop\n", "[INFO] looper -- exit: 0\n"}));
}

TEST(QuicPlumbingTest, APipeGivesBackBothDescriptorsWhenItGoes) {
    event_base* base = event_base_new();
    // Counted after the base exists, so the base's own descriptors are in every count.
    const int before = OpenDescriptors();
    {
        kivo_quic::PipeWrapper pipe;
        ASSERT_TRUE(pipe.Create(base, [] {}));
        EXPECT_EQ(OpenDescriptors(), before + 2);
        EXPECT_EQ(pipe.Write("x", 1), 1);
    }
    EXPECT_EQ(OpenDescriptors(), before);

    // Without a free descriptor there is no pipe: it says so and carries nothing.
    const int lowest_free = dup(0);
    ASSERT_GE(lowest_free, 0);
    close(lowest_free);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    rlimit none = limit;
    // The limit is one above the highest number allowed. If 5 is the lowest free number, a limit
    // of 5 permits 0 to 4, all taken.
    none.rlim_cur = static_cast<rlim_t>(lowest_free);
    quic_set_log_callback(&quic_test::KeepLine);
    quic_test::TakeLines();
    {
        kivo_quic::PipeWrapper pipe;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
        const bool created = pipe.Create(base, [] {});
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
        EXPECT_FALSE(created);
        EXPECT_EQ(pipe.Write("x", 1), 0);
    }
    quic_set_log_callback(nullptr);
    const std::vector<std::string> lines = quic_test::TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "[ERROR] PipeWrapper - creation pipe failed: " + std::to_string(EMFILE) + "\n");
    EXPECT_EQ(OpenDescriptors(), before);
    event_base_free(base);
}

}  // namespace
