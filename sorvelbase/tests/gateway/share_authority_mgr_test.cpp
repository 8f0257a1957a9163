// The share authority manager over the real member list service, gateway
// manager and data-centre libraries with scripted room modules on loopback:
// which set_user_info requests a grant or withdrawal sends in a meeting room
// and in a large class, the draw-right refusal with its notice, and the
// relayed rights.
#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>

#include "common/wordings/kivo_wordings.h"
#include "managers/global/ui/tooltip/t_tooltip_ui_mgr.h"
#include "managers/in_room/logic/share_authority/t_share_authority_mgr.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "services/member_list/meeting/t_meeting_member_list_service.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/mapping_translator.h"

using sorvel::global::mgr::TTooltipUIMgr;
using sorvel::inroom::mgr::TShareAuthorityMgr;
using sorvel::services::TMeetingMemberListService;
using sorvel_test::InRoomFixture;

namespace {

// The uid goes into the JSON records as a bare number, yet the manager's signals carry it as a
// string, so this constant serves both uses.
const char kLocalUser[] = "7";

// An aggregate, so {"41"} lists a member with both rights off and {"42", false, true} one who may
// draw but not share. It keeps the bare pointer, so uid has to be text that outlives the record,
// as the literals here do.
struct Record {
    const char* uid;
    bool share = false;
    bool draw = false;
};

// Builds one attendee record in the form that the list read, the user read and the status push all
// use here, so one helper can describe a member before and after a change.
std::string json(const Record& r) {
    // Rights travel as numbers, 2 for on and 1 for off. {"42", false, true} therefore gives
    // "can_share":1 and "can_draw":2.
    auto flag = [](bool on) { return on ? "2" : "1"; };
    // The uid is not quoted, so it must be made of digits. The nickname is derived from it ("name
    // 41"), and the draw notices are later expected to show exactly that name.
    return std::string("{\"uid\":") + r.uid + ",\"nick_name\":\"name " + r.uid +
           "\",\"role\":2,\"mic\":1,\"camera\":1,\"can_share\":" + flag(r.share) +
           ",\"can_draw\":" + flag(r.draw) + ",\"wait\":1,\"login_timestamp\":1700000000000}";
}

// The set_user_info parameters of a share (type 5) or draw (type 6) change.
std::string shareChange(int uid, bool on) {
    // Compared as plain text with the request that was sent, so the order of the keys and the lack
    // of spaces count. shareChange(41, true) is {"can_share":2,"target_uid":41,"type":5}.
    return std::string("{\"can_share\":") + (on ? "2" : "1") +
           ",\"target_uid\":" + std::to_string(uid) + ",\"type\":5}";
}
std::string drawChange(int uid, bool on) {
    return std::string("{\"can_draw\":") + (on ? "2" : "1") +
           ",\"target_uid\":" + std::to_string(uid) + ",\"type\":6}";
}

// Each test calls enter() to build its room, acts on mgr, and reads the resulting requests through
// sent(). The objects hold plain pointers to one another, so the order in which they are built and
// released matters.
class ShareAuthorityMgrTest : public sorvel_test::GatewayTest {
  protected:
    static void SetUpTestSuite() {
        sorvel_test::GatewayTest::SetUpTestSuite();
        // The translator has to be installed before KivoWordings::translate() runs, because that
        // call is what fetches the texts again. The other way round the notices would keep their
        // earlier wording.
        QCoreApplication::installTranslator(&translator());
        KivoWordings::translate();
    }
    static void TearDownTestSuite() {
        // Removed first and then translated again, so that the wordings no longer hold this
        // suite's texts when another suite runs in the same process.
        QCoreApplication::removeTranslator(&translator());
        KivoWordings::translate();
    }
    static sorvel_test::MappingTranslator& translator() {
        // A function-local static gives installing and removing the same object, built on first
        // use and still alive when the suite is torn down.
        static sorvel_test::MappingTranslator texts(
            {{"can_not_disallow_to_use_brush_tips", "Drawing goes with sharing"},
             {"pen_authorization_open_p", "%1 may draw"},
             {"pen_authorization_recycle_p", "%1 may no longer draw"}});
        return texts;
    }

    // Releases the users before what they use: the manager first, the window only after the
    // tooltip manager that was given it, the room world last. Resetting an empty pointer does
    // nothing, so a test may call this itself before it has entered a room.
    void TearDown() override {
        mgr.reset();
        members.reset();
        tooltips.reset();
        window.reset();
        world.reset();
    }

