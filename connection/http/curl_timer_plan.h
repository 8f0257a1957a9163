// When the task timer behind libcurl's one multi timer has to be armed.
//
// libcurl moves its timer several times per transfer, and restarting a task
// timer costs a cancelled and a newly queued call. The plan keeps the timer
// that is armed whenever it fires no later than libcurl wants: an early
// firing only arms the rest of the wait. A wish for "now" is left to the
// caller, which runs libcurl's time-outs itself once libcurl has returned.
// Times are milliseconds of one monotonic clock. Not thread-safe: one owner.
#pragma once

#include <cstdint>

namespace KIVO {
namespace CONNECTION {

class CurlTimerPlan {
  public:
    enum class Step { kNone, kRunNow, kArm };
    struct Decision {
        Step step;
        uint64_t delay_ms;  // for kArm
    };

    // libcurl asked for its time-outs to run after timeout_ms (-1: never).
    Decision OnRequested(long timeout_ms, uint64_t now_ms);
    // A run-now the caller cannot do at once goes through the timer.
    Decision Defer(uint64_t now_ms);
    // The armed timer fired.
    Decision OnFired(uint64_t now_ms);

  private:
    Decision ArmAt(uint64_t at_ms, uint64_t now_ms);

    bool wanted_ = false;
    uint64_t wanted_at_ = 0;
    bool armed_ = false;
    uint64_t armed_at_ = 0;
};

}  // namespace CONNECTION
}  // namespace KIVO
