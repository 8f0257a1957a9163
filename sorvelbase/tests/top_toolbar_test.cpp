// The top toolbar on real widgets offscreen over the room doubles: which
// tools show, the room-control button and its text, the class duration, the
// full-screen button, the layout button and chooser, captions that fit.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/kept_shots.h"
#include "support/service_doubles.h"
#include "support/video_tile_doubles.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"
#include "ui/in_room/top_toolbar/sharing_tool_page/t_room_sharing_tool_page.h"
#include "ui/in_room/top_toolbar/t_room_layout_select_button.h"
#include "ui/in_room/top_toolbar/t_room_layout_select_page.h"
#include "ui/in_room/top_toolbar/t_top_toolbar.h"

using namespace sorvel_test;
using sorvel::inroom::ui::TTopToolbar;

namespace {

// The doubles are plain members whose addresses are handed to the room's registries, so they must
// live as long as any bar that looks them up. Every bar is a local of a test body and is therefore
// gone before these members are destroyed.
class TopToolbarTest : public ::testing::Test {
  protected:
    // The two quit captions are set to short fixed words so that tests can compare the button's
    // text with a literal. The doubles and a room of type 1 are in place before initRoomService; a
    // test that needs another type calls setRoom again before it makes its bar.
    TopToolbarTest() {
        KivoWordings::m_conference_end = QStringLiteral("End");
        KivoWordings::m_exit_conference_alert_title = QStringLiteral("Leave");
        room.addService(QStringLiteral("Sorvel.ITShareService"), &shares);
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface(QStringLiteral("Sorvel.ITVideoSourcesMgr"), &sources);
        room.setRoom(1, QStringLiteral("42"));
        KivoCoreService::instance()->initRoomService();
    }
    // A destructor's body runs before the members are destroyed, so the room service is taken down
    // while the room and its doubles still exist.
    ~TopToolbarTest() override { KivoCoreService::instance()->uninitRoomService(); }

    // The clock goes in before init so that no duration is ever worked out from real time. The bar
    // has to be shown because isVisible() is false for any child of a hidden window, which would
    // make every visibility check below fail or pass for the wrong reason.
    std::unique_ptr<TTopToolbar> makeBar(TTopToolbar::TopToolBarMode mode) {
        auto bar = std::make_unique<TTopToolbar>(mode);
        // The lambda reads the fixture's field at each call, so a test moves the bar's time just
        // by changing now.
        bar->setClock([this] { return now; });
        bar->init();
        bar->resize(800, TTopToolbar::kHeight);
        bar->show();
        return bar;
    }
    // The models are blank since the tests vary only how many sources there are. The whole list is
    // replaced, so 0 empties it.
    void sourcesCount(int count) {
        QList<QSharedPointer<KivoVideoSourceModel>> list;
        for (int i = 0; i < count; ++i)
            list << QSharedPointer<KivoVideoSourceModel>(new KivoVideoSourceModel);
        sources.setSources(list);
    }
    // Each call adds a member, so a test that needs several roles calls this once and then changes
    // the role on the member already held.
    void member(TMemberRole role) {
        TMemberModelSharedPointer me = room.members->addMember("me", false, false, true);
        me->setRole(role);
    }

