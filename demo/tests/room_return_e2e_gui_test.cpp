// A member's way back into its class, end to end on demo clients and the
// local services: a join right after a leave stays in when the services
// carry the quit out late.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "fixtures/local_services_calls.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

using local_services::heldMembers;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// Whether the services carried out a quit of `uid`.
bool quitCarriedOut(kivo::testing::FakeService& services, const QString& uid) {
    const QJsonArray quits =
        local_services::call(services, QJsonObject{{"cmd", "room.quits"}}).value("quits").toArray();
    for (const QJsonValue& quit : quits) {
        if (QString::number(quit.toObject().value("uid").toVariant().toLongLong()) == uid)
            return true;
    }
    return false;
}

// The student leaves and joins again at once; the services carry each quit
// out 3 s after it arrives, and whatever comes meanwhile at once. The
// student's attend follows the quit's answer: it is in the room once the
// quit is done, and nothing drops it (no second attend, no failure page).
TEST(RoomReturnEndToEnd, AJoinRightAfterALeaveStaysInWhileTheServicesCarryTheQuitOutLate) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString uid = clients.studentUid();
    local_services::call(clients.services(), QJsonObject{{"cmd", "room.slow_quits"}, {"ms", 3000}});
    const int logins = local_services::roomRequests(clients.services(), "/room/v2/login").size();

    student.process->WriteLine("leave");
    student.process->WriteLine("confirm");
    student.process->WriteLine("rejoin");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return quitCarriedOut(clients.services(), uid) && student.count("join 0") == 2 &&
                   heldMembers(clients.services(), clients.roomId()).contains(uid) &&
                   host.lastMemberLine(uid) == "member_join " + uid;
        },
        kDeadlineMs))
        << clients.both();
    // Its next request is taken: a line it says reaches the host.
    student.process->WriteLine("chat back in");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_lines").contains("back in"); }, kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(heldMembers(clients.services(), clients.roomId()).contains(uid));
    EXPECT_EQ(local_services::roomRequests(clients.services(), "/room/v2/login").size(), logins + 1);
    EXPECT_TRUE(student.values("join_mask_failure").isEmpty()) << student.report().toStdString();
    clients.stop();
}

}  // namespace
