// The waiting view managers over the library's real waiting views: the
// admission wait shown by the member's state and rights, the leave button's
// dialog, and the large class's count-down with an injected clock.
#include <gtest/gtest.h>

#include <memory>

#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>

#include "common/wordings/kivo_wordings.h"
#include "entry/installed_neighbours.h"
#include "entry/library_neighbours.h"
#include "interfaces/managers/it_room_dialog_ui_mgr.h"
#include "managers/in_room/ui/waiting_view/t_large_wait_ui_mgr.h"
#include "managers/in_room/ui/waiting_view/t_waiting_view_ui_mgr.h"
#include "support/in_room_fixture.h"
#include "testing/qt_wait.h"

namespace {

using sorvel::inroom::mgr::TLargeWaitUIMgr;
using sorvel::inroom::mgr::TWaitingViewUIMgr;
using sorvel_test::InRoomFixture;

class RecordingRoomDialogs : public QObject, public ITRoomDialogUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomDialogUIMgr)

  public:
    void showLeaveRoomDialog(ITDialogUIMgr::WindowName window,
                             const std::function<void(ButtonType)>&) override {
        windows << int(window);
    }
    void showKickOutUserDialog(ITDialogUIMgr::WindowName,
                               QString,
                               bool,
                               const std::function<void(bool, bool)>&) override {}
    void closeLeaveRoomDialog() override {}
    QList<int> windows;
};

class LibraryWidgets {
  public:
    LibraryWidgets() { installed_neighbours::install(&m_neighbours); }
    ~LibraryWidgets() { installed_neighbours::uninstall(&m_neighbours); }

  private:
    KivoLibraryNeighbours m_neighbours;
};

class WaitingViewUIMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface("Sorvel.ITRoomDialogUIMgr", &dialogs);
        self = world.members->addMember("7", false, false, true);
        world.grant({ITAuthorityMgr::kAuthorityHandleWait, ITAuthorityMgr::kAuthorityIsMember});
    }
    void enter() { InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult); }
    void setWaiting(bool waiting) { self->meetingAttributesForWrite().setIsWait(waiting); }

    InRoomFixture world;
    LibraryWidgets widgets;
    RecordingRoomDialogs dialogs;
    TMemberModelSharedPointer self;
    std::unique_ptr<TWaitingViewUIMgr> manager = std::make_unique<TWaitingViewUIMgr>();
};

TEST_F(WaitingViewUIMgrTest, ShownOnlyToAWaitingAttendeeOfAWaitingRoom) {
    EXPECT_EQ(manager->getView(ITWaitingViewUIMgr::kWaitViewSecondary), nullptr);
    setWaiting(true);
    enter();
    std::unique_ptr<QWidget> primary(manager->createView(ITWaitingViewUIMgr::kWaitViewPrimary));
    ASSERT_NE(primary, nullptr);
    EXPECT_FALSE(primary->isHidden()) << "already waiting: shown at creation";
    EXPECT_EQ(manager->createView(ITWaitingViewUIMgr::kWaitViewPrimary), primary.get());
    std::unique_ptr<QWidget> secondary(manager->createView(ITWaitingViewUIMgr::kWaitViewSecondary));
    EXPECT_FALSE(secondary->isHidden());

    setWaiting(false);
    EXPECT_TRUE(primary->isHidden());
    EXPECT_TRUE(secondary->isHidden());
    setWaiting(true);
    EXPECT_FALSE(primary->isHidden());

    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected);
    EXPECT_TRUE(primary->isHidden()) << "a disconnect hides them while still waiting";
    emit world.members->initFinished(false, false);
    EXPECT_TRUE(primary->isHidden());
    emit world.members->initFinished(true, false);
    EXPECT_FALSE(primary->isHidden());

    // Without either right the state is only logged.
    for (const QVector<int>& rights : {QVector<int>{ITAuthorityMgr::kAuthorityHandleWait},
                                       QVector<int>{ITAuthorityMgr::kAuthorityIsMember}}) {
        world.grant(rights);
        setWaiting(false);
        EXPECT_FALSE(primary->isHidden());
        setWaiting(true);
    }

    secondary.reset();
    EXPECT_EQ(manager->getView(ITWaitingViewUIMgr::kWaitViewSecondary), nullptr);
}