    InRoomFixture room;
    FakeShareService shares;
    FakeVideoSourcesMgr sources;
    // Milliseconds, on the same scale as the class's start time: 90 * 1000 against a start of 0
    // reads 00:01:30.
    qint64 now = 0;
};

// In this table the sharing page appears only on a bar in sharing mode, and with several screens
// only while something is shared. The layout button appears only in video mode, either with two
// sources or, on a single screen, with one source and a share.
TEST_F(TopToolbarTest, VisibilityByScreensModeSharesAndSources) {
    // The right is granted for all rows, so the differences between them come only from the four
    // inputs.
    room.grant({ITAuthorityMgr::kAuthorityShowLayoutButton});
    struct Case {
        bool multiScreen;
        TTopToolbar::TopToolBarMode mode;
        int sources;
        bool share;
        bool sharingPage;
        bool layoutButton;
    } cases[] = {
        {false, TTopToolbar::kTopToolBarSharing, 1, false, true, false},
        {false, TTopToolbar::kTopToolBarVideo, 1, false, false, false},
        {false, TTopToolbar::kTopToolBarVideo, 1, true, false, true},
        {false, TTopToolbar::kTopToolBarVideo, 2, false, false, true},
        {true, TTopToolbar::kTopToolBarSharing, 3, false, false, false},
        {true, TTopToolbar::kTopToolBarSharing, 3, true, true, false},
        {true, TTopToolbar::kTopToolBarVideo, 1, true, false, false},
        {true, TTopToolbar::kTopToolBarVideo, 2, false, false, true},
    };
    for (const Case& c : cases) {
        auto bar = makeBar(c.mode);
        bar->setIsMultiScreen(c.multiScreen);
        // The doubles outlive each row's bar, so both are set in every pass, an empty list
        // included: the fourth row must clear the share the third one left. They change after the
        // bar is on show, so the bar has to follow the change and not just read the state once.
        shares.setShares(
            c.share ? QVector<TShareModelSharedPointer>{TShareModelSharedPointer(new TShareModel)}
                    : QVector<TShareModelSharedPointer>{});
        sourcesCount(c.sources);
        EXPECT_EQ(bar->sharingToolPage()->isVisible(), c.sharingPage)
            << c.multiScreen << c.mode << c.sources << c.share;
        EXPECT_EQ(bar->layoutSelectButton()->isVisible(), c.layoutButton)
            << c.multiScreen << c.mode << c.sources << c.share;
    }
}

TEST_F(TopToolbarTest, LargeRoomShowsTheStatusAndNeverTheLayoutButton) {
    room.setRoom(5, QStringLiteral("42"));
    room.grant({ITAuthorityMgr::kAuthorityShowTopRoomStatus,
                ITAuthorityMgr::kAuthorityShowLayoutButton, ITAuthorityMgr::kAuthorityWaitInLarge});
    member(kMemberRoleAttendee);
    auto bar = makeBar(TTopToolbar::kTopToolBarVideo);
    sourcesCount(4);
    // The right is granted, and four sources are more than the two that bring the button up in a
    // room of type 1, so the button is not hidden for want of either.
    EXPECT_FALSE(bar->layoutSelectButton()->isVisible());
    EXPECT_TRUE(bar->findChild<QWidget*>("container_large_room")->isVisible());
    // An attendee sees the sharing page exactly while the class runs.
    auto sharingBar = makeBar(TTopToolbar::kTopToolBarSharing);
    EXPECT_FALSE(sharingBar->sharingToolPage()->isVisible());
    // One change of status has to reach both living bars. The video bar shows its sharing page
    // too, which it did in no row of the table for a room of type 1.
    room.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    EXPECT_TRUE(sharingBar->sharingToolPage()->isVisible());
    EXPECT_TRUE(bar->sharingToolPage()->isVisible());
}

TEST_F(TopToolbarTest, ClassDurationCountsFromTheStart) {
    room.setRoom(5, QStringLiteral("42"));
    member(kMemberRoleAttendee);
    now = 90 * 1000;  // the status's time stamp is 0
    auto bar = makeBar(TTopToolbar::kTopToolBarVideo);
    // The running status starts the count, and the label must be right at once: no events are
    // processed before the next check, so a text first written by a timer tick would come too
    // late.
    room.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    EXPECT_EQ(bar->durationLabel()->text(), "00:01:30");
    // Moving the clock does not touch the label by itself. The new text comes with a timer tick,
    // hence the wait.
    now += 2000;
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return bar->durationLabel()->text() == "00:01:32"; }));
    // A second notice does not restart the clock.
    room.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    EXPECT_EQ(bar->durationLabel()->text(), "00:01:32");
    // Were this later start taken, the label would read 92 - 60 = 32 seconds, 00:00:32. The first
    // start stands for as long as the count runs.
    bar->initLargeRoomDurationTime(60 * 1000);
    EXPECT_EQ(bar->durationLabel()->text(), "00:01:32");

    // Elapsed time is cut down to whole seconds, not rounded: 62499 - 1500 = 60999 ms gives 60
    // seconds, 00:01:00. A negative difference, 1000 - 5000, shows zero, and hours go on past 24
    // without wrapping into days.
    struct Case {
        qint64 startMs;
        qint64 nowMs;
        const char* shown;
    } cases[] = {
        {5000, 1000, "00:00:00"},  // a start in the future counts from zero
        {0, 999, "00:00:00"},
        {0, 1000, "00:00:01"},
        {1500, 62499, "00:01:00"},
        {0, qint64(25) * 3600 * 1000 + 61000, "25:01:01"},  // past 24 hours
    };
    for (const Case& c : cases) {
        // Each row needs a bar of its own, because one that is already counting ignores a second
        // start. Neither init nor show is called: the label's text is set by
        // initLargeRoomDurationTime alone.
        auto one = std::make_unique<TTopToolbar>(TTopToolbar::kTopToolBarVideo);
        one->setClock([&c] { return c.nowMs; });
        one->initLargeRoomDurationTime(c.startMs);
        EXPECT_EQ(one->durationLabel()->text(), c.shown) << c.startMs << " " << c.nowMs;
    }
}