    // Enters a room of the type with the local user and `others` listed.
    void enter(int roomType, const std::vector<Record>& others) {
        // Room type 5 is the large class; another value, such as the 1 used here, is treated as a
        // meeting. The choice sets both the path prefix and the gateway's conference type, and the
        // two have to agree or the scripted paths would not be the ones called.
        const bool large = roomType == 5;
        family = large ? "/large_room" : "/meeting_room";
        world = std::make_unique<InRoomFixture>();
        world->setRoom(roomType, "r1");
        KivoGatewayManager::instance()->setConferenceType(
            large ? KivoGateway::kConferenceTypeLargeClass : KivoGateway::kConferenceTypeMeeting);
        members = std::make_unique<TMeetingMemberListService>();
        TApplicationContext* services =
            TContextEngine::context(TContextEngine::kContextTypeServices);
        // Frees the name first, so that the assertion on the next line speaks for this list
        // service. The context is handed a bare pointer, while ownership stays with the fixture.
        services->removeInterface("Sorvel.ITMemberListService");
        ASSERT_TRUE(services->addInterface("Sorvel.ITMemberListService", members.get()));
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        window->show();
        tooltips = std::make_unique<TTooltipUIMgr>();
        // Registered as the primary main window because shownNotice() asks for the notice of that
        // same window.
        tooltips->addWindow(window.get(), ITTooltipUIMgr::kWindowPrimaryMain);
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface("Sorvel.ITTooltipUIMgr", tooltips.get());

        // Each other member brings its own trailing comma and the local user closes the array, so
        // the JSON stays valid with no others too. With {"41"} the array holds 41 and then 7.
        std::string list;
        for (const Record& r : others)
            list += json(r) + ",";
        modules().script(family + "/get_user_info", reply(0, json({kLocalUser})));
        modules().script(family + "/get_attendee_list",
                         reply(0, "{\"attendee_list\":[" + list + json({kLocalUser}) + "]}"));
        // A success for each rights request, so that a test sees what the manager does after the
        // service has agreed.
        modules().script(setUserInfo(), reply(0));
        // The spy has to exist before the event is posted, or a quick load could finish unseen and
        // the wait below would time out.
        QSignalSpy loaded(members.get(), &TMeetingMemberListService::initFinished);
        InRoomFixture::postRoomEvent(members.get(), TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return loaded.count() > 0; }));
        // Made once the member list is loaded, so its first look at the members finds them. It
        // then gets its own enter event, as the list service did.
        mgr = std::make_unique<TShareAuthorityMgr>();
        InRoomFixture::postRoomEvent(mgr.get(), TInRoomEvent::kEnterRoomResult);
    }
    std::string setUserInfo() const { return family + "/set_user_info"; }
    // Waits until `count` set_user_info calls arrived, then for a round trip
    // that any that should not would have come before.
    std::vector<std::string> sent(size_t count) {
        // With a count of 0 this wait asks for nothing, and it is the round trip that follows
        // which gives an unwanted request the time to show up.
        waitForCalls(setUserInfo(), count);
        EXPECT_TRUE(roundTrip());
        std::vector<std::string> calls = modules().calls(setUserInfo());
        // Forgets the calls just returned, so the next sent() reports only what came after this
        // one. The success answer is scripted after the reset, ready for the next request.
        modules().reset();
        modules().script(setUserInfo(), reply(0));
        return calls;
    }
    // The text of the notice on the main window, with "!" in front for an
    // error notice.
    QString shownNotice() const {
        // Gives an empty string while no notice is up, so a waiting loop can poll this from the
        // start.
        KivoIndicator* notice = tooltips->shownNotice(ITTooltipUIMgr::kWindowPrimaryMain);
        if (!notice)
            return QString();
        // The expected texts in these tests have no "!" in front, so comparing with them also
        // proves that the notice is not an error notice.
        return (notice->level() == KivoIndicator::kLevelError ? "!" : "") + notice->text();
    }

    std::string family;
    // Declared with the manager last: should the pointers still be set when the fixture is
    // destroyed, members go in reverse order and the manager is again the first to leave.
    std::unique_ptr<InRoomFixture> world;
    std::unique_ptr<TMeetingMemberListService> members;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<TTooltipUIMgr> tooltips;
    std::unique_ptr<TShareAuthorityMgr> mgr;
};

using Calls = std::vector<std::string>;

