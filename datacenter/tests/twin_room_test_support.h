// The twin room modules ("/meeting_room", "/edu_1v1_room") of the library
// singleton against the fake room service: each test starts from a reset
// module, with its identity set, and can run code on "halladc_mt" where the
// modules keep their state.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/modules/edu_1v1_room/kivo_halla_edu1v1_room.h"
#include "datacenter/kernel/modules/meeting_room/kivo_halla_zizizuv_azer.h"
#include "datacenter/tests/room_module_test_support.h"

namespace twin_test {

using room_test::ReceivedRequest;
using Waiter = dc_startup::RouterRecorder;

class TwinRoomTest : public room_test::RoomModuleTest {
  protected:
    void SetUp() override {
        RoomModuleTest::SetUp();
        Identity identity;
        identity.name = "Ann";
        identity.role = 0;
        identity.conference = "98765";
        identity.meeting_type = 1;
        identity.login_seq = 1;
        SetIdentity(identity);
        Settings()->SetSDKToken("tok-9");
        for (KIVO::TwinRoomModule* module : {static_cast<KIVO::TwinRoomModule*>(&Meeting()),
                                             static_cast<KIVO::TwinRoomModule*>(&Edu())}) {
            OnMain([module] { module->Reset(); });
            ASSERT_TRUE(Waiter::WaitFor([module] { return !module->IsHeartbeatStarted(); }, 5000));
        }
        // Replies and jobs of the previous test are done before its records go.
        dc_startup::DrainMainTask();
        ASSERT_TRUE(fake().Reset());
        recorder().Clear();
    }

    static KIVO::KivoHallaZizizuvAzer& Meeting() { return *Impl().GetMeetingRoomModule(); }
    static KIVO::KivoHallaEdu1v1Room& Edu() { return *Impl().GetEdu1v1RoomModule(); }
    static KIVO::TwinRoomModule& Module(const std::string& prefix) {
        if (prefix == "/edu_1v1_room")
            return Edu();
        return Meeting();
    }

    // The attend's login text with a room of number `room_id` at stream seq `seq`.
    static std::string AttendText(unsigned long long room_id, unsigned seq) {
        return "{\"data\":{\"room\":{\"room_id\":" + std::to_string(room_id) +
               ",\"seq\":" + std::to_string(seq) +
               ",\"room_mode\":2}, \"user\":{\"uid\":1234,\"role\":2,\"nick_name\":\"Ann\"} }}";
    }
    // Logs `module` in as the attend does and waits for its silent
    // attendee-list load (scripted by the caller) to land.
    void LoginAsAttend(KIVO::TwinRoomModule& module,
                       const std::string& text,
                       unsigned long long user_list_seq) {
        OnMain([&] { module.login(text); });
        ASSERT_TRUE(Waiter::WaitFor(
            [&] {
                return module.IsHeartbeatStarted() &&
                       module.UserListSerializer().LocalSeq() == user_list_seq;
            },
            10000));
        dc_startup::DrainMainTask();
    }
};

}  // namespace twin_test
