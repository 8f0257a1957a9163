#include "connection/pool/kivo_thread_pool_base.h"

#include <algorithm>
#include <climits>

#include "base/log/kivo_log.h"
#include "base/thread/kivo_time.h"

namespace {
constexpr char kTag[] = "threadpool";
constexpr int kPoolTypeNamed = 1;
constexpr int kNormalPriority = 2;
}  // namespace

CThreadPoolBase::CThreadPoolBase(int pool_type)
    : base_(KIVO::CONNECTION::BaseImpl::GetInstance()), pool_type_(pool_type) {}

CThreadPoolBase::~CThreadPoolBase() {
    ShutDown();
}

void CThreadPoolBase::ShutDown() {
    TaskList all;
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (shutting_down_)
            return;
        shutting_down_ = true;
        for (TaskList* list : {&work_, &idle_, &release_}) {
            all.insert(all.end(), list->begin(), list->end());
            list->clear();
        }
    }
    // Outside the lock: a stopping task reports to this pool from its thread.
    for (CPoolTaskBase* task : all) {
        CKIVOTaskBase* object = task->GetTask();
        if (object->IsStarted())
            object->Stop();
        object->Release();
    }
}

void CThreadPoolBase::Init() {
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPoolBase::Init]");
    std::lock_guard<std::mutex> lock(lock_);
    manager_task_ = CKIVOTaskBase::GetCurrentTask();
}

void CThreadPoolBase::UnInit() {
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPoolBase::UnInit]");
}

void CThreadPoolBase::SetMaxBaseTaskCount(int n) {
    syslog(kivolog_notice, kTag, __LINE__,
           "[CThreadPoolBase::SetMaxBaseTaskCount] max thread count = %d", n);
    std::lock_guard<std::mutex> lock(lock_);
    max_task_count_ = n;
}

void CThreadPoolBase::SetThreadAutoExit(int ms) {
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPoolBase::SetThreadAutoExit] auto exit ms = %d",
           ms);
    std::lock_guard<std::mutex> lock(lock_);
    auto_exit_ms_ = ms;
    // Idle tasks wait for their exit moment under the old time: let them
    // look again.
    for (CPoolTaskBase* task : idle_)
        task->GetTask()->Wake();
}

size_t CThreadPoolBase::WorkCount() {
    std::lock_guard<std::mutex> lock(lock_);
    return work_.size();
}

size_t CThreadPoolBase::IdleCount() {
    std::lock_guard<std::mutex> lock(lock_);
    return idle_.size();
}

size_t CThreadPoolBase::ReleaseCount() {
    std::lock_guard<std::mutex> lock(lock_);
    return release_.size();
}

CPoolTaskBase* CThreadPoolBase::CreateTask(int kind) {
    const int n = ++name_counter_;
    return CreatePoolTask(kind, n, this);
}

bool CThreadPoolBase::Contains(const TaskList& list, const CPoolTaskBase* task) {
    return std::find(list.begin(), list.end(), task) != list.end();
}

bool CThreadPoolBase::MoveToTaskBase(CPoolTaskBase* task, TaskList* from, TaskList* to) {
    auto it = std::find(from->begin(), from->end(), task);
    if (it != from->end()) {
        from->erase(it);
    } else {
        syslog(kivolog_error, kTag, __LINE__,
               "[CThreadPoolBase::MoveToTaskBase] not find in src name = %s", task->GetName());
    }
    if (Contains(*to, task)) {
        syslog(kivolog_error, kTag, __LINE__,
               "[CThreadPoolBase::MoveToTaskBase] find in dest name = %s", task->GetName());
        return false;
    }
    to->push_back(task);
    return true;
}

bool CThreadPoolBase::AddToTaskBase(CPoolTaskBase* task, TaskList* to) {
    if (Contains(*to, task)) {
        syslog(kivolog_error, kTag, __LINE__, "[CThreadPoolBase::AddToTaskBase] name = %s",
               task->GetName());
        return false;
    }
    to->push_back(task);
    return true;
}

void CThreadPoolBase::StartIfStopped(CPoolTaskBase* task) {
    CKIVOTaskBase* object = task->GetTask();
    if (!object->IsStarted())
        object->Start();
}

void CThreadPoolBase::OnPoolTaskStart(CPoolTaskBase*) {
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPoolBase::OnPoolTaskStart]");
}

