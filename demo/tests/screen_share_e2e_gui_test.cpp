// A screen share between two demo clients end to end, in simplified Chinese
// and in English: the local services and two processes of the scripted
// user, as in the two-client test. The host opens the picker from the share
// menu, picks the capture stand-in's generated screen and shares it; the
// room enters share mode, the student's sharing area paints the moving
// screen and its open-shares list names the share. The host stops from the
// floating tool bar; the room goes back to video mode and the student's
// window paints the host's video again.
#include <gtest/gtest.h>

#include <QString>

#include <ostream>
#include <string>

#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

struct Language {
    const char* name;
    // The text table's "someone_sharing_screen" in it: the share's title.
    const char* sharingTitle;
};

// An open-shares row of a screen share titled `format` with a name filled in.
bool screenShareRow(const QString& row, const QString& format) {
    const QString head = format.section("%1", 0, 0);
    const QString tail = format.section("%1", 1);
    const QString title = row.mid(2);
    return row.startsWith("4 ") && title.startsWith(head) && title.endsWith(tail) &&
           title.size() > head.size() + tail.size() && !title.contains("%1");
}

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.name;
}

class ScreenShareEndToEnd : public ::testing::TestWithParam<Language> {};

TEST_P(ScreenShareEndToEnd, TheHostsScreenPaintsInTheStudentsSharingAreaUntilTheHostStops) {
    demo_test::TwoClients clients({std::string("DEMO_E2E_LANGUAGE=") + GetParam().name});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const auto both = [&] { return clients.both(); };
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("paints " + clients.studentUid()) &&
                   student.has("paints " + clients.hostUid());
        },
        kDeadlineMs))
        << both();
    ASSERT_EQ(student.lastValue("share_mode"), "1") << both();

    // The share menu's screen item opens the picker; its screen is shared.
    host.process->WriteLine("share_screen");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("screen_picked"); }, kDeadlineMs))
        << both();
    EXPECT_FALSE(host.value("screen_picker").isEmpty());
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("screen_sharing") == "1" &&
                   student.lastValue("share_mode") == "2" && student.has("screen_paints");
        },
        kDeadlineMs))
        << both();
    // The student's open-shares list names it, current in the sharing tool page.
    const QString title = QString::fromUtf8(GetParam().sharingTitle);
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return screenShareRow(student.lastValue("open_shares"), title); }, kDeadlineMs))
        << both();
    EXPECT_EQ(host.lastValue("open_shares"), student.lastValue("open_shares"));
    EXPECT_TRUE(student.lastValue("sharing_tool").startsWith("4 ")) << both();

    // The host stops from the floating tool bar and confirms; the student's
    // window paints the host's video again.
    host.process->WriteLine("stop_screen");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("screen_stop_confirmed") && host.lastValue("screen_sharing") == "0" &&
                   student.lastValue("share_mode") == "1" &&
                   student.lines().count("paints " + clients.hostUid()) == 2;
        },
        kDeadlineMs))
        << both();
    EXPECT_EQ(student.lastValue("open_shares"), "none") << both();
    EXPECT_EQ(student.lastValue("sharing_tool"), "hidden") << both();
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         ScreenShareEndToEnd,
                         ::testing::Values(Language{"zh_CN", "%1 的屏幕"},
                                           Language{"en", "%1's Screen"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
