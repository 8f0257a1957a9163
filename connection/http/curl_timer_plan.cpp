#include "connection/http/curl_timer_plan.h"

namespace KIVO {
namespace CONNECTION {

CurlTimerPlan::Decision CurlTimerPlan::OnRequested(long timeout_ms, uint64_t now_ms) {
    if (timeout_ms < 0) {
        // A timer still armed fires once more and finds nothing wanted.
        wanted_ = false;
        return {Step::kNone, 0};
    }
    if (timeout_ms == 0) {
        wanted_ = false;  // libcurl names its next wish when the run is over
        return {Step::kRunNow, 0};
    }
    return ArmAt(now_ms + static_cast<uint64_t>(timeout_ms), now_ms);
}

CurlTimerPlan::Decision CurlTimerPlan::Defer(uint64_t now_ms) {
    return ArmAt(now_ms, now_ms);
}

CurlTimerPlan::Decision CurlTimerPlan::OnFired(uint64_t now_ms) {
    armed_ = false;
    if (!wanted_)
        return {Step::kNone, 0};
    if (now_ms >= wanted_at_) {
        wanted_ = false;
        return {Step::kRunNow, 0};
    }
    return ArmAt(wanted_at_, now_ms);
}

CurlTimerPlan::Decision CurlTimerPlan::ArmAt(uint64_t at_ms, uint64_t now_ms) {
    wanted_ = true;
    wanted_at_ = at_ms;
    if (armed_ && armed_at_ <= at_ms)
        return {Step::kNone, 0};
    armed_ = true;
    armed_at_ = at_ms;
    return {Step::kArm, at_ms > now_ms ? at_ms - now_ms : 0};
}

}  // namespace CONNECTION
}  // namespace KIVO
