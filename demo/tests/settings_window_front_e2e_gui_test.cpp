// The room's settings window comes to the front on a demo client, end to end
// against the local services, on an X display without a window manager (with
// and without a compositing manager): the
// host clicks the room window and at once presses Q, and the settings
// window shows over the room window with the keyboard focus; closed, and
// asked for again the same way after the click raised the room window, it
// comes to the front again, also over a whiteboard shared after a media
// share; once closed, the room window has the keyboard focus again,
// with no click; and after a line typed in the chat's send box, a click on
// the video area takes the keyboard out of the box, so that Q opens the
// settings, while a click in the box still types there.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <QJsonValue>
#include <QMouseEvent>
#include <QRect>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>
#include <utility>

#include "fixtures/local_services_calls.h"
#include "fixtures/lone_host.h"
#include "fixtures/two_clients.h"
#include "testing/compositing_manager.h"
#include "testing/media_fixtures.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// The client's least interval between two chat lines, and a margin.
constexpr qint64 kSendIntervalMs = 700;

// Another program's window that counts the clicks it takes.
class ClickedWindow : public QWidget {
  public:
    int clicks = 0;

  protected:
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

// With a compositing manager or without.
class SettingsWindowFrontEndToEnd : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        const std::string missing = kivo_testing::CompositingManager::missing();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(GetParam() ? m_compositor.start() : m_compositor.stop());
    }
    void TearDown() override { m_lone.stop(); }
    demo_test::ScriptedUser& host() { return *m_lone.host; }
    std::string report() const { return m_lone.report(); }

    // Q pressed over the room window; true once the settings window is in
    // front with the focus.
    bool pressQ() {
        host().process->WriteLine("room_key q");
        return kivo_testing::waitUntil(
            [&] { return host().has("room_key q") && host().lastValue("settings_front") == "1"; },
            kDeadlineMs);
    }

    // The settings window's close button clicked; true once it is closed
    // and the room window has the keyboard focus back.
    bool closeSettings() {
        host().process->WriteLine("close_settings");
        return kivo_testing::waitUntil(
            [&] {
                return host().has("settings_closed") && host().lastValue("settings_front") == "0" &&
                       host().lastValue("room_focus") == "1";
            },
            kDeadlineMs);
    }

    kivo_testing::CompositingManager m_compositor;
    demo_test::LoneHost m_lone;
};

TEST_P(SettingsWindowFrontEndToEnd, TheQKeyBringsTheSettingsWindowToTheFrontEachTime) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start({}, "zh_CN"));
    ASSERT_TRUE(m_lone.waitInRoom()) << report();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().value("settings_front") == "0"; },
                                        kDeadlineMs))
        << report();

    EXPECT_TRUE(pressQ()) << report();
    host().process->WriteLine("close_settings");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host().has("settings_closed") && host().lastValue("settings_front") == "0"; },
        kDeadlineMs))
        << report();
    EXPECT_TRUE(pressQ()) << "opened a second time: " << report();
}

TEST_P(SettingsWindowFrontEndToEnd, ClosedItHandsTheKeyboardBackToTheRoomWindow) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start({}, "en"));
    ASSERT_TRUE(m_lone.waitInRoom()) << report();
    ASSERT_TRUE(pressQ()) << report();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().lastValue("room_focus") == "0"; },
                                        kDeadlineMs))
        << "the settings window has it: " << report();
    host().process->WriteLine("close_settings");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host().has("settings_closed") && host().lastValue("room_focus") == "1"; },
        kDeadlineMs))
        << report();
}

