// PostAndWait over a queue of its own: it runs the function there after
// what was queued before; a give-up or a dropped task is a failure naming
// the queue, and a task whose wait gave up never runs its function.
#include "testing/post_and_wait.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/condvar_worker.h"

namespace {

using kivo::testing::PostAndWait;

// One thread running posted tasks in order.
struct Queue : CondVarWorker {
    std::function<void(std::function<void()>)> poster() {
        return [this](std::function<void()> task) { Post(std::move(task)); };
    }
};

// Holds the queue's thread until opened.
struct Gate {
    void hold() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return open; });
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
};

TEST(PostAndWait, RunsOnTheQueueAfterWhatWasQueuedBefore) {
    Queue queue;
    std::vector<int> order;
    std::thread::id queueThread;
    queue.Post([&] {
        queueThread = std::this_thread::get_id();
        order.push_back(1);
    });
    std::thread::id ranOn;
    ASSERT_TRUE(PostAndWait(queue.poster(), [&] {
        ranOn = std::this_thread::get_id();
        order.push_back(2);
    }, "test queue"));
    EXPECT_EQ(ranOn, queueThread);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(PostAndWait, AGiveUpFailsNamingTheQueueAndTheLateTaskSkipsItsFunction) {
    Queue queue;
    auto gate = std::make_shared<Gate>();
    queue.Post([gate] { gate->hold(); });
    auto ran = std::make_shared<std::atomic<bool>>(false);
    bool result = true;
    // The short limit is the point here: the queue is held for certain.
    EXPECT_NONFATAL_FAILURE(result = PostAndWait(queue.poster(), [ran] { *ran = true; },
                                                 "held queue", std::chrono::milliseconds(50)),
                            "held queue did not run the task within 50 ms");
    EXPECT_FALSE(result);
    gate->release();
    // The task's turn came and went before this marker ran.
    ASSERT_TRUE(PostAndWait(queue.poster(), [] {}, "test queue"));
    EXPECT_FALSE(*ran);
}

TEST(PostAndWait, ATaskDroppedUnrunEndsTheWaitAtOnceAsAFailure) {
    bool ran = false;
    bool result = true;
    EXPECT_NONFATAL_FAILURE(
        result = PostAndWait([](std::function<void()>) {}, [&] { ran = true; }, "stopped queue"),
        "stopped queue dropped the task unrun");
    EXPECT_FALSE(result);
    EXPECT_FALSE(ran);
}

}  // namespace
