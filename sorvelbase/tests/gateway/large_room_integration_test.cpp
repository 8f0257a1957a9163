// The large-class member list end to end: the real gateway and data-centre
// libraries with their own large-room module, the fake room service and the
// fake push service on loopback, and the engine stand-in. The fakes answer
// as the services would; nothing is scripted inside the libraries.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include <memory>

#include <string>
#include <vector>

#include "common/models/member_list.h"
#include "core_service/kivo_core_service.h"
#include "managers/in_room/ui/member_list/large/t_large_member_list_ui_mgr.h"
#include "managers/in_room/ui/member_list/large/t_large_member_list_ui_mgr_p.h"
#include "common/widgets/kivo_hover_table_view.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_hover_view.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_widget.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_model.h"
#include "gateway/engine/gateway_calls.h"
#include "services/member_list/large/t_large_member_list_service.h"
#include "services/room_status/large/t_large_room_status_service.h"
#include "services/room_entrance/t_room_entrance_service.h"
#include "support/in_room_fixture.h"
#include "support/program_world.h"
#include "support/room_services_world.h"
#include "support/strata_engine_fixture.h"

using sorvel::inroom::mgr::TLargeMemberListUIMgr;
using sorvel::services::TLargeMemberListService;
using sorvel::services::TLargeRoomStatusService;
using sorvel::services::TRoomEntranceService;

