// The chat authority manager over the real large member list service (the
// gateway manager talking to the real gateway and data-centre libraries with
// "/large_room" scripted) and, for meeting rooms, the fixture's list: who may
// chat, the host's switch (408/409) and the relay of chat-right changes.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <string>

#include "managers/in_room/logic/chat_authority/t_chat_authority_mgr.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "services/member_list/large/t_large_member_list_service.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using sorvel::inroom::mgr::TChatAuthorityMgr;
using sorvel::services::TLargeMemberListService;
using sorvel_test::InRoomFixture;

namespace {

// Checks who may chat by asking the manager, then by switching rights through it or by injecting
// status notices, and compares the requests sent and the signals emitted. For a large class the
// real list replaces the fixture's list in the services context, is loaded from scripted replies,
// and serves as the manager's source. The order of loading the list and entering the room with the
// manager matters: most tests load first, while the last one enters first to observe the signal
// raised during the load.
const char kGetUserInfo[] = "/large_room/get_user_info";
const char kGetAttendeeList[] = "/large_room/get_attendee_list";
const char kDisableChat[] = "/large_room/disable_chat";
const char kEnableChat[] = "/large_room/enable_chat";
const char kUserStatus[] = "/large_room/notify_user_status";

// Writes the chat right as 2 for allowed and 1 for not allowed. For example, member("41", false)
// gives the numeric uid 41, the nickname "n41" and allow_chat 1, so uid must be digits only.
std::string member(const char* uid, bool chat) {
    return std::string("{\"uid\":") + uid + ",\"nick_name\":\"n" + uid +
           "\",\"role\":2,\"mic\":1,\"camera\":1,\"onstage_state\":1,\"allow_chat\":" +
           (chat ? "2" : "1") + ",\"login_timestamp\":1700000000000}";
}

class ChatAuthorityMgrTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        changes = std::make_unique<QSignalSpy>(&manager, &TChatAuthorityMgr::chatEnabledChanged);
    }
    // A large class whose list holds the user ("7", chat on) and "41".
    void enterLargeClass(bool otherMayChat) {
        scriptLargeClass(otherMayChat);
        // A failed ASSERT inside loadList only leaves that helper; this wrapper makes the failure
        // end this function too.
        ASSERT_NO_FATAL_FAILURE(loadList());
        // Entering is posted twice on purpose, so that a manager connecting to the list on every
        // entry would relay each change twice.
        InRoomFixture::postRoomEvent(&manager, TInRoomEvent::kEnterRoomResult, 3);
        InRoomFixture::postRoomEvent(&manager, TInRoomEvent::kEnterRoomResult);
    }
    // Prepares the room without loading it, so a test can choose whether the manager or the list
    // enters first.
    void scriptLargeClass(bool otherMayChat) {
        KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeLargeClass);
        world.setRoom(5, "r5");
        list = std::make_unique<TLargeMemberListService>();
        TApplicationContext* services =
            TContextEngine::context(TContextEngine::kContextTypeServices);
        // The fixture has already registered its own list under this name; it is taken out before
        // the real one is added.
        services->removeInterface("Sorvel.ITMemberListService");
        services->addInterface("Sorvel.ITMemberListService", list.get());
        modules().script(kGetUserInfo, reply(0, member("7", true)));
        modules().script(kGetAttendeeList,
                         reply(0, "{\"attendee_list\":[" + member("7", true) + "," +
                                      member("41", otherMayChat) + "],\"online_num\":2}"));
    }
    void loadList() {
        // The spy is set up before the event is posted, so the end of the load cannot be missed.
        QSignalSpy loaded(list.get(), &TLargeMemberListService::initFinished);
        InRoomFixture::postRoomEvent(list.get(), TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return loaded.count() > 0; }));
    }

    // Members are destroyed in reverse order: the spy, then the manager, then the list it reads,
    // and the fixture last.
    InRoomFixture world;
    std::unique_ptr<TLargeMemberListService> list;
    TChatAuthorityMgr manager;
    std::unique_ptr<QSignalSpy> changes;
};

