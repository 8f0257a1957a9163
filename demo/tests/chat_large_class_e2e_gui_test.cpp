// The chat of a large class, end to end on demo clients and the local
// services: the teacher starts the class, which shares its whiteboard to
// every member, so the docked chat list of each window lies over the shared
// page. A student's line and the teacher's show once in the docked list of
// the teacher and of every student, as they do in a small class.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <memory>
#include <vector>

#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// How often `text` shows in the member's docked list now (neither cut,
// hidden over a clear area nor faded).
int timesShown(demo_test::ScriptedUser& user, const QString& text) {
    int count = 0;
    for (const QJsonValue& line :
         QJsonDocument::fromJson(user.lastValue("chat_shown").toUtf8()).array())
        count += line.toString() == text ? 1 : 0;
    return count;
}

bool showsTheSharedBoard(demo_test::ScriptedUser& user) {
    const QString shown = user.lastValue("courseware");
    return user.has("class begun") && !shown.isEmpty() && shown != "none";
}

TEST(LargeClassChatEndToEnd, EveryLineShowsInEveryMembersListOverTheSharedBoard) {
    demo_test::TwoClients clients({}, {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& teacher = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    std::unique_ptr<demo_test::ScriptedUser> other = clients.startStudent("other", "Cid");
    ASSERT_TRUE(other->process->started()) << other->process->error();
    const std::vector<demo_test::ScriptedUser*> members{&teacher, &student, other.get()};
    for (demo_test::ScriptedUser* member : members)
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return showsTheSharedBoard(*member); },
                                            kDeadlineMs))
            << member->report().toStdString();

    const QString fromStudent = QStringLiteral("a question from a student");
    const QString fromTeacher = QStringLiteral("the teacher's answer");
    student.process->WriteLine("chat " + fromStudent.toStdString());
    teacher.process->WriteLine("chat " + fromTeacher.toStdString());
    for (const QString& line : {fromStudent, fromTeacher}) {
        SCOPED_TRACE(line.toStdString());
        for (demo_test::ScriptedUser* member : members)
            EXPECT_TRUE(kivo_testing::waitUntil([&] { return timesShown(*member, line) == 1; },
                                                kDeadlineMs))
                << "shown: " << member->lastValue("chat_shown").toStdString() << "\n"
                << member->report().toStdString();
    }
    other->stop();
    clients.stop();
}

}  // namespace
