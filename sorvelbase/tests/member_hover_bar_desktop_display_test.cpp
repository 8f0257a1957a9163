// The meeting member list's hover bar under a window manager (openbox), as a
// person with several programs open meets it: the bar of the row under a
// resting pointer goes as soon as another program's window comes up over the
// list, whether the list had the keyboard or not, and nothing of it is left
// over that window.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

#include <QApplication>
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
    void expectTheBarGoesUnderANewWindow(const char* shotName);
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
    // Other programs' windows, closed at the end.
    std::list<kivo_testing::OtherProgramWindow> others;
};

// The pointer rests on a row and its bar shows; a new program's window
// comes up over the list, under the resting pointer, as a fresh client's
// join window does: the bar goes, and nothing of it is over that window.
void MemberHoverBarDesktopTest::expectTheBarGoesUnderANewWindow(const char* shotName) {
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
    EXPECT_EQ(desktop.transientFor(xid(bar)), xid(panel.get()));
    EXPECT_TRUE(desktop.hasState(xid(bar), "_NET_WM_STATE_SKIP_TASKBAR")) << "in the task list";
    if (!qEnvironmentVariableIsEmpty("KIVO_SHOT_DIR")) {
        ASSERT_TRUE(waitUntil([&] { return bar->windowHandle()->isExposed(); }, kDeadlineMs));
        kivo_testing::drainEvents();
        keepScreen((std::string(shotName) + "_bar_over_its_row.png").c_str());
    }

    const QRect listPlace = desktop.placeOf(listFrame());
    kivo_testing::OtherProgramWindow& other = others.emplace_back();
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
    keepScreen((std::string(shotName) + "_bar_gone_under_another_program.png").c_str());
}


// The list's window has the keyboard: it loses it to the new window.
TEST_F(MemberHoverBarDesktopTest, TheBarGoesWhenAnotherProgramsWindowComesUpOverTheActiveList) {
    expectTheBarGoesUnderANewWindow("active_list");
}

// Another program has the keyboard, and the list is only pointed at: the
// new window takes nothing from the list but the place under the pointer.
TEST_F(MemberHoverBarDesktopTest, TheBarGoesWhenAnotherProgramsWindowComesUpOverAListPointedAt) {
    kivo_testing::OtherProgramWindow& focused = others.emplace_back();
    const QRect listPlace = desktop.placeOf(desktop.topLevelOf(xid(panel.get())));
    ASSERT_TRUE(focused.startOver(QRect(listPlace.right() + 40, listPlace.top(), 200, 200)))
        << focused.error().toStdString();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == nullptr; }, kDeadlineMs))
        << "the other program never took the keyboard";
    expectTheBarGoesUnderANewWindow("pointed_list");
}

}  // namespace
