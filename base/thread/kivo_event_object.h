// An owned waitable event, shared (by shared_ptr) between a caller that waits
// and the job that wakes it. Thread-safe as the kivoevent_ functions are.
#pragma once

#include <cstdint>

#include "base/base_export.h"
#include "base/thread/kivo_event.h"

class KIVO_BASE_API CKIVOEvent {
  public:
    explicit CKIVOEvent(int manual_reset = 1, int initial_state = 0);
    CKIVOEvent(const CKIVOEvent&) = delete;
    CKIVOEvent& operator=(const CKIVOEvent&) = delete;
    virtual ~CKIVOEvent();

    // Null when the event could not be made; the calls below then return 22.
    kivo_event* GetHandle() const { return m_event; }
    int Signal() { return kivoevent_signal(m_event); }
    int Reset() { return kivoevent_reset(m_event); }
    // 0 when signaled, ETIMEDOUT on time-out; -1 waits without limit.
    int Wait(int64_t timeout_ms = -1) { return kivoevent_timedwait(m_event, timeout_ms); }

  private:
    kivo_event* m_event;
};