TEST_F(TopToolbarTest, AfterAStallTheDurationShowsTheClassTimeAtTheNextTick) {
    auto bar = std::make_unique<TTopToolbar>(TTopToolbar::kTopToolBarVideo);
    bar->setClock([this] { return now; });
    now = 90000;
    bar->initLargeRoomDurationTime(0);
    EXPECT_EQ(bar->durationLabel()->text(), "00:01:30");
    // The process stood still for 21 s: the one tick that comes shows them.
    now += 21000;
    // The wait is for any change of text, not for the expected one, so the check after it sees the
    // first new value. A count that added one second per tick would stop here at 00:01:31, while
    // 90 + 21 = 111 seconds gives 00:01:51.
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return bar->durationLabel()->text() != "00:01:30"; }));
    EXPECT_EQ(bar->durationLabel()->text(), "00:01:51");
}

TEST_F(TopToolbarTest, HostStartsTheClassThenQuits) {
    room.setRoom(5, QStringLiteral("42"));
    room.grant({ITAuthorityMgr::kAuthorityStartLargeRoom});
    member(kMemberRoleHost);
    auto bar = makeBar(TTopToolbar::kTopToolBarVideo);
    EXPECT_TRUE(bar->startButton()->isVisible());
    // The click only sends a request out of the bar. The test then plays the room's part and sets
    // the status itself, and that is what brings up the quit button.
    QSignalSpy start(bar.get(), &TTopToolbar::startRoomRequest);
    bar->startButton()->click();
    EXPECT_EQ(start.count(), 1);
    room.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    EXPECT_TRUE(bar->quitButton()->isVisible());
    EXPECT_EQ(bar->quitButton()->text(), "End");
    QSignalSpy leave(bar.get(), &TTopToolbar::leaveRoomRequest);
    bar->quitButton()->click();
    EXPECT_EQ(leave.count(), 1);
}

TEST_F(TopToolbarTest, QuitTextByRoomTypeAndRole) {
    struct Case {
        int type;
        TMemberRole role;
        const char* text;
    } cases[] = {{1, kMemberRoleHost, "End"},
                 {1, kMemberRoleAttendee, "Leave"},
                 {3, kMemberRoleHost, "Leave"}};
    // The member is added once and its role is changed in the loop. Each bar is made after the
    // room type and the role are set, so it reads both as it is built.
    member(kMemberRoleHost);
    for (const Case& c : cases) {
        room.setRoom(c.type, QStringLiteral("42"));
        room.members->member->setRole(c.role);
        auto bar = makeBar(TTopToolbar::kTopToolBarVideo);
        EXPECT_EQ(bar->quitButton()->text(), c.text) << c.type << " " << c.role;
    }
}

