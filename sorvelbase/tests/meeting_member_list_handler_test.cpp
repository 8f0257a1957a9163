// The meeting member list's handler over the member-list service: it refills
// its model whole when the service finishes loading or its count changes,
// logs the names fifty to a line, and sends the hover bar's and the
// room-wide microphone requests with the notices that go with them.
#include <gtest/gtest.h>

#include <string>

#include <QSignalSpy>

#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/managers/it_meeting_member_list_ui_mgr.h"
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_handler.h"
#include "support/english_wordings.h"
#include "support/log_capture.h"
#include "support/meeting_member_list_world.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"

namespace {

using sorvel::inroom::mgr::TMeetingMemberListHandler;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

// The UI manager as far as the handler asks it: whose bar the pointer is on.
class HoverSource : public QObject, public ITMeetingMemberListUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITMeetingMemberListUIMgr)

  public:
    // The window functions are pure interface duty and do nothing; the tests use this object for
    // its hover member.
    QWidget* window() const override { return nullptr; }
    void showWindow(bool, QScreen*) override {}
    void showWindowAt(const QPoint&) override {}
    void hideWindow() override {}
    void setWindowParent(QWidget*) override {}
    QSharedPointer<TMemberModel> getHoverMember() const override { return hovered; }
    QWidget* hoverWindow() const override { return nullptr; }
    // Tests set this directly to say whose bar the pointer is on; left null, it stands for no
    // hovered member.
    TMemberModelSharedPointer hovered;
};

// The fixture puts one own member into a recorded service world and registers the hover source in
// the in-meeting context. Handlers are created inside the tests, so they are gone before TearDown
// ends the room service. Requests land in the world's lists and notices in its tooltips, where the
// tests read them back.
class MeetingMemberListHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KivoCoreService::instance()->initRoomService();
        // The own member comes first, so a filled model starts with one row and other members
        // follow from row 1.
        self = world.members.addMember("me", false, false, true);
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface("Sorvel.ITMeetingMemberListUIMgr", &hover);
    }
    void TearDown() override { KivoCoreService::instance()->uninitRoomService(); }

    int nameLines() const { return log.count(LogChannel::kNotice, "all member name: "); }
    // This needs at least one recorded update, and std::get throws if the update carries another
    // kind of attribute. Tests therefore check the number of updates before the first use.
    ITMemberListService::MemberBaseAttribute lastAttribute() const {
        return std::get<ITMemberListService::MemberBaseAttribute>(
            world.members.updates.last().attribute);
    }

    sorvel_test::EnglishWordings english;
    sorvel_test::MeetingMemberListWorld world;
    HoverSource hover;
    TMemberModelSharedPointer self;
    // Being declared last, the capture starts after the world is built and ends before it is torn
    // down.
    LogCapture log;
};

TEST_F(MeetingMemberListHandlerTest, TheModelFollowsTheServiceOnLoadAndCountChangesOnly) {
    TMeetingMemberListHandler handler;
    QSignalSpy refills(&handler, &TMeetingMemberListHandler::dataChanged);
    // The model exists from construction, so a view can attach to it before init() has filled it.
    ASSERT_FALSE(handler.model().isNull());
    EXPECT_EQ(handler.model()->rowCount(), 0) << "empty until init";

    handler.init();
    EXPECT_EQ(handler.model()->rowCount(), 1);
    // init() fills the model itself and signals once, without waiting for the service to report
    // anything.
    EXPECT_EQ(refills.size(), 1);

    TMemberModelSharedPointer bob = world.members.addMember("bob", false, true);
    EXPECT_EQ(handler.model()->rowCount(), 1) << "an arrival alone refills nothing";
    // The count signal is the trigger: the refill reads the whole list again, so bob, added
    // earlier, appears now.
    emit world.members.memberCountChanged(2);
    EXPECT_EQ(handler.model()->rowCount(), 2);
    EXPECT_EQ(handler.model()->memberAt(handler.model()->index(1, 0)), bob)
        << "the service's own member objects, in its order";

    world.members.addMember("carol", false, false);
    emit world.members.initFinished(true, true);
    EXPECT_EQ(handler.model()->rowCount(), 3);
    // Three refills so far: one from init(), one from the count change and one from the finished
    // load.
    EXPECT_EQ(refills.size(), 3);

    // A second init connects nothing twice.
    handler.init();
    // The second init() may refill once more, so the spy is emptied and then a single count change
    // is measured. Doubled connections would give 2 here.
    refills.clear();
    emit world.members.memberCountChanged(3);
    EXPECT_EQ(refills.size(), 1);
}

