// The room lock manager over the real meeting room status service and
// tooltip manager, the gateway manager talking to the real gateway and
// data-centre libraries with "/meeting_room" scripted: the order of the
// signals and the notice, the refusals, one request at a time, an
// unanswered request, and a lock by another member.
#include <gtest/gtest.h>

#include <memory>

#include <QSharedPointer>
#include <QStringList>
#include <QWidget>

#include "common/wordings/kivo_wordings.h"
#include "managers/global/ui/tooltip/t_tooltip_ui_mgr.h"
#include "managers/in_room/logic/room_lock/t_room_lock_mgr.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "services/room_status/meeting/t_zizizuv_azer_status_service.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"

using sorvel::global::mgr::TTooltipUIMgr;
using sorvel::inroom::mgr::TRoomLockMgr;
using sorvel::services::TZizizuvAzerStatusService;

namespace {

// The one gateway path these tests script, hold and count. In its body locked 2 means locked and 1
// means open, as the case table below shows.
const char kSetRoomInfo[] = "/meeting_room/set_room_info";

// Gives the room's starting state: locked 1 is an open room, so a test that has sent nothing yet
// finds isLocked() false.
QSharedPointer<KivoGateway::IKivoGatewayResponse> attendResponse() {
    QSharedPointer<KivoGateway::IKivoGatewayResponse> response(
        new KivoGateway::IKivoGatewayResponse);
    response->fromResponse("{\"ret\":{\"code\":0},\"data\":{\"room\":{\"locked\":1}}}");
    return response;
}

class RoomLockMgrTest : public sorvel_test::GatewayTest {
  protected:
    static void SetUpTestSuite() {
        sorvel_test::GatewayTest::SetUpTestSuite();
        KivoWordings::translate();
    }
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        world.entrance->inRoom = true;
        // The manager is already built as a member, before SetUp runs, so the real service has to
        // be in the context before the manager receives its enter event below.
        registerStatusService(&service);
        freshTooltips();
        // The service learns the lock state from the attend reply first, then the manager enters.
        // The recording connections come after both, so that whatever these two events emit stays
        // out of lines.
        world.postRoomEvent(&service, TInRoomEvent::kAttendResult, 0,
                            TInRoomEvent::kParamAttendResponse,
                            QVariant::fromValue(attendResponse()));
        world.postRoomEvent(&manager, TInRoomEvent::kEnterRoomResult);
        // Each signal with the notice on screen when it came.
        QObject::connect(&manager, &TRoomLockMgr::statusChanged,
                         [this](bool locked) { record("changed", locked); });
        QObject::connect(&manager, &TRoomLockMgr::statusReseted,
                         [this](bool locked) { record("reseted", locked); });
    }

    // In place of the fixture's double.
    static void registerStatusService(QObject* status) {
        TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices);
        // Both ids must name the same object, or none. With nullptr they are only removed, which
        // leaves the manager without a status service.
        for (const char* id : {"Sorvel.ITRoomStatusService", "Sorvel.ITZizizuvAzerStatusService"}) {
            services->removeInterface(id);
            if (status != nullptr)
                services->addInterface(id, status);
        }
    }
    // A primary window with no notice yet.
    void freshTooltips() {
        TApplicationContext* global = TContextEngine::context(TContextEngine::kContextTypeGlobal);
        // The old tooltip manager leaves the context before it is destroyed, so the context never
        // holds a pointer to a deleted object.
        global->removeInterface("Sorvel.ITTooltipUIMgr");
        tooltipsOwner = std::make_unique<TTooltipUIMgr>();
        primaryOwner = std::make_unique<QWidget>();
        primaryOwner->resize(400, 300);
        primaryOwner->show();
        // A minute is far longer than a test waits, so a notice cannot expire between the answer
        // and the check. It also means that an old notice stays up until freshTooltips() is called
        // again.
        tooltipsOwner->setDisplayDuration(60000);
        tooltipsOwner->addWindow(primaryOwner.get(), ITTooltipUIMgr::kWindowPrimaryMain);
        global->addInterface("Sorvel.ITTooltipUIMgr", tooltipsOwner.get());
    }

    void record(const char* name, bool locked) {
        // The notice is read at the moment of the signal. If it were already on screen, the line
        // would be "reseted(1) notice:..." instead of "reseted(1)", so the plain lines the tests
        // expect prove that signals come before the notice.
        lines << QString("%1(%2)%3").arg(name).arg(locked ? 1 : 0).arg(notice());
        if (QString(name) == "reseted")
            ++resets;
    }
    // The leading space lets the text be appended to a recorded line as it is. A missing or hidden
    // indicator gives an empty string.
    QString notice() const {
        KivoIndicator* shown = tooltipsOwner->shownNotice(ITTooltipUIMgr::kWindowPrimaryMain);
        return shown != nullptr && shown->isVisible() ? " notice:" + shown->text() : QString();
    }
    // Waits for the answer of a request: every path ends with statusReseted,
    // and the notice follows in the same turn.
    bool waitForAnswer(int answers = 1) {
        // The count is the total since resets was last zero, not the number of new answers. A
        // second request in the same test therefore has to wait for 2.
        return kivo_testing::waitUntil([&] { return resets >= answers; });
    }

    sorvel_test::InRoomFixture world;
    TZizizuvAzerStatusService service;
    std::unique_ptr<TTooltipUIMgr> tooltipsOwner;
    std::unique_ptr<QWidget> primaryOwner;
    TRoomLockMgr manager;
    QStringList lines;
    int resets = 0;
};