// The bar's sizes are the least ones: longer captions widen their places,
// short ones keep them.
TEST_F(TopToolbarTest, CaptionsOfAnyLengthFitTheirPlaces) {
    room.setRoom(5, QStringLiteral("42"));
    room.grant({ITAuthorityMgr::kAuthorityShowTopRoomStatus,
                ITAuthorityMgr::kAuthorityStartLargeRoom});
    member(kMemberRoleHost);
    // The wordings are static and outlive this test, so the two that the fixture does not set are
    // kept here and put back at the end. The end caption needs no saving, as the fixture's
    // constructor sets it anew for each test.
    const QString start = KivoWordings::m_large_room_start_button_title;
    const QString status = KivoWordings::m_large_room_state_not_start;
    struct Case {
        const char* start;
        const char* status;
        const char* end;
        bool least;  // the captions fit the least sizes
    } cases[] = {{"Go", "Off", "End", true},
                 {"Start the class for everyone", "The class has not started yet",
                  "End the class for everyone", false}};
    for (const Case& c : cases) {
        // The captions must be in place before the bar is made, since it takes its texts from
        // these statics.
        KivoWordings::m_large_room_start_button_title = QString::fromLatin1(c.start);
        KivoWordings::m_large_room_state_not_start = QString::fromLatin1(c.status);
        KivoWordings::m_conference_end = QString::fromLatin1(c.end);
        auto bar = makeBar(TTopToolbar::kTopToolBarVideo);
        // The wider bar leaves the long captions space to grow into. Layout changes are carried
        // out through posted events, so the events are drained before anything is measured.
        bar->resize(1280, TTopToolbar::kHeight);
        kivo_testing::drainEvents();
        auto* control = bar->findChild<QWidget*>("container_room_control");
        // Inside the loop this name hides the saved wording of the same name, which is in view
        // again for the restore after the loop.
        auto* status = bar->findChild<QWidget*>("container_large_room");
        EXPECT_EQ(bar->startButton()->text(), c.start);
        QStringList faults = text_fit::faults(bar.get(), c.start);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        EXPECT_EQ(control->height(), 22);
        // The comparison works both ways: short captions must leave the width at exactly 70, and
        // long ones must change it. The height stays at 22 in either case.
        EXPECT_EQ(control->width() == 70, c.least) << control->width();
        EXPECT_EQ(status->height(), 30);
        EXPECT_EQ(status->width() == 80, c.least) << status->width();
        // The running status puts the quit button in place of the start button, so the end caption
        // can now be measured in the same bar.
        room.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
        kivo_testing::drainEvents();
        faults = text_fit::faults(bar.get(), c.end);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        EXPECT_EQ(bar->quitButton()->height(), 22);
        // The status double is shared by both rows, and the next bar must begin with its start
        // button again.
        room.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusNotStarted);
    }
    KivoWordings::m_large_room_start_button_title = start;
    KivoWordings::m_large_room_state_not_start = status;
}

// The layout button is 90 x 20 for a short title and wider for a long one,
// and takes clicks over all of its width.
TEST_F(TopToolbarTest, LayoutButtonWidensForItsTitle) {
    QWidget host;
    auto* row = new QHBoxLayout(&host);
    auto* button = new sorvel::inroom::ui::TRoomLayoutSelectButton;
    row->addWidget(button);
    // The stretch takes up the spare width of the 600 pixel host, so the button keeps the width
    // its own title asks for.
    row->addStretch();
    host.resize(600, 40);
    host.show();
    QSignalSpy clicks(button, &sorvel::inroom::ui::TRoomLayoutSelectButton::clicked);
    for (const char* title : {"Grid", "A layout title far longer than ninety pixels"}) {
        button->setTitle(QString::fromLatin1(title));
        kivo_testing::drainEvents();
        EXPECT_EQ(button->height(), 20);
        const QStringList faults = text_fit::faults(&host, title);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        // Two pixels in from the right edge at half height, so (88, 10) on a button of 90 x 20.
        // After the long title this lies well beyond the first 90 pixels.
        const QPoint rightEdge(button->width() - 2, button->height() / 2);
        // QTest delivers the click straight to the widget it is given, without looking for the
        // child under the point. So the child is looked up first and the point is turned into that
        // child's own coordinates.
        QTest::mouseClick(button->childAt(rightEdge), Qt::LeftButton, Qt::NoModifier,
                          button->childAt(rightEdge)->mapFrom(button, rightEdge));
    }
    EXPECT_GT(button->width(), 90);
    EXPECT_EQ(clicks.count(), 2);
    // A short title after a long one must bring the width back to 90, so the button may not hold
    // on to the widest size it has had.
    button->setTitle(QStringLiteral("Grid"));
    kivo_testing::drainEvents();
    EXPECT_EQ(button->width(), 90);
}

