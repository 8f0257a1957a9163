// The meeting member list end to end below the window: the real gateway and
// data-centre libraries with their own room modules, the fake room service
// and the fake push service on loopback, the engine stand-in, the real
// room-entrance and meeting member-list services and the list's manager
// with its real panel. A member the fake lists is a row, and the host's
// microphone button on that row reaches the fake.
#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QSignalSpy>

#include <string>

#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "entry/in_room_event.h"
#include "gateway/engine/gateway_calls.h"
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_ui_mgr.h"
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_ui_mgr_p.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "services/member_list/meeting/t_meeting_member_list_service.h"
#include "services/room_entrance/t_room_entrance_service.h"
#include "support/attended_room.h"
#include "support/english_wordings.h"
#include "support/program_world.h"
#include "support/room_doubles.h"
#include "support/room_services_world.h"
#include "support/strata_engine_fixture.h"
#include "support/tooltips_double.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_hover_view.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_widget.h"

using sorvel::inroom::mgr::TMeetingMemberListUIMgr;
using sorvel::services::TMeetingMemberListService;
using sorvel::services::TRoomEntranceService;

namespace {

// The engine wrapper's registrations with the stand-in count apart from
// the gateway's engine room: the program links both.
int g_wrapperOwner;

// Drives one member from a scripted server reply to a row in the real panel, and a click on that
// row back to a request the fake room service receives. The World is shared by the whole program
// and holds the fake and the service registry, while the fixture builds the contexts, the entrance
// service, the list service and its manager anew for a test. The room is entered first; the list
// service and manager are made and registered afterwards and are handed the enter event directly.
// Process-wide state is reset in SetUp, and whatever the fixture registered is taken out again in
// TearDown.
struct World : sorvel_test::RoomServicesWorld {
    bool start() { return RoomServicesWorld::start("sorvel_member_list_integration"); }
};

World& world() {
    return sorvel_test::programWorld<World>();
}

room_test::RoomFake& room() {
    return *world().room;
}

// Switches travel as 2 for on and 1 for off, and uid is written without quotes, so it must be
// digits: record("77", 2, true, "Bo") gives "uid":77, "role":2 and "mic":2.
std::string record(const char* uid, int role, bool mic, const char* name) {
    return std::string("{\"uid\":") + uid + ",\"nick_name\":\"" + name +
           "\",\"role\":" + std::to_string(role) + ",\"mic\":" + (mic ? "2" : "1") +
           ",\"camera\":1,\"can_share\":1,\"can_draw\":1,\"wait\":1,"
           "\"login_timestamp\":1700000000000}";
}

class MeetingMemberListIntegrationTest : public ::testing::Test {
  protected:
    // The suite goes on only if the program's set-up reported exactly one result and that result
    // was true.
    static void SetUpTestSuite() { ASSERT_EQ(world().initResults, QList<bool>({true})); }
    void SetUp() override {
        ASSERT_TRUE(room().Reset());
        // The gateway singleton outlives a test, so its meeting status and room are put back
        // before anything new is entered.
        gateway_test::RunOnMain([] {
            KIVO::SVGatewayImpl::Get()->meeting().SetMeetingStatus(KIVO::kMeetingNotJoined);
            KIVO::SVGatewayImpl::Get()->roomImpl().UnInit();
        });
        kivo_strata_fake_reset();
        kivo_strata_fake_register_as(&g_wrapperOwner);
        KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeMeeting);
        KivoGatewayManager::instance()->setRequestTimeout(KivoGateway::kDefaultRequestTimeoutMs);
        entrance.setInitConfig(778);
        KivoCoreService::instance()->initRoomService();
        // The contexts are handed over as plain pointers to fixture members, so TearDown has to
        // remove them before the fixture dies.
        TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, &meeting);
        TContextEngine::addContext(TContextEngine::kContextTypeGlobal, &global);
        authority.granted = {ITAuthorityMgr::kAuthorityRoomControl};
        meeting.addInterface("Sorvel.ITAuthorityMgr", &authority);
        global.addInterface("Sorvel.ITTooltipUIMgr", &tooltips);
    }
    void TearDown() override {
        // The manager goes before the service it was built on, and pending events are drained
        // while both contexts are still registered, so that late deletions find them in place.
        manager.reset();
        members.reset();
        kivo_testing::drainEvents();
        TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting);
        TContextEngine::removeContext(TContextEngine::kContextTypeGlobal);
        // The registry belongs to the shared World and would keep pointers to this fixture's
        // services after the test.
        for (const char* id : {"Sorvel.ITMemberListService", "Sorvel.ITMeetingMemberListService",
                               "Sorvel.ITRoomEntranceService"})
            world().services->removeInterface(id);
        entrance.leave();
        sorvel_test::destroyCurrentEngine();
        kivo_strata_fake_register_as(nullptr);
        KivoCoreService::instance()->uninitRoomService();
    }
    // Attends room 1001 as host 4321 and enters; the list's services and
    // manager then hear the enter.
    void attendAndEnter() {
        // A failed ASSERT inside the helper returns from the helper alone; this wrapper stops the
        // set-up here too.
        ASSERT_NO_FATAL_FAILURE(sorvel_test::attendAndEnter(
            room(), entrance, sorvel_test::hostEnterParam("1001", "sdk-token-members"),
            sorvel_test::hostAttendReply("1001")));
        world().services->addInterface("Sorvel.ITRoomEntranceService", &entrance);
        members = std::make_unique<TMeetingMemberListService>();
        world().services->addInterface("Sorvel.ITMemberListService", members.get());
        world().services->addInterface("Sorvel.ITMeetingMemberListService", members.get());
        manager = std::make_unique<TMeetingMemberListUIMgr>();
        meeting.addInterface("Sorvel.ITMeetingMemberListUIMgr", manager.get());
        // Watching starts before the events go out, so a load that finishes inside sendEvent is
        // counted as well.
        QSignalSpy loaded(members.get(), &TMeetingMemberListService::initFinished);
        // Both objects were made after the room was entered and so missed that event. The service
        // hears it ahead of the manager.
        for (QObject* target :
             {static_cast<QObject*>(members.get()), static_cast<QObject*>(manager.get())}) {
            TInRoomEvent event(TInRoomEvent::kEnterRoomResult);
            QCoreApplication::sendEvent(target, &event);
        }
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return loaded.count() > 0; }));
    }

    sorvel_test::EnglishWordings english;
    TApplicationContext meeting;
    TApplicationContext global;
    sorvel_test::FakeAuthorityMgr authority;
    sorvel_test::TooltipsDouble tooltips;
    TRoomEntranceService entrance;
    std::unique_ptr<TMeetingMemberListService> members;
    std::unique_ptr<TMeetingMemberListUIMgr> manager;
};