TEST_F(WaitingViewUIMgrTest, TheLeaveButtonAsksForTheLeaveDialogOfItsWindow) {
    QPointer<QWidget> primary = manager->createView(ITWaitingViewUIMgr::kWaitViewPrimary);
    QPointer<QWidget> secondary = manager->createView(ITWaitingViewUIMgr::kWaitViewSecondary);
    EXPECT_TRUE(primary->isHidden());
    secondary->findChild<QToolButton*>("leave_room_btn")->click();
    primary->findChild<QToolButton*>("leave_room_btn")->click();
    EXPECT_EQ(dialogs.windows, QList<int>({4, 3}));

    // Views left at the manager's end go with it.
    manager.reset();
    kivo_testing::drainEvents();
    EXPECT_TRUE(primary.isNull());
    EXPECT_TRUE(secondary.isNull());
}

class LargeWaitUIMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KivoWordings::m_room_start_in_time_p = "%1:%2:%3";
        world.setRoom(5, "r5");
        manager.setClock([this] { return now; });
    }
    // The count-down's three parts as the view shows them.
    QStringList shown() const {
        const QString text = manager.getView()->findChild<QLabel*>("time_info")->text();
        QStringList parts;
        for (auto it = QRegularExpression(">(\\d\\d)<").globalMatch(text); it.hasNext();)
            parts << it.next().captured(1);
        return parts;
    }
    std::unique_ptr<QWidget> startIn(qint64 seconds) {
        world.entrance->config.scheduledStartTime = now + seconds * 1000;
        return std::unique_ptr<QWidget>(manager.createView());
    }

    InRoomFixture world;
    LibraryWidgets widgets;
    qint64 now = 1614562200000;
    TLargeWaitUIMgr manager;
};

TEST_F(LargeWaitUIMgrTest, CountsDownToTheClassStart) {
    std::unique_ptr<QWidget> view = startIn(90);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(manager.createView(), view.get());
    EXPECT_EQ(shown(), QStringList({"00", "01", "30"}));
    EXPECT_TRUE(manager.isCounting());
    for (int tick = 0; tick < 89; ++tick)
        manager.onTimeout();
    EXPECT_EQ(shown(), QStringList({"00", "00", "01"}));
    EXPECT_TRUE(manager.isCounting());
    manager.onTimeout();
    EXPECT_EQ(shown(), QStringList({"00", "00", "00"}));
    EXPECT_FALSE(manager.isCounting());
}

TEST_F(LargeWaitUIMgrTest, WholeHoursAreKeptAndCapped) {
    const struct {
        qint64 seconds;
        QStringList parts;
    } cases[] = {
        {25 * 3600, {"25", "00", "00"}},  {30 * 3600 + 61, {"30", "01", "01"}},
        {500 * 3600, {"99", "59", "59"}}, {0, {"00", "00", "00"}},
        {-50, {"00", "00", "00"}},
    };
    for (const auto& row : cases) {
        TLargeWaitUIMgr fresh;
        fresh.setClock([this] { return now; });
        world.entrance->config.scheduledStartTime = now + row.seconds * 1000;
        std::unique_ptr<QWidget> view(fresh.createView());
        const QString text = view->findChild<QLabel*>("time_info")->text();
        QStringList parts;
        for (auto it = QRegularExpression(">(\\d\\d)<").globalMatch(text); it.hasNext();)
            parts << it.next().captured(1);
        EXPECT_EQ(parts, row.parts) << row.seconds;
        EXPECT_EQ(fresh.isCounting(), row.seconds > 0) << row.seconds;
    }
}

TEST_F(LargeWaitUIMgrTest, TheClassStartingStopsTheCount) {
    std::unique_ptr<QWidget> view = startIn(90);
    manager.onTimeout();
    world.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    EXPECT_FALSE(manager.isCounting());
    EXPECT_EQ(shown(), QStringList({"00", "01", "29"}));

    // Already started when the view is made: no count.
    TLargeWaitUIMgr late;
    late.setClock([this] { return now; });
    std::unique_ptr<QWidget> lateView(late.createView());
    EXPECT_FALSE(late.isCounting());
}

}  // namespace

#include "waiting_view_ui_mgr_test.moc"
