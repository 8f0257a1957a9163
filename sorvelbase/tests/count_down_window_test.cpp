// The count-down window on real widgets offscreen: the shown numbers, the
// end signals and deletion, following the parent, its round background.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include "testing/qt_wait.h"
#include "ui/in_room/t_count_down_window.h"

using kivo_testing::waitUntil;
using sorvel::inroom::ui::TCountDownWindow;

namespace {

QLabel* numberLabel(TCountDownWindow* window) {
    return window->findChildren<QLabel*>().value(0);
}

// Starts the window with fast ticks and records the number after each one.
QStringList countDown(TCountDownWindow* window, QSignalSpy* finished, QSignalSpy* closed) {
    QStringList shown;
    window->setTickInterval(10);
    QObject::connect(window->findChild<QTimer*>(), &QTimer::timeout, window,
                     [&shown, window] { shown << numberLabel(window)->text(); });
    QPointer<TCountDownWindow> guard(window);
    window->show();
    window->start();
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }));
    EXPECT_EQ(finished->count(), 1);
    EXPECT_EQ(closed->count(), 1);
    return shown;
}

TEST(CountDownWindowTest, CountsDownToZeroThenFinishesClosesAndIsDeleted) {
    auto* window = new TCountDownWindow(3);
    EXPECT_EQ(numberLabel(window)->text(), "3");
    QStringList order;
    QObject::connect(window, &TCountDownWindow::finished, [&] { order << "finished"; });
    QObject::connect(window, &TCountDownWindow::closed, [&] { order << "closed"; });
    QSignalSpy finished(window, &TCountDownWindow::finished);
    QSignalSpy closed(window, &TCountDownWindow::closed);
    EXPECT_EQ(countDown(window, &finished, &closed), QStringList({"2", "1", "0"}));
    EXPECT_EQ(order, QStringList({"finished", "closed"}));
}

TEST(CountDownWindowTest, StartedAtZeroShowsZeroNotMinusOne) {
    auto* window = new TCountDownWindow(0);
    QSignalSpy finished(window, &TCountDownWindow::finished);
    QSignalSpy closed(window, &TCountDownWindow::closed);
    EXPECT_EQ(countDown(window, &finished, &closed), QStringList({"0"}));
}

TEST(CountDownWindowTest, StopAndSetCountAndOtherClose) {
    auto* window = new TCountDownWindow(5);
    window->setTickInterval(5);
    QSignalSpy finished(window, &TCountDownWindow::finished);
    QSignalSpy closed(window, &TCountDownWindow::closed);
    window->setCount(9);
    EXPECT_EQ(numberLabel(window)->text(), "9");
    window->start();
    window->stop();
    // Past a few ticks: a tick still due would have counted down.
    ASSERT_TRUE(kivo_testing::waitPastDelay(3 * 5));
    EXPECT_EQ(numberLabel(window)->text(), "9");
    QPointer<TCountDownWindow> guard(window);
    window->close();
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(closed.count(), 1);
}

TEST(CountDownWindowTest, FollowsItsParentsShowAndHide) {
    QWidget parent;
    parent.show();
    auto* window = new TCountDownWindow(3, &parent);
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    parent.hide();
    EXPECT_FALSE(window->isVisible());
    parent.show();
    EXPECT_TRUE(window->isVisible());
}

TEST(CountDownWindowTest, PaintsABlackEllipseWithTransparentCorners) {
    TCountDownWindow window(3);
    window.setText(QStringLiteral("Sharing starts"));
    window.show();
    const QImage image = window.grab().toImage();
    ASSERT_EQ(image.size(), QSize(270, 270));
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(image.pixel(267, 267)), 0);
    const QRgb inside = image.pixel(20, 135);
    EXPECT_NEAR(qAlpha(inside), 230, 2);
    EXPECT_EQ(qRed(inside), 0);
}

TEST(CountDownWindowTest, TicksOncePerSecondAtRealTiming) {
    auto* window = new TCountDownWindow(1);
    QSignalSpy finished(window, &TCountDownWindow::finished);
    QElapsedTimer clock;
    clock.start();
    window->start();
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    // A coarse timer may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 940);
}

}  // namespace
