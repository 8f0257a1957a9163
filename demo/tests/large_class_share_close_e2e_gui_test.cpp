// A large class never leaves share mode: it begins on a whiteboard of its
// own, and when the teacher shares another whiteboard and then stops that
// share, the class's whiteboard that stays open becomes current again, on
// the services and in every member's window alike. End to end on demo
// clients and the local services. Closing a share ends it for the room, so
// only its creator or a manager is offered the close.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <vector>

#include "fixtures/class_boards.h"
#include "fixtures/two_clients.h"
#include "fixtures/whiteboard_share.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

using demo_test::openShareIds;
using demo_test::roomOf;
using demo_test::showsCurrentBoard;

TEST(LargeClassShareCloseEndToEnd, TheClassBoardThatStaysBecomesCurrentEverywhere) {
    demo_test::TwoClients clients({}, {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& teacher = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const std::vector<demo_test::ScriptedUser*> members{&teacher, &student};
    const auto everyoneShows = [&](const QString& id) {
        for (demo_test::ScriptedUser* member : members)
            if (!showsCurrentBoard(*member, id))
                return false;
        return true;
    };
    const auto report = [&] {
        return (teacher.report() + "\n" + student.report()).toStdString();
    };

    QString classBoard;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            const QJsonObject room = roomOf(clients);
            classBoard = room.value("current_share").toString();
            return openShareIds(room).size() == 1 && !classBoard.isEmpty() &&
                   everyoneShows(classBoard);
        },
        kDeadlineMs))
        << report();

    QString second;
    ASSERT_TRUE(demo_test::openBoardOver(teacher, clients, classBoard, &second, everyoneShows))
        << report();

    teacher.process->WriteLine("share_close");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return teacher.has("share_close_confirmed"); },
                                        kDeadlineMs))
        << report();
    QJsonObject room;
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            room = roomOf(clients);
            return openShareIds(room) == QStringList{classBoard} &&
                   room.value("current_share").toString() == classBoard &&
                   everyoneShows(classBoard);
        },
        kDeadlineMs))
        << "services: open " << openShareIds(room).join(",").toStdString() << ", current "
        << room.value("current_share").toString().toStdString() << "\n"
        << report();
    clients.stop();
}

TEST(ShareCloseOfferEndToEnd, OnlyTheTeacherWhoSharedTheBoardIsOfferedItsClose) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& teacher = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_TRUE(demo_test::shareWhiteboard(teacher)) << clients.both();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            const QString board = student.lastValue("courseware");
            return teacher.lastValue("share_close_offered") == "1" && !board.isEmpty() &&
                   board != "none";
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_EQ(student.lastValue("share_close_offered"), "0") << clients.both();
    clients.stop();
}

}  // namespace
