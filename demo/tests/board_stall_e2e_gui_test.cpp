// What the teacher draws on a shared whiteboard while the services stall,
// end to end on demo clients of a small class, the student on an X screen
// of its own: in the first second, before the clients find their links
// silent and mask the room, a text, two strokes, the eraser across the
// first and an undo that brings it back, and a second text; the links that
// carried them are given up unread. Once the services run again, after a
// stall shorter than the time-out or past it (both members give the room up
// and come back by themselves), every board holds all of it once, in the
// order drawn, and so does a student who joins after.
#include <gtest/gtest.h>

#include <signal.h>

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

#include "fixtures/board_items.h"
#include "fixtures/two_clients.h"
#include "fixtures/whiteboard_share.h"
#include "testing/qt_wait.h"
#include "testing/virtual_x_server.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// Past the clients' watch of a silent link (five beats of a second).
constexpr int kShortStallMs = 8000;

// The marker drawn before the stall, then what the stall's steps leave, in
// graphic-ID order: the erased stroke's undo gives it a new ID.
const QStringList kBefore{"1:"};
const QStringList kAfter{"1:", "2:one", "1:", "1:", "2:two"};

// Whether the user wrote `line` from its line `from` on.
bool toldSince(const demo_test::ScriptedUser& user, int from, const QString& line) {
    const QStringList all = user.lines();
    for (int i = from; i < all.size(); ++i) {
        if (all.at(i) == line || all.at(i).startsWith(line + ' '))
            return true;
    }
    return false;
}

// Whether the services' stall lasts past the clients' time-out.
class BoardStallEndToEnd : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(screen.started()) << screen.error();
        clients.setStudentEnvironment({"DISPLAY=" + screen.display()});
        ASSERT_NO_FATAL_FAILURE(clients.join());
        ASSERT_TRUE(demo_test::shareWhiteboard(teacher())) << clients.both();
        ASSERT_NO_FATAL_FAILURE(step("board_strokes 1 400 250 50 100", "board_drawn 1"));
        ASSERT_TRUE(bothShow(kBefore)) << clients.both();
    }
    void TearDown() override {
        if (stopped)
            kill(clients.services().pid(), SIGCONT);
        if (third)
            third->stop();
        clients.stop();
    }

    demo_test::ScriptedUser& teacher() { return clients.host(); }
    demo_test::ScriptedUser& student() { return clients.student(); }

    void step(const std::string& command, const QString& done) {
        const int from = teacher().lines().size();
        teacher().process->WriteLine(command);
        ASSERT_TRUE(
            kivo_testing::waitUntil([&] { return toldSince(teacher(), from, done); }, kDeadlineMs))
            << command << ": " << teacher().report().toStdString();
    }
    void pick(const QString& tool) {
        teacher().process->WriteLine("board_tool " + tool.toStdString());
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return teacher().lastValue("board_checked") == tool; }, kDeadlineMs))
            << tool.toStdString() << ": " << teacher().report().toStdString();
    }
    bool bothShow(const QStringList& wanted) {
        return kivo_testing::waitUntil(
            [&] {
                return demo_test::boardWords(teacher()) == wanted &&
                       demo_test::boardWords(student()) == wanted;
            },
            2 * kDeadlineMs);
    }

    // The services stop; the teacher draws at once, before its client
    // finds the link down and masks the room.
    void drawWhileStalled() {
        const int from = teacher().lines().size();
        ASSERT_EQ(kill(clients.services().pid(), SIGSTOP), 0);
        stopped = true;
        stall.start();
        ASSERT_NO_FATAL_FAILURE(pick("text"));
        ASSERT_NO_FATAL_FAILURE(step("board_text 500 150 one", "board_typed 500 150"));
        ASSERT_NO_FATAL_FAILURE(pick("path"));
        ASSERT_NO_FATAL_FAILURE(step("board_strokes 2 700 250 50 100", "board_drawn 2"));
        ASSERT_NO_FATAL_FAILURE(pick("eraser"));
        ASSERT_NO_FATAL_FAILURE(step("board_swipe 680 300 720", "board_swiped"));
        ASSERT_NO_FATAL_FAILURE(step("board_undo", "board_undone"));
        ASSERT_NO_FATAL_FAILURE(pick("text"));
        ASSERT_NO_FATAL_FAILURE(step("board_text 500 450 two", "board_typed 500 450"));
        ASSERT_NO_FATAL_FAILURE(pick("path"));
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return demo_test::boardWords(teacher()) == kAfter; }, kDeadlineMs))
            << teacher().report().toStdString();
        // All of it was drawn before the client noticed.
        EXPECT_FALSE(toldSince(teacher(), from, "room_event 1"))
            << teacher().report().toStdString();
    }

    void resume() {
        ASSERT_EQ(kill(clients.services().pid(), SIGCONT), 0);
        stopped = false;
    }

    kivo::testing::VirtualXServer screen;
    demo_test::TwoClients clients{{"DEMO_E2E_DESKTOP_WALK=1"}};
    std::unique_ptr<demo_test::ScriptedUser> third;
    QElapsedTimer stall;
    bool stopped = false;
};

TEST_P(BoardStallEndToEnd, EveryMemberAndALateJoinerGetWhatWasDrawnOnceInItsOrder) {
    const bool pastTimeOut = GetParam();
    const int teacherFrom = teacher().lines().size();
    const int studentFrom = student().lines().size();
    ASSERT_NO_FATAL_FAILURE(drawWhileStalled());
    if (pastTimeOut) {
        const bool gaveUp = kivo_testing::waitUntil(
            [&] {
                return toldSince(teacher(), teacherFrom, "join_mask_failure") &&
                       toldSince(student(), studentFrom, "join_mask_failure");
            },
            2 * kDeadlineMs);
        ASSERT_NO_FATAL_FAILURE(resume());
        ASSERT_TRUE(gaveUp) << clients.both();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return teacher().count("join 0") == 2 && student().count("join 0") == 2; },
            2 * kDeadlineMs))
            << clients.both();
    } else {
        kivo_testing::waitUntil([&] { return stall.elapsed() >= kShortStallMs; },
                                kShortStallMs + 1000);
        ASSERT_NO_FATAL_FAILURE(resume());
    }
    EXPECT_TRUE(bothShow(kAfter)) << clients.both();

    ASSERT_NO_FATAL_FAILURE(clients.joinThird(QString::fromUtf8("晚到"), &third));
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return demo_test::boardWords(*third) == kAfter; },
                                        kDeadlineMs))
        << third->report().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stalls,
                         BoardStallEndToEnd,
                         ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "past_time_out" : "short");
                         });

}  // namespace
