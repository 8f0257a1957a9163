// The end of a class, end to end on one demo client and the local services:
// nothing of the room keeps running once it has ended, the teacher who ends
// it is told so once, and an end the services refuse says so and leaves the
// class going.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "fixtures/local_services_calls.h"
#include "fixtures/lone_host.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// Longer than two periods of the room's slowest timer (the settings window's
// statistics, every 3 s).
constexpr int kWatchMs = 7000;

TEST(RoomEndEndToEnd, NothingOfAnEndedRoomKeepsAskingForTheRoomsObjects) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({}, "zh_CN"));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    // The settings window opened in the room shows its statistics.
    host.process->WriteLine("settings_camera");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("settings_camera_page"); },
                                        kDeadlineMs))
        << lone.report();
    host.process->WriteLine("end_room");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("room_window") == "0"; },
                                        kDeadlineMs))
        << lone.report();
    host.process->WriteLine("log_watch " + std::to_string(kWatchMs) + " not find interfaces");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("log_count").isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    EXPECT_EQ(host.value("log_count"), "0") << lone.report();
    lone.stop();
}

// Where the requests to `path` of user `uid` stand among the requests the
// services received, from the `since`-th on.
QList<int> requestsOf(kivo::testing::FakeService& services,
                      const QString& path,
                      const QString& uid,
                      int since) {
    const QJsonArray requests =
        local_services::call(services, QJsonObject{{"cmd", "room.received"}, {"since", since}})
            .value("requests")
            .toArray();
    QList<int> found;
    for (int i = 0; i < requests.size(); ++i) {
        const QJsonObject record = requests.at(i).toObject();
        if (record.value("path").toString() == path &&
            QString::number(record.value("json").toObject().value("uid").toVariant().toLongLong()) ==
                uid)
            found << since + i;
    }
    return found;
}

int timeRequestsOf(kivo::testing::FakeService& services, const QString& uid, int since) {
    return requestsOf(services, "/misc/get_timestamp", uid, since).size();
}

// The services refuse every time request, answering only once let go: a
// client retries a refused one after 5 s. The teacher leaves with its
// request out; its refusal then comes back, and is not followed up: by the
// time the student, still in the class, has asked twice more, the teacher
// has not asked again.
TEST(RoomEndEndToEnd, TheClocksRequestsEndWithTheRoom) {
    demo_test::TwoClients clients;
    local_services::call(clients.services(),
                         QJsonObject{{"cmd", "room.script"},
                                     {"path", "/misc/get_timestamp"},
                                     {"replies", QJsonArray{QJsonObject{{"code", 5}, {"hold", true}}}}});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    // One request of each client is out.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return local_services::roomRequests(clients.services(), "/misc/get_timestamp").size() >=
                   2;
        },
        kDeadlineMs))
        << clients.both();
    host.process->WriteLine("leave");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("list_shown") == "1"; },
                                        kDeadlineMs))
        << clients.both();
    const int mark = local_services::receivedRequests(clients.services()).size();
    local_services::call(clients.services(), QJsonObject{{"cmd", "room.release"}});
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return timeRequestsOf(clients.services(), clients.studentUid(), mark) >= 2; },
        kDeadlineMs))
        << clients.both();
    EXPECT_EQ(timeRequestsOf(clients.services(), clients.hostUid(), mark), 0) << clients.both();
    clients.stop();
}

