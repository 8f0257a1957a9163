// The large-room module ("/large_room") of the library singleton against the
// fake room service: each test starts from a reset module in meeting type 5
// with its identity set, and can run code on "halladc_mt" where the module
// keeps its state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"
#include "datacenter/tests/room_module_test_support.h"

namespace large_test {

using room_test::ReceivedRequest;
using Waiter = dc_startup::RouterRecorder;

// The "ret" of every answer built from the cache.
inline constexpr char kSucceed[] = "\"ret\":{\"code\":0,\"message\":\"succeed\"}";
// A successful attend's room (555, seq 5) and local user (Ann, uid 1234, role 1).
inline constexpr char kAttendText[] =
    "{\"data\":{\"room\":{\"room_id\":555,\"seq\":5},"
    "\"user\":{\"uid\":1234,\"role\":1,\"nick_name\":\"Ann\"}}}";

class LargeRoomTest : public room_test::RoomModuleTest {
  protected:
    void SetUp() override {
        RoomModuleTest::SetUp();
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
        RoomModuleTest::TearDown();
    }

    static KIVO::KivoHallaLargeRoom& Module() { return *Impl().GetLargeRoomModule(); }
};

}  // namespace large_test
