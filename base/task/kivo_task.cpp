#include "base/task/kivo_task.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/log/kivo_log.h"
#include "base/task/kivo_task_queues.h"
#include "base/thread/kivo_thread.h"
#include "base/thread/kivo_time.h"

namespace {

constexpr char kTag[] = "task";

uint32_t CallerThreadId() {
    return static_cast<uint32_t>(kivothread_selfid());
}

class LockGuard {
  public:
    explicit LockGuard(kivolock_t* lock) : lock_(lock) { kivolock_lock(lock_); }
    ~LockGuard() { kivolock_unlock(lock_); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

  private:
    kivolock_t* lock_;
};

// Every task object, for the stop at exit. Never destroyed: tasks outlive it
// otherwise, and the exit handler runs in the middle of static destruction.
struct TaskRegistry {
    std::mutex mutex;
    std::vector<CKIVOTaskBase*> tasks;
};

TaskRegistry& Registry() {
    static TaskRegistry* registry = new TaskRegistry();
    return *registry;
}

std::atomic<bool> g_closed{false};

void StopAllOnExit() {
    CKIVOTaskBase::StopAll();
}

}  // namespace

CKIVOTaskBase::CKIVOTaskBase(const char* name, int /*idle_sleep_ms*/, ethread_priority priority)
    : priority_(priority), queues_(new CKIVOTaskQueues()), name_(name ? name : "") {
    kivolock_init(&lock_);
    kivolock_init(&lifecycle_lock_);
    {
        TaskRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.tasks.push_back(this);
    }
    syslog(kivolog_notice, kTag, __LINE__, "create a Task[%s]", name ? name : "unname");
}

CKIVOTaskBase::~CKIVOTaskBase() {
    {
        TaskRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto& tasks = registry.tasks;
        tasks.erase(std::remove(tasks.begin(), tasks.end(), this), tasks.end());
    }
    EndThread();
    syslog(kivolog_notice, kTag, __LINE__, "delete a Task[%s][%d]",
           name_.empty() ? "unname" : name_.c_str(), static_cast<int>(GetThreadId()));
    // Queued calls are destroyed outside the lock: their holders may call back in.
    std::unique_ptr<CKIVOTaskQueues> queues = std::move(queues_);
    queues.reset();
    kivolock_destroy(&lifecycle_lock_);
    kivolock_destroy(&lock_);
}

void CKIVOTaskBase::EndThread() {
    stop_.store(true, std::memory_order_release);
    Wake();
    kivo_thread* thread = thread_.load(std::memory_order_acquire);
    if (!thread)
        return;
    if (OnOwnThread()) {
        // The loop has ended (the deletion waited for it); the thread finishes on its own.
        thread_.store(nullptr);
        kivothread_detach(thread);
        return;
    }
    LockGuard lifecycle(&lifecycle_lock_);
    thread = thread_.exchange(nullptr);
    if (thread)
        kivothread_terminate(thread, 0);
}

bool CKIVOTaskBase::Release() {
    if (__atomic_sub_fetch(&m_refCount, 1, __ATOMIC_ACQ_REL) != 0)
        return false;
    if (OnOwnThread() && thread_.load() && !delete_when_loop_ends_.load()) {
        // The loop still runs on this stack: let ThreadProc delete the task when it ends.
        stop_.store(true, std::memory_order_release);
        Wake();
        delete_when_loop_ends_.store(true);
        return true;
    }
    // End the loop while the object is still whole: it calls the derived hooks.
    EndThread();
    delete this;
    return true;
}

bool CKIVOTaskBase::TryAddRef() {
    int32_t count = __atomic_load_n(&m_refCount, __ATOMIC_ACQUIRE);
    while (count > 0) {
        if (__atomic_compare_exchange_n(&m_refCount, &count, count + 1, false, __ATOMIC_ACQ_REL,
                                        __ATOMIC_ACQUIRE)) {
            return true;
        }
    }
    return false;
}

void CKIVOTaskBase::StopAllAtExit() {
    std::atexit(&StopAllOnExit);
}

void CKIVOTaskBase::StopAll() {
    g_closed.store(true, std::memory_order_release);
    std::vector<CKIVOTaskBase*> alive;
    {
        TaskRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        for (CKIVOTaskBase* task : registry.tasks) {
            if (task->TryAddRef())
                alive.push_back(task);
        }
    }
    for (CKIVOTaskBase* task : alive) {
        if (task->thread_.load(std::memory_order_acquire))
            task->Stop();
        task->Release();
    }
}

bool CKIVOTaskBase::OnOwnThread() const {
    const uint32_t id = GetThreadId();
    return id != 0 && id == CallerThreadId() && thread_.load() != nullptr;
}

bool CKIVOTaskBase::Start() {
    // The slot, not the handle: a stop from another thread clears the handle
    // and joins this thread while holding the lifecycle lock.
    if (OnOwnThread() || GetCurrentTask() == this) {
        syslog(kivolog_warn, kTag, __LINE__, "thread[%d] aready started!",
               static_cast<int>(CallerThreadId()));
        return false;
    }
    if (g_closed.load(std::memory_order_acquire))
        return false;  // the process is exiting
    LockGuard lifecycle(&lifecycle_lock_);
    if (thread_.load()) {
        syslog(kivolog_warn, kTag, __LINE__, "thread[%d] aready started!",
               static_cast<int>(CallerThreadId()));
        return false;
    }
    stop_.store(false, std::memory_order_release);
    thread_id_.store(0, std::memory_order_release);
    kivo_thread* thread = kivothread_create(&CKIVOTaskBase::ThreadProc, this, priority_);
    thread_.store(thread, std::memory_order_release);
    return thread != nullptr;
}

bool CKIVOTaskBase::Stop() {
    if (!thread_.load(std::memory_order_acquire)) {
        syslog(kivolog_warn, kTag, __LINE__, "thread[%d] has not started yet!",
               static_cast<int>(CallerThreadId()));
        return false;
    }
    stop_.store(true, std::memory_order_release);
    Wake();
    if (OnOwnThread())
        return true;
    LockGuard lifecycle(&lifecycle_lock_);
    kivo_thread* thread = thread_.exchange(nullptr);
    if (thread)
        kivothread_terminate(thread, 0);
    return true;
}

bool CKIVOTaskBase::IsStarted() const {
    return thread_.load(std::memory_order_acquire) != nullptr &&
           !stop_.load(std::memory_order_acquire);
}

bool CKIVOTaskBase::IsIdle() const {
    return !stop_.load(std::memory_order_acquire) && queues_->AllEmpty();
}

const char* CKIVOTaskBase::GetName() const {
    return name_.c_str();
}

CKIVOTaskBase* CKIVOTaskBase::GetCurrentTask() {
    return static_cast<CKIVOTaskBase*>(kivothread_getspecific(kKivoSlotTask));
}

uint32_t CKIVOTaskBase::PushTask(CKIVOTaskBase* task,
                                 const CScopeCall& call,
                                 task_priority priority) {
    if (!task) {
        syslog(kivolog_error, kTag, __LINE__, "push task illegal argument!");
        return 0;
    }
    return task->Enqueue(call, priority);
}

uint32_t CKIVOTaskBase::PushTask(const CScopeCall& call) {
    return PushTask(GetCurrentTask(), call, 2);
}

uint32_t CKIVOTaskBase::PushDelayTask(CKIVOTaskBase* task,
                                      const CScopeCall& call,
                                      int64_t delay_ms,
                                      etask_mode mode) {
    if (!task) {
        syslog(kivolog_error, kTag, __LINE__, "push delay illegal argument!");
        return 0;
    }
    return task->EnqueueDelayed(call, delay_ms, mode);
}

uint32_t CKIVOTaskBase::PushDelayTask(const CScopeCall& call, int64_t delay_ms, etask_mode mode) {
    return PushDelayTask(GetCurrentTask(), call, delay_ms, mode);
}

bool CKIVOTaskBase::CancelTask(CKIVOTaskBase* task, uint32_t id) {
    if (!task || id == 0) {
        syslog(kivolog_error, kTag, __LINE__, "cancel task illegal argument!");
        return false;
    }
    {
        LockGuard guard(&task->lock_);
        task->queues_->Cancel(id);
    }
    // An idle loop applies it now: the call's references go without waiting
    // for its due time. The loop's own thread applies it at its next turn.
    task->WakeFromOutside();
    return true;
}

bool CKIVOTaskBase::CancelTask(uint32_t id) {
    return CancelTask(GetCurrentTask(), id);
}

uint32_t CKIVOTaskBase::Enqueue(const CScopeCall& call, task_priority priority) {
    if (g_closed.load(std::memory_order_acquire))
        return 0;  // dropped: the process is exiting and its state going away
    CKIVOQueuedCall queued(call);
    queued.push_time = WallClockForObserver();
    const int64_t push_time = queued.push_time;
    uint32_t id;
    {
        LockGuard guard(&lock_);
        id = queues_->IsFull() ? 0 : queues_->NextId();
        if (id != 0) {
            queued.id = id;
            queues_->PushImmediate(std::move(queued), priority == 1);
        }
    }
    if (id == 0) {
        // Logged outside the lock: a log hook may push onto this very task.
        syslog(kivolog_error, kTag, __LINE__, "not enough space to place more task!");
        return 0;
    }
    WakeFromOutside();
    Report(id, task_type_immediate, task_state_queued, push_time, 0, 0);
    return id;
}

uint32_t CKIVOTaskBase::EnqueueDelayed(const CScopeCall& call, int64_t delay_ms, etask_mode mode) {
    if (g_closed.load(std::memory_order_acquire))
        return 0;
    CKIVOQueuedCall queued(call);
    queued.mode = mode;
    queued.delay = delay_ms;
    queued.due = kivo_gettickcount64() + delay_ms;
    queued.push_time = WallClockForObserver();
    const int64_t push_time = queued.push_time;
    uint32_t id;
    {
        LockGuard guard(&lock_);
        id = queues_->IsFull() ? 0 : queues_->NextId();
        if (id != 0) {
            queued.id = id;
            queues_->PushDelayed(std::move(queued));
        }
    }
    if (id == 0) {
        syslog(kivolog_error, kTag, __LINE__, "not enough space to place more task!");
        return 0;
    }
    WakeFromOutside();
    Report(id, task_type_delayed, task_state_queued, push_time, 0, 0);
    return id;
}

void CKIVOTaskBase::SetNextTaskId(uint32_t id) {
    LockGuard guard(&lock_);
    queues_->SetNextId(id);
}

void CKIVOTaskBase::SetTaskObserver(task_observer observer) {
    observer_.store(observer, std::memory_order_release);
}

void CKIVOTaskBase::Observer(CKIVOTaskBase* task,
                             task_observer fn,
                             uint32_t id,
                             int type,
                             int state,
                             uint64_t t1,
                             uint64_t t2,
                             uint64_t t3) {
    if (!task || !fn)
        return;
    task_observer_info info{id, type, state, t1, t2, t3};
    fn(task, &info);
}

int64_t CKIVOTaskBase::WallClockForObserver() const {
    // The times are only ever shown to an observer; skip the clock without one.
    return observer_.load(std::memory_order_acquire) ? kivo_gettimeofday_millisecond() : 0;
}

void CKIVOTaskBase::Report(uint32_t id,
                           int type,
                           int state,
                           uint64_t push,
                           uint64_t start,
                           uint64_t end) {
    task_observer observer = observer_.load(std::memory_order_acquire);
    if (observer)
        Observer(this, observer, id, type, state, push, start, end);
}

bool CKIVOTaskBase::Eachloop() {
    // The clock only when a delayed call may be due; one pushed meanwhile
    // waits for the next turn either way.
    const uint64_t now = queues_->HasDelayed() ? kivo_gettickcount64() : 0;
    // Cancels and delayed calls are only ever added under the lock by other
    // threads; a hint that misses one sees it on the next turn.
    if (queues_->HasCancels()) {
        std::vector<CKIVOQueuedCall> cancelled;
        {
            LockGuard guard(&lock_);
            queues_->ApplyCancels(&cancelled);
        }
    }
    bool have_immediate;
    {
        // Scoped, so that the call's references go as soon as it ran.
        CKIVOQueuedCall immediate;
        {
            LockGuard guard(&lock_);
            have_immediate = queues_->TakeImmediate(&immediate);
        }
        if (have_immediate) {
            const uint64_t start = WallClockForObserver();
            Report(immediate.id, task_type_immediate, task_state_started, immediate.push_time,
                   start, 0);
            immediate.call();
            Report(immediate.id, task_type_immediate, task_state_finished, immediate.push_time,
                   start, WallClockForObserver());
        }
    }
    // A queued call is built only where one may be taken: a turn runs
    // at a high rate.
    bool have_delayed = false;
    if (queues_->HasDelayed()) {
        CKIVOQueuedCall delayed;
        {
            LockGuard guard(&lock_);
            have_delayed = queues_->TakeDueDelayed(now, &delayed);
        }
        if (have_delayed)
            RunDelayed(std::move(delayed));
    }
    return have_immediate || have_delayed;
}

void CKIVOTaskBase::RunDelayed(CKIVOQueuedCall&& delayed) {
    const uint64_t start = WallClockForObserver();
    Report(delayed.id, task_type_delayed, task_state_started, delayed.push_time, start, 0);
    const int result = delayed.call();
    Report(delayed.id, task_type_delayed, task_state_finished, delayed.push_time, start,
           WallClockForObserver());
    if (delayed.mode != 1)
        return;
    if (result == kScopeCallTargetGone) {
        syslog(kivolog_error, kTag, __LINE__,
               "object is not valid anymore for task[%d], just remove it! please call "
               "CancelTask when object destroyed....",
               static_cast<int>(delayed.id));
        LockGuard guard(&lock_);
        queues_->ReleaseId(delayed.id);
        return;
    }
    delayed.due = kivo_gettickcount64() + delayed.delay;
    delayed.push_time = WallClockForObserver();
    LockGuard guard(&lock_);
    queues_->Reinsert(std::move(delayed));
}

void CKIVOTaskBase::OnStart() {}

void CKIVOTaskBase::OnStop() {
    syslog(kivolog_notice, kTag, __LINE__, "thread %s stop", name_.c_str());
}

void CKIVOTaskBase::OnIdle() {}

bool CKIVOTaskBase::ShouldLeaveLoop() {
    if (stop_.load(std::memory_order_acquire))
        return queues_->ImmediateEmpty();
    if (queues_->AllEmpty()) {
        OnIdle();
        if (stop_.load(std::memory_order_acquire))
            return queues_->ImmediateEmpty();
    }
    return false;
}

void CKIVOTaskBase::Runloop() {
    syslog(kivolog_notice, kTag, __LINE__, "enter Runloop");
    // A stop may clear the handle before the loop first looks at it. The wait
    // is short whatever the idle sleep: a task idling for an hour would
    // otherwise leave its first calls that long.
    while (!thread_.load(std::memory_order_acquire) && !stop_.load(std::memory_order_acquire))
        kivo_msleep(1);
    if (kivothread_setslot(kKivoSlotTask, this) != 0 ||
        (!name_.empty() && kivothread_setname(name_.c_str()) != 0)) {
        syslog(kivolog_error, kTag, __LINE__, "thread[%d] stop exceptly!",
               static_cast<int>(CallerThreadId()));
        return;
    }
    thread_id_.store(CallerThreadId(), std::memory_order_release);
    OnStart();
    while (!ShouldLeaveLoop()) {
        if (!Eachloop())
            WaitForWork(NextWaitMs());
    }
    syslog(kivolog_notice, kTag, __LINE__, "thread %s will stop", name_.c_str());
    OnStop();
}

int CKIVOTaskBase::NextWaitMs() {
    int wait = IdleWaitLimitMs();
    if (!queues_->HasDelayed())
        return wait;
    uint64_t due = 0;
    bool have_due;
    {
        LockGuard guard(&lock_);
        have_due = queues_->NextDue(&due);
    }
    if (!have_due)
        return wait;
    const uint64_t now = kivo_gettickcount64();
    const uint64_t left = due > now ? due - now : 0;
    const int left_ms = left > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(left);
    return wait < 0 ? left_ms : std::min(wait, left_ms);
}

void CKIVOTaskBase::WaitForWork(int ms) {
    if (ms == 0)
        return;
    std::unique_lock<std::mutex> lock(wake_mutex_);
    idle_sleeping_.store(true);
    const auto woken = [this] { return wake_pending_.load(); };
    if (ms < 0)
        wake_cv_.wait(lock, woken);
    else
        wake_cv_.wait_for(lock, std::chrono::milliseconds(ms), woken);
    idle_sleeping_.store(false);
    wake_pending_.store(false);  // the loop looks at its queues next in any case
}

// The loop's own thread is never waiting when it queues a call, and it looks
// at its queues before it next waits: a wake-up would only cost a system call
// on every call it queues to itself.
void CKIVOTaskBase::WakeFromOutside() {
    if (GetCurrentTask() != this)
        Wake();
}

void CKIVOTaskBase::Wake() {
    wake_pending_.store(true);
    if (idle_sleeping_.load()) {
        std::lock_guard<std::mutex> lock(wake_mutex_);
        wake_cv_.notify_one();
    }
    OnWakeRequested();
}

void* CKIVOTaskBase::ThreadProc(void* arg) {
    CKIVOTaskBase* task = static_cast<CKIVOTaskBase*>(arg);
    task->Runloop();
    kivothread_setslot(kKivoSlotTask, nullptr);
    kivothread_setslot(kKivoSlotThreadName, nullptr);
    if (task->delete_when_loop_ends_.load())
        delete task;
    return nullptr;
}

CKIVOTaskBase* KIVOTaskCreate(const char* name, int p) {
    return new CKIVOTaskBase(name, p, 1);
}
