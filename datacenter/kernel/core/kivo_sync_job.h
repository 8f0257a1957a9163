// Runs a job on a task and waits for it, refusing tasks that do not run.
//
// A job posted to a task whose loop never turns would be waited for forever,
// so a stopped (or missing) task is answered at once with false and the job
// is not run. On the task's own thread the job runs inline. Any thread.
#pragma once

#include <functional>

#include "base/task/kivo_queue_runner.h"
#include "base/task/kivo_task.h"

namespace KIVO {

bool SyncJobOnRunningTask(UTILS::CKivoQueueRunner* runner,
                          const std::function<void()>& job,
                          CKIVOTaskBase* task);

}  // namespace KIVO
