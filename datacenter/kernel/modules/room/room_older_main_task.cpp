#include "datacenter/kernel/modules/room/room_older_main_task.h"

#include "base/task/kivo_queue_runner.h"
#include "base/task/kivo_task.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"

namespace KIVO {
namespace room_older {

void RunOnMainTask(const std::function<void()>& job) {
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    CKIVOTaskBase* task = impl.GetMainTask();
    if (task && task->IsStarted()) {
        UTILS::CKivoQueueRunner::run_job(impl.GetRunner(), job, task);
        return;
    }
    impl.PostToMainTask(job);
}

}  // namespace room_older
}  // namespace KIVO
