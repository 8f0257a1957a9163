// A repeating timer that calls a delegate on each tick.
//
// The ticks run on the task thread of the caller of Start (the task timers
// stand in for the main run loop here); when the calling thread has no task
// the timer engine logs "SetTimer Fail, Task = NULL" and nothing ticks.
// Start, Stop, the ticks and destruction belong to that one thread.
// Starting again restarts the one timer; destruction stops it.
#pragma once

#include "base/base_export.h"
#include "base/runloop/osutils_delegate.h"

class CKIVOTaskBase;

namespace osutils {

class TimerGlue;

class KIVO_BASE_API Timer {
  public:
    // The flag is not used. A task, when given, is where the ticks run.
    explicit Timer(int flag = 0, CKIVOTaskBase* task = nullptr);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    virtual ~Timer();

    void SetDelegate(const CDelegate<int()>& delegate) { delegate_ = delegate; }
    // Ticks every `ms` milliseconds until Stop.
    void Start(unsigned int ms);
    // Logs "[DEBUG] timer stop\n" (level 3) through osutils_log_logger.
    void Stop();
    // Calls the delegate; 0 when none is set.
    int OnTimer();

  private:
    TimerGlue* glue_;
    CDelegate<int()> delegate_;
};

}  // namespace osutils
