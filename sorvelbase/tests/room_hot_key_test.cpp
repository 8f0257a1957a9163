/*
 * Checks how a hot key collection creates, logs, switches, removes and reports the shortcuts of a
 * window. Each test builds the collection on a QWidget, which starts it with Esc and Space, then
 * acts through enableHotKey or a simulated key press. Results are read back from the held
 * shortcuts, the captured log or the hotKeyRequested signal. The order of the list matters, since
 * the tests address shortcuts by index.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include "common/widgets/kivo_room_hot_key_collection.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

namespace {

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

TEST(RoomHotKeyTest, StartsWithEscAndSpaceOnAWidgetOnly) {
    LogCapture capture;
    QWidget window;
    {
        // The inner scope ends the collection while the window lives on, so the empty child list
        // afterwards shows that the collection itself removed its shortcuts.
        KivoRoomHotKeyCollection keys(&window);
        ASSERT_EQ(keys.count(), 2);
        EXPECT_EQ(keys.shortcuts().at(0)->key(), QKeySequence(Qt::Key_Escape));
        EXPECT_EQ(keys.shortcuts().at(1)->key(), QKeySequence(Qt::Key_Space));
        EXPECT_TRUE(keys.shortcuts().at(0)->isEnabled());
        EXPECT_EQ(capture.count(LogChannel::kNotice, "add a new shortcut: Esc, enable: true, current count: 1"), 1);
        EXPECT_EQ(capture.count(LogChannel::kNotice, "add a new shortcut: Space, enable: true, current count: 2"), 1);
    }
    EXPECT_EQ(capture.count(LogChannel::kNotice, "clear hot key list, count: 2"), 1);
    EXPECT_TRUE(window.findChildren<QShortcut*>().isEmpty());

    capture.clear();
    // Neither a plain QObject nor null is a widget, so both collections stay empty and log
    // nothing. The capture is cleared first to keep the earlier lines out of that check.
    QObject plain;
    KivoRoomHotKeyCollection orphan(&plain);
    KivoRoomHotKeyCollection none(nullptr);
    EXPECT_EQ(orphan.count(), 0);
    EXPECT_EQ(none.count(), 0);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(RoomHotKeyTest, DisableEnableRemoveAndAbsentKeys) {
    QWidget window;
    KivoRoomHotKeyCollection keys(&window);
    QShortcut* esc = keys.shortcuts().at(0);
    // With the last argument false the shortcut stays in the list and only its enabled state
    // changes. With it true, as below, the shortcut is taken out and Space moves up to index 0.
    keys.enableHotKey("Esc", false, false);
    EXPECT_EQ(keys.count(), 2);
    EXPECT_FALSE(esc->isEnabled());
    keys.enableHotKey("Esc", true, false);
    EXPECT_EQ(keys.count(), 2);
    EXPECT_TRUE(esc->isEnabled());
    keys.enableHotKey("Esc", false, true);
    EXPECT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.shortcuts().at(0)->key(), QKeySequence(Qt::Key_Space));

    keys.enableHotKey("Esc", false, true);  // not held: nothing added
    EXPECT_EQ(keys.count(), 1);
    keys.enableHotKey("F5", false, false);  // not held: a disabled one
    ASSERT_EQ(keys.count(), 2);
    EXPECT_FALSE(keys.shortcuts().at(1)->isEnabled());
    // Space and F5 are held here. The lower-case text matches neither, so a third shortcut is
    // added.
    keys.enableHotKey("space", true, false);  // the text is compared exactly
    EXPECT_EQ(keys.count(), 3);
}

TEST(RoomHotKeyTest, SpaceOnTheActiveWindowIsReported) {
    QWidget window;
    KivoRoomHotKeyCollection keys(&window);
    QSignalSpy requested(&keys, &KivoRoomHotKeyCollection::hotKeyRequested);
    window.show();
    window.activateWindow();
    // A window shortcut fires only while its window is active, so the test waits for that before
    // sending the key.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return window.isActiveWindow(); }));
    QTest::keyClick(&window, Qt::Key_Space);
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), "Space");
    keys.enableHotKey("Space", false, false);
    QTest::keyClick(&window, Qt::Key_Space);
    // The spy keeps its earlier entry, so a count still at 1 means the second press reported
    // nothing.
    EXPECT_EQ(requested.count(), 1);
}

}  // namespace
