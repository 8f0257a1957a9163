// The teacher's whiteboard tools as a person uses them, on demo clients of
// one class, each on an X screen of its own: the teacher shares a whiteboard
// and picks its tools on the canvas tool bar; the pointer and the keys go
// through the X server, the keys at once after the click, on a bare X
// display and under a window manager. Both members' boards are read back:
// their items and the pixels of each item's colour where the item lies.
// Strokes stay clear of the docked chat list's corner (bottom left) and of
// the tool bar (right).
#include <gtest/gtest.h>

#include <signal.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/board_items.h"
#include "fixtures/class_boards.h"
#include "fixtures/local_services_calls.h"
#include "fixtures/two_clients.h"
#include "fixtures/whiteboard_share.h"
#include "fixtures/window_manager.h"
#include "testing/qt_wait.h"
#include "testing/virtual_x_server.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

QJsonArray jsonOf(const QString& value) {
    return QJsonDocument::fromJson(value.toUtf8()).array();
}

using demo_test::boardItems;

QStringList items(demo_test::ScriptedUser& user) {
    return demo_test::boardWords(user);
}

// Whether every item of the board shows at least `pixels` of its colour.
bool allInked(demo_test::ScriptedUser& user, int pixels) {
    const QJsonArray ink = jsonOf(user.lastValue("board_ink"));
    for (const QJsonValue& count : ink) {
        if (count.toInt() < pixels)
            return false;
    }
    return ink.size() == items(user).size();
}

// Whether a "board_box" value is a box that opened at `at` (its frame a few
// pixels out) with at least a quarter of its top edge framed (the frame is
// dashed).
bool framedBoxAt(const QString& box, QPoint at) {
    const QStringList parts = box.split(' ');
    const QStringList place = parts.value(0).split(',');
    return place.size() == 4 && std::abs(place[0].toInt() - at.x()) <= 4 &&
           std::abs(place[1].toInt() - at.y()) <= 4 && parts.value(1).toInt() >= place[2].toInt() / 4;
}

QStringList paths(int count) {
    QStringList listed;
    for (int i = 0; i < count; ++i)
        listed << QStringLiteral("1:");
    return listed;
}

// The class joined with the student on `screen`, an X screen of its own.
void joinOnTwoScreens(kivo::testing::VirtualXServer& screen, demo_test::TwoClients& clients) {
    ASSERT_TRUE(screen.started()) << screen.error();
    clients.setStudentEnvironment({"DISPLAY=" + screen.display()});
    ASSERT_NO_FATAL_FAILURE(clients.join());
}

// Whether both members' boards come to hold `wanted`.
bool bothBoardsShow(demo_test::TwoClients& clients, const QStringList& wanted) {
    return kivo_testing::waitUntil(
        [&] { return items(clients.host()) == wanted && items(clients.student()) == wanted; },
        kDeadlineMs);
}

// Whether the teacher's display has a window manager.
class WhiteboardToolsEndToEnd : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) {
            const std::string why = demo_test::WindowManager::missing();
            if (!why.empty())
                GTEST_SKIP() << why;
            ASSERT_TRUE(manager.start());
        }
        ASSERT_TRUE(screen.started()) << screen.error();
        clients.setStudentEnvironment({"DISPLAY=" + screen.display()});
        ASSERT_NO_FATAL_FAILURE(clients.join());
        ASSERT_TRUE(demo_test::shareWhiteboard(host())) << clients.both();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return boardItems(host()) == "[]" && boardItems(student()) == "[]"; },
            kDeadlineMs))
            << clients.both();
    }
    void TearDown() override {
        clients.stop();
        manager.stop();
    }

    demo_test::ScriptedUser& host() { return clients.host(); }
    demo_test::ScriptedUser& student() { return clients.student(); }

    // Sends a step and waits for the line that says it was taken.
    void step(const std::string& command, const QString& done) {
        host().process->WriteLine(command);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().has(done); }, kDeadlineMs))
            << command << ": " << host().report().toStdString();
    }
    // Picks a tool and waits until its button shows checked, as a person
    // sees it lit before going to the board.
    void pick(const QString& tool) {
        host().process->WriteLine("board_tool " + tool.toStdString());
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().lastValue("board_checked") == tool; },
                                            kDeadlineMs))
            << tool.toStdString() << ": " << host().report().toStdString();
    }

    bool bothShow(const QStringList& wanted) { return bothBoardsShow(clients, wanted); }

    demo_test::WindowManager manager;
    // A second X screen beside the program's own, for the student.
    kivo::testing::VirtualXServer screen;
    // The scripted users' own whiteboard views stay off the screens.
    demo_test::TwoClients clients{{"DEMO_E2E_DESKTOP_WALK=1"}};
};

