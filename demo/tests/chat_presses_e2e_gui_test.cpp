// Presses where the docked chat list stands, end to end on a demo client on
// a real X server, with and without a window manager: the pointer presses
// through the server at nine points spread over the list (its corners,
// edges and middle) while the list shows a line. Over the whiteboard a
// large class shares from its start, every press reaches the board and
// draws its stroke; over the tiles of a meeting room, every press reaches
// what lies under the list. The list takes none.
#include <gtest/gtest.h>

#include <QString>

#include <ostream>
#include <string>
#include <vector>

#include "fixtures/lone_host.h"
#include "fixtures/window_manager.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
constexpr int kPresses = 9;

struct Desk {
    const char* name;
    bool windowManager;
    // The host's class type and steps; a large class shares its board.
    std::vector<std::string> hostArgs;
    bool overTheBoard;
};

void PrintTo(const Desk& desk, std::ostream* out) {
    *out << desk.name;
}

class ChatPressesEndToEnd : public demo_test::LoneHostUnderWindowManager,
                            public ::testing::WithParamInterface<Desk> {
  protected:
    bool withWindowManager() const override { return GetParam().windowManager; }
};

TEST_P(ChatPressesEndToEnd, EveryPressOnTheDockedListReachesWhatLiesUnderIt) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start(GetParam().hostArgs, "en"));
    demo_test::ScriptedUser& host = *m_lone.host;
    ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    if (GetParam().overTheBoard) {
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                const QString shown = host.lastValue("courseware");
                return host.has("class begun") && !shown.isEmpty() && shown != "none";
            },
            kDeadlineMs))
            << m_lone.report();
    }
    const QString line = QStringLiteral("a line over what lies under the list");
    host.process->WriteLine("chat " + line.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_shown").contains('"' + line + '"'); }, kDeadlineMs))
        << "the list shows its line: " << m_lone.report();
    // "board_items" tells both the count and the items (JSON): the count is
    // the last value that is a number.
    const auto itemCount = [&] {
        const QStringList told = host.values("board_items");
        for (auto it = told.crbegin(); it != told.crend(); ++it) {
            bool number = false;
            const int count = it->toInt(&number);
            if (number)
                return count;
        }
        return 0;
    };
    const int itemsBefore = itemCount();

    host.process->WriteLine("press_under_chat");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("under_chat_pressed " + QString::number(kPresses)); },
        kDeadlineMs))
        << m_lone.report();
    const QStringList takers = host.values("under_chat_press");
    ASSERT_EQ(takers.size(), kPresses) << m_lone.report();
    for (const QString& taker : takers) {
        SCOPED_TRACE(taker.toStdString());
        const std::string who = taker.section(' ', 1).toStdString();
        EXPECT_NE(who, "list");
        EXPECT_NE(who, "none") << "every press reaches the client";
        if (GetParam().overTheBoard) {
            EXPECT_EQ(who, "board");
        }
    }
    if (GetParam().overTheBoard) {
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return itemCount() == itemsBefore + kPresses; },
            kDeadlineMs))
            << "a stroke for each press: " << m_lone.report();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desks, ChatPressesEndToEnd,
    ::testing::Values(Desk{"board", false, {"5", "start"}, true},
                      Desk{"board_under_a_window_manager", true, {"5", "start"}, true},
                      Desk{"tiles", false, {}, false},
                      Desk{"tiles_under_a_window_manager", true, {}, false}),
    [](const ::testing::TestParamInfo<Desk>& info) { return std::string(info.param.name); });

}  // namespace
