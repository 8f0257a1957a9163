// Buffers for relay messages: big ones come back for later messages, small
// ones and a full shelf's smallest are let go.
#include "platform/strata_engine/src/message_pool.h"

#include <gtest/gtest.h>

#include <thread>

namespace kivo {
namespace strata {
namespace {

constexpr size_t kBig = MessagePool::kPooledSize;

TEST(MessagePoolTest, ADroppedBigBufferServesTheNextMessageThatFitsIt) {
    MessagePool pool;
    auto first = pool.Take(kBig + 1000);
    ASSERT_EQ(first->size(), kBig + 1000);
    const char* bytes = first->data();
    // Dropped on another thread, as the video lane drops a frame.
    std::thread([dropped = std::move(first)]() mutable { dropped.reset(); }).join();
    EXPECT_EQ(pool.idle(), 1u);

    auto smaller = pool.Take(kBig);
    EXPECT_EQ(smaller->data(), bytes);
    EXPECT_EQ(smaller->size(), kBig);
    EXPECT_EQ(pool.idle(), 0u);
    auto larger = pool.Take(kBig + 2000);  // none idle fits: a new one
    EXPECT_NE(larger->data(), bytes);
    EXPECT_EQ(larger->size(), kBig + 2000);
}

TEST(MessagePoolTest, TheSmallestIdleBufferThatFitsIsTaken) {
    MessagePool pool;
    auto a = pool.Take(kBig + 3000);
    auto b = pool.Take(kBig + 1000);
    auto c = pool.Take(kBig + 2000);
    const char* middle = c->data();
    a.reset();
    b.reset();
    c.reset();
    EXPECT_EQ(pool.Take(kBig + 1500)->data(), middle);
}

TEST(MessagePoolTest, SmallBuffersAreNotKept) {
    MessagePool pool;
    auto small = pool.Take(kBig - 1);
    EXPECT_EQ(small->size(), kBig - 1);
    small.reset();
    EXPECT_EQ(pool.idle(), 0u);
}

TEST(MessagePoolTest, AFullShelfKeepsTheBiggerBuffers) {
    MessagePool pool;
    std::vector<std::shared_ptr<MessageBuffer>> taken;
    for (size_t i = 0; i <= MessagePool::kIdleKept; ++i) {
        taken.push_back(pool.Take(kBig + 100 * i));
    }
    taken.clear();
    EXPECT_EQ(pool.idle(), MessagePool::kIdleKept);
    // The smallest went: a message of its size gets the next one up.
    EXPECT_EQ(pool.Take(kBig)->capacity(), kBig + 100);

    // Idle bytes are bounded too.
    MessagePool frames;
    for (int i = 0; i < 3; ++i) {
        taken.push_back(frames.Take(10u * 1024 * 1024));
    }
    taken.clear();
    EXPECT_EQ(frames.idle(), 2u);
}

TEST(MessagePoolTest, ABufferNoMessageTookBackInTimeIsFreed) {
    int64_t now = 1000;
    MessagePool pool([&now] { return now; });
    const size_t kShareFrame = 8u * 1024 * 1024;
    auto share_frame = pool.Take(kShareFrame);
    auto camera_frame = pool.Take(kBig);
    share_frame.reset();
    EXPECT_EQ(pool.idle(), 1u);

    // Still wanted just before the limit: the next frame reuses it.
    now += MessagePool::kIdleForgetMs - 1;
    pool.ForgetStale();
    EXPECT_EQ(pool.idle(), 1u);
    share_frame = pool.Take(kShareFrame);
    EXPECT_EQ(pool.idle(), 0u);

    // The share ends: its buffer goes once it sat the limit out, whether
    // the link asks, or a camera frame is dropped, or one is taken.
    share_frame.reset();
    now += MessagePool::kIdleForgetMs;
    pool.ForgetStale();
    EXPECT_EQ(pool.idle(), 0u);

    pool.Take(kShareFrame).reset();
    now += MessagePool::kIdleForgetMs;
    camera_frame.reset();
    ASSERT_EQ(pool.idle(), 1u);
    EXPECT_EQ(pool.Take(kBig)->capacity(), kBig);  // the camera's own, not the share's

    pool.Take(kShareFrame).reset();
    now += MessagePool::kIdleForgetMs;
    EXPECT_EQ(pool.Take(kBig + 1)->capacity(), kBig + 1);
    // Only the buffer that last Take let go is idle.
    ASSERT_EQ(pool.idle(), 1u);
    EXPECT_EQ(pool.Take(kBig + 1)->capacity(), kBig + 1);
}

TEST(MessagePoolTest, ABufferMayOutliveItsPool) {
    std::shared_ptr<MessageBuffer> kept;
    {
        MessagePool pool;
        kept = pool.Take(kBig);
    }
    kept->data()[kBig - 1] = 1;
    kept.reset();  // the sanitizers' build checks what this frees
}

}  // namespace
}  // namespace strata
}  // namespace kivo