TEST_P(WhiteboardToolsEndToEnd, TextTypedAtOnceAfterAClickShowsOnEveryBoardAndAnEmptyBoxLeavesNothing) {
    const QString line = QString::fromUtf8("hello 你好");
    ASSERT_NO_FATAL_FAILURE(pick("text"));
    ASSERT_NO_FATAL_FAILURE(step("board_text 500 150 " + line.toStdString(), "board_typed 500 150"));
    EXPECT_TRUE(bothShow({"2:" + line})) << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return allInked(host(), 40) && allInked(student(), 40); },
                                        kDeadlineMs))
        << clients.both();
    // The teacher typed in a framed box that opened where it clicked.
    const QStringList boxes = host().values("board_box");
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                            [](const QString& box) { return framedBoxAt(box, QPoint(500, 150)); }))
        << boxes.join(" / ").toStdString();

    // Two boxes clicked open and left empty, the second ended by the next
    // tool: neither stays on a board.
    for (const QPoint at : {QPoint(700, 450), QPoint(800, 150)}) {
        const QString where = QStringLiteral("%1 %2").arg(at.x()).arg(at.y());
        ASSERT_NO_FATAL_FAILURE(step("board_text " + where.toStdString(), "board_typed " + where));
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return framedBoxAt(host().lastValue("board_box"), at); },
                                            kDeadlineMs))
            << "a box opened at " << where.toStdString() << ": " << host().report().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(pick("path"));
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return host().lastValue("board_box") == "none"; }, kDeadlineMs))
        << host().report().toStdString();
    EXPECT_TRUE(bothShow({"2:" + line})) << clients.both();
    // Nor did they leave an undo step: the first undo takes the text.
    ASSERT_NO_FATAL_FAILURE(step("board_undo", "board_undone"));
    EXPECT_TRUE(bothShow({})) << clients.both();
}

TEST_P(WhiteboardToolsEndToEnd, ASwipeOfTheEraserAcrossTenStrokesErasesThemOnEveryBoardAndOneUndoBringsThemBack) {
    // The board opens with the pen.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().lastValue("board_checked") == "path"; }, kDeadlineMs))
        << host().report().toStdString();
    ASSERT_NO_FATAL_FAILURE(step("board_strokes 10 400 250 50 100", "board_drawn 10"));
    EXPECT_TRUE(bothShow(paths(10))) << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return allInked(host(), 30) && allInked(student(), 30); },
                                        kDeadlineMs))
        << clients.both();

    // From the first stroke across the tenth.
    ASSERT_NO_FATAL_FAILURE(pick("eraser"));
    ASSERT_NO_FATAL_FAILURE(step("board_swipe 400 300 900", "board_swiped"));
    EXPECT_TRUE(bothShow({})) << clients.both();

    // The swipe is one step.
    ASSERT_NO_FATAL_FAILURE(step("board_undo", "board_undone"));
    EXPECT_TRUE(bothShow(paths(10))) << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return allInked(host(), 30) && allInked(student(), 30); },
                                        kDeadlineMs))
        << clients.both();
}

// Ctrl+Z, as the shortcut guide lists it, undoes the last stroke on every
// board: a click on the room window's title bar, then the keys.
TEST_P(WhiteboardToolsEndToEnd, CtrlZUndoesTheLastStrokeOnEveryBoard) {
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().lastValue("board_checked") == "path"; }, kDeadlineMs))
        << host().report().toStdString();
    ASSERT_NO_FATAL_FAILURE(step("board_strokes 2 400 250 50 100", "board_drawn 2"));
    EXPECT_TRUE(bothShow(paths(2))) << clients.both();
    ASSERT_NO_FATAL_FAILURE(step("room_key ctrl+z", "room_key ctrl+z"));
    EXPECT_TRUE(bothShow(paths(1))) << clients.both();
}

