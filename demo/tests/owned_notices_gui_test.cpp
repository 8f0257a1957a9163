// A notice over the join window under a window manager (openbox), as a
// person with several programs open meets it: it shows over its window, goes
// under another program's window raised over that window, and comes back up
// with its window; it never takes the keyboard from it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "fixtures/join_window_suite.h"
#include "sorvelbase/tests/support/kept_shots.h"
#include "testing/other_program_window.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"
#include "widgets/kivo_tip_item.h"
#include "windows/kivo_login_dialog.h"
#include "wordings/kivo_wordings.h"

namespace {

using kivo_testing::waitUntil;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

unsigned long xid(const QWidget* window) {
    return window->windowHandle()->winId();
}

class OwnedNoticesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { demo_test::prepareJoinWindowSuite(); }
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
    }
    bool mapped(const QWidget* window) {
        return window->isVisible() && window->windowHandle() != nullptr &&
               window->windowHandle()->isExposed() && !desktop.placeOf(xid(window)).isEmpty();
    }
    void keepScreen(const char* name) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            sorvel_test::keepShot(screen->grabWindow(0).toImage(), QString::fromLatin1(name));
    }

    kivo_testing::XDesktop desktop;
};

TEST_F(OwnedNoticesTest, AJoinWindowsNoticeGoesUnderAnotherProgramsWindowRaisedOverIt) {
    KivoLoginDialog join;
    // Where it asks to be: the notice is placed from where the toolkit
    // believes its window stands.
    join.move(200, 150);
    join.show();
    ASSERT_TRUE(waitUntil([&] { return mapped(&join); }, kDeadlineMs));
    ASSERT_TRUE(waitUntil([&] { return desktop.focus() != 0 && join.isActiveWindow(); }, kDeadlineMs));
    // Read afresh: the window manager puts a window into a frame of its own
    // a little after it maps.
    const auto joinFrame = [&] { return desktop.topLevelOf(xid(&join)); };
    ASSERT_TRUE(waitUntil([&] { return join.geometry() == desktop.placeOf(xid(&join)); }, kDeadlineMs));

    KivoTipItem::showTopTip(&join, kivo_halla_demo::KivoWordings::m_room_ended, 600000, 16);
    auto* notice = join.findChild<KivoTipItem*>(QStringLiteral("SvTipItem"));
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(waitUntil([&] { return mapped(notice); }, kDeadlineMs));
    const QPoint noticeCentre = desktop.placeOf(xid(notice)).center();
    const auto noticeFrame = [&] { return desktop.topLevelOf(xid(notice)); };
    EXPECT_TRUE(desktop.placeOf(joinFrame()).contains(desktop.placeOf(xid(notice))))
        << "the notice is not over its window";
    EXPECT_TRUE(waitUntil([&] { return desktop.topLevelAt(noticeCentre) == noticeFrame(); }, kDeadlineMs))
        << "the notice shows over its window";
    EXPECT_FALSE(desktop.overrideRedirect(xid(notice))) << "kept from the window manager";
    EXPECT_EQ(desktop.transientFor(xid(notice)), xid(&join));
    EXPECT_TRUE(desktop.hasWindowType(xid(notice), "_NET_WM_WINDOW_TYPE_UTILITY"));
    EXPECT_TRUE(join.isActiveWindow()) << "the notice took the activation";

    const QRect joinPlace = desktop.placeOf(joinFrame());
    kivo_testing::OtherProgramWindow other;
    ASSERT_TRUE(other.startOver(joinPlace.adjusted(-20, -20, 20, 20))) << other.error().toStdString();
    // Up once it covers the join window's lower corner, away from the notice.
    const QPoint corner = joinPlace.bottomRight() - QPoint(10, 10);
    ASSERT_TRUE(waitUntil(
        [&] {
            const unsigned long top = desktop.topLevelAt(corner);
            return top != 0 && top != joinFrame();
        },
        kDeadlineMs));
    EXPECT_TRUE(waitUntil(
        [&] {
            const unsigned long top = desktop.topLevelAt(noticeCentre);
            return top != noticeFrame() && top != joinFrame();
        },
        kDeadlineMs))
        << "the notice lies over another program's window";
    kivo_testing::drainEvents();
    keepScreen("notice_under_another_program.png");

    // The join window brought back to the front brings its notice with it.
    desktop.activate(xid(&join));
    EXPECT_TRUE(waitUntil([&] { return desktop.topLevelAt(noticeCentre) == noticeFrame(); }, kDeadlineMs))
        << "the notice stayed under the other window";
    keepScreen("notice_back_with_its_window.png");
}

}  // namespace
