// The waiting view managers: waiting views shown only to waiting members of a
// room with a waiting room, the leave request, and the large class's
// count-down to its start.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTextDocumentFragment>

#include <memory>

#include "common/wordings/kivo_wordings.h"
#include "managers/in_room/ui/waiting_view/t_large_wait_ui_mgr.h"
#include "managers/in_room/ui/waiting_view/t_waiting_view_ui_mgr.h"
#include "support/in_room_fixture.h"
#include "support/room_dialogs_double.h"
#include "support/room_frame_widgets.h"
#include "testing/qt_wait.h"
#include "ui/in_room/waiting/kivo_room_waiting_sharing_view.h"

namespace {

using sorvel::inroom::mgr::TLargeWaitUIMgr;
using sorvel::inroom::mgr::TWaitingViewUIMgr;
using sorvel_test::InRoomFixture;
using sorvel_test::RoomDialogsDouble;
using sorvel_test::RoomFrameNeighbours;

class WaitingViewUIMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface("Sorvel.ITRoomDialogUIMgr", &dialogs);
        me = world.members->addMember("me", false, false, true);
    }
    // The attribute is written before the signal, so a slot that reads the member back finds the
    // new state. The signal goes out even when the state did not change.
    void setWaiting(bool waiting) {
        me->meetingAttributesForWrite().setIsWait(waiting);
        emit me->isWaitChanged(me, waiting);
    }

    InRoomFixture world;
    RoomFrameNeighbours neighbours;
    RoomDialogsDouble dialogs;
    TMemberModelSharedPointer me;
    TWaitingViewUIMgr manager;
};

TEST_F(WaitingViewUIMgrTest, ShownOnlyToWaitingMembersOfAWaitingRoom) {
    EXPECT_EQ(manager.getView(ITWaitingViewUIMgr::kWaitViewSecondary), nullptr);
    struct Case {
        QVector<int> rights;
        bool shown;
    };
    // Both rights, 9 and 10, are needed; with either one alone the view stays hidden from a
    // waiting member.
    const Case cases[] = {{{9, 10}, true}, {{9}, false}, {{10}, false}};
    InRoomFixture::postRoomEvent(&manager, TInRoomEvent::kEnterRoomResult);
    QWidget* view = manager.createView(ITWaitingViewUIMgr::kWaitViewPrimary);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isHidden());
    for (const Case& c : cases) {
        world.grant(c.rights);
        setWaiting(false);
        // Hidden by hand after the waiting state was taken back, so that a view shown below can
        // only come from the new waiting signal and not from the case before.
        view->hide();
        setWaiting(true);
        EXPECT_EQ(!view->isHidden(), c.shown) << c.rights.size();
    }
    world.grant({9, 10});
    setWaiting(true);
    InRoomFixture::postRoomEvent(&manager, TInRoomEvent::kDisconnected);
    EXPECT_TRUE(view->isHidden()) << "a disconnect hides the views";

    // The member is still waiting and the rights still stand, so a view made after the disconnect
    // shows without any further signal. The first view was made before the member waited and began
    // hidden.
    QWidget* second = manager.createView(ITWaitingViewUIMgr::kWaitViewSecondary);
    EXPECT_FALSE(second->isHidden()) << "made while waiting: shown at once";
    delete view;
    delete second;
}

TEST_F(WaitingViewUIMgrTest, EnteringTakesOverAWaitingStateAlreadyThere) {
    std::unique_ptr<QWidget> view(manager.createView(ITWaitingViewUIMgr::kWaitViewPrimary));
    // Written without the signal: only the enter event, and later the end of the member list's
    // loading, can make the manager look at the state.
    me->meetingAttributesForWrite().setIsWait(true);
    world.grant({9, 10});
    EXPECT_TRUE(view->isHidden());
    InRoomFixture::postRoomEvent(&manager, TInRoomEvent::kEnterRoomResult);
    EXPECT_FALSE(view->isHidden());
    view->hide();
    // The first argument tells whether the list was loaded. With false the view hidden by hand
    // stays hidden; with true the manager reads the waiting state again.
    manager.onMemberServiceInitFinished(false, false);
    EXPECT_TRUE(view->isHidden()) << "a failed member list changes nothing";
    manager.onMemberServiceInitFinished(true, false);
    EXPECT_FALSE(view->isHidden());
}

TEST_F(WaitingViewUIMgrTest, LeaveRequestOpensTheLeaveDialogOnItsWindow) {
    std::unique_ptr<QWidget> primary(manager.createView(ITWaitingViewUIMgr::kWaitViewPrimary));
    std::unique_ptr<QWidget> secondary(manager.createView(ITWaitingViewUIMgr::kWaitViewSecondary));
    emit neighbours.waitingViews.at(1)->leaveRoomRequest();
    emit neighbours.waitingViews.at(0)->leaveRoomRequest();
    // The view at index 1 is the secondary one, made second, and it asks first: its dialog opens
    // on window 4, the primary view's on window 3.
    EXPECT_EQ(dialogs.windows, QList<int>({4, 3}));
    primary.reset();
    // The test deleted the view itself, and the manager no longer hands out the dead pointer.
    EXPECT_EQ(manager.getView(ITWaitingViewUIMgr::kWaitViewPrimary), nullptr);
}

class LargeWaitUIMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock belongs to the class and not to one manager, and the function holds this
        // fixture. TearDown has to take it out, or a later manager would call into a fixture that
        // is gone.
        TLargeWaitUIMgr::setClock([this] { return clock; });
    }
    void TearDown() override { TLargeWaitUIMgr::setClock(nullptr); }
    // Has to come before the manager makes its view, since the first text is worked out then.
    void startIn(qint64 seconds) {
        world.entrance->config.scheduledStartTime = clock.addSecs(seconds).toMSecsSinceEpoch();
    }
    // The newest text of the newest view. A view must have been made first, as last() needs a list
    // that is not empty.
    QStringList shown() const { return neighbours.waitingSharingViews.last()->texts.last(); }

    // Stands still during a test: the count moves on by calls to onTimeout, not by this time.
    QDateTime clock = QDateTime(QDate(2026, 12, 27), QTime(9, 0));
    InRoomFixture world;
    RoomFrameNeighbours neighbours;
};

TEST_F(LargeWaitUIMgrTest, CountsDownToTheStartAndStops) {
    startIn(90);
    TLargeWaitUIMgr manager;
    ASSERT_NE(manager.createView(), nullptr);
    EXPECT_EQ(manager.createView(), manager.getView());
    EXPECT_EQ(shown(), QStringList({"00", "01", "30"}));
    EXPECT_TRUE(manager.isCounting());
    // Each tick takes one second off, so 90 of them use up the 00:01:30 shown at first.
    for (int tick = 0; tick < 90; ++tick)
        manager.onTimeout();
    EXPECT_EQ(shown(), QStringList({"00", "00", "00"}));
    EXPECT_FALSE(manager.isCounting());
}

TEST_F(LargeWaitUIMgrTest, HoursAreWholeAndThePastShowsZero) {
    struct Case {
        qint64 seconds;
        QStringList text;
        bool counting;
    };
    // Hours are not turned into days, so 25 hours read 25:00:00. What does not fit in two digits
    // stops at 99:59:59, as the 200 hours do. Zero and a start 30 seconds ago both read zero and
    // start no count.
    const Case cases[] = {{25 * 3600, {"25", "00", "00"}, true},
                          {200 * 3600, {"99", "59", "59"}, true},
                          {0, {"00", "00", "00"}, false},
                          {-30, {"00", "00", "00"}, false}};
    for (const Case& c : cases) {
        startIn(c.seconds);
        TLargeWaitUIMgr manager;
        manager.createView();
        EXPECT_EQ(shown(), c.text) << c.seconds;
        EXPECT_EQ(manager.isCounting(), c.counting) << c.seconds;
    }
}

TEST_F(LargeWaitUIMgrTest, ClassStartStopsTheCount) {
    startIn(600);
    TLargeWaitUIMgr manager;
    manager.createView();
    manager.onTimeout();
    ASSERT_TRUE(manager.isCounting());
    world.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress, true);
    EXPECT_FALSE(manager.isCounting());
    // One tick took 600 seconds down to 599, which is 09:59; the start of the class stops the
    // count there and does not set it to zero.
    EXPECT_EQ(shown(), QStringList({"00", "09", "59"}));
}

// The manager with the view the product shows: a student who comes after
// the scheduled start reads only that the class has not begun; one who comes
// early reads the count until it runs out.
class LargeWaitRealViewTest : public LargeWaitUIMgrTest {
  protected:
    class RealViewNeighbours : public KivoEntryNeighbours {
      public:
        IKivoRoomWaitingSharingView* createRoomWaitingSharingView(QWidget* parent) override {
            return new KivoRoomWaitingSharingView(parent);
        }
    };
    void SetUp() override {
        LargeWaitUIMgrTest::SetUp();
        // Put in after the base is set up and taken out before it is torn down, so that nothing
        // can ask this object for a view once the fixture is destroyed.
        installed_neighbours::install(&real);
    }
    void TearDown() override {
        installed_neighbours::uninstall(&real);
        LargeWaitUIMgrTest::TearDown();
    }
    static QLabel* label(QWidget* view, const char* name) {
        return view->findChild<QLabel*>(QString::fromLatin1(name));
    }
    RealViewNeighbours real;
};

TEST_F(LargeWaitRealViewTest, APassedStartShowsTheWaitingLineAloneAndAFutureOneCounts) {
    for (qint64 seconds : {qint64(0), qint64(-3600)}) {
        startIn(seconds);
        TLargeWaitUIMgr manager;
        QWidget* view = manager.createView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(label(view, "desc_info")->text(), KivoWordings::m_large_room_tips_not_start_attendee);
        EXPECT_TRUE(label(view, "time_info")->isHidden()) << seconds;
    }

    startIn(2);
    TLargeWaitUIMgr manager;
    QWidget* view = manager.createView();
    QLabel* time = label(view, "time_info");
    EXPECT_FALSE(time->isHidden());
    // The label holds rich text with font tags around the numbers, so only its plain text can be
    // compared with the wording.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(time->text()).toPlainText(),
              KivoWordings::m_room_start_in_time_p.arg("00", "00", "02"));
    // Two seconds were left: this tick leaves one and the line stays, and the next one reaches
    // zero and hides it.
    manager.onTimeout();
    EXPECT_FALSE(time->isHidden());
    manager.onTimeout();
    EXPECT_TRUE(time->isHidden()) << "the count ran out";
    EXPECT_FALSE(manager.isCounting());
}

}  // namespace