namespace {

// The engine wrapper's registrations with the stand-in count apart from
// the gateway's engine room: the program links both.
int g_wrapperOwner;

// Supplies the one argument that the base's start takes, so that the world can be started without
// any.
struct World : sorvel_test::RoomServicesWorld {
    bool start() { return RoomServicesWorld::start("sorvel_large_integration"); }
};

// The fixture registers services in this world and takes them out again through the same accessor,
// so the tests rely on getting the same object at each call.
World& world() {
    return sorvel_test::programWorld<World>();
}

room_test::RoomFake& room() {
    return *world().room;
}

// One attendee as the fake room service reports it. The defaults describe a plain member with role
// 2 and everything switched off, so a test spells out only what differs. The fields are filled by
// position, so a new one belongs at the end.
struct Record {
    // Held as a pointer and not copied, so the text must outlive the record. json() writes it
    // without quotes, so it has to consist of digits for the reply to stay valid JSON.
    const char* uid;
    int role = 2;
    bool mic = false;
    bool onStage = false;
    long long onStageAt = 0;
    bool canShare = false;
    // Records that leave this at its default tie on join time, so a test of the join order has to
    // set it.
    long long joinedAt = 1700000000000;
};

// The nickname is the uid with an n in front, so 51 is called n51, which is what the row checks
// look for. Camera, wait and allow_chat are the same for every record.
std::string json(const Record& r) {
    // On the wire a switch is 2 for on and 1 for off. A record {"52", 2, false, true,
    // 1700000000200} therefore gives mic 1 and onstage_state 2.
    auto flag = [](bool on) { return on ? "2" : "1"; };
    return std::string("{\"uid\":") + r.uid + ",\"nick_name\":\"n" + r.uid +
           "\",\"role\":" + std::to_string(r.role) + ",\"mic\":" + flag(r.mic) +
           ",\"camera\":1,\"wait\":1,\"can_share\":" + flag(r.canShare) +
           ",\"onstage_state\":" + flag(r.onStage) +
           ",\"onstage_timestamp\":" + std::to_string(r.onStageAt) +
           ",\"allow_chat\":2,\"login_timestamp\":" + std::to_string(r.joinedAt) + "}";
}

// The online number is taken from the vector's size, so the count always agrees with the list. An
// empty vector gives an empty array and 0.
std::string attendees(const std::vector<Record>& records) {
    std::string list;
    // The comma goes in front of each record but the first, told by the list still being empty, so
    // no stray comma spoils the JSON.
    for (const Record& r : records)
        list += (list.empty() ? "" : ",") + json(r);
    return "{\"code\":0,\"data\":{\"attendee_list\":[" + list +
           "],\"online_num\":" + std::to_string(records.size()) + "}}";
}

// The same uid stands in attendReply() and in attendAndEnter(); the three have to change together.
const Record kSelf{"4321"};

// The room service's attend reply for a large class.
std::string attendReply() {
    return "{\"json\":{\"ret\":{\"code\":0,\"message\":\"succeed\",\"timestamp\":0},"
           "\"data\":{\"app_info\":{\"app_id\":778,\"app_signature\":\"the-sig\"},"
           "\"room\":{\"room_id\":\"r5\",\"room_type\":5,\"subject\":\"Lecture\","
           "\"room_token\":\"rt\",\"max_attendee_count\":3000},"
           "\"user\":{\"uid\":4321,\"nick_name\":\"n4321\",\"role\":2},"
           "\"configs\":{\"camera_resolution_level\":4,\"max_seat_columns\":5}}}}";
}

// Ids in list order, so that one comparison checks both who is in the list and how it is sorted.
QStringList order(const TMemberList* list) {
    QStringList ids;
    for (const TMemberModelSharedPointer& member : list->members())
        ids << member->id();
    return ids;
}

class LargeRoomIntegrationTest : public ::testing::Test {
  protected:
    // Asks for exactly one initialisation that succeeded: a second entry fails here just as a
    // false one does.
    static void SetUpTestSuite() { ASSERT_EQ(world().initResults, QList<bool>({true})); }
    void SetUp() override {
        ASSERT_TRUE(room().Reset());
        // The gateway is shared by the whole program, so the meeting status and the room are put
        // back here; otherwise the next attend would start from what the last test left.
        gateway_test::RunOnMain([] {
            KIVO::SVGatewayImpl::Get()->meeting().SetMeetingStatus(KIVO::kMeetingNotJoined);
            KIVO::SVGatewayImpl::Get()->roomImpl().UnInit();
        });
        // attendAndEnter() waits for a login count of exactly one, so calls from an earlier test
        // must not be carried over.
        kivo_strata_fake_reset();
        kivo_strata_fake_register_as(&g_wrapperOwner);
        // As the services module sets it from a large class's attend reply.
        KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeLargeClass);
        KivoGatewayManager::instance()->setRequestTimeout(KivoGateway::kDefaultRequestTimeoutMs);
        entrance.setInitConfig(778);
    }
    void TearDown() override {
        // The entrance service is unregistered before it leaves, so nobody can look it up half
        // gone. The owner is given back last, after the engine has been destroyed, so that the
        // calls made on the way still belong to it.
        world().services->removeInterface("Sorvel.ITRoomEntranceService");
        entrance.leave();
        sorvel_test::destroyCurrentEngine();
        kivo_strata_fake_register_as(nullptr);
    }
    // Attends "r5" as member 4321 and enters once the engine room is in.
    void attendAndEnter() {
        ASSERT_TRUE(room().Script("/room/v2/login", {attendReply()}));
        // The script stops at the connecting state, so the room is not entered by itself; the
        // update fired further down decides when that happens.
        const kivo_strata_fake_room_state connecting{1, 0, "", 0};
        kivo_strata_fake_script_room_states("r5", &connecting, 1);
        ITRoomEntranceService::EnterRoomParam param;
        param.roomId = "r5";
        param.userId = 4321;
        param.userName = "n4321";
        param.role = 2;
        param.token = "sdk-token-large";
        param.productId = 11;
        param.appId = 778;
        entrance.attend(param);
        // A failed ASSERT leaves only this helper. The calling test runs on with the failure
        // recorded, so the first failure in the output is the one to read.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return attended.count() > 0; }));
        ASSERT_EQ(attended.at(0).at(0).toInt(), 0);
        ASSERT_TRUE(kivo_testing::waitUntil(
            [] { return kivo_strata_fake_call_count("kivo_strata_login_room") == 1; }));
        // Fired only once the login call has been counted, so that the update belongs to a login
        // under way.
        kivo_strata_fake_fire_room_state_update("r5", static_cast<kivo_room_state>(2), 0, "");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return entered.count() > 0; }));
        ASSERT_EQ(entered.at(0).at(0).toInt(), 0);
        // Registered only now, so that a service which looks the entrance up finds one that is
        // already in the room.
        world().services->addInterface("Sorvel.ITRoomEntranceService", &entrance);
    }

    // The spies refer to this object, so it has to be declared before them: it is then built first
    // and destroyed last. They are connected before SetUp runs and miss no result.
    TRoomEntranceService entrance;
    QSignalSpy attended{&entrance, &TRoomEntranceService::attendResult};
    QSignalSpy entered{&entrance, &TRoomEntranceService::enterRoomResult};
};