// A large class opens on the teacher's board, which a student only watches:
// the student's window offers no canvas tool bar, and its pen dragged across
// the board leaves nothing on any board. The teacher's stroke after it marks
// the end: it shows alone on both boards.
TEST(LargeClassBoardEndToEnd, AStudentsPenDrawsNothingOnTheTeachersBoardAndItsToolBarIsNotOffered) {
    kivo::testing::VirtualXServer screen;
    demo_test::TwoClients clients({"DEMO_E2E_DESKTOP_WALK=1"}, {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(joinOnTwoScreens(screen, clients));
    demo_test::ScriptedUser& teacher = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return teacher.lastValue("board_checked") == "path" &&
                   boardItems(student) == "[]";
        },
        kDeadlineMs))
        << clients.both();

    student.process->WriteLine("board_tool path");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !student.lines().filter(QStringLiteral("board_tool ")).isEmpty(); }, kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(student.has("board_tool none")) << clients.both();
    EXPECT_EQ(student.lastValue("board_checked"), "") << clients.both();

    student.process->WriteLine("board_strokes 3 400 250 50 100");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.has("board_drawn 3"); }, kDeadlineMs))
        << clients.both();
    teacher.process->WriteLine("board_strokes 1 700 250 50 100");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return teacher.has("board_drawn 1"); }, kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(bothBoardsShow(clients, paths(1))) << clients.both();
    clients.stop();
}

// Whether the user wrote a `key` line from its line `from` on.
bool toldSince(const demo_test::ScriptedUser& user, int from, const QString& key) {
    const QStringList all = user.lines();
    for (int i = from; i < all.size(); ++i) {
        if (all.at(i).startsWith(key + ' '))
            return true;
    }
    return false;
}

// The class is on a second board of the teacher's, with a stroke, when the
// services stall past their time-out and both members give the room up.
// Back in, the class's shares are read late, after the whiteboard library
// is ready, as by services busy after a stall: no member makes a board of
// its own meanwhile, the services hold the same shares with the same one
// current, and both windows show it again with its stroke.
TEST(LargeClassBoardReturnEndToEnd, AfterAStallPastTheTimeOutEveryMemberShowsTheBoardItWasOn) {
    kivo::testing::VirtualXServer screen;
    demo_test::TwoClients clients({"DEMO_E2E_DESKTOP_WALK=1"}, {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(joinOnTwoScreens(screen, clients));
    demo_test::ScriptedUser& teacher = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const std::vector<demo_test::ScriptedUser*> members{&teacher, &student};
    QStringList open;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            open = demo_test::openShareIds(demo_test::roomOf(clients));
            return open.size() == 1 && teacher.lastValue("board_checked") == "path";
        },
        kDeadlineMs))
        << clients.both();
    QString current;
    ASSERT_TRUE(demo_test::openBoardOver(teacher, clients, open.first(), &current,
                                         [&](const QString& board) {
                                             return demo_test::showsCurrentBoard(teacher, board) &&
                                                    demo_test::showsCurrentBoard(student, board) &&
                                                    teacher.lastValue("board_checked") == "path";
                                         }))
        << clients.both();
    open = demo_test::openShareIds(demo_test::roomOf(clients));
    teacher.process->WriteLine("board_strokes 1 700 250 50 100");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return items(teacher) == paths(1) && items(student) == paths(1); }, kDeadlineMs))
        << clients.both();
    local_services::call(clients.services(), QJsonObject{{"cmd", "room.slow"},
                                                         {"path", "/large_room/get_share_list"},
                                                         {"delay_ms", 3000}});

    std::vector<int> marks;
    for (const demo_test::ScriptedUser* member : members)
        marks.push_back(member->lines().size());
    ASSERT_EQ(kill(clients.services().pid(), SIGSTOP), 0);
    const bool gaveUp = kivo_testing::waitUntil(
        [&] {
            return toldSince(teacher, marks[0], "join_mask_failure") &&
                   toldSince(student, marks[1], "join_mask_failure");
        },
        2 * kDeadlineMs);
    ASSERT_EQ(kill(clients.services().pid(), SIGCONT), 0);
    ASSERT_TRUE(gaveUp) << clients.both();

    QJsonObject room;
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            room = demo_test::roomOf(clients);
            for (std::size_t i = 0; i < members.size(); ++i) {
                demo_test::ScriptedUser& member = *members[i];
                if (member.count("join 0") != 2 || !toldSince(member, marks[i], "sharing_tool") ||
                    !demo_test::showsCurrentBoard(member, current) || items(member) != paths(1))
                    return false;
            }
            return demo_test::openShareIds(room) == open &&
                   room.value("current_share").toString() == current;
        },
        2 * kDeadlineMs))
        << "services: open " << demo_test::openShareIds(room).join(",").toStdString()
        << ", current " << room.value("current_share").toString().toStdString() << " (was "
        << open.join(",").toStdString() << ", " << current.toStdString() << ")\n"
        << clients.both();
    clients.stop();
}

