// The I/O task: a task thread that also runs one pass of its own socket event
// pump on every loop turn, and waits in that pump when it has no work, so a
// socket event, a pump deadline, a pushed call or a stop ends the wait.
// Socket objects created on its thread register with that pump and receive
// their events there.
#pragma once

#include "base/base_export.h"
#include "base/task/kivo_task.h"

class KIVO_BASE_API CKIVOTaskIO : public CKIVOTaskBase {
  public:
    CKIVOTaskIO(const char* name, int idle_sleep_ms, ethread_priority priority);
    ~CKIVOTaskIO() override;

    // The base turn, then one pump pass; true when either did work.
    bool Eachloop() override;

    // The pump of the calling thread's I/O task; null on a thread without a
    // task ("get task error" is logged) and on a plain task.
    static void* GetFevent();

  protected:
    void OnWakeRequested() override;
    void WaitForWork(int ms) override;

  private:
    void* m_fevent;
};
