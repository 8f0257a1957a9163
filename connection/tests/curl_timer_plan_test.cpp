/*
 * Checks the logic that decides, for each timer wish from libcurl or firing of the armed timer,
 * whether to arm a timer, run at once or do nothing. Time is passed in as plain numbers, so no
 * clock or real timer is involved. Each sequence of events goes to one plan, because a decision
 * depends on the wish and the armed timer left by earlier events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/http/curl_timer_plan.h"

namespace {

using KIVO::CONNECTION::CurlTimerPlan;
using Step = CurlTimerPlan::Step;

// One event given to the plan: libcurl's wish (fired == false) or the armed
// timer firing (fired == true), at a time, with the step the plan must take.
struct Event {
    bool fired;
    // A delay relative to now_ms: 0 asks to run at once and -1 withdraws the wish. Unused when the
    // timer fires.
    long timeout_ms;
    uint64_t now_ms;
    Step step;
    // Compared only when step is kArm.
    uint64_t delay_ms;
};

struct Case {
    const char* name;
    std::vector<Event> events;
};

constexpr bool kWish = false;
constexpr bool kFire = true;

TEST(CurlTimerPlanTest, ArmsOnlyWhenTheArmedTimerWouldFireTooLate) {
    // Wishes become due times. In the early firing case, a wish of 1000 at time 300 is due at
    // 1300, later than the timer armed for 1000, so that timer is kept. When it fires at 1000, the
    // remaining 300 are armed, and the firing at 1300 runs. A wish of 900 at time 100 is due at
    // exactly 1000, so it needs no new timer either. Dropping a wish leaves the timer armed, and
    // its firing is then ignored.
    const std::vector<Case> cases = {
        {"a first wish arms", {{kWish, 1000, 5, Step::kArm, 1000}}},
        {"a run-now is the caller's", {{kWish, 0, 5, Step::kRunNow, 0}}},
        {"no wish arms nothing", {{kWish, -1, 5, Step::kNone, 0}}},
        {"a later wish keeps the armed timer",
         {{kWish, 1000, 0, Step::kArm, 1000}, {kWish, 1000, 300, Step::kNone, 0}}},
        {"an earlier wish rearms",
         {{kWish, 3000, 0, Step::kArm, 3000}, {kWish, 1000, 10, Step::kArm, 1000}}},
        {"a wish for the armed time keeps it",
         {{kWish, 1000, 0, Step::kArm, 1000}, {kWish, 900, 100, Step::kNone, 0}}},
        {"an early firing arms the rest",
         {{kWish, 1000, 0, Step::kArm, 1000},
          {kWish, 1000, 300, Step::kNone, 0},
          {kFire, 0, 1000, Step::kArm, 300},
          {kFire, 0, 1300, Step::kRunNow, 0}}},
        {"a firing at or after the wish runs, once",
         {{kWish, 50, 0, Step::kArm, 50},
          {kFire, 0, 51, Step::kRunNow, 0},
          {kFire, 0, 60, Step::kNone, 0}}},
        {"a firing after the wish was dropped does nothing",
         {{kWish, 50, 0, Step::kArm, 50},
          {kWish, -1, 10, Step::kNone, 0},
          {kFire, 0, 50, Step::kNone, 0},
          {kWish, 500, 60, Step::kArm, 500}}},
        {"a run-now drops the wish it replaces",
         {{kWish, 50, 0, Step::kArm, 50},
          {kWish, 0, 10, Step::kRunNow, 0},
          {kFire, 0, 50, Step::kNone, 0}}},
        {"once fired, the next wish arms again",
         {{kWish, 50, 0, Step::kArm, 50},
          {kFire, 0, 50, Step::kRunNow, 0},
          {kWish, 2000, 55, Step::kArm, 2000}}},
    };
    for (const Case& c : cases) {
        // A fresh plan per case, so no wish or armed timer carries over.
        CurlTimerPlan plan;
        for (size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            const CurlTimerPlan::Decision d =
                e.fired ? plan.OnFired(e.now_ms) : plan.OnRequested(e.timeout_ms, e.now_ms);
            EXPECT_EQ(d.step, e.step) << c.name << ", event " << i;
            if (e.step == Step::kArm) {
                EXPECT_EQ(d.delay_ms, e.delay_ms) << c.name << ", event " << i;
            }
        }
    }
}

// A run-now that cannot be done at once goes through a timer of no delay,
// unless a timer already armed fires no later.
TEST(CurlTimerPlanTest, DeferredRunNowUsesTheTimer) {
    CurlTimerPlan plan;
    ASSERT_EQ(plan.OnRequested(0, 100).step, Step::kRunNow);
    // The caller was told to run now but could not, so the plan arms a timer with delay 0 for the
    // same moment.
    const CurlTimerPlan::Decision deferred = plan.Defer(100);
    EXPECT_EQ(deferred.step, Step::kArm);
    EXPECT_EQ(deferred.delay_ms, 0u);
    EXPECT_EQ(plan.Defer(100).step, Step::kNone);  // already armed for now
    // The deferred run is still owed, so the firing must deliver it.
    EXPECT_EQ(plan.OnFired(100).step, Step::kRunNow);

    // Here a timer is already armed for 1000. Deferring at 10 needs an earlier one, so the plan
    // arms again with delay 0 instead of keeping it.
    CurlTimerPlan armed;
    ASSERT_EQ(armed.OnRequested(1000, 0).step, Step::kArm);
    const CurlTimerPlan::Decision sooner = armed.Defer(10);
    EXPECT_EQ(sooner.step, Step::kArm);
    EXPECT_EQ(sooner.delay_ms, 0u);
    EXPECT_EQ(armed.OnFired(10).step, Step::kRunNow);
}

}  // namespace
