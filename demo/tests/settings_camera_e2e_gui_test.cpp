// Choosing another camera in the settings window, between two demo clients
// end to end, in simplified Chinese and in English: the local services and
// two processes of the scripted user, as in the two-client test. The student
// opens the settings window from the bottom tool bar's camera menu (its
// settings button), goes to the camera page and picks the engine stand-in's
// second camera, which paints the opposite hue; the page's preview and the
// host's tile of the student both move in that hue. The camera menu, opened
// with the camera off, previews the camera in the room menus' look.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

class SettingsCameraEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(SettingsCameraEndToEnd, TheSecondCameraTurnsThePreviewAndTheHostsTile) {
    demo_test::TwoClients clients({std::string("DEMO_E2E_LANGUAGE=") + GetParam()});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const auto both = [&] { return clients.both(); };
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("paints " + clients.studentUid()); }, kDeadlineMs))
        << both();

    host.process->WriteLine("watch_turned " + clients.studentUid().toStdString());
    student.process->WriteLine("settings_camera");
    // The first camera's preview shows before the pick; the second's after.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return student.has("settings_camera_picked"); }, kDeadlineMs))
        << both();
    EXPECT_TRUE(student.has("settings_camera_page"));
    EXPECT_TRUE(student.has("settings_preview 0")) << both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.lastValue("settings_preview") == "180" &&
                   !student.value("settings_shot").isEmpty();
        },
        kDeadlineMs))
        << both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("tile_turned " + clients.studentUid()); }, kDeadlineMs))
        << both();
    EXPECT_FALSE(host.value("tile_turned_shot").isEmpty()) << both();
    clients.stop();
}

// The camera menu with the own camera off: no scroll bar, on the room menus'
// dark panel; the picture is kept for a look at its preview.
TEST_P(SettingsCameraEndToEnd, TheCameraMenuPreviewsTheCameraOnTheMenusDarkPanel) {
    demo_test::TwoClients clients({std::string("DEMO_E2E_LANGUAGE=") + GetParam()});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    const auto both = [&] { return clients.both(); };
    host.process->WriteLine("camera_menu");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("camera_menu_shown"); },
                                        kDeadlineMs))
        << both();
    EXPECT_TRUE(host.has("camera_menu_camera_off")) << both();
    // The camera is off, yet the preview follows the camera read after read,
    // not only to its first frame.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("camera_menu_moves") == "5"; }, kDeadlineMs))
        << both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return !host.value("camera_menu_shot").isEmpty(); }, kDeadlineMs))
        << both();
    EXPECT_EQ(host.lastValue("camera_menu_scroll_bars"), "0") << both();
    EXPECT_EQ(host.lastValue("camera_menu_panel"), "dark") << both();
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         SettingsCameraEndToEnd,
                         ::testing::Values("zh_CN", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
