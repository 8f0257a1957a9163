// The room-module fixtures' common tools on top of RoomServiceTest: running
// code on "halladc_mt", routing without waiting, and reading what reached
// the fake room service and the recorder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/task/kivo_queue_runner.h"
#include "datacenter/tests/room_fake_support.h"

namespace room_test {

class RoomModuleTest : public RoomServiceTest {
  protected:
    // Runs job on "halladc_mt" and returns once it ran.
    static void OnMain(const std::function<void()>& job) {
        KIVO::UTILS::CKivoQueueRunner::sync_job(Impl().GetRunner(), job, Impl().GetMainTask());
    }
    // Routes api without waiting for an answer.
    static uint32_t Execute(const std::string& api, const std::string& params) {
        return Impl().GetRouter()->RouteExecute(api, params);
    }
    // The POSTs to exactly `path`.
    std::vector<ReceivedRequest> SentTo(const std::string& path) {
        std::vector<ReceivedRequest> out;
        for (ReceivedRequest& r : fake().Received()) {
            if (r.path == path)
                out.push_back(std::move(r));
        }
        return out;
    }
    bool WaitForRequests(const std::string& path, size_t count, int wait_ms = 10000) {
        return dc_startup::RouterRecorder::WaitFor([&] { return SentTo(path).size() >= count; },
                                                   wait_ms);
    }
    bool WaitForNotes(const std::string& api, size_t count, int wait_ms = 10000) {
        return recorder().WaitForNotification(api, count, wait_ms);
    }
    std::vector<std::string> Notes(const std::string& api) { return recorder().Notifications(api); }
};

}  // namespace room_test