TEST_F(RoomLockMgrTest, AnswersGiveSignalsThenTheNotice) {
    struct Case {
        bool lock;
        int code;
        const char* sent;
        QStringList lines;
        QString notice;  // after the answer
        bool locked;
    };
    // The cases share one manager and build on each other: the first locks the room, the second
    // opens it, and the three refusals leave it open. A refusal sends reseted with the opposite of
    // what was asked, so the last case gives reseted(1) although isLocked() stays false.
    const Case cases[] = {
        {true,
         0,
         "{\"locked\":2,\"type\":6}",
         {"changed(1)", "reseted(1)"},
         KivoWordings::m_lock_conference_toast,
         true},
        {false,
         0,
         "{\"locked\":1,\"type\":6}",
         {"changed(0)", "reseted(0)"},
         KivoWordings::m_unlock_conference_toast,
         false},
        // This refusal needs no word to the user.
        {true, 20011, "{\"locked\":2,\"type\":6}", {"changed(1)", "reseted(0)"}, "", false},
        {true,
         20034,
         "{\"locked\":2,\"type\":6}",
         {"changed(1)", "reseted(0)"},
         KivoWordings::m_lock_conference_failed,
         false},
        {false,
         20034,
         "{\"locked\":1,\"type\":6}",
         {"changed(0)", "reseted(1)"},
         KivoWordings::m_unlock_conference_failed,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lock) + " " + std::to_string(c.code));
        // Clears what earlier cases sent, so that the comparison with exactly one request body
        // below holds for each case.
        modules().reset();
        modules().script(kSetRoomInfo, reply(c.code));
        // The notice of the previous case would otherwise still be visible and be added to this
        // case's lines.
        freshTooltips();
        lines.clear();
        resets = 0;

        EXPECT_TRUE(manager.lockRoom(c.lock));
        ASSERT_TRUE(waitForAnswer());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(notice(), c.notice.isEmpty() ? QString() : " notice:" + c.notice);
        EXPECT_EQ(modules().calls(kSetRoomInfo), std::vector<std::string>{c.sent});
        EXPECT_EQ(manager.isLocked(), c.locked);
    }
}

TEST_F(RoomLockMgrTest, OneRequestAtATimeAndAnUnansweredOneEndsWithTheTimeOut) {
    KivoGatewayManager::instance()->setRequestTimeout(300);
    // The request is taken but left without an answer, so only the 300 ms limit can end it.
    modules().hold(kSetRoomInfo);
    EXPECT_TRUE(manager.lockRoom(true));
    // While a request is pending both values are refused, and a refusal emits nothing: lines still
    // holds the single changed(1).
    EXPECT_FALSE(manager.lockRoom(false));
    EXPECT_FALSE(manager.lockRoom(true));
    EXPECT_EQ(lines, QStringList{"changed(1)"});
    // Waits until the request has arrived, since the count of calls is checked after the time-out.
    ASSERT_TRUE(waitForCalls(kSetRoomInfo, 1));

    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(lines, QStringList({"changed(1)", "reseted(0)"}));
    // A time-out ends like a refused lock: the state goes back and the user sees the same failure
    // text.
    EXPECT_EQ(notice(), " notice:" + KivoWordings::m_lock_conference_failed);
    EXPECT_EQ(modules().calls(kSetRoomInfo).size(), 1u);

    // Free again: the next request goes and succeeds.
    modules().script(kSetRoomInfo, reply(0));
    EXPECT_TRUE(manager.lockRoom(true));
    ASSERT_TRUE(waitForAnswer(2));
    EXPECT_TRUE(manager.isLocked());
    EXPECT_EQ(modules().calls(kSetRoomInfo).size(), 2u);
}

TEST_F(RoomLockMgrTest, ALockByAnotherMemberIsAChangeWithoutNotice) {
    EXPECT_FALSE(manager.isLocked());
    // Type 6 is the lock change, as in the requests the manager sends itself. No request is
    // pending here, so there is a changed but no reseted.
    notify("/meeting_room/notify_room_status", "{\"data\":{\"type\":6,\"locked\":2}}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !lines.isEmpty(); }));
    EXPECT_EQ(lines, QStringList{"changed(1)"});
    EXPECT_TRUE(manager.isLocked());
    // A second entering does not double the relay.
    world.postRoomEvent(&manager, TInRoomEvent::kEnterRoomResult);
    notify("/meeting_room/notify_room_status", "{\"data\":{\"type\":6,\"locked\":1}}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return lines.size() >= 2; }));
    // A relay connected twice would deliver its second copy by now, which would make three lines
    // instead of two.
    kivo_testing::drainEvents();
    EXPECT_EQ(lines, QStringList({"changed(1)", "changed(0)"}));
}

TEST_F(RoomLockMgrTest, WithoutTheStatusServiceNothingIsSentAndTheManagerStaysFree) {
    registerStatusService(nullptr);
    // The call fails before changed is emitted, so a view never shows a lock that was not
    // requested.
    EXPECT_FALSE(manager.lockRoom(true));
    EXPECT_FALSE(manager.isLocked());
    EXPECT_TRUE(lines.isEmpty());
    registerStatusService(&service);
    modules().script(kSetRoomInfo, reply(0));
    // Being accepted now proves that the failed call did not leave the manager marked as busy.
    EXPECT_TRUE(manager.lockRoom(true));
    ASSERT_TRUE(waitForAnswer());
}

}  // namespace
