// The devices of the room's settings window on a demo client, end to end
// against the local services: opened from the class list or the join window
// before any room,
// its lists hold the engine stand-in's cameras, microphones and speakers as
// in a room, no notice says a device is missing, the camera preview moves,
// and the microphone test's meter rises and falls with the stand-in
// microphone's sound; in a room the meter moves the same way, and every
// press of the speaker test plays its sound, as the first did.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// Whether the meter, while it shows a sound, goes up and then down again, or
// down and then up: its zeros (before the test starts, after it stops) do
// not count.
bool risesAndFalls(const QStringList& values) {
    QList<int> sounding;
    for (const QString& value : values) {
        if (value.toInt() > 0)
            sounding << value.toInt();
    }
    bool rose = false;
    bool fell = false;
    bool turned = false;
    for (int i = 1; i < sounding.size(); ++i) {
        const int step = sounding.at(i) - sounding.at(i - 1);
        if ((step > 0 && fell) || (step < 0 && rose))
            turned = true;
        rose = rose || step > 0;
        fell = fell || step < 0;
    }
    return turned;
}

// Whether, after the `press`th click of the speaker test, its button said
// stop, its meter showed the sound and the button came back to its start
// text when the sound ended.
bool speakerTestPlayed(const QStringList& lines, int press) {
    int clicks = 0;
    bool stopped = false;
    bool sounded = false;
    for (const QString& line : lines) {
        if (line == QLatin1String("speaker_clicked")) {
            ++clicks;
            stopped = sounded = false;
        } else if (clicks == press && line == QLatin1String("speaker_button stop")) {
            stopped = true;
        } else if (clicks == press && line.startsWith("speaker_meter ") &&
                   line.mid(14).toInt() > 0) {
            sounded = true;
        } else if (clicks == press && line == QLatin1String("speaker_button start") && stopped &&
                   sounded) {
            return true;
        }
    }
    return false;
}

class SettingsDevicesEndToEnd : public ::testing::Test {
  protected:
    void TearDown() override { m_lone.stop(); }
    demo_test::ScriptedUser& host() { return *m_lone.host; }
    std::string report() const { return m_lone.report(); }

    void expectTheMeterRisesAndFalls() {
        host().process->WriteLine("mic_test");
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return risesAndFalls(host().values("meter")); }, kDeadlineMs))
            << report();
    }

    demo_test::LoneHost m_lone;
};

// Opened from the class list, or from the join window before any login: the
// same devices as in a room, a moving preview, a meter that follows.
class SettingsDevicesBeforeAnyRoom : public SettingsDevicesEndToEnd,
                                     public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsDevicesBeforeAnyRoom, TheDevicesShowThePreviewMovesAndTheMeterFollows) {
    const bool joinWindow = std::string(GetParam()) == "join_window";
    ASSERT_NO_FATAL_FAILURE(m_lone.start({"1", joinWindow ? "login_hold" : "stay"}, "en"));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host().has(joinWindow ? "login_window 1" : "class_list_stay"); },
        kDeadlineMs))
        << report();
    host().process->WriteLine("general_settings");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().has("general_settings_shown"); },
                                        kDeadlineMs))
        << report();
    host().process->WriteLine("read_devices");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host().value("devices").isEmpty(); },
                                        kDeadlineMs))
        << report();
    const QStringList rows = host().value("devices").split(' ');
    ASSERT_EQ(rows.size(), 3) << report();
    for (const QString& count : rows)
        EXPECT_GT(count.toInt(), 0) << report();

    host().process->WriteLine("watch_preview");
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return host().has("preview_moves 5"); }, kDeadlineMs))
        << report();
    expectTheMeterRisesAndFalls();
    EXPECT_EQ(host().values("device_notice"), QStringList()) << report();
}

INSTANTIATE_TEST_SUITE_P(Openers, SettingsDevicesBeforeAnyRoom,
                         ::testing::Values("class_list", "join_window"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_F(SettingsDevicesEndToEnd, InARoomTheMeterFollowsTheMicrophone) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start({}, "en"));
    ASSERT_TRUE(m_lone.waitInRoom()) << report();
    expectTheMeterRisesAndFalls();
}

TEST_F(SettingsDevicesEndToEnd, EveryPressOfTheSpeakerTestPlaysItsSound) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start({}, "en"));
    ASSERT_TRUE(m_lone.waitInRoom()) << report();
    for (int press = 1; press <= 3; ++press) {
        host().process->WriteLine("speaker_test");
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return speakerTestPlayed(host().lines(), press); }, kDeadlineMs))
            << "press " << press << ": " << report();
    }
}

}  // namespace
