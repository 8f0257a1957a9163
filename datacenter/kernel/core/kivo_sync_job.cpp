#include "datacenter/kernel/core/kivo_sync_job.h"

#include "base/thread/kivo_thread.h"

namespace KIVO {

bool SyncJobOnRunningTask(UTILS::CKivoQueueRunner* runner,
                          const std::function<void()>& job,
                          CKIVOTaskBase* task) {
    if (!runner || !task || !job)
        return false;
    if (task->GetThreadId() == static_cast<uint32_t>(kivothread_selfid())) {
        job();
        return true;
    }
    if (!task->IsStarted())
        return false;
    bool ran = false;
    UTILS::CKivoQueueRunner::sync_job(
        runner,
        [&] {
            job();
            ran = true;
        },
        task);
    return ran;
}

}  // namespace KIVO