// The services end the class, and a student's heartbeat pulls the empty
// attendee list just before the room's end reaches it: its main thread,
// busy meanwhile, meets the loss of its own member first and the end right
// after. Told the class ended, it does not attend it again: the window
// closes with the ended tip, once.
TEST(RoomEndEndToEnd, AStudentToldTheClassEndedRightAfterLosingItsPlaceDoesNotAttendAgain) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    kivo::testing::FakeService& services = clients.services();
    const QString uid = clients.studentUid();
    QTemporaryDir busy;
    ASSERT_TRUE(busy.isValid());
    const QString letGo = QDir(busy.path()).filePath("let_go");
    // The services' own end broadcast is lost on its way; the test hands it
    // on once the student has pulled the list without itself.
    local_services::call(services, QJsonObject{{"cmd", "room.lose_broadcasts"}, {"number", 5004}});
    student.process->WriteLine("busy_until " + letGo.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.has("busy"); }, kDeadlineMs))
        << student.report().toStdString();
    const int since = local_services::receivedRequests(services).size();
    host.process->WriteLine("end_room");
    // Its next heartbeat after the pull: the pulled list is through.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            const QList<int> pulls =
                requestsOf(services, "/meeting_room/get_attendee_list", uid, since);
            const QList<int> beats = requestsOf(services, "/meeting_room/heartbeat", uid, since);
            return !pulls.isEmpty() && !beats.isEmpty() && beats.last() > pulls.first();
        },
        2 * kDeadlineMs))
        << clients.both();
    const QJsonObject end{{"cmd", 5004},
                          {"data", QJsonObject{{"reason", 1},
                                               {"operator_uid", clients.hostUid().toLongLong()},
                                               {"operator_name", "Teacher"}}},
                          {"timestamp", QDateTime::currentMSecsSinceEpoch()}};
    const int broadcast = local_services::receivedRequests(services).size();
    local_services::call(
        services,
        QJsonObject{{"cmd", "relay.set_extra_info"},
                    {"room_id", clients.roomId()},
                    {"key", "room_broadcast"},
                    {"value", QString::fromUtf8(QJsonDocument(end).toJson(QJsonDocument::Compact))}});
    // The student's gateway quits the ended room at once: the end waits in
    // the main thread's queue.
    const bool heard = kivo_testing::waitUntil(
        [&] {
            return !requestsOf(services, "/room/v2/quit", uid, broadcast).isEmpty() ||
                   !requestsOf(services, "/room/quit", uid, broadcast).isEmpty();
        },
        kDeadlineMs);
    QFile file(letGo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(heard) << clients.both();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.has("busy_over") && student.lastValue("room_window") == "0" &&
                   student.has("tip room_ended");
        },
        kDeadlineMs))
        << student.report().toStdString();
    EXPECT_TRUE(requestsOf(services, "/room/v2/login", uid, since).isEmpty())
        << student.report().toStdString();
    EXPECT_EQ(student.count("tip room_ended"), 1) << student.report().toStdString();
    EXPECT_FALSE(student.has("join 4010004")) << student.report().toStdString();
    clients.stop();
}

// The teacher ends the class for all, in a small class and a large one:
// the end's own answer and the services' notice of the end both reach its
// client, which tells it once that the class ended, as the student is told.
TEST(RoomEndEndToEnd, TheTeacherWhoEndsTheClassForAllIsToldOnceThatItEnded) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large class" : "small class");
        demo_test::TwoClients clients({}, {},
                                      large ? std::vector<std::string>{"5", "start"}
                                            : std::vector<std::string>{});
        ASSERT_NO_FATAL_FAILURE(clients.join());
        demo_test::ScriptedUser& host = clients.host();
        demo_test::ScriptedUser& student = clients.student();
        host.process->WriteLine("end_room");
        // Both have left, the student by the notice alone, and the teacher's
        // class list is read again after the end.
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                return host.has("end_clicked") && host.has("tip room_ended") &&
                       student.has("tip room_ended") && host.lastValue("room_window") == "0" &&
                       host.lastValue("list_shown") == "1" &&
                       student.lastValue("room_window") == "0";
            },
            kDeadlineMs))
            << clients.both();
        EXPECT_EQ(host.count("tip room_ended"), 1) << host.report().toStdString();
        EXPECT_EQ(student.count("tip room_ended"), 1) << student.report().toStdString();
        clients.stop();
    }
}

using local_services::heldRoom;

// The tip is found by its key in the client's own language.
class RefusedEndEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedEndEndToEnd, AnEndTheServicesRefuseSaysSoAndTheClassGoesOn) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({}, GetParam()));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    local_services::call(*lone.services,
                         QJsonObject{{"cmd", "room.script"},
                                     {"path", "/room/v2/end"},
                                     {"reply", QJsonObject{{"code", 2},
                                                           {"message", "no permission"}}}});
    host.process->WriteLine("end_room");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("room_tip failure_to_close_the_conference"); }, kDeadlineMs))
        << lone.report();
    // Still in the class it sees, which the services still hold with it.
    EXPECT_EQ(host.lastValue("room_window"), "1") << lone.report();
    EXPECT_TRUE(host.values("room_event").isEmpty()) << lone.report();
    // The facade reports the end as a failed leave.
    EXPECT_FALSE(host.has("leave 0")) << lone.report();
    const QJsonObject room = heldRoom(*lone.services, host.value("room"));
    ASSERT_FALSE(room.isEmpty());
    EXPECT_EQ(room.value("members").toArray().size(), 1) << lone.report();

    // The class is left as any other: no word of an end on the class list.
    host.process->WriteLine("leave");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("leave 0") && host.lastValue("list_shown") == "1"; }, kDeadlineMs))
        << lone.report();
    EXPECT_EQ(host.values("room_event"), QStringList{"0"}) << lone.report();
    EXPECT_FALSE(host.has("tip room_ended")) << lone.report();
    lone.stop();
}

INSTANTIATE_TEST_SUITE_P(Languages, RefusedEndEndToEnd, ::testing::Values("zh_CN", "en"));

}  // namespace