TEST_F(LargeRoomIntegrationTest, TheListComesThroughTheModuleInOrderAndFollowsItsBroadcasts) {
    ASSERT_TRUE(room().Script("/large_room/get_user_info",
                              {"{\"code\":0,\"data\":{\"attendee_list\":[" + json(kSelf) + "]}}"}));
    // Host, local user, assistant, then on stage by on-stage time, then who
    // may share, then by join time.
    ASSERT_TRUE(room().Script("/large_room/get_attendee_list",
                              {attendees({{"55", 2, false, false, 0, false, 1700000000100},
                                          {"51", 2, true, true, 1700000000800},
                                          kSelf,
                                          {"54", 2, false, false, 0, false, 1700000000900},
                                          {"53", 2, false, false, 0, true},
                                          {"52", 2, false, true, 1700000000200},
                                          {"9", 1},
                                          {"60", 4}})}));
    attendAndEnter();
    // This login comes from entering alone, since the list service does not exist yet.
    EXPECT_EQ(room().SentTo("/large_room/login_room").size(), 1u);

    TLargeMemberListService service;
    QSignalSpy finished(&service, &TLargeMemberListService::initFinished);
    QSignalSpy added(&service, &TLargeMemberListService::memberAdded);
    // The event sets off the load, so the spies have to be connected before it.
    sorvel_test::InRoomFixture::postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return finished.count() > 0; }));
    EXPECT_EQ(finished.takeFirst(), (QVariantList{true, false}));
    // The reply was out of order, so this order is the service's work: 9 has role 1, 4321 is the
    // local user, 60 has role 4, 52 and 51 are on stage, 53 may share, and 55 joined before 54.
    EXPECT_EQ(order(service.memberlist()),
              (QStringList{"9", "4321", "60", "52", "51", "53", "55", "54"}));
    ASSERT_TRUE(service.currentMember());
    EXPECT_EQ(service.currentMember()->id(), "4321");
    // The earlier on-stage time comes first: 52 at 1700000000200 stands before 51 at
    // 1700000000800, although the reply had 51 first.
    EXPECT_EQ(order(service.onStagelist()), (QStringList{"52", "51"}));
    EXPECT_EQ(order(service.openMiclist()), QStringList{"51"});
    // The module's own join notice, held back during the load, keeps the list's count.
    EXPECT_EQ(service.memberCount(), 8u);

    // A join as the push service broadcasts it, run through the gateway.
    added.clear();
    // The join time ends in 950, later than the 900 of member 54, so Bob must come last. The
    // online number 9 is the eight loaded members and him, and mic 2 puts him on the
    // open-microphone list.
    const std::string join =
        "{\"online_num\":9,\"users\":[{\"seq\":1,\"uid\":77,\"delta\":1,"
        "\"nick_name\":\"Bob\",\"role\":2,\"mic\":2,\"camera\":1,"
        "\"login_timestamp\":1700000000950}]}";
    gateway_test::RunOnMain(
        [join] { KIVO::GATEWAY::RunInternally("/large_room/set_user_list_status", join); });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return added.count() > 0; }));
    const TMemberModelSharedPointer bob = service.getMemberWithUserID("77");
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->name(), "Bob");
    EXPECT_EQ(order(service.memberlist()).last(), "77");
    EXPECT_TRUE(service.openMiclist()->query("77"));
    EXPECT_EQ(service.memberCount(), 9u);
}

