// A fresh host's first chat line on a demo client, end to end against the
// local services on an X display: it shows in the host's own docked list at
// once, at scale 1 and 2, over the grid of the host's own tile and over the
// strip above a shared whiteboard page.
#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <tuple>

#include "fixtures/lone_host.h"
#include "fixtures/whiteboard_share.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

class FirstLineEndToEnd : public ::testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(FirstLineEndToEnd, TheSendersFirstLineShowsInItsOwnListAtOnce) {
    const auto [scale, sharing] = GetParam();
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(
        lone.start({}, "en", {}, {std::string("QT_SCALE_FACTOR=") + scale}));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    if (sharing) {
        ASSERT_TRUE(demo_test::shareWhiteboard(host)) << lone.report();
    }
    const QString text = QStringLiteral("the first line of the class");
    host.process->WriteLine("chat " + text.toStdString());
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_shown").contains('"' + text + '"'); }, kDeadlineMs))
        << "in the list: " << host.lastValue("chat_lines").toStdString() << "\n"
        << lone.report();
    lone.stop();
}

INSTANTIATE_TEST_SUITE_P(Scales,
                         FirstLineEndToEnd,
                         ::testing::Combine(::testing::Values("1", "2"), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string("Scale") + std::get<0>(info.param) +
                                    (std::get<1>(info.param) ? "Sharing" : "Grid");
                         });

}  // namespace
