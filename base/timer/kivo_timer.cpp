#include "base/timer/kivo_timer.h"

#include "base/log/kivo_log.h"
#include "base/task/kivo_task.h"
#include "base/timer/kivo_real_timer.h"

CKIVOTimer::CKIVOTimer(unsigned char multiThread, CKIVOTaskBase* task)
    : engine_(new CKIVORealTimer(this, multiThread != 0)) {
    if (task) {
        task->AddRef();
        task_.store(task, std::memory_order_release);
    }
}

CKIVOTimer::~CKIVOTimer() {
    engine_->KillTimer(kKivoAllTimers);
    engine_->ClearOwner();
    engine_->Release();
    if (CKIVOTaskBase* task = task_.exchange(nullptr))
        task->Release();
}

void CKIVOTimer::SetTimerTask(CKIVOTaskBase* task) {
    CKIVOTaskBase* bound = task_.load(std::memory_order_acquire);
    if (task == bound)
        return;
    if (bound)
        engine_->KillTimer(kKivoAllTimers);
    if (task)
        task->AddRef();
    if (CKIVOTaskBase* previous = task_.exchange(task))
        previous->Release();
}

void CKIVOTimer::SetTimer(unsigned int interval_ms, unsigned int id, unsigned char once) {
    CKIVOTaskBase* task = task_.load(std::memory_order_acquire);
    if (!task) {
        task = CKIVOTaskBase::GetCurrentTask();
        if (!task) {
            syslog(kivolog_error, "Timer", __LINE__, "SetTimer Fail, Task = NULL");
            return;
        }
        SetTimerTask(task);
    }
    engine_->SetTimer(task, interval_ms, id, once != 0);
}

void CKIVOTimer::KillTimer(unsigned int id) {
    if (task_.load(std::memory_order_acquire))
        engine_->KillTimer(id);
}

CKIVOTimer_MultiThread::CKIVOTimer_MultiThread() : engine_(new CKIVORealTimer(this, true)) {}

CKIVOTimer_MultiThread::~CKIVOTimer_MultiThread() {
    engine_->KillTimer(kKivoAllTimers);
    engine_->ClearOwner();
    engine_->Release();
}

void CKIVOTimer_MultiThread::SetTimer(CKIVOTaskBase* task,
                                      unsigned int interval_ms,
                                      unsigned int id,
                                      unsigned char once) {
    engine_->SetTimer(task, interval_ms, id, once != 0);
}

void CKIVOTimer_MultiThread::KillTimer(unsigned int id) {
    engine_->KillTimer(id);
}