TEST_F(LargeRoomIntegrationTest, ALayoutChangeReachesTheRoomServiceAndIsKeptOnItsAnswer) {
    ASSERT_TRUE(room().Script("/large_room/set_room_info", {"{\"code\":0,\"data\":{}}"}));
    attendAndEnter();

    TLargeRoomStatusService service;
    LayoutModeInfo wanted;
    wanted.layoutMode = 2;
    wanted.speakerUserId = 9;
    wanted.syncEnabled = true;
    bool accepted = false;
    int failure = 0;
    service.updateLayoutMode(
        wanted, &service, [&] { accepted = true; }, [&](int code) { failure = code; });
    // Either callback ends the wait, so a refusal shows its code in the next check and does not
    // run into the timeout.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return accepted || failure != 0; }));
    EXPECT_TRUE(accepted) << failure;
    const auto sent = room().SentTo("/large_room/set_room_info");
    ASSERT_EQ(sent.size(), 1u);
    // Raw gives the value as it stood in the JSON. The sync switch goes out as 2, the room
    // service's number for on.
    EXPECT_EQ(sent[0].Raw("video_layout_type"), "2");
    EXPECT_EQ(sent[0].Raw("speaker_uid"), "9");
    EXPECT_EQ(sent[0].Raw("sync_video_layout"), "2");
    // The service takes a wanted layout on when it is asked and goes back if refused, so these
    // checks hold that the good answer left it in place.
    EXPECT_EQ(service.layoutModeState().layoutMode, 2);
    EXPECT_EQ(service.layoutModeState().speakerUserId, 9);
    EXPECT_TRUE(service.layoutModeState().syncEnabled);
}

// The member-list window over the real large member list, both entered as
// the modules enter them: together, once the room is in; the list loads
// after that.
class LargeMemberListIntegrationTest : public LargeRoomIntegrationTest {
  protected:
    // Goes against the order of openList(): the manager and its window first, then the context,
    // then the list service they were built over. The base class comes last, because it takes the
    // entrance service away and leaves the room.
    void TearDown() override {
        manager.reset();
        // Lets the window's deferred deletion run while the context and the list service still
        // exist.
        kivo_testing::drainEvents();  // the window goes later
        TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting);
        // The fixture owns this context through a plain pointer, so it is taken out of the engine
        // before it is deleted. The pointer is null if openList() stopped early, which delete
        // accepts.
        delete inMeeting;
        KivoCoreService::instance()->uninitRoomService();
        world().services->removeInterface("Sorvel.ITMemberListService");
        world().services->removeInterface("Sorvel.ITLargeMemberListService");
        service.reset();
        LargeRoomIntegrationTest::TearDown();
    }
    // The self record answers the lookup of the local user; it belongs in the attendee list as
    // well, as both callers pass it.
    void openList(const Record& self, const std::vector<Record>& attendeeList) {
        ASSERT_TRUE(room().Script(
            "/large_room/get_user_info",
            {"{\"code\":0,\"data\":{\"attendee_list\":[" + json(self) + "]}}"}));
        ASSERT_TRUE(room().Script("/large_room/get_attendee_list", {attendees(attendeeList)}));
        attendAndEnter();
        service = std::make_unique<TLargeMemberListService>();
        QSignalSpy finished(service.get(), &TLargeMemberListService::initFinished);
        // One object goes in under two names, so callers of the general and of the large interface
        // see the same list. Both are in place before the core service and the manager are set up.
        world().services->addInterface("Sorvel.ITMemberListService", service.get());
        world().services->addInterface("Sorvel.ITLargeMemberListService", service.get());
        KivoCoreService::instance()->initRoomService();
        inMeeting = new TApplicationContext;
        TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, inMeeting);
        manager = std::make_unique<TLargeMemberListUIMgr>();
        inMeeting->addInterface("Sorvel.ITLargeMemberListUIMgr", manager.get());
        // Both are told before the test waits for the load, so the manager has been sent its own
        // event by the time the wait begins.
        sorvel_test::InRoomFixture::postRoomEvent(service.get(), TInRoomEvent::kEnterRoomResult);
        sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return finished.count() > 0; }));
    }
    // Reaches into the manager's private part, which is why the header ending in _p is included.
    // It needs the manager that openList() makes.
    KivoLargeMemberListModel* model() { return manager->d_func()->handler.model(); }
    // Reads the rows from top to bottom through the model's own indexes. With names set to false
    // it gives the ids, from which a test can find a member's row number.
    QStringList rows(bool names = true) {
        QStringList found;
        for (int row = 0; row < model()->rowCount(); ++row) {
            const TMemberModelSharedPointer member = model()->memberAt(model()->index(row, 0));
            found << (names ? member->name() : member->id());
        }
        return found;
    }
    QString title() {
        return manager->window()->findChild<QLabel*>(QStringLiteral("title_label"))->text();
    }

    std::unique_ptr<TLargeMemberListService> service;
    TApplicationContext* inMeeting = nullptr;
    std::unique_ptr<TLargeMemberListUIMgr> manager;
};