// The player of a media share had the keyboard focus (the person paused it
// from its menu); with the share closed and a whiteboard shared after it,
// the settings closed by their close button hand the focus back to the room
// window itself, not to the next widget of its tab order (the chat's send
// box, which takes the letters as text): Q opens them again. The scripted
// user keeps its own whiteboard view off the screen, where it would lie over
// the room window's title bar.
TEST_P(SettingsWindowFrontEndToEnd, TheQKeyOpensTheSettingsAgainOverAWhiteboardSharedAfterAMedia) {
    QTemporaryDir media;
    ASSERT_TRUE(media.isValid());
    const std::string clip = media.filePath("clip.mp4").toStdString();
    ASSERT_TRUE(kivo::testing::WriteMp4(clip, kivo::testing::RedBlueSeconds(20)));
    ASSERT_NO_FATAL_FAILURE(
        m_lone.start({}, "zh_CN", {"--media", clip}, {"DEMO_E2E_DESKTOP_WALK=1"}));
    ASSERT_TRUE(m_lone.waitInRoom()) << report();
    ASSERT_TRUE(pressQ()) << report();
    ASSERT_TRUE(closeSettings()) << report();

    for (const auto& [command, state] : {std::pair("cloud_disk clip.mp4", "playing"),
                                         std::pair("media pause 0", "paused")}) {
        host().process->WriteLine(command);
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&, state = state] { return host().lastValue("media_state") == state; }, kDeadlineMs))
            << command << ": " << report();
    }
    host().process->WriteLine("share_close");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host().has("share_close_confirmed") && host().lastValue("share_mode") == "1"; },
        kDeadlineMs))
        << report();
    host().process->WriteLine("share_whiteboard");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().lastValue("share_mode") == "2"; },
                                        kDeadlineMs))
        << report();

    EXPECT_TRUE(pressQ()) << report();
    ASSERT_TRUE(closeSettings()) << report();
    EXPECT_TRUE(pressQ()) << "opened a second time: " << report();
}

// A click on the camera list of the settings window, then Escape at once:
// the key closes the list alone; the next Escape closes the settings.
TEST_P(SettingsWindowFrontEndToEnd, EscapeInAnOpenDeviceListClosesTheListAndOnlyThenTheSettings) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start({}, "zh_CN"));
    ASSERT_TRUE(m_lone.waitInRoom()) << report();
    ASSERT_TRUE(pressQ()) << report();
    host().process->WriteLine("device_list_escape");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().has("device_list_escape") &&
                                                     !host().value("device_list_closed").isEmpty(); },
                                        kDeadlineMs))
        << report();
    EXPECT_EQ(host().value("device_list_closed"), "1") << report();
    EXPECT_EQ(host().lastValue("settings_front"), "1") << report();

    host().process->WriteLine("settings_escape");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host().has("settings_escape") && host().lastValue("settings_front") == "0"; },
        kDeadlineMs))
        << report();
}

// Another program's window that stays on top (a sharer's member list) lies
// over the left part of the room window's title bar: the person clicks
// where their own title bar shows, then presses Q.
TEST_P(SettingsWindowFrontEndToEnd, TheQKeyReachesTheRoomWindowPastAWindowOverItsTitleBar) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start({}, "zh_CN"));
    ASSERT_TRUE(m_lone.waitInRoom()) << report();
    host().process->WriteLine("where kivo_title_bar");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host().value("where").isEmpty(); },
                                        kDeadlineMs))
        << report();
    const QStringList parts = host().value("where").split(' ');
    ASSERT_EQ(parts.size(), 6) << host().value("where").toStdString();
    const QRect bar(parts[1].toInt(), parts[2].toInt(), parts[3].toInt(), parts[4].toInt());

    ClickedWindow cover;
    cover.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    cover.setAttribute(Qt::WA_ShowWithoutActivating);
    cover.setGeometry(bar.x(), bar.y(), bar.width() * 3 / 16, bar.height() + 40);
    cover.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return cover.windowHandle()->isExposed(); },
                                        kDeadlineMs));

    EXPECT_TRUE(pressQ()) << report();
    EXPECT_EQ(cover.clicks, 0) << "the click landed on the other window";
}

// A user typing in the chat's send box through the X server, as a person
// does: a click on the box, then the keys.
class ChatTypist {
  public:
    ChatTypist(demo_test::ScriptedUser& user, kivo::testing::FakeService& services)
        : m_user(user), m_services(services) {}