TEST_F(MeetingMemberListHandlerTest, NamesAreLoggedFiftyToALine) {
    // Numbers 1 to 119 plus the own member make 120 names, which split into lines of 50, 50 and
    // 20.
    for (int i = 1; i < 120; ++i)
        world.members.addMember(QString::number(i), false, false);
    TMeetingMemberListHandler handler;
    handler.init();
    const std::vector<std::string> lines = log.lines(LogChannel::kNotice);
    std::vector<int> namesPerLine;
    for (const std::string& line : lines) {
        // Other notices may be in the log as well; lines without the marker are passed over.
        const size_t at = line.find("all member name: ");
        if (at == std::string::npos)
            continue;
        EXPECT_NE(line.find("[MemberList]"), std::string::npos) << line;
        int names = 0;
        // Each name ends with "; ", so counting separators counts names. The search goes on at p +
        // 2 to step over the two characters just found.
        for (size_t p = line.find("; ", at); p != std::string::npos; p = line.find("; ", p + 2))
            ++names;
        namesPerLine.push_back(names);
    }
    EXPECT_EQ(namesPerLine, (std::vector<int>{50, 50, 20}));
    // The last name must appear exactly once: the short final line is written and no name is
    // repeated across a line break.
    EXPECT_EQ(log.count(LogChannel::kNotice, "name of 119; "), 1);
}

TEST_F(MeetingMemberListHandlerTest, AnEmptyListStillSignalsAndLogsNoNames) {
    // Without the own member the list is empty. dataChanged is still due, so that a view can clear
    // itself, while the log gets no line without names.
    world.members.removeMember(self);
    TMeetingMemberListHandler handler;
    QSignalSpy refills(&handler, &TMeetingMemberListHandler::dataChanged);
    handler.init();
    EXPECT_EQ(handler.model()->rowCount(), 0);
    EXPECT_EQ(refills.size(), 1);
    EXPECT_EQ(nameLines(), 0);
}

TEST_F(MeetingMemberListHandlerTest, TheSpeakerOfAnotherMemberIsToggledNeverTheOwn) {
    // init() is not called here: the speaker request works on the member it is given and needs no
    // filled model.
    TMeetingMemberListHandler handler;
    TMemberModelSharedPointer bob = world.members.addMember("bob", false, false);
    handler.setSpeakerMute(self);
    EXPECT_TRUE(world.members.updates.isEmpty());
    // The log line is written even for the own member, before the request is turned down, so its
    // absence from updates is a decision and not a lost call.
    EXPECT_EQ(
        log.count(LogChannel::kNotice, "user id:me, name:name of me, mute state before:false"), 1);

    handler.setSpeakerMute(bob);
    ASSERT_EQ(world.members.updates.size(), 1);
    EXPECT_EQ(world.members.updates.last().userId, "bob");
    EXPECT_EQ(lastAttribute(), ITMemberListService::kAttributeSpeakerMute);
    // The value sent is the opposite of the member's present state: not muted sends true.
    EXPECT_EQ(world.members.updates.last().value, QVariant(true));
    // The service world records the request without changing the member, so the test sets the new
    // state by hand; the next call then sends false.
    bob->setIsSpeakerMute(true);
    handler.setSpeakerMute(bob);
    EXPECT_EQ(world.members.updates.last().value, QVariant(false));

    handler.setSpeakerMute({});
    // Still the two updates for bob, true and then false; the null member added none and left a
    // log line instead.
    EXPECT_EQ(world.members.updates.size(), 2);
    EXPECT_EQ(log.count(LogChannel::kNotice, "user is null"), 1);
}