TEST_F(ShareAuthorityMgrTest, AMeetingGrantAndWithdrawalSendShareAndDrawTogether) {
    enter(1, {{"41"}, {"42", false, true}});
    EXPECT_FALSE(mgr->canShare("41"));
    // As the member menus call it: by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(mgr.get(), "setEnabledShare", Q_ARG(QString, "41"),
                                          Q_ARG(bool, true)));
    // The vectors compare in order, so this also pins that the share request leaves before the
    // draw request.
    EXPECT_EQ(sent(2), (Calls{shareChange(41, true), drawChange(41, true)}));
    // No status push is sent in this test, so the answered requests alone are enough for both
    // rights to read as on.
    EXPECT_TRUE(mgr->canShare("41"));
    EXPECT_TRUE(mgr->canDraw("41"));

    mgr->setEnabledShare("41", false);
    EXPECT_EQ(sent(2), (Calls{shareChange(41, false), drawChange(41, false)}));
    // Even a member who could draw before loses it with the share right.
    mgr->setEnabledShare("42", true);
    // Member 42 could draw from the start, yet a meeting sends the draw request all the same. The
    // large-class test below expects one request for the same member.
    EXPECT_EQ(sent(2), (Calls{shareChange(42, true), drawChange(42, true)}));
    mgr->setEnabledShare("42", false);
    EXPECT_EQ(sent(2), (Calls{shareChange(42, false), drawChange(42, false)}));
}

// A grant to B must not decide what withdrawing A's share takes away.
TEST_F(ShareAuthorityMgrTest, ALargeClassWithdrawsTheDrawRightOnlyWhereTheGrantGaveIt) {
    enter(5, {{"41"}, {"42", false, true}});
    mgr->setEnabledShare("41", true);
    // Member 41 could not draw, so the grant has to bring the draw right along, and that is
    // remembered for 41 as kDrawStateGrantedWithShare.
    EXPECT_EQ(sent(2), (Calls{shareChange(41, true), drawChange(41, true)}));
    EXPECT_EQ(mgr->drawStateOnShareGrant("41"), TShareAuthorityMgr::kDrawStateGrantedWithShare);
    mgr->setEnabledShare("42", true);
    // Member 42 had the draw right already, so the share request goes alone and the record says
    // the right did not come from this grant.
    EXPECT_EQ(sent(1), (Calls{shareChange(42, true)}));
    EXPECT_EQ(mgr->drawStateOnShareGrant("42"), TShareAuthorityMgr::kDrawStateAlreadyAllowed);

    // 41 is withdrawn after 42 was granted on purpose. Were the state one value for the last
    // grant, it would now say "already allowed" and 41 would keep drawing; kept by member, it
    // still gives two requests.
    mgr->setEnabledShare("41", false);
    EXPECT_EQ(sent(2), (Calls{shareChange(41, false), drawChange(41, false)}));
    EXPECT_FALSE(mgr->canDraw("41"));
    mgr->setEnabledShare("42", false);
    EXPECT_EQ(sent(1), (Calls{shareChange(42, false)}));
    EXPECT_TRUE(mgr->canDraw("42"));
}

TEST_F(ShareAuthorityMgrTest, TheSameValueOrAnUnknownMemberSendsNothing) {
    for (const int roomType : {1, 5}) {
        SCOPED_TRACE(roomType);
        // enter() replaces the room world first, so the previous round's manager and services must
        // be gone by then. In the first round there is nothing to release.
        TearDown();
        enter(roomType, {{"41"}, {"42", true, true}});
        // A new capture in each round, so the counts of 1 below hold for each room type by itself.
        sorvel_test::LogCapture log;
        mgr->setEnabledShare("41", false);
        mgr->setEnabledShare("42", true);
        // 99 is not in the list. Its grant must not be taken for a repeated value either: the
        // "same true" line is expected once, and member 42 accounts for it.
        mgr->setEnabledShare("99", true);
        mgr->setEnabledDraw("99", true);
        EXPECT_TRUE(sent(0).empty());
        EXPECT_EQ(log.count(sorvel_test::LogChannel::kWarn, "setEnabledShare is same false"), 1);
        EXPECT_EQ(log.count(sorvel_test::LogChannel::kWarn, "setEnabledShare is same true"), 1);
        EXPECT_FALSE(mgr->canShare("99"));
        EXPECT_FALSE(mgr->canDraw("99"));
    }
}

TEST_F(ShareAuthorityMgrTest, DrawingStaysWithAMemberWhoShares) {
    // The record has the draw flag off while sharing is on. canDraw() is still expected to be
    // true, since sharing carries drawing with it in a meeting.
    enter(1, {{"42", true, false}});
    sorvel_test::LogCapture log;
    QSignalSpy refused(mgr.get(), &TShareAuthorityMgr::setEnabledShareResponse);
    EXPECT_TRUE(mgr->canDraw("42"));
    mgr->setEnabledDraw("42", false);
    // Checked without waiting: the refusal is signalled from within setEnabledDraw(), whereas the
    // notice below is waited for.
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.first().at(0).value<ITShareAuthorityMgr::ShareAuthorityError>(),
              ITShareAuthorityMgr::kShareAuthorityErrorDrawWhileSharing);
    EXPECT_EQ(
        log.count(sorvel_test::LogChannel::kWarn, "can not forbiden draw because share is ing"), 1);
    EXPECT_TRUE(
        kivo_testing::waitUntil([&] { return shownNotice() == "Drawing goes with sharing"; }));
    EXPECT_TRUE(sent(0).empty());
}

