// The large-room module ("/large_room") of the library singleton against the
// fake room service: each test starts from a reset module in meeting type 5
// with its identity set, and can run code on "halladc_mt" where the module
// keeps its state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"
#include "datacenter/tests/room_fake_support.h"

namespace large_test {

using room_test::ReceivedRequest;
using Waiter = dc_startup::RouterRecorder;

class LargeRoomTest : public room_test::RoomServiceTest {
  protected:
    void SetUp() override {
        RoomServiceTest::SetUp();
        Identity identity;
        identity.name = "Ann";
        identity.role = 1;
        identity.conference = "98765";
        identity.meeting_type = 5;
        identity.login_seq = 1;
        SetIdentity(identity);
        Settings()->SetSDKToken("tok-9");
        OnMain([] { Module().Reset(); });
        ASSERT_TRUE(Waiter::WaitFor([] { return !Module().IsHeartbeatRunning(); }, 5000));
        dc_startup::DrainMainTask();
        ASSERT_TRUE(fake().Reset());
        recorder().Clear();
    }
    void TearDown() override {
        OnMain([] { Module().Reset(); });
        Waiter::WaitFor([] { return !Module().IsHeartbeatRunning(); }, 5000);
        dc_startup::DrainMainTask();
        RoomServiceTest::TearDown();
    }

    static KIVO::KivoHallaLargeRoom& Module() { return *Impl().GetLargeRoomModule(); }
    static void OnMain(const std::function<void()>& job) {
        KIVO::UTILS::CKivoQueueRunner::sync_job(Impl().GetRunner(), job, Impl().GetMainTask());
    }
    static uint32_t Execute(const std::string& api, const std::string& params) {
        return Impl().GetRouter()->RouteExecute(api, params);
    }
    std::vector<ReceivedRequest> SentTo(const std::string& path) {
        std::vector<ReceivedRequest> out;
        for (ReceivedRequest& r : fake().Received()) {
            if (r.path == path)
                out.push_back(std::move(r));
        }
        return out;
    }
    bool WaitForRequests(const std::string& path, size_t count, int wait_ms = 10000) {
        return Waiter::WaitFor([&] { return SentTo(path).size() >= count; }, wait_ms);
    }
    bool WaitForNotes(const std::string& api, size_t count, int wait_ms = 10000) {
        return recorder().WaitForNotification(api, count, wait_ms);
    }
    std::vector<std::string> Notes(const std::string& api) { return recorder().Notifications(api); }
};

}  // namespace large_test