TEST_F(ChatAuthorityMgrTest, InAMeetingRoomEverybodyChatsAndNothingIsSwitched) {
    world.members->addMember("41", false, false);
    EXPECT_TRUE(manager.canChat("41"));
    // Even an id missing from the list may chat here, unlike in a large class, where "99" below is
    // turned down.
    EXPECT_TRUE(manager.canChat("nobody"));
    manager.setEnabledChat("41", true);
    manager.setEnabledChat("nobody", true);
    EXPECT_TRUE(world.members->updates.isEmpty());
}

TEST_F(ChatAuthorityMgrTest, InALargeClassTheHostSwitchesAMembersChatThroughTheList) {
    enterLargeClass(true);
    EXPECT_TRUE(manager.canChat("41"));
    EXPECT_FALSE(manager.canChat("99"));

    modules().script(kDisableChat, reply(0));
    manager.setEnabledChat("41", false);
    EXPECT_EQ(onlyCall(kDisableChat), "{\"target_uid\":41}");
    // The manager's answer follows the list, which has taken over the new right after the accepted
    // request.
    EXPECT_FALSE(manager.canChat("41"));

    modules().script(kEnableChat, reply(0));
    manager.setEnabledChat("41", true);
    EXPECT_EQ(onlyCall(kEnableChat), "{\"target_uid\":41}");

    sorvel_test::LogCapture log;
    manager.setEnabledChat("41", true);  // already so
    manager.setEnabledChat("99", false);
    kivo_testing::drainEvents();
    // Only "41" reaches the message about an unchanged right; the unknown "99" leaves no such
    // line, and neither call sends a request.
    EXPECT_EQ(log.countAnywhere("setEnabledChat is same "), 1);
    EXPECT_EQ(modules().calls(kEnableChat).size(), 1u);
    EXPECT_EQ(modules().calls(kDisableChat).size(), 1u);
}

TEST_F(ChatAuthorityMgrTest, ChatRightChangesAreRelayedWithTheSelfFlag) {
    enterLargeClass(false);
    // Drops whatever loading and entering emitted, so the indexes below start at the first notice.
    changes->clear();
    notify(kUserStatus, "{\"data\":{\"type\":9,\"users\":[" + member("41", true) + "]}}");
    // Waiting between the two notices fixes their order for the checks by index.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return changes->count() >= 1; }));
    notify(kUserStatus, "{\"data\":{\"type\":9,\"users\":[" + member("7", false) + "]}}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return changes->count() >= 2; }));
    kivo_testing::drainEvents();
    ASSERT_EQ(changes->count(), 2);  // one connection, although entered twice
    // The arguments are the user id, the new right and whether it is the user's own: "41" gains
    // chat as another member, "7" loses it as self.
    EXPECT_EQ(changes->at(0), (QVariantList{"41", true, false}));
    EXPECT_EQ(changes->at(1), (QVariantList{"7", false, true}));
    EXPECT_TRUE(manager.canChat("41"));
    EXPECT_FALSE(manager.canChat("7"));
}

// The own right the entry's load finds comes while the list still reads the
// room, which tells a notice that nobody changed it; the host's switch later
// comes after the reading.
TEST_F(ChatAuthorityMgrTest, TheOwnRightTheLoadFindsComesWhileTheListReadsTheRoom) {
    scriptLargeClass(true);
    // The manager enters before the list loads, so it is already listening when the load finds the
    // user's right.
    InRoomFixture::postRoomEvent(&manager, TInRoomEvent::kEnterRoomResult);
    QVector<bool> reading;
    QObject::connect(&manager, &TChatAuthorityMgr::chatEnabledChanged,
                     [&](const QString& userId, bool, bool isSelf) {
                         // The reading state is sampled inside the handler because it holds only
                         // during the load; asking after loadList would be too late.
                         if (isSelf && userId == "7")
                             reading << isReadingRoomMembers(list.get());
                     });
    ASSERT_NO_FATAL_FAILURE(loadList());
    // Exactly one own change during the load, seen while reading; the host's later switch adds the
    // second entry, which must be false.
    EXPECT_EQ(reading, QVector<bool>{true});
    EXPECT_TRUE(manager.canChat("7"));

    notify(kUserStatus, "{\"data\":{\"type\":9,\"users\":[" + member("7", false) + "]}}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return reading.size() == 2; }));
    EXPECT_FALSE(reading.at(1));
}

}  // namespace
