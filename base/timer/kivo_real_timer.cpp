#include "base/timer/kivo_real_timer.h"

#include "base/log/kivo_log.h"
#include "base/task/kivo_scope_call.h"
#include "base/task/kivo_task.h"
#include "base/thread/kivo_thread.h"
#include "base/timer/kivo_timer.h"

namespace {

constexpr char kTag[] = "Timer";

class EngineLock {
  public:
    explicit EngineLock(kivolock_t* lock) : lock_(lock) { kivolock_lock(lock_); }
    ~EngineLock() { kivolock_unlock(lock_); }
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

  private:
    kivolock_t* lock_;
};

}  // namespace

CKIVORealTimer::CKIVORealTimer(CKIVOTimerBase* owner, bool multi_thread)
    : multi_thread_(multi_thread), owner_(owner) {
    kivolock_init(&lock_);
}

CKIVORealTimer::~CKIVORealTimer() {
    std::vector<CKIVOTaskBase*> released;
    for (auto& item : timers_)
        released.push_back(item.second.task);
    timers_.clear();
    ReleaseTasks(released);
    kivolock_destroy(&lock_);
}

void CKIVORealTimer::SetTimer(CKIVOTaskBase* task, uint32_t interval_ms, uint32_t id, bool once) {
    if (!task)
        return;
    AddRef();
    std::vector<CKIVOTaskBase*> released;
    {
        EngineLock guard(&lock_);
        const uint32_t caller = static_cast<uint32_t>(kivothread_selfid());
        if (!multi_thread_ && caller != task->GetThreadId()) {
            syslog(kivolog_error, kTag, __LINE__,
                   "SetTimer fail, in other thread curthread[%u] != [%u]", caller,
                   task->GetThreadId());
        } else {
            auto existing = timers_.find(id);
            if (existing != timers_.end())
                RemoveLocked(existing, &released);
            const uint64_t serial = next_serial_++;
            CKIVORealTimerArg* arg = new CKIVORealTimerArg(id, serial);
            uint32_t task_id;
            {
                CScopeCall call(GetCallHolder(), this, &CKIVORealTimer::OnFire, arg);
                arg->Release();
                task_id = CKIVOTaskBase::PushDelayTask(task, call, interval_ms, once ? 0 : 1);
            }
            // A call that could not be queued would never fire: keep no entry for it.
            if (task_id != 0) {
                task->AddRef();
                timers_[id] = Entry{task, task_id, once, serial};
            }
        }
    }
    ReleaseTasks(released);
    Release();
}

void CKIVORealTimer::KillTimer(uint32_t id) {
    std::vector<CKIVOTaskBase*> released;
    {
        EngineLock guard(&lock_);
        if (id == kKivoAllTimers) {
            while (!timers_.empty())
                RemoveLocked(timers_.begin(), &released);
        } else {
            auto it = timers_.find(id);
            if (it != timers_.end())
                RemoveLocked(it, &released);
        }
    }
    ReleaseTasks(released);
}

void CKIVORealTimer::ClearOwner() {
    std::lock_guard<std::recursive_mutex> guard(owner_mutex_);
    owner_ = nullptr;
}

int CKIVORealTimer::OnFire(CKIVORealTimerArg* arg) {
    const uint32_t id = arg->id();
    std::vector<CKIVOTaskBase*> released;
    {
        EngineLock guard(&lock_);
        auto it = timers_.find(id);
        // A restarted timer has a new serial: a firing of the old one is stale.
        if (it == timers_.end() || it->second.serial != arg->serial()) {
            syslog(kivolog_notice, kTag, __LINE__, "Timer not Exist [%u]", id);
            return 1;
        }
        if (it->second.once) {
            released.push_back(it->second.task);
            timers_.erase(it);  // so that OnTimer may set the same id again
        }
    }
    ReleaseTasks(released);
    std::lock_guard<std::recursive_mutex> guard(owner_mutex_);
    if (owner_)
        owner_->OnTimer(id);
    return 0;
}

void CKIVORealTimer::RemoveLocked(std::map<uint32_t, Entry>::iterator it,
                                  std::vector<CKIVOTaskBase*>* released) {
    if (it->second.task_id != 0)
        CKIVOTaskBase::CancelTask(it->second.task, it->second.task_id);
    released->push_back(it->second.task);
    timers_.erase(it);
}

void CKIVORealTimer::ReleaseTasks(const std::vector<CKIVOTaskBase*>& tasks) {
    for (CKIVOTaskBase* task : tasks)
        task->Release();
}