TEST_F(LargeMemberListIntegrationTest, AMemberWhoJoinsAtTheServiceBecomesARowOfTheMemberList) {
    openList(kSelf, {{"9", 1}, kSelf});
    EXPECT_EQ(rows(), (QStringList{"n9", "n4321"}));
    // The count stands in brackets at the end, so the check does not depend on the words before
    // it.
    EXPECT_TRUE(title().endsWith("(2)")) << title().toStdString();

    const std::string join =
        "{\"online_num\":3,\"users\":[{\"seq\":1,\"uid\":77,\"delta\":1,"
        "\"nick_name\":\"Bob\",\"role\":2,\"mic\":1,\"camera\":1,"
        "\"login_timestamp\":1700000000950}]}";
    gateway_test::RunOnMain(
        [join] { KIVO::GATEWAY::RunInternally("/large_room/set_user_list_status", join); });
    // The row appears some time after the broadcast, so the rows are read afresh on each try.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return rows().contains("Bob"); }));
    EXPECT_EQ(rows().last(), "Bob");
    // Read without a further wait: the title has to show the new count by the time the row is
    // there.
    EXPECT_TRUE(title().endsWith("(3)")) << title().toStdString();
}

TEST_F(LargeMemberListIntegrationTest, TheHostsMicrophoneButtonOnAMembersBarReachesTheService) {
    ASSERT_TRUE(room().Script("/large_room/set_user_info", {"{\"code\":0,\"data\":{}}"}));
    // The local user is the host here, with role 1. The uid must still be 4321, since
    // attendAndEnter() enters as that member.
    const Record host{"4321", 1};
    openList(host, {host, {"51", 2, false, true, 1700000000800}});
    // A missing member gives -1, which the next check stops before it is used as a row.
    const int row = rows(false).indexOf("51");
    ASSERT_GE(row, 0);
    KivoLargeMemberListWidget* panel = manager->d_func()->listWidget;
    // Puts the hover bar on the row without a real pointer. The checks that follow make sure the
    // bar belongs to 51 before its button is clicked.
    panel->tableView()->update(row, 0);
    ASSERT_TRUE(manager->getHoverMember());
    ASSERT_EQ(manager->getHoverMember()->id(), "51");
    panel->hoverView()->microphoneBtn()->click();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [] { return !room().SentTo("/large_room/set_user_info").empty(); }));
    const auto sent = room().SentTo("/large_room/set_user_info");
    // Member 51 was loaded with the microphone off, so the click has to ask for 2, which is on.
    EXPECT_EQ(sent[0].Raw("target_uid"), "51");
    EXPECT_EQ(sent[0].Raw("mic"), "2");
}

}  // namespace