TEST_F(ShareAuthorityMgrTest, ADrawChangeGoesOutAndItsSuccessNamesTheMember) {
    enter(1, {{"41"}, {"43", false, true}});
    mgr->setEnabledDraw("41", true);
    EXPECT_EQ(sent(1), (Calls{drawChange(41, true)}));
    // The template's %1 is filled with the nickname from the member list, which the "name 41" of
    // the record shows.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return shownNotice() == KivoWordings::m_pen_authorization_open_p.arg("name 41"); }));
    // No check against the current flag: a repeat goes out too.
    mgr->setEnabledDraw("41", true);
    EXPECT_EQ(sent(1), (Calls{drawChange(41, true)}));
    mgr->setEnabledDraw("43", false);
    EXPECT_EQ(sent(1), (Calls{drawChange(43, false)}));
    EXPECT_TRUE(
        kivo_testing::waitUntil([&] { return shownNotice() == "name 43 may no longer draw"; }));
}

TEST_F(ShareAuthorityMgrTest, AServerShareGrantIsRelayedWithTheDrawRight) {
    enter(1, {{"41"}});
    QSignalSpy shares(mgr.get(), &TShareAuthorityMgr::shareEnabledChanged);
    QSignalSpy draws(mgr.get(), &TShareAuthorityMgr::drawEnabledChanged);
    // Both users go in one push, so one message can change a member and the local user together,
    // or change one and repeat the other as it was.
    const auto push = [&](const Record& r, const std::string& self) {
        notify(family + "/notify_user_status",
               "{\"data\":{\"type\":5,\"users\":[" + json(r) + "," + self + "]}}");
    };
    // Both records keep can_draw at 1 and turn on sharing only. The draw signals expected below
    // therefore come from the share right and not from a flag of their own.
    push({"41", true, false}, json({kLocalUser, true}));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares.count() == 2; }));
    // The arguments are the uid, the new value and whether it is the local user, so the third is
    // false for 41 and true for 7.
    EXPECT_EQ(shares.at(0), (QVariantList{"41", true, false}));
    EXPECT_EQ(shares.at(1), (QVariantList{kLocalUser, true, true}));
    EXPECT_EQ(draws.count(), 2);
    EXPECT_EQ(draws.at(0), (QVariantList{"41", true, false}));
    // Without a uid these ask about the local user, whose share right came with the same push.
    EXPECT_TRUE(mgr->canShare());
    EXPECT_TRUE(mgr->canDraw());

    shares.clear();
    draws.clear();
    // The local user's record is the same as before, so 41 alone is reported although the push
    // lists both.
    push({"41"}, json({kLocalUser, true}));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares.count() == 1; }));
    EXPECT_EQ(shares.at(0), (QVariantList{"41", false, false}));
    // The draw flag went with it: reported as its own change, false.
    ASSERT_TRUE(roundTrip());
    for (const QVariantList& d : draws)
        EXPECT_EQ(d.at(1), false);

    // A draw right of its own is relayed alone; a camera change is not.
    shares.clear();
    draws.clear();
    // Share is off in this record and was off already, so the draw flag is the one thing that
    // differs for 41.
    notify(family + "/notify_user_status",
           "{\"data\":{\"type\":6,\"users\":[" + json({"41", false, true}) + "]}}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return draws.count() == 1; }));
    EXPECT_EQ(draws.at(0), (QVariantList{"41", true, false}));
    // Keeps the draw flag as the last push left it, so that the camera is the only change. The 10
    // in the next line is the length of "camera":1 with its quotes.
    std::string cameraOn = json({"41", false, true});
    cameraOn.replace(cameraOn.find("\"camera\":1"), 10, "\"camera\":2");
    notify(family + "/notify_user_status", "{\"data\":{\"type\":2,\"users\":[" + cameraOn + "]}}");
    ASSERT_TRUE(roundTrip());
    // The spies were not cleared since the draw push, so 1 and 0 mean that the camera push added
    // nothing.
    EXPECT_EQ(draws.count(), 1);
    EXPECT_EQ(shares.count(), 0);
    // Shows that the push did reach the member list; without this the unchanged counts could also
    // mean that it was never handled.
    EXPECT_TRUE(members->getMemberWithUserID("41")->cameraEnabled());
}

}  // namespace
