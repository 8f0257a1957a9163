#include "base/runloop/osutils_timer.h"

#include "base/runloop/osutils_log.h"
#include "base/timer/kivo_timer.h"

namespace osutils {
namespace {

constexpr unsigned int kTickTimerId = 1;

}  // namespace

// Drives the owning Timer from the task timers; keeps no reference to it.
class TimerGlue : public CKIVOTimer {
  public:
    TimerGlue(Timer* context, CKIVOTaskBase* task) : CKIVOTimer(0, task), context_(context) {}
    ~TimerGlue() override {
        context_ = nullptr;
        KillTimer(0xFFFFFFFF);
    }

    // Setting the same id again replaces the running timer, so a second
    // start never leaves an earlier timer ticking.
    void startWithMillisecond(unsigned int ms) { SetTimer(ms, kTickTimerId, 0); }

    void stop() {
        KillTimer(kTickTimerId);
        osutils_log(3, "[DEBUG] timer stop\n");
    }

    void OnTimer(unsigned int) override {
        if (context_ != nullptr) {
            context_->OnTimer();
        }
    }

  private:
    Timer* context_;
};

Timer::Timer(int, CKIVOTaskBase* task) : glue_(new TimerGlue(this, task)) {}

Timer::~Timer() {
    delete glue_;
}

void Timer::Start(unsigned int ms) {
    glue_->startWithMillisecond(ms);
}

void Timer::Stop() {
    glue_->stop();
}

int Timer::OnTimer() {
    return delegate_();
}

}  // namespace osutils
