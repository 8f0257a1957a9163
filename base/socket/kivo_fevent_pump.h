// A small owner of one event pump for callers that prefer member callbacks on
// reference-counted objects. Each registration holds a reference on its
// target until the registration ends. Same thread rules as the pump.
#pragma once

#include "base/base_export.h"
#include "base/task/kivo_refcount.h"

class KIVO_BASE_API CFEventPump {
  public:
    // A member function of a CRefCount-derived class: (pump, handle, events).
    typedef void (CRefCount::*CFECallbackWraper)(void* pump, long long handle, int events);

    CFEventPump();
    CFEventPump(const CFEventPump&) = delete;
    CFEventPump& operator=(const CFEventPump&) = delete;
    virtual ~CFEventPump();

    void* Pump() const { return m_pump; }
    bool Add(long long handle, int events, int persistent, CFECallbackWraper cb, CRefCount* target);
    bool AddOnce(long long handle,
                 int events,
                 CFECallbackWraper cb,
                 CRefCount* target,
                 unsigned timeoutMs);
    bool Set(long long handle, int events);
    bool Unset(long long handle, int events);
    // One pass of the pump; the number of handles that fired.
    int Loop();

    // The pump's callback and release for a registration record.
    static void FECallback(void* pump, long long handle, int events, void* record);
    static void FERelease(void* pump, long long handle, void* record);

    // Converts a member function of a derived class into the callback type.
    template <class T>
    static CFECallbackWraper Wrap(void (T::*method)(void*, long long, int)) {
        return static_cast<CFECallbackWraper>(method);
    }

  private:
    void* m_pump;
};
