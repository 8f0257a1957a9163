// The room window as a lone host meets it under a window manager (openbox):
// at its smallest size the open member and cloud-disk panels leave every
// control of the window whole and their own buttons inside it, whether they
// opened before the window shrank or after; a double-click on its title
// only maximises and restores it, copying nothing (the class ID has a control
// of its own); in full screen, with the
// bars laid over the tiles, every name badge is clear of them.
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <string>

#include "fixtures/window_manager.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// The user's next "<key> ..." line after `command`, split at its blanks.
QStringList askUser(demo_test::ScriptedUser& user, const std::string& command, const QString& key) {
    const int before = user.values(key).size();
    user.process->WriteLine(command);
    if (!kivo_testing::waitUntil([&] { return user.values(key).size() > before; }, kDeadlineMs))
        return {};
    return user.values(key).last().split(' ');
}

// The screen rectangle of the user's first shown widget of that name; empty
// while none shows.
QRect whereOn(demo_test::ScriptedUser& user, const std::string& name) {
    const QStringList where =
        askUser(user, "where " + name, "where " + QString::fromStdString(name));
    if (where.size() < 4)
        return QRect();
    return QRect(where[0].toInt(), where[1].toInt(), where[2].toInt(), where[3].toInt());
}

class RoomWindowFitEndToEnd : public demo_test::LoneHostUnderWindowManager {
  protected:
    void joinIn() {
        ASSERT_NO_FATAL_FAILURE(m_lone.start({}, "zh_CN"));
        ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    }
    demo_test::ScriptedUser& host() { return *m_lone.host; }

    QStringList ask(const std::string& command, const QString& key) {
        return askUser(host(), command, key);
    }

    // Asks for the room window's state until it is `state`.
    bool waitForState(const QString& state) {
        return kivo_testing::waitUntil(
            [&] { return ask("window_state", "window_state").value(0) == state; }, kDeadlineMs);
    }

    QRect whereIs(const std::string& name) { return whereOn(host(), name); }
};

TEST_F(RoomWindowFitEndToEnd, AtItsSmallestSizeTheOpenMemberPanelCoversNoControl) {
    ASSERT_NO_FATAL_FAILURE(joinIn());
    ASSERT_EQ(ask("room_size 880 540", "room_size").value(0).toStdString(), "880x540")
        << m_lone.report();
    host().process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().has("member_panel 1"); }, kDeadlineMs))
        << m_lone.report();
    const QStringList covered = ask("covered_controls", "covered_controls");
    EXPECT_EQ(covered.join(' ').toStdString(), "0 -") << m_lone.report();
    // Grown again, the panel takes its full height back and still covers nothing.
    ASSERT_EQ(ask("room_size 1280 840", "room_size").value(0).toStdString(), "1280x840");
    EXPECT_EQ(ask("covered_controls", "covered_controls").join(' ').toStdString(), "0 -");
}

// Opened at a large size, then the window made its smallest, as a person
// drags its edge: each panel moves in between the bars.
TEST_F(RoomWindowFitEndToEnd, PanelsOpenedBeforeTheWindowShrinksCoverNoControl) {
    ASSERT_NO_FATAL_FAILURE(joinIn());
    ASSERT_EQ(ask("room_size 1280 840", "room_size").value(0).toStdString(), "1280x840");
    host().process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().has("member_panel 1"); }, kDeadlineMs))
        << m_lone.report();
    ASSERT_EQ(ask("room_size 880 540", "room_size").value(0).toStdString(), "880x540");
    EXPECT_EQ(ask("covered_controls", "covered_controls").join(' ').toStdString(), "0 -")
        << m_lone.report();
    ASSERT_EQ(ask("room_size 1280 840", "room_size").value(0).toStdString(), "1280x840");
    host().process->WriteLine("disk_open");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().lastValue("disk_window") == "1"; },
                                        kDeadlineMs))
        << m_lone.report();
    ASSERT_EQ(ask("room_size 880 540", "room_size").value(0).toStdString(), "880x540");
    EXPECT_EQ(ask("covered_controls courseware_disk", "covered_controls").join(' ').toStdString(),
              "0 -")
        << m_lone.report();
    EXPECT_EQ(ask("covered_controls", "covered_controls").join(' ').toStdString(), "0 -");
}

TEST_F(RoomWindowFitEndToEnd, ADoubleClickOnTheTitleOnlyMaximisesAndRestores) {
    ASSERT_NO_FATAL_FAILURE(joinIn());
    ASSERT_TRUE(waitForState("normal")) << m_lone.report();
    kivo_testing::XDesktop desktop;
    // On the title's text, in its middle.
    const auto doubleClickTitle = [&] {
        const QRect title = whereIs("KivoTitleBar");
        ASSERT_FALSE(title.isEmpty()) << m_lone.report();
        desktop.moveTo(title.center());
        desktop.doubleClick();
    };
    // The class ID would be copied on the double-click itself, before the
    // window manager maximises or restores the window.
    const QString roomId = host().value("room");
    ASSERT_NO_FATAL_FAILURE(doubleClickTitle());
    ASSERT_TRUE(waitForState("maximised")) << m_lone.report();
    EXPECT_NE(ask("clipboard", "clipboard").join(' ').toStdString(), roomId.toStdString());
    ASSERT_NO_FATAL_FAILURE(doubleClickTitle());
    ASSERT_TRUE(waitForState("normal")) << m_lone.report();
    EXPECT_NE(ask("clipboard", "clipboard").join(' ').toStdString(), roomId.toStdString());
}

TEST_F(RoomWindowFitEndToEnd, InFullScreenEveryNameBadgeIsClearOfTheBars) {
    ASSERT_NO_FATAL_FAILURE(joinIn());
    ASSERT_EQ(ask("full_screen", "full_screen").value(0).toStdString(), "1") << m_lone.report();
    const QStringList badges = ask("badges_clear", "badges_clear");
    ASSERT_GE(badges.size(), 3) << m_lone.report();
    EXPECT_GE(badges[1].toInt(), 1) << "the host's own tile shows its name";
    EXPECT_EQ(badges[0].toStdString(), "1") << badges.join(' ').toStdString();
}

}  // namespace
