// Runs a function on another thread's task queue and waits for it, for tests.
//
// The posted task shares only state it owns with the waiter, so a task that
// runs after the waiter gave up touches nothing of the waiter's stack: a
// function that had not started by then is skipped when its turn comes. One
// that is running is waited for to its end, since it may write into the
// caller's locals. A task the queue dropped unrun ends the wait at once.
// Giving up, or a dropped task, is a test failure that names the queue.
// Thread-safe; never call it on the queue's own thread.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace kivo {
namespace testing {

// A loaded machine only makes a queue slower: the wait returns as soon as
// the task ran, so its limit can be long.
constexpr std::chrono::milliseconds kPostedTaskDeadline{30000};

// `post` hands a task to the queue (its result is not read: a refused post
// shows as a dropped task). True when `fn` ran within `limit`.
inline bool PostAndWait(const std::function<void(std::function<void()>)>& post,
                        std::function<void()> fn,
                        const char* queue,
                        std::chrono::milliseconds limit = kPostedTaskDeadline) {
    enum class Step { kQueued, kRunning, kRan, kDropped, kAbandoned };
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        Step step = Step::kQueued;
        std::function<void()> fn;
    };
    // Goes with the last copy of the task, whether it ran or not.
    struct Ticket {
        explicit Ticket(std::shared_ptr<State> state) : state(std::move(state)) {}
        ~Ticket() {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (state->step == Step::kQueued) {
                state->step = Step::kDropped;
                state->changed.notify_all();
            }
        }
        std::shared_ptr<State> state;
    };
    auto state = std::make_shared<State>();
    state->fn = std::move(fn);
    {
        auto ticket = std::make_shared<Ticket>(state);
        post([ticket] {
            State& shared = *ticket->state;
            {
                std::lock_guard<std::mutex> lock(shared.mutex);
                if (shared.step != Step::kQueued)
                    return;
                shared.step = Step::kRunning;
            }
            shared.fn();
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.step = Step::kRan;
            shared.changed.notify_all();
        });
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    const auto settled = [&] { return state->step == Step::kRan || state->step == Step::kDropped; };
    if (!state->changed.wait_for(lock, limit, settled)) {
        if (state->step == Step::kQueued) {
            state->step = Step::kAbandoned;
            ADD_FAILURE() << queue << " did not run the task within " << limit.count()
                          << " ms; it will be skipped when its turn comes";
            return false;
        }
        ADD_FAILURE() << queue << " still runs the task after " << limit.count()
                      << " ms; waiting for its end";
        state->changed.wait(lock, settled);
        return false;
    }
    if (state->step == Step::kDropped) {
        ADD_FAILURE() << queue << " dropped the task unrun";
        return false;
    }
    return true;
}

}  // namespace testing
}  // namespace kivo