TEST_F(MeetingMemberListIntegrationTest,
       AListedMemberIsARowAndTheHostsMicrophoneButtonReachesTheFake) {
    // Both replies are scripted before the enter, because entering is what makes the list service
    // ask for them.
    ASSERT_TRUE(room().Script("/meeting_room/get_user_info",
                              {"{\"code\":0,\"data\":" + record("4321", 1, true, "Ann") + "}"}));
    ASSERT_TRUE(room().Script(
        "/meeting_room/get_attendee_list",
        {"{\"code\":0,\"data\":{\"attendee_list\":[" + record("4321", 1, true, "Ann") + "," +
         record("77", 2, true, "Bo") + "]}}"}));
    ASSERT_NO_FATAL_FAILURE(attendAndEnter());
    KivoMemberListWidget* panel = manager->d_func()->listWidget;
    ASSERT_NE(panel, nullptr);
    KivoMemberListModel* model = manager->d_func()->handler.model();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return model->rowCount() == 2; }));
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return panel->findChild<QLabel*>("member_count_label")->text() ==
               KivoWordings::m_conference_attendees_count_p.arg(2);
    }));

    int row = -1;
    // The row is looked up by ID, so the test does not depend on how the model sorts the host and
    // Bo.
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->memberAt(model->index(r, 0))->id() == "77")
            row = r;
    }
    ASSERT_GE(row, 0);
    // The hover is reported straight to the panel with Bo's row, which puts the button bar on that
    // member.
    panel->onHoverItemChanged(row, 0);
    KivoMemberListHoverView* bar = panel->hoverView();
    ASSERT_TRUE(bar->isVisible());
    QCursor::setPos(bar->geometry().center());
    ASSERT_TRUE(bar->microphoneBtn()->isVisible()) << "a host sees the microphone button";
    ASSERT_TRUE(room().Script("/meeting_room/set_user_info", {"{\"code\":0,\"data\":{}}"}));
    bar->microphoneBtn()->click();
    // Received() is read again on each poll, so the collection starts empty each time; otherwise
    // one request could be counted twice and the size check below would fail.
    std::vector<room_test::ReceivedRequest> sent;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        sent.clear();
        for (room_test::ReceivedRequest& request : room().Received()) {
            if (request.path == "/meeting_room/set_user_info")
                sent.push_back(std::move(request));
        }
        return !sent.empty();
    }));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Raw("target_uid"), "77");
    // Bo was listed with mic 2, so the click asks for the opposite, 1.
    EXPECT_EQ(sent[0].Raw("mic"), "1") << "the open microphone is asked to close";
}

}  // namespace
