#include "connection/pool/kivo_thread_pool.h"

#include "base/log/kivo_log.h"

namespace {
constexpr char kTag[] = "threadpool";
}  // namespace

CKIVOTaskBase* CThreadPool::GetTaskBase(int kind) {
    syslog(kivolog_notice, kTag, __LINE__,
           "[CThreadPool::GetTaskBase] task base type = %d(1:normal,2:io)", kind);
    std::lock_guard<std::mutex> lock(lock_);
    if (shutting_down_)
        return nullptr;
    CPoolTaskBase* found = nullptr;
    for (CPoolTaskBase* task : idle_) {
        if (task->kind() == kind) {
            found = task;
            break;
        }
    }
    if (found) {
        syslog(kivolog_notice, kTag, __LINE__, "[CThreadPool::GetTaskBase] get task in idle");
        MoveToTaskBase(found, &idle_, &work_);
    } else {
        for (CPoolTaskBase* task : work_) {
            if (task->kind() == kind && !task->owned) {
                found = task;
                syslog(kivolog_notice, kTag, __LINE__,
                       "[CThreadPool::GetTaskBase] get task in work no owner");
                break;
            }
        }
    }
    if (!found) {
        if (static_cast<int>(work_.size() + idle_.size()) < max_task_count_) {
            found = CreateTask(kind);
            if (found) {
                syslog(kivolog_notice, kTag, __LINE__,
                       "[CThreadPool::GetTaskBase] create new pTask");
                AddToTaskBase(found, &work_);
            }
        } else {
            syslog(kivolog_error, kTag, __LINE__, "[CThreadPool::GetTaskBase] max thread pool");
        }
    }
    if (!found) {
        syslog(kivolog_error, kTag, __LINE__, "[CThreadPool::GetTaskBase] get task error");
        return nullptr;
    }
    found->idle_start_ms = 0;
    found->owned = true;
    StartIfStopped(found);
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPool::GetTaskBase] task = %p  name = %s",
           static_cast<void*>(found->GetTask()), found->GetName());
    return found->GetTask();
}

bool CThreadPool::DetachTaskBase(CKIVOTaskBase* task) {
    if (!task)
        return false;
    syslog(kivolog_notice, kTag, __LINE__,
           "[CThreadPoolTaskMgr::DetachTaskBase] pTask = %p name = %s", static_cast<void*>(task),
           task->GetName());
    std::lock_guard<std::mutex> lock(lock_);
    for (CPoolTaskBase* entry : work_) {
        if (entry->GetTask() == task) {
            entry->owned = false;
            // An idle task waits for work: it moves to the idle list now.
            task->Wake();
            return true;
        }
    }
    syslog(kivolog_error, kTag, __LINE__,
           "[CThreadPoolTaskMgr::DetachTaskBase] pTask = %p name = %s", static_cast<void*>(task),
           task->GetName());
    return false;
}