// However long the mode's title is in its language, it stands whole and
// clear of the icon before it and of the drop arrow after it.
TEST_F(TopToolbarTest, TheLayoutTitleKeepsAGapBeforeItsArrowInEveryLanguage) {
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        const LanguageWordings words(language);
        ASSERT_TRUE(words.loaded()) << language;
        // The list holds addresses, not texts, so each title is read from the wordings loaded for
        // the current language and can be told apart by its place.
        for (const QString* title :
             {&KivoWordings::m_sync_layout_mode_gallery, &KivoWordings::m_sync_layout_mode_speech,
              &KivoWordings::m_sync_layout_mode_side_by_side,
              &KivoWordings::m_sync_layout_mode_embed,
              &KivoWordings::m_sync_layout_mode_data_only}) {
            SCOPED_TRACE(std::string(language) + " " + title->toStdString());
            QWidget host;
            auto* row = new QHBoxLayout(&host);
            auto* button = new sorvel::inroom::ui::TRoomLayoutSelectButton;
            row->addWidget(button);
            row->addStretch();
            button->setTitle(*title);
            host.resize(600, 40);
            host.show();
            kivo_testing::drainEvents();
            auto* label = button->findChild<QLabel*>(
                QStringLiteral("top_toolbar_layout_select_button_title"));
            ASSERT_NE(label, nullptr);
            const QRect text = label->geometry();
            EXPECT_GE(text.width(), label->fontMetrics().horizontalAdvance(*title));
            // QRect::right() is left + width - 1, hence the further - 1 for the free pixels
            // between. A title at 30 with a width of 40 has its right at 69, and an arrow at 74
            // leaves 74 - 69 - 1 = 4.
            EXPECT_GE(button->arrowButton()->geometry().left() - text.right() - 1, 4);
            const QRect icon =
                button->findChild<KivoToolButton*>(QStringLiteral("layout_select_button_left"))
                    ->geometry();
            EXPECT_GE(text.left() - icon.right() - 1, 4);
            // Compared by address, so one picture is kept per language even if two titles happened
            // to share a text.
            if (title == &KivoWordings::m_sync_layout_mode_gallery)
                keepShot(button->grab().toImage(),
                         QStringLiteral("layout_button_%1.png").arg(language));
        }
    }
}