void CThreadPoolBase::OnPoolTaskIdle(CPoolTaskBase* task) {
    std::lock_guard<std::mutex> lock(lock_);
    // Unless set below, the task waits for work: a push, a detach or a stop
    // wakes it.
    task->idle_check_ms = -1;
    if (shutting_down_)
        return;
    if (pool_type_ == kPoolTypeNamed && task->owned)
        return;
    const uint64_t now = kivo_gettickcount64();
    const uint64_t start = task->idle_start_ms;
    if (Contains(idle_, task)) {
        if (now < start) {
            task->idle_check_ms = IdleCheckMs(0);
            return;
        }
        if (now - start > static_cast<uint64_t>(auto_exit_ms_)) {
            syslog(kivolog_notice, kTag, __LINE__,
                   "[CThreadPoolBase::OnPoolTaskIdle] thread will auto exit");
            MoveToTaskBase(task, &idle_, &release_);
            task->StopPoolTask();
        } else if (start == 0) {
            task->idle_start_ms = now;
            task->idle_check_ms = IdleCheckMs(0);
        } else {
            task->idle_check_ms = IdleCheckMs(now - start);
        }
        return;
    }
    if (!Contains(work_, task))
        return;
    if (pool_type_ == kPoolTypeNamed) {
        syslog(kivolog_notice, kTag, __LINE__,
               "[CThreadPoolBase::OnPoolTaskIdle] thread pool task to idle list");
    } else if (task->IsIdle()) {
        syslog(kivolog_notice, kTag, __LINE__,
               "[CThreadPoolBase::OnPoolTaskIdle] default pool task to idle list");
    } else {
        syslog(kivolog_warn, kTag, __LINE__,
               "[CThreadPoolBase::OnPoolTaskIdle] call idle but other thread push task do nothing");
        return;
    }
    MoveToTaskBase(task, &work_, &idle_);
    task->idle_start_ms = now;
    task->idle_check_ms = IdleCheckMs(0);
}

int CThreadPoolBase::IdleCheckMs(uint64_t idle_for_ms) const {
    // The exit test is unsigned: a negative time never comes.
    if (auto_exit_ms_ < 0)
        return -1;
    const uint64_t exit_after = static_cast<uint64_t>(auto_exit_ms_) + 1;
    if (idle_for_ms >= exit_after)
        return 1;
    const uint64_t left = exit_after - idle_for_ms;
    return left > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(left);
}

void CThreadPoolBase::OnPoolTaskStop(CPoolTaskBase* task) {
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPoolBase::OnPoolTaskStop] name = %s",
           task->GetName());
    CKIVOTaskBase* manager;
    {
        std::lock_guard<std::mutex> lock(lock_);
        // A shutting-down pool releases its tasks itself; a task not told to
        // stop (stopped from outside) stays where it is.
        if (shutting_down_ || !Contains(release_, task))
            return;
        manager = manager_task_;
    }
    std::weak_ptr<CThreadPoolBase> weak = WeakSelf();
    KIVO::BASE::CKivoQueueRunner* runner = base_ ? base_->GetQueueRunner() : nullptr;
    if (manager && manager != task->GetTask() &&
        KIVO::BASE::CKivoQueueRunner::AsyncRun(
            runner,
            [weak, task] {
                if (auto pool = weak.lock())
                    pool->AutoReleasePoolTask(task);
            },
            manager, kNormalPriority) != 0) {
        return;
    }
    // No manager task to take the release: release here, on the task's own
    // thread; the task is deleted once its loop has ended.
    AutoReleasePoolTask(task);
}

void CThreadPoolBase::AutoReleasePoolTask(CPoolTaskBase* task) {
    if (!task)
        return;
    {
        std::lock_guard<std::mutex> lock(lock_);
        auto it = std::find(release_.begin(), release_.end(), task);
        if (it == release_.end()) {
            syslog(kivolog_error, kTag, __LINE__,
                   "[CThreadPoolBase::AutoReleasePoolTask] not find ");
            return;
        }
        release_.erase(it);
        syslog(kivolog_notice, kTag, __LINE__,
               "[CThreadPoolBase::AutoReleasePoolTask] pTask = %p name = %s",
               static_cast<void*>(task), task->GetName());
    }
    // Outside the lock: the last release waits for the task's loop to end.
    task->GetTask()->Release();
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPoolBase::AutoReleasePoolTask] release ok");
}
