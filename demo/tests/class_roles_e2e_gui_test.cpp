// Who a class's teacher is, end to end on demo clients against the local
// services: a class has one teacher, the one who scheduled it. Somebody else
// who picks the teacher in the join window is refused with a sentence and
// may come in as a student; the teacher's and the students' windows go on
// showing the one teacher, never the seat of a teacher who has not come.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <memory>
#include <string>

#include "fixtures/local_services_calls.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
constexpr int kLargeClassRow = 1;
constexpr int kTeacherRole = 1;

// Each member's role as the services hold the class.
QMap<QString, int> rolesHeld(demo_test::TwoClients& clients) {
    QMap<QString, int> roles;
    const QJsonObject room = local_services::heldRoom(clients.services(), clients.roomId());
    for (const QJsonValue& member : room.value("members").toArray()) {
        const QJsonObject record = member.toObject();
        roles.insert(QString::number(record.value("uid").toVariant().toULongLong()),
                     record.value("role").toInt());
    }
    return roles;
}

TEST(ClassRolesEndToEnd, ASecondTeacherIsRefusedAndTheClassKeepsItsOneTeacher) {
    const std::string language = qEnvironmentVariable("KIVO_E2E_LANGUAGE", "zh_CN").toStdString();
    demo_test::TwoClients clients({"DEMO_E2E_LANGUAGE=" + language}, {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("started"); }, kDeadlineMs))
        << host.report().toStdString();

    // A third person picks the teacher in the join window of a fresh client.
    const QString name = QStringLiteral("Wang Xiaohong");
    std::unique_ptr<demo_test::ScriptedUser> other =
        clients.startStudent("other", name, {"DEMO_E2E_JOIN_BY_HAND=1"});
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return !other->value("user").isEmpty(); }, kDeadlineMs))
        << other->report().toStdString();
    const QString otherUid = other->value("user");
    other->process->WriteLine(QStringLiteral("join_as %1 %2 %3 %4")
                                  .arg(clients.roomId())
                                  .arg(kLargeClassRow)
                                  .arg(kTeacherRole)
                                  .arg(name)
                                  .toStdString());
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return other->has("join 4000007") && other->has("tip room_join_teacher_taken"); },
        kDeadlineMs))
        << other->report().toStdString();
    other->process->WriteLine("save teacher_refused");

    // As a student it comes in; by the time the others see it, a teacher let
    // in before would have been seen too.
    other->process->WriteLine("rejoin");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return other->has("join 0") && host.has("member_join " + otherUid) &&
                   student.has("member_join " + otherUid);
        },
        kDeadlineMs))
        << clients.both() << "\nother: " << other->report().toStdString();
    EXPECT_EQ(host.lines().count("member_join " + otherUid), 1) << host.report().toStdString();
    const QMap<QString, int> roles{
        {clients.hostUid(), 1}, {clients.studentUid(), 2}, {otherUid, 2}};
    EXPECT_EQ(rolesHeld(clients), roles);

    // Every window shows the one teacher, and no seat of one not yet come.
    for (demo_test::ScriptedUser* user : {&host, &student}) {
        user->process->WriteLine("tile_sources");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !user->value("tile_sources").isEmpty(); },
                                            kDeadlineMs))
            << user->report().toStdString();
        const QString tiles = user->lastValue("tile_sources");
        EXPECT_TRUE(tiles.split(',').contains(clients.hostUid())) << tiles.toStdString();
        EXPECT_FALSE(tiles.contains("large_virtual_host_id")) << tiles.toStdString();
        user->process->WriteLine("save one_teacher");
    }
    other->stop();
    clients.stop();
}

}  // namespace
