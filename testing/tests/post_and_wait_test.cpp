// PostAndWait over a queue of its own: it runs the function there after
// what was queued before; a give-up or a dropped task is a failure naming
// the queue, and a task whose wait gave up never runs its function.
#include "testing/post_and_wait.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using kivo::testing::PostAndWait;

// One thread running posted tasks in order, until destroyed.
class Queue {
  public:
    Queue() : m_thread([this] { run(); }) {}
    ~Queue() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    void post(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_changed.notify_all();
    }
    std::function<void(std::function<void()>)> poster() {
        return [this](std::function<void()> task) { post(std::move(task)); };
    }
    std::thread::id id() const { return m_thread.get_id(); }

  private:
    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            if (m_tasks.empty())
                return;
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::thread m_thread;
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
    queue.post([&] { order.push_back(1); });
    std::thread::id ranOn;
    ASSERT_TRUE(PostAndWait(queue.poster(), [&] {
        ranOn = std::this_thread::get_id();
        order.push_back(2);
    }, "test queue"));
    EXPECT_EQ(ranOn, queue.id());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(PostAndWait, AGiveUpFailsNamingTheQueueAndTheLateTaskSkipsItsFunction) {
    Queue queue;
    auto gate = std::make_shared<Gate>();
    queue.post([gate] { gate->hold(); });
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
