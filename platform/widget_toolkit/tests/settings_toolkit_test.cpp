// What the settings window takes from the toolkit: top tips, named dialogs,
// the window's hidden report and the machine figures read from /proc.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_mac_utils.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "testing/qt_wait.h"

namespace {

TEST(SettingsToolkitTest, ATopTipSitsCentredBelowTheTopAndGoesAfterItsTime) {
    // The record is static and shared by the tests of this process. Without emptying it, the size
    // and the index used at the end would include earlier calls.
    KivoIndicatorWrapper::clearRecorded();
    // Without a window there is no tip, and the call is not recorded either: only the two later
    // calls appear in the list.
    EXPECT_EQ(KivoIndicatorWrapper::showTopTip(nullptr, 3, "x", 10, 0), nullptr);
    QWidget window;
    window.resize(500, 400);
    window.show();
    // QPointer turns null when the label is destroyed, which is how its end is observed. With a
    // minute to live, this tip cannot run out by itself before the second one replaces it.
    QPointer<QLabel> first = KivoIndicatorWrapper::showTopTip(&window, 2, "uploaded", 60000, 46);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->y(), 46);
    EXPECT_EQ(first->x(), (500 - first->width()) / 2);
    EXPECT_EQ(first->property("tip_kind").toInt(), 2);
    EXPECT_TRUE(first->isVisible());

    QPointer<QLabel> second = KivoIndicatorWrapper::showTopTip(&window, 3, "failed", 30, 46);
    // The old tip has to be gone as soon as showTopTip returns, whereas the second one ends by
    // time and is waited for.
    EXPECT_TRUE(first.isNull()) << "a new tip replaces the shown one";
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return second.isNull(); }));

    const auto calls = KivoIndicatorWrapper::recordedCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.at(1).what, "top_tip");
    EXPECT_EQ(calls.at(1).target, &window);
    EXPECT_EQ(calls.at(1).kind, 3);
    EXPECT_EQ(calls.at(1).text, "failed");
    EXPECT_EQ(calls.at(1).durationMs, 30);
    EXPECT_EQ(calls.at(1).offset, 46);
}

TEST(SettingsToolkitTest, ALongTopTipWrapsInsideItsWindow) {
    QWidget window;
    window.resize(200, 100);
    // Two hundred letters without a space offer no word boundary to wrap at, yet the label must
    // stay within the window. Centred, a label 300 wide would start at (200 - 300) / 2 = -50.
    QLabel* tip = KivoIndicatorWrapper::showTopTip(&window, 0, QString(200, 'w'), 1000, 0);
    EXPECT_LE(tip->width(), 200);
    EXPECT_GE(tip->x(), 0);
}

TEST(SettingsToolkitTest, NamedDialogsAreFoundUntilClosedAndPreparedBeforeShowing) {
    QWidget window;
    window.show();
    KivoIndicatorWrapper::DialogParam param;
    EXPECT_EQ(param.style, "dialog_room");
    param.style = "dialog_common";
    param.identifier = "privacy";
    param.showImmediately = false;
    // Starts as true so that the check below also fails if prepare is never called.
    bool visibleWhenPrepared = true;
    param.prepare = [&](QDialog* dialog) { visibleWhenPrepared = dialog->isVisible(); };
    int pressed = -1;
    QPointer<QDialog> dialog = KivoIndicatorWrapper::showDialog(
        &window, "text", {"Cancel", "OK"}, [&](int index) { pressed = index; }, param);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(visibleWhenPrepared);
    EXPECT_FALSE(dialog->isVisible()) << "the caller shows it";
    EXPECT_EQ(dialog->property("dialog_style").toString(), "dialog_common");
    // The name is registered as soon as the dialog is made, even while it is still hidden.
    EXPECT_TRUE(KivoIndicatorWrapper::hasDialog(&window, "privacy"));
    EXPECT_FALSE(KivoIndicatorWrapper::hasDialog(&window, "other"));
    EXPECT_FALSE(KivoIndicatorWrapper::hasDialog(&window, ""));
    dialog->show();

    // Inside its handler the dialog no longer counts: the handler may open the next.
    bool namedInHandler = true;
    KivoIndicatorWrapper::DialogParam second;
    // Reuses the name while the first dialog is still open, so two dialogs answer to it until one
    // closes.
    second.identifier = "privacy";
    QPointer<QDialog> next = KivoIndicatorWrapper::showDialog(
        &window, "again", {"OK"},
        [&](int) { namedInHandler = KivoIndicatorWrapper::hasDialog(&window, "privacy"); }, second);
    // Buttons are named by their index, so this is "OK", and the handler receives 1.
    dialog->findChild<QPushButton*>("indicator_dialog_button_1")->click();
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(KivoIndicatorWrapper::hasDialog(&window, "privacy")) << "the second is still open";
    KivoIndicatorWrapper::hideDialog(&window, "privacy");
    EXPECT_FALSE(KivoIndicatorWrapper::hasDialog(&window, "privacy"));
    // The names are free at once, but the dialog objects may be destroyed later, so their end is
    // waited for.
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return dialog.isNull() && next.isNull(); }));
    EXPECT_TRUE(namedInHandler) << "hideDialog closes without running a button";
}

