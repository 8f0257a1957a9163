// A shared window's watch ends with its share, end to end on a lone host on
// an X screen of this program's own, under a window manager (openbox): the
// teacher shares another program's window; minimised while shared, the
// room says so on the desktop; once the teacher has stopped the share,
// minimising that window again shows nothing. The scripted user tells each
// report of the window the capture makes after whatever notice it brought,
// so the report itself marks the end of what it could cause. The sharer
// sees the window it shares through the blue frame round it, with a window
// manager and without.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QRect>
#include <QWidget>

#include <memory>

#include "fixtures/two_clients.h"
#include "fixtures/window_by_window_screen.h"
#include "fixtures/window_manager.h"
#include "testing/other_program_window.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// The capture's reports: iconified, and mapped again after it.
const QString kMinimised = QStringLiteral("3");
const QString kRestored = QStringLiteral("4");

class WindowShareEndToEnd : public demo_test::LoneHostUnderWindowManager {
  protected:
    demo_test::ScriptedUser& host() { return *m_lone.host; }
    int reports(const QString& status) { return host().values("capture_window_status").count(status); }
    QStringList minimisedNotices() {
        const QString notice = QString::fromUtf8("共享的窗口已最小化");
        QStringList found;
        for (const QString& dialog : host().values("screen_dialog"))
            if (dialog.startsWith(notice))
                found << dialog;
        return found;
    }
    // Minimised, then shown again, each as the capture reports it.
    void minimiseAndRestore(QWidget* window, int round) {
        window->showMinimized();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return reports(kMinimised) == round; }, kDeadlineMs))
            << m_lone.report();
        window->showNormal();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return reports(kRestored) == round; }, kDeadlineMs))
            << m_lone.report();
    }
};

// On a desktop without a window manager.
class WindowShareOnABareDesktop : public WindowShareEndToEnd {
  protected:
    bool withWindowManager() const override { return false; }
};

// The teacher shares another program's window (xlogo, white with its black
// X): the frame shows round it, and inside the frame the window is what the
// screen shows, what a screenshot reads (window by window, as where windows
// of several visuals stand) and what lies on top for the pointer.
void theSharedWindowShowsInsideItsFrame(demo_test::LoneHost& lone) {
    ASSERT_NO_FATAL_FAILURE(lone.start({}, "zh_CN", {}, {"DEMO_E2E_DESKTOP_WALK=1"}));
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    kivo_testing::OtherProgramWindow other;
    ASSERT_TRUE(other.startOver(QRect(700, 450, 400, 300))) << other.error().toStdString();
    kivo_testing::XDesktop desktop;
    demo_test::ScriptedUser& host = *lone.host;
    // The picker offers it once it shows (its white near its corner).
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return demo_test::readRoot(QRect(720, 500, 1, 1)).pixelColor(0, 0) == Qt::white; },
        kDeadlineMs));
    host.process->WriteLine("share_screen window");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("screen_sharing") == "1"; },
                                        kDeadlineMs))
        << lone.report();
    host.process->WriteLine("share_target");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.values("share_target").isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    const QStringList target = host.lastValue("share_target").split(' ');
    ASSERT_EQ(target.value(0), "window") << lone.report();
    const unsigned long shared = target.value(1).toULong();
    const QRect place = desktop.placeOf(shared);
    ASSERT_FALSE(place.isEmpty());

    const QRect topEdge(place.center().x() - 8, place.top() - 4, 16, 4);
    const auto frameShows = [&] {
        const QImage seen = demo_test::screenshot(topEdge);
        return !seen.isNull() && seen.pixelColor(8, 2) == QColor("#0a84fe");
    };
    ASSERT_TRUE(kivo_testing::waitUntil(frameShows, kDeadlineMs)) << "the frame round the window";
    const QRect inside = place.adjusted(8, 8, -8, -8);
    const QImage onScreen = demo_test::readRoot(inside);
    ASSERT_FALSE(onScreen.isNull());
    EXPECT_NE(onScreen.pixelColor(4, 4), QColor(Qt::black)) << "the screen shows the window";
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return demo_test::screenshot(inside) == demo_test::readRoot(inside); }, kDeadlineMs))
        << "a screenshot shows inside the frame "
        << demo_test::screenshot(inside).pixelColor(4, 4).name().toStdString();
    EXPECT_EQ(desktop.topLevelAt(inside.center()), desktop.topLevelOf(shared))
        << "no window of the frame lies over the shared window";
}

TEST_F(WindowShareEndToEnd, TheSharedWindowShowsInsideItsFrame) {
    theSharedWindowShowsInsideItsFrame(m_lone);
}

TEST_F(WindowShareOnABareDesktop, TheSharedWindowShowsInsideItsFrame) {
    theSharedWindowShowsInsideItsFrame(m_lone);
}

