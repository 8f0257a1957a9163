// The meeting member list's hover bar under a window manager (openbox), as a
// person with several programs open meets it: the bar of the row under a
// resting pointer goes as soon as another program's window comes up over the
// list, and nothing of it is left over that window.
#include <gtest/gtest.h>

#include <memory>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "common/widgets/kivo_hover_table_view.h"
#include "core_service/kivo_core_service.h"
#include "support/english_wordings.h"
#include "support/host_and_attendees_rows.h"
#include "support/kept_shots.h"
#include "support/meeting_member_list_world.h"
#include "testing/other_program_window.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_hover_view.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_widget.h"

namespace {

using kivo_testing::waitUntil;

constexpr int kDeadlineMs = 20000;
constexpr int kRowHeight = 40;

unsigned long xid(const QWidget* window) {
    return window->windowHandle()->winId();
}

class MemberHoverBarDesktopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        KivoCoreService::instance()->initRoomService();
        self = sorvel_test::fillHostAndThreeAttendees(world, model);
        panel = std::make_unique<KivoMemberListWidget>();
        panel->attachListModel(&model);
        panel->setGeometry(100, 100, 380, 415);
        panel->show();
        ASSERT_TRUE(waitUntil(
            [&] {
                return panel->windowHandle() != nullptr && panel->windowHandle()->isExposed() &&
                       panel->isActiveWindow();
            },
            kDeadlineMs));
    }
    void TearDown() override {
        panel.reset();
        kivo_testing::drainEvents();
        KivoCoreService::instance()->uninitRoomService();
    }
    QPoint rowCentre(int row) const {
        const KivoHoverTableView* table = panel->tableView();
        return table->viewport()->mapToGlobal(
            QPoint(table->viewport()->width() / 2, row * kRowHeight + kRowHeight / 2));
    }
    void keepScreen(const char* name) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            sorvel_test::keepShot(screen->grabWindow(0).toImage(), QString::fromLatin1(name));
    }

    sorvel_test::EnglishWordings english;
    sorvel_test::MeetingMemberListWorld world;
    TMemberModelSharedPointer self;
    KivoMemberListModel model;
    std::unique_ptr<KivoMemberListWidget> panel;
    kivo_testing::XDesktop desktop;
};

TEST_F(MemberHoverBarDesktopTest, TheBarGoesWhenAnotherProgramsWindowComesUpOverTheList) {
    const QPoint resting = rowCentre(2);
    desktop.moveTo(resting);
    KivoMemberListHoverView* bar = panel->hoverView();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible() && bar->currentIndex().row() == 2; },
                          kDeadlineMs));
    // Read afresh: the window manager puts a window into a frame of its own
    // a little after it maps.
    const auto barFrame = [&] { return desktop.topLevelOf(xid(bar)); };
    const auto listFrame = [&] { return desktop.topLevelOf(xid(panel.get())); };
    ASSERT_TRUE(waitUntil([&] { return desktop.topLevelAt(resting) == barFrame(); }, kDeadlineMs));
    if (!qEnvironmentVariableIsEmpty("KIVO_SHOT_DIR")) {
        ASSERT_TRUE(waitUntil([&] { return bar->windowHandle()->isExposed(); }, kDeadlineMs));
        kivo_testing::drainEvents();
        keepScreen("hover_bar_over_its_row.png");
    }

    // A new program's window over the list, under the resting pointer, as a
    // fresh client's join window comes up.
    const QRect listPlace = desktop.placeOf(listFrame());
    kivo_testing::OtherProgramWindow other;
    ASSERT_TRUE(other.startOver(listPlace.adjusted(-20, -20, 20, 20))) << other.error().toStdString();
    const QPoint corner = listPlace.bottomRight() - QPoint(10, 10);
    ASSERT_TRUE(waitUntil(
        [&] {
            const unsigned long top = desktop.topLevelAt(corner);
            return top != 0 && top != listFrame();
        },
        kDeadlineMs))
        << "the other window never came up";

    EXPECT_TRUE(waitUntil([&] { return !bar->isVisible(); }, kDeadlineMs))
        << "the bar stayed with the pointer resting on it";
    EXPECT_TRUE(waitUntil(
        [&] {
            const unsigned long top = desktop.topLevelAt(resting);
            return top != barFrame() && top != listFrame();
        },
        kDeadlineMs))
        << "the bar lies over the other program's window";
    kivo_testing::drainEvents();
    keepScreen("hover_bar_gone_under_another_program.png");
}

}  // namespace