    // What the box holds, once the client answered: "<face|page> <text>".
    QString askDraft() {
        const int asked = m_user.values("chat_draft").size();
        m_user.process->WriteLine("chat_draft");
        if (!kivo_testing::waitUntil([&] { return m_user.values("chat_draft").size() > asked; },
                                     kDeadlineMs))
            return QStringLiteral("<no answer>");
        return m_user.values("chat_draft").last();
    }
    QString draft() { return askDraft().section(' ', 1); }

    // The box's page comes up with a first line, as in a class under way.
    bool bringUpThePage() {
        m_user.process->WriteLine("chat first");
        const bool up = kivo_testing::waitUntil([&] { return askDraft().startsWith("page"); },
                                                kDeadlineMs);
        m_sinceLine.start();
        return up;
    }

    // The line typed and sent once the last one is far enough behind; true
    // once the services have it.
    bool typeLine(const QString& text) {
        kivo_testing::waitUntil([&] { return m_sinceLine.hasExpired(kSendIntervalMs); },
                                kDeadlineMs);
        const int typed = m_user.values("chat_typed").size();
        m_user.process->WriteLine("type_chat server " + text.toStdString());
        const bool sent = kivo_testing::waitUntil(
            [&] {
                if (m_user.values("chat_typed").size() <= typed)
                    return false;
                for (const QJsonValue& line :
                     local_services::roomRequests(m_services, "/im/send_message")) {
                    if (line.toObject().value("message_content").toString() == text)
                        return true;
                }
                return false;
            },
            kDeadlineMs);
        m_sinceLine.start();
        return sent;
    }

  private:
    demo_test::ScriptedUser& m_user;
    kivo::testing::FakeService& m_services;
    QElapsedTimer m_sinceLine;
};

// Three members fill three cells of the teacher's grid, the fourth is empty.
// With the teacher's keyboard in the chat's send box after a line, a click
// on the empty cell, then Q at once, opens the settings instead of typing
// the letter; so does a click on a tile; a click in the box itself types
// there.
TEST(SettingsWindowKeysEndToEnd, AClickOnTheVideoAreaTakesTheKeyboardOutOfTheChatsSendBox) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    std::unique_ptr<demo_test::ScriptedUser> third;
    ASSERT_NO_FATAL_FAILURE(clients.joinThird("Cid", &third));
    demo_test::ScriptedUser& host = clients.host();
    ChatTypist typist(host, clients.services());
    ASSERT_TRUE(typist.bringUpThePage()) << host.report().toStdString();

    for (const char* click : {"video_key", "tile_key"}) {
        ASSERT_TRUE(typist.typeLine(QStringLiteral("hello"))) << host.report().toStdString();
        const std::string command = std::string(click) + " q";
        host.process->WriteLine(command);
        // Either the settings open, or the letter lands in the box.
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                return host.has(QString::fromStdString(command)) &&
                       (host.lastValue("settings_front") == "1" || !typist.draft().isEmpty());
            },
            kDeadlineMs))
            << host.report().toStdString();
        EXPECT_EQ(host.lastValue("settings_front"), "1") << click << ": " << host.report().toStdString();
        EXPECT_EQ(typist.draft(), QString()) << click;
        host.process->WriteLine("close_settings");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host.lastValue("settings_front") == "0"; }, kDeadlineMs))
            << host.report().toStdString();
    }

    // A click in the box itself keeps the letters there.
    const int shots = host.values("settings_front_shot").size();
    EXPECT_TRUE(typist.typeLine(QStringLiteral("q"))) << host.report().toStdString();
    EXPECT_EQ(host.values("settings_front_shot").size(), shots) << host.report().toStdString();
    third->stop();
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(Desktops,
                         SettingsWindowFrontEndToEnd,
                         ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Compositing" : "Unblended");
                         });

}  // namespace