TEST_F(MeetingMemberListHandlerTest, TheHoverButtonsActOnTheHoveredMember) {
    TMeetingMemberListHandler handler;
    // No member is hovered yet. Both triggers have to stop at the null member, which gives two log
    // lines and neither a request nor a notice.
    handler.onMicrophoneTrigger(true);
    handler.onPermissionTrigger(true);
    EXPECT_TRUE(world.members.updates.isEmpty());
    EXPECT_TRUE(world.takeTooltips().isEmpty());
    EXPECT_EQ(log.count(LogChannel::kNotice, "user is null"), 2);

    hover.hovered = world.members.addMember("bob", false, true);
    handler.onMicrophoneTrigger(false);
    ASSERT_EQ(world.members.updates.size(), 1);
    EXPECT_EQ(lastAttribute(), ITMemberListService::kAttributeMicrophoneEnabled);
    // The microphone button's value is passed on as it is, unlike the speaker's, which is worked
    // out from the member's state.
    EXPECT_EQ(world.members.updates.last().value, QVariant(false));
    EXPECT_TRUE(world.takeTooltips().isEmpty());

    // mayShare is the right the member holds before the press, and the request asks for the
    // opposite: without the right "bob:1" grants it, with it "bob:0" withdraws it.
    struct Case {
        bool mayShare;
        QString tooltip;
        QString request;
    };
    const QVector<Case> cases = {
        {false, KivoWordings::m_share_authorization_grant_placeholder_p.arg("name of bob"),
         "bob:1"},
        {true, KivoWordings::m_share_authorization_withdraw_placeholder_p.arg("name of bob"),
         "bob:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mayShare);
        // The right is set by hand for each case, because it decides both the wording and the
        // request; the true passed to onPermissionTrigger stays the same.
        hover.hovered->setShareEnabled(c.mayShare);
        world.shares.shareCalls.clear();
        handler.onPermissionTrigger(true);
        EXPECT_EQ(world.takeTooltips(), QStringList{"0:" + c.tooltip});
        EXPECT_EQ(world.shares.shareCalls, QStringList{c.request});
    }

    // Without share rights the notice still shows; nothing is sent.
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->removeInterface("Sorvel.ITShareAuthorityMgr");
    // Emptied after the share interface is removed, so that a request recorded by the last case is
    // not taken for a new one.
    world.shares.shareCalls.clear();
    handler.onPermissionTrigger(true);
    EXPECT_EQ(world.takeTooltips().size(), 1);
    EXPECT_TRUE(world.shares.shareCalls.isEmpty());
}

TEST_F(MeetingMemberListHandlerTest, AllMicrophonesAskTheRoomAndOnlyAFailureIsShown) {
    struct Case {
        bool open;
        bool allow;
        QString failure;
    };
    const QVector<Case> cases = {
        {false, false, KivoWordings::m_control_all_mic_off_failed},
        {false, true, KivoWordings::m_control_all_mic_off_failed},
        {true, true, KivoWordings::m_control_all_mic_on_failed},
    };
    for (const Case& c : cases) {
        // The trace number tells the cases apart: closed without allow is 0, closed with allow is
        // 1, open with allow is 3.
        SCOPED_TRACE(c.open * 2 + c.allow);
        world.rules.requests.clear();
        // A new handler per case makes the caller check below exact: the request must name this
        // very object.
        auto handler = std::make_unique<TMeetingMemberListHandler>();
        if (c.open)
            handler->onOpenAllMicrophoneRequest(c.allow);
        else
            handler->onCloseAllMicrophoneRequest(c.allow);
        ASSERT_EQ(world.rules.requests.size(), 1);
        const sorvel_test::RoomRequest request = world.rules.requests.first();
        EXPECT_EQ(request.kind, "mic");
        EXPECT_EQ(request.first, c.open);
        EXPECT_EQ(request.second, c.allow);
        EXPECT_EQ(request.caller.data(), handler.get());
        // The recorded request lets the test play the room's answer. Success must stay silent, and
        // the failure that follows must give exactly one notice.
        request.ok();
        EXPECT_TRUE(world.takeTooltips().isEmpty());
        request.fail(30001);
        // The notice depends on the direction asked for, not on allow or the error code: both
        // closing cases share one wording.
        EXPECT_EQ(world.takeTooltips(), QStringList{"0:" + c.failure});
    }
}

}  // namespace

#include "meeting_member_list_handler_test.moc"