TEST(SettingsToolkitTest, AWindowReportsBeingHiddenOncePerHide) {
    KivoWindow window("w");
    QSignalSpy hidden(&window, &KivoWindow::hiddenRequest);
    window.hide();
    EXPECT_EQ(hidden.count(), 0) << "never shown";
    window.show();
    window.hide();
    // Hiding a window that is already hidden reports nothing.
    window.hide();
    EXPECT_EQ(hidden.count(), 1);
    window.show();
    // Closing a visible window hides it too, so it counts like hide().
    window.close();
    EXPECT_EQ(hidden.count(), 2);
}

TEST(SettingsToolkitTest, ProcParsers) {
    // The first model line wins, and the tab before the colon and the blank after it are not part
    // of the result.
    EXPECT_EQ(kivo_proc::cpuModel("processor\t: 0\nvendor_id\t: X\nmodel name\t: Kivo CPU @ 3.00GHz\n"
                                  "model name\t: second\n"),
              "Kivo CPU @ 3.00GHz");
    EXPECT_EQ(kivo_proc::cpuModel("processor : 0\n"), "");
    EXPECT_EQ(kivo_proc::cpuModel("model name:tight\n"), "tight");

    qint64 total = 0;
    qint64 available = 0;
    ASSERT_TRUE(kivo_proc::memoryKb("MemTotal:       16384000 kB\nMemFree:  1 kB\n"
                                    "MemAvailable:    8192000 kB\n",
                                    &total, &available));
    EXPECT_EQ(total, 16384000);
    EXPECT_EQ(available, 8192000);
    // Both figures are required: a text without MemAvailable fails even though the total was
    // found.
    EXPECT_FALSE(kivo_proc::memoryKb("MemTotal: 5 kB\n", &total, &available));

    quint64 ticks = 0;
    quint64 idle = 0;
    // user nice system idle iowait irq softirq steal guest guest_nice
    ASSERT_TRUE(kivo_proc::machineTicks("cpu  10 2 3 40 5 1 1 0 7 7\ncpu0 1 1 1 1 1 1 1 1\n",
                                        &ticks, &idle));
    // Sums the first eight fields: 10 + 2 + 3 + 40 + 5 + 1 + 1 + 0 = 62. Leaving out the two guest
    // fields avoids counting that time twice.
    EXPECT_EQ(ticks, 62u) << "guest time is already in user time";
    // Waiting for I/O counts as idle: 40 + 5.
    EXPECT_EQ(idle, 45u);
    // A line for a single core does not stand in for the machine's "cpu" line, and a field that is
    // not a number fails the parse.
    EXPECT_FALSE(kivo_proc::machineTicks("cpu0 1 2 3 4\n", &ticks, &idle));
    EXPECT_FALSE(kivo_proc::machineTicks("cpu 1 x 3 4\n", &ticks, &idle));

    // A name with spaces and a parenthesis of its own.
    ASSERT_TRUE(kivo_proc::processTicks(
        "42 (a b) c) S 1 42 42 0 -1 4194304 100 0 0 0 17 5 0 0 20 0 1 0 100 1000 10", &ticks));
    // Fields are counted from the last ')', because the name may contain one. The user and system
    // ticks are the 12th and 13th fields after it, 17 + 5 = 22; counting from the first ')' would
    // shift them by one.
    EXPECT_EQ(ticks, 22u);
    ASSERT_TRUE(kivo_proc::processTicks("42 (x) S 1 42 42 0 -1 4194304 100 0 0 0 17 5", &ticks))
        << "cut right after stime";
    EXPECT_EQ(ticks, 22u);
    EXPECT_FALSE(kivo_proc::processTicks("42 no name", &ticks));
    // Too few fields fail instead of yielding a partial sum.
    EXPECT_FALSE(kivo_proc::processTicks("42 (x) S 1", &ticks));
}

TEST(SettingsToolkitTest, FiguresOfThisMachine) {
    EXPECT_FALSE(KivoMacUtils::getCpuInfo().isEmpty());
    const int total = KivoMacUtils::getMemoryMBSize();
    EXPECT_GT(total, 0);
    QFile meminfo("/proc/meminfo");
    ASSERT_TRUE(meminfo.open(QIODevice::ReadOnly));
    qint64 totalKb = 0;
    qint64 availableKb = 0;
    ASSERT_TRUE(kivo_proc::memoryKb(meminfo.readAll(), &totalKb, &availableKb));
    // The file counts in units of 1024 bytes, so 16384000 kB would give 16000. The division drops
    // the remainder on both sides.
    EXPECT_EQ(total, totalKb / 1024) << "mebibytes";
    const int used = KivoMacUtils::getUsedMemoryMBSize();
    EXPECT_GT(used, 0);
    EXPECT_LE(used, total);
    // Usage is measured between two calls, so these first ones only set the starting point and
    // their results are dropped.
    KivoMacUtils::getCpuTotalUsage();
    KivoMacUtils::getCpuSelfUsage();
    // Burn some CPU so that both deltas are real.
    volatile double sink = 0;
    // Writing to a volatile keeps the compiler from removing the loop as useless work.
    for (int i = 0; i < 2000000; ++i)
        sink = sink + i * 0.5;
    const double machine = KivoMacUtils::getCpuTotalUsage();
    const double self = KivoMacUtils::getCpuSelfUsage();
    EXPECT_GE(machine, 0.0);
    // The two figures have different upper bounds here, 1.0 for the machine and 100.0 for the
    // process.
    EXPECT_LE(machine, 1.0);
    EXPECT_GE(self, 0.0);
    EXPECT_LE(self, 100.0);
}

}  // namespace
