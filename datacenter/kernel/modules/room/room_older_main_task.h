// Runs a job on the library's main task "halladc_mt": at once when the
// caller is already there, else queued (starting the task when it does not
// run). Any thread.
#pragma once

#include <functional>

namespace KIVO {
namespace room_older {

void RunOnMainTask(const std::function<void()>& job);

}  // namespace room_older
}  // namespace KIVO
