// The end of a class, end to end on one demo client and the local services:
// nothing of the room keeps running once it has ended, and an end the
// services refuse says so and leaves the class going.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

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

// The time requests ("/misc/get_timestamp") of user `uid` the services
// received from the `since`-th request on.
int timeRequestsOf(kivo::testing::FakeService& services, const QString& uid, int since) {
    const QJsonArray requests =
        local_services::call(services, QJsonObject{{"cmd", "room.received"}, {"since", since}})
            .value("requests")
            .toArray();
    int found = 0;
    for (const QJsonValue& request : requests) {
        const QJsonObject record = request.toObject();
        if (record.value("path").toString() == "/misc/get_timestamp" &&
            QString::number(record.value("json").toObject().value("uid").toVariant().toLongLong()) ==
                uid)
            ++found;
    }
    return found;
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
