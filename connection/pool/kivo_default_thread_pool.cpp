#include "connection/pool/kivo_default_thread_pool.h"

#include "base/log/kivo_log.h"
#include "base/thread/kivo_time.h"

namespace {
constexpr char kTag[] = "threadpool";
constexpr int kNormalPriority = 2;
}  // namespace

CKIVOTaskBase* CDefaultThreadPool::FindAvalibleTaskBase() {
    if (shutting_down_)
        return nullptr;
    CPoolTaskBase* found = nullptr;
    if (!idle_.empty()) {
        found = idle_.front();
        syslog(kivolog_notice, kTag, __LINE__,
               "[CDefaultThreadPool::FindAvalibleTaskBase] find in idle");
        MoveToTaskBase(found, &idle_, &work_);
    } else if (static_cast<int>(work_.size()) < max_task_count_) {
        found = CreateTask(kPoolTaskNormal);
        if (found) {
            syslog(kivolog_notice, kTag, __LINE__,
                   "[CDefaultThreadPool::FindAvalibleTaskBase] create a new");
            AddToTaskBase(found, &work_);
        }
    } else {
        for (CPoolTaskBase* task : work_) {
            if (!found || task->last_hand_out_ms < found->last_hand_out_ms ||
                (task->last_hand_out_ms == found->last_hand_out_ms &&
                 task->hand_out_order < found->hand_out_order)) {
                found = task;
            }
        }
        if (found) {
            syslog(kivolog_notice, kTag, __LINE__,
                   "[CDefaultThreadPool::FindAvalibleTaskBase] get recent work");
        }
    }
    if (!found) {
        syslog(kivolog_error, kTag, __LINE__,
               "[CDefaultThreadPool::FindAvalibleTaskBase] no object");
        return nullptr;
    }
    found->idle_start_ms = 0;
    found->last_hand_out_ms = kivo_gettickcount64();
    found->hand_out_order = ++hand_out_count_;
    StartIfStopped(found);
    syslog(kivolog_notice, kTag, __LINE__,
           "[CDefaultThreadPool::FindAvalibleTaskBase] task = %p  name = %s",
           static_cast<void*>(found->GetTask()), found->GetName());
    return found->GetTask();
}

uint32_t CDefaultThreadPool::AsyncRun(const std::function<void()>& job) {
    KIVO::BASE::CKivoQueueRunner* runner = base_ ? base_->GetQueueRunner() : nullptr;
    if (!runner)
        return 0;
    if (!job) {
        syslog(kivolog_error, kTag, __LINE__, "[CDefaultThreadPool::AsyncRun] empty job, skip it");
        return 0;
    }
    std::lock_guard<std::mutex> lock(lock_);
    CKIVOTaskBase* task = FindAvalibleTaskBase();
    if (!task)
        return 0;
    // Pushed under the lock, so the task cannot be parked as idle before its job is queued.
    return KIVO::BASE::CKivoQueueRunner::AsyncRun(runner, job, task, kNormalPriority);
}

bool CDefaultThreadPool::SyncRun(const std::function<void()>& job, int timeout_ms) {
    KIVO::BASE::CKivoQueueRunner* runner = base_ ? base_->GetQueueRunner() : nullptr;
    if (!runner)
        return false;
    if (!job) {
        syslog(kivolog_error, kTag, __LINE__, "[CDefaultThreadPool::SyncRun] empty job, skip it");
        return false;
    }
    CKIVOTaskBase* task;
    {
        std::lock_guard<std::mutex> lock(lock_);
        task = FindAvalibleTaskBase();
    }
    if (!task)
        return false;
    return KIVO::BASE::CKivoQueueRunner::SyncRunWait(runner, job, task, timeout_ms);
}