// The teacher chooses the whiteboard again while its board is shared: the
// menu asks before a blank board takes the shared one's place. Cancelled,
// the class stays on its board with its stroke (the teacher's next stroke
// marks the end); opened, the blank board is current and the first stays
// open beside it, to be picked again.
TEST(WhiteboardAgainEndToEnd, ChoosingTheWhiteboardAgainAsksAndTheSharedBoardKeepsItsStroke) {
    kivo::testing::VirtualXServer screen;
    demo_test::TwoClients clients{{"DEMO_E2E_DESKTOP_WALK=1"}};
    ASSERT_NO_FATAL_FAILURE(joinOnTwoScreens(screen, clients));
    demo_test::ScriptedUser& teacher = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_TRUE(demo_test::shareWhiteboard(teacher)) << clients.both();
    teacher.process->WriteLine("board_strokes 1 400 250 50 100");
    ASSERT_TRUE(bothBoardsShow(clients, paths(1))) << clients.both();
    const QJsonObject before = demo_test::roomOf(clients);
    const QStringList open = demo_test::openShareIds(before);
    const QString first = before.value("current_share").toString();
    ASSERT_EQ(open, QStringList{first});

    teacher.process->WriteLine("share_whiteboard");
    teacher.process->WriteLine("board_question cancel");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return teacher.has("board_question_answered cancel"); },
                                        kDeadlineMs))
        << clients.both();
    teacher.process->WriteLine("board_strokes 1 700 250 50 100");
    EXPECT_TRUE(bothBoardsShow(clients, paths(2))) << clients.both();
    const QJsonObject kept = demo_test::roomOf(clients);
    EXPECT_EQ(demo_test::openShareIds(kept), open);
    EXPECT_EQ(kept.value("current_share").toString(), first);
    EXPECT_TRUE(demo_test::showsCurrentBoard(student, first)) << clients.both();

    QString current;
    ASSERT_TRUE(demo_test::openBoardOver(teacher, clients, first, &current,
                                         [&](const QString& board) {
                                             return demo_test::showsCurrentBoard(teacher, board) &&
                                                    demo_test::showsCurrentBoard(student, board) &&
                                                    items(student).isEmpty();
                                         }))
        << clients.both();

    // The first board is one pick away in the share tool's open shares,
    // newest first, each by its name (blank boards numbered in the order
    // they were opened), and comes back with its strokes.
    teacher.process->WriteLine("switch_share 1");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return teacher.has("share_switched 1"); }, kDeadlineMs))
        << clients.both();
    EXPECT_EQ(teacher.value("sharings_rows"), QString::fromUtf8("白板 2|白板")) << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return demo_test::roomOf(clients).value("current_share").toString() == first &&
                   demo_test::showsCurrentBoard(student, first) && items(student) == paths(2);
        },
        kDeadlineMs))
        << clients.both();
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(Desktops, WhiteboardToolsEndToEnd, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "openbox" : "bare");
                         });

}  // namespace