TEST_F(TopToolbarTest, FullScreenButtonAssignsItsShortcutOnClicks) {
    auto bar = makeBar(TTopToolbar::kTopToolBarVideo);
    QSignalSpy requests(bar.get(), &TTopToolbar::toggleFullScreenRequest);
    EXPECT_TRUE(bar->fullScreenButton()->shortcut().isEmpty());
    // Setting the state changes only the look and sends no request. It is set back before the
    // click, because a click flips the state and the first request is expected to ask for full
    // screen.
    bar->setIsFullScreen(true);
    EXPECT_TRUE(bar->fullScreenButton()->isChecked());
    EXPECT_EQ(requests.count(), 0);
    bar->setIsFullScreen(false);
    bar->fullScreenButton()->click();
    ASSERT_EQ(requests.count(), 1);
    EXPECT_TRUE(requests.at(0).at(0).toBool());
    // The shortcut names the way back from the current state: Escape once full screen was asked
    // for, F11 after the second click has left it.
    EXPECT_EQ(bar->fullScreenButton()->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(bar->property("full_screen").toBool());
    bar->fullScreenButton()->click();
    EXPECT_FALSE(requests.at(1).at(0).toBool());
    EXPECT_EQ(bar->fullScreenButton()->shortcut(), QKeySequence(Qt::Key_F11));
}

TEST_F(TopToolbarTest, LayoutButtonOpensAndClosesTheChooser) {
    room.grant({ITAuthorityMgr::kAuthorityShowLayoutButton});
    auto bar = makeBar(TTopToolbar::kTopToolBarSharing);
    bar->setLayoutMode(KivoGateway::Room::kLayoutEmbed);
    EXPECT_EQ(bar->layoutSelectButton()->layoutIcon(), "sync_layout_tool_bar_embed_video");
    // The same call opens and closes the chooser, and the button's state goes with it: 2 while the
    // page is open, 0 once it is closed.
    bar->toggleLayoutModePage();
    EXPECT_TRUE(bar->layoutSelectPage()->isVisible());
    EXPECT_EQ(bar->layoutSelectPage()->width(), 248);
    EXPECT_EQ(bar->layoutSelectButton()->buttonState(), 2);
    bar->toggleLayoutModePage();
    EXPECT_FALSE(bar->layoutSelectPage()->isVisible());
    EXPECT_EQ(bar->layoutSelectButton()->buttonState(), 0);
}

// The room changing mode leaves no chooser open with the layouts of the
// mode it left.
TEST_F(TopToolbarTest, TheChooserClosesWhenTheRoomChangesMode) {
    room.grant({ITAuthorityMgr::kAuthorityShowLayoutButton});
    // The sharing mode is set before the bar exists, so the later switch to video is a real change
    // and not a repeat of the same mode.
    room.roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
    auto bar = makeBar(TTopToolbar::kTopToolBarSharing);
    bar->toggleLayoutModePage();
    // Without this the check after the switch would also pass for a chooser that had never opened.
    ASSERT_TRUE(bar->layoutSelectPage()->isVisible());
    room.roomStatus->setRoomMode(ITRoomStatusService::kRoomModeVideo);
    EXPECT_FALSE(bar->layoutSelectPage()->isVisible());
    EXPECT_EQ(bar->layoutSelectButton()->buttonState(), 0);
}

TEST_F(TopToolbarTest, ChooserPickReachesTheLayoutManager) {
    // Declared before the bar, so the bar goes first and never outlives the manager it was given.
    // It is registered before makeBar, and the speech icon below comes from its mode, since the
    // test makes no call to setLayoutMode.
    FakeRoomLayoutMgr layout;
    layout.mode = KivoGateway::Room::kLayoutSpeech;
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface(QStringLiteral("sorvl.ITRoomLayoutMgr"), &layout);
    auto bar = makeBar(TTopToolbar::kTopToolBarVideo);
    EXPECT_EQ(bar->layoutSelectButton()->layoutIcon(),
              QString::fromLatin1(Theme::Icon::kSyncLayoutToolBarSpeechOrSidebySide));
    // Emitting the page's signal stands for the user's pick. The pick must both be written to the
    // manager and change the button's icon.
    emit bar->layoutSelectPage()->layoutModeChanged(KivoGateway::Room::kLayoutGallery);
    EXPECT_EQ(layout.mode, KivoGateway::Room::kLayoutGallery);
    EXPECT_EQ(bar->layoutSelectButton()->layoutIcon(), "sync_layout_tool_bar_gallery");
}

TEST_F(TopToolbarTest, DurationTicksEverySecondAtRealTiming) {
    auto bar = std::make_unique<TTopToolbar>(TTopToolbar::kTopToolBarVideo);
    QElapsedTimer real;
    real.start();
    // Real time is added to a start of 90 seconds, so the text should turn to 00:01:31 once one
    // real second has passed. The look after 500 ms catches a label that moves on too early.
    bar->setClock([&] { return 90000 + real.elapsed(); });
    bar->initLargeRoomDurationTime(0);
    EXPECT_EQ(bar->durationLabel()->text(), "00:01:30");
    QString early;
    ASSERT_TRUE(kivo_testing::checkAfter(500, [&] { early = bar->durationLabel()->text(); }));
    EXPECT_EQ(early, "00:01:30");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return bar->durationLabel()->text() == "00:01:31"; }));
}

}  // namespace
