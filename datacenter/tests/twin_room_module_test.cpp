// A twin room module of its own (beside the singleton's): its route table,
// the room status transitions, and destruction with a running heartbeat.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "datacenter/kernel/modules/edu_1v1_room/kivo_halla_edu1v1_room.h"
#include "datacenter/kernel/modules/meeting_room/kivo_halla_zizizuv_azer.h"

namespace {

using KIVO::TwinRoomModule;

// Tests the condition before the deadline, so one that already holds returns true without
// sleeping. After about five seconds of polling it returns false, which the caller has to assert
// on.
template <class Done>
bool WaitFor(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(TwinRoomModuleTest, RegistersTheThirteenNamesUnderItsPrefix) {
    for (const char* prefix : {"/meeting_room", "/edu_1v1_room"}) {
        std::unique_ptr<TwinRoomModule> module;
        if (std::string(prefix) == "/meeting_room")
            module.reset(new KIVO::KivoHallaZizizuvAzer());
        else
            module.reset(new KIVO::KivoHallaEdu1v1Room());
        // Construction alone adds no routes; they appear once RegisterRouterFunctions has run.
        EXPECT_FALSE(module->HasHandler(std::string(prefix) + "/login_room"));
        module->RegisterRouterFunctions();
        for (const char* name :
             {"login_room", "set_room_info", "get_room_info", "get_user_info", "get_attendee_list",
              "set_user_info", "set_user_list_status", "set_user_status", "set_room_status",
              "set_login_room", "set_logout_room", "invite_open", "respond_invite"}) {
            EXPECT_TRUE(module->HasHandler(std::string(prefix) + "/" + name)) << name;
        }
        // The heartbeat is a request the module sends out itself, so it must not be callable as a
        // route.
        EXPECT_FALSE(module->HasHandler(std::string(prefix) + "/heartbeat"));
        EXPECT_EQ(module->UserListSerializer().Name(), module->Names().user_list_serializer);
    }
}

TEST(TwinRoomModuleTest, TransitionsHappenOnlyFromTheNamedStatus) {
    KIVO::KivoHallaZizizuvAzer meeting;
    EXPECT_EQ(meeting.GetRoomStatus(), TwinRoomModule::LoginNone);
    // The first argument must match the current status. The module is still at LoginNone, so this
    // call changes nothing.
    meeting.SetZizizuvAzerTrans(TwinRoomModule::LoginWaiting, TwinRoomModule::LoginSuccess);
    EXPECT_EQ(meeting.GetRoomStatus(), TwinRoomModule::LoginNone);
    // The order matters: with these two calls swapped, the status would end at LoginWaiting.
    meeting.SetZizizuvAzerTrans(TwinRoomModule::LoginNone, TwinRoomModule::LoginWaiting);
    meeting.SetZizizuvAzerTrans(TwinRoomModule::LoginWaiting, TwinRoomModule::LoginSuccess);
    EXPECT_EQ(meeting.GetRoomStatus(), TwinRoomModule::LoginSuccess);
    KIVO::KivoHallaEdu1v1Room edu;
    // Each module keeps its own status: this one leaves LoginNone although the meeting room is
    // already at LoginSuccess.
    edu.SetEdu1v1RoomTrans(TwinRoomModule::LoginNone, TwinRoomModule::LoginWaiting);
    EXPECT_EQ(edu.GetRoomStatus(), TwinRoomModule::LoginWaiting);
}

TEST(TwinRoomModuleTest, GoesAwayWithItsHeartbeatRunning) {
    auto module = std::make_unique<KIVO::KivoHallaEdu1v1Room>();
    module->HeartBeatStart();
    // The start may take effect later than the call, so wait for it; otherwise the module could be
    // destroyed before its heartbeat ever ran.
    ASSERT_TRUE(WaitFor([&] { return module->IsHeartbeatStarted(); }));
    EXPECT_EQ(module->HeartbeatInterval(), 3u);
    // A stop and a bark still queued when the module goes are dropped.
    module->HeartBeatStop();
    module->HeartbeatWatchDogBark();
    // Nothing is checked afterwards: the test passes when destruction returns without a crash or a
    // hang.
    module.reset();
}

}  // namespace
