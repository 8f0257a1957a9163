// The QUIC client's loop thread and wake-up pipes: a loop stopped from
// another thread ends and says so, and pipes give back their descriptors.
#include <dirent.h>
#include <event2/event.h>
#include <gtest/gtest.h>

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


int OpenDescriptors() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (readdir(dir))
        ++count;
    closedir(dir);
    return count;
}

TEST(QuicPlumbingTest, ALoopStoppedFromAnotherThreadEndsWithItsLinesAndRunsNoMore) {
    quic_set_log_level(kivo_quic::kVerbose);
    quic_set_log_callback(&quic_test::KeepLine);
    {
        kivo_quic::EventLoop loop;
        std::promise<void> started;
        ASSERT_TRUE(loop.Start([&] { started.set_value(); }, nullptr));
        ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
        auto stopped = std::async(std::launch::async, [&] { loop.Stop(); });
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
    const int before = OpenDescriptors();
    {
        kivo_quic::PipeWrapper pipe;
        ASSERT_TRUE(pipe.Create(base, [] {}));
        EXPECT_EQ(OpenDescriptors(), before + 2);
        EXPECT_EQ(pipe.Write("x", 1), 1);
    }
    EXPECT_EQ(OpenDescriptors(), before);
    event_base_free(base);
}

}  // namespace