TEST_F(WindowShareEndToEnd, MinimisingTheWindowAfterItsShareEndedShowsNothing) {
    // The capture takes the real screen and its windows.
    ASSERT_NO_FATAL_FAILURE(m_lone.start({}, "zh_CN", {}, {"DEMO_E2E_DESKTOP_WALK=1"}));
    ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    std::unique_ptr<QWidget> other =
        demo_test::showOtherWindow(QStringLiteral("notes"), QRect(900, 500, 400, 300));
    ASSERT_TRUE(other);
    host().process->WriteLine("share_screen window");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().lastValue("screen_sharing") == "1"; },
                                        kDeadlineMs))
        << m_lone.report();

    ASSERT_NO_FATAL_FAILURE(minimiseAndRestore(other.get(), 1));
    EXPECT_EQ(minimisedNotices().size(), 1) << "while shared it is told; " << m_lone.report();

    host().process->WriteLine("stop_screen");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host().has("screen_stop_confirmed") && host().lastValue("screen_sharing") == "0"; },
        kDeadlineMs))
        << m_lone.report();
    ASSERT_NO_FATAL_FAILURE(minimiseAndRestore(other.get(), 2));
    EXPECT_EQ(minimisedNotices().size(), 1) << m_lone.report();
}

// Each share takes the target its own pick chose: the teacher shares a
// window, stops, then shares the whole screen; the capture follows the
// window, then the screen, never the window of the share before.
TEST_F(WindowShareEndToEnd, AScreenShareAfterAWindowShareTakesTheScreen) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start({}, "zh_CN", {}, {"DEMO_E2E_DESKTOP_WALK=1"}));
    ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    std::unique_ptr<QWidget> other =
        demo_test::showOtherWindow(QStringLiteral("notes"), QRect(900, 500, 400, 300));
    ASSERT_TRUE(other);
    const auto target = [&] {
        const int asked = host().values("share_target").size() + 1;
        host().process->WriteLine("share_target");
        if (!kivo_testing::waitUntil([&] { return host().values("share_target").size() == asked; },
                                     kDeadlineMs))
            return QString();
        return host().lastValue("share_target");
    };
    const auto shareUntilShared = [&](const char* command) {
        host().process->WriteLine(command);
        return kivo_testing::waitUntil([&] { return host().lastValue("screen_sharing") == "1"; },
                                       kDeadlineMs);
    };

    ASSERT_TRUE(shareUntilShared("share_screen window")) << m_lone.report();
    EXPECT_EQ(target(), QStringLiteral("window %1").arg(other->winId())) << m_lone.report();
    EXPECT_FALSE(host().value("screen_picker_window").isEmpty()) << "its pick's own picture";
    host().process->WriteLine("stop_screen");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().lastValue("screen_sharing") == "0"; },
                                        kDeadlineMs))
        << m_lone.report();

    ASSERT_TRUE(shareUntilShared("share_screen")) << m_lone.report();
    EXPECT_EQ(target(), QStringLiteral("screen 1")) << m_lone.report();
    EXPECT_FALSE(host().has("screen_pick_unchosen")) << m_lone.report();
}

// Frames nobody sees cost nothing: the teacher minimises the room window;
// the student's stream goes on playing, but none of its frames is copied
// for a tile. Shown again from the task bar, the window paints the
// student's live picture at once, and every frame is copied again.
TEST(MinimisedRoomEndToEnd, NoFrameIsCopiedWhileTheRoomIsMinimisedAndItsTilesAreLiveWhenShown) {
    const std::string why = demo_test::WindowManager::missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    demo_test::WindowManager manager;
    ASSERT_TRUE(manager.start());
    demo_test::TwoClients clients({"DEMO_E2E_LANGUAGE=zh_CN", "DEMO_E2E_DESKTOP_WALK=1"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    const auto both = [&] { return clients.both(); };
    const QString paints = "paints " + clients.studentUid();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has(paints); }, kDeadlineMs)) << both();
    // How many of the next 20 frames the engine delivers the teacher copies.
    const auto copiedOfTwenty = [&] {
        const int asked = host.values("frames_counted").size() + 1;
        host.process->WriteLine("count_frames " + clients.studentUid().toStdString() + " 20");
        if (!kivo_testing::waitUntil([&] { return host.values("frames_counted").size() == asked; },
                                     kDeadlineMs))
            return -1;
        return host.lastValue("frames_counted").section(' ', 2).toInt();
    };
    // Shown: every frame, but one under way at either end of the count.
    EXPECT_GE(copiedOfTwenty(), 19) << both();

    host.process->WriteLine("minimise");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("minimised") != "0"; },
                                        kDeadlineMs))
        << both();
    // None, but one already handed over when the window went: on a loaded
    // machine the hand-over may lag the minimise.
    EXPECT_LE(copiedOfTwenty(), 1) << both();

    host.process->WriteLine("restore");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("minimised") == "0"; },
                                        kDeadlineMs))
        << both();
    host.process->WriteLine("watch_again");
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return host.lines().count(paints) == 2; }, kDeadlineMs))
        << both();
    EXPECT_GE(copiedOfTwenty(), 19) << both();
    host.process->WriteLine("save minimised_room_back");
    clients.stop();
}

}  // namespace
