// The teacher deletes a class from the class list, end to end on demo
// clients and the local services: while a student is in it, the list first
// asks (a question of its own, in the client's language, that holds the list
// and has the keyboard); Escape leaves the class and the student as they
// were, and a yes ends the class for the student with the ended tip, as an
// end for all does, and takes it off the list and the services. A class
// with nobody in it goes at once, unasked.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "fixtures/local_services_calls.h"
#include "fixtures/lone_host.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// The paths of the scheduling calls since the last clear, oldest first.
QStringList schedulePaths(kivo::testing::FakeService& services) {
    QStringList paths;
    const QJsonArray bodies =
        local_services::call(services, QJsonObject{{"cmd", "schedule.bodies"}})
            .value("bodies")
            .toArray();
    for (const QJsonValue& body : bodies)
        paths << body.toObject().value("path").toString();
    return paths;
}

bool scheduled(kivo::testing::FakeService& services, const QString& roomId) {
    const QJsonArray rooms = local_services::call(services, QJsonObject{{"cmd", "schedule.rooms"}})
                                 .value("rooms")
                                 .toArray();
    for (const QJsonValue& room : rooms) {
        if (room.toObject().value("room_id").toString() == roomId)
            return true;
    }
    return false;
}

// The teacher left the class, which goes on: back on the class list, idle,
// with the class listed.
bool backOnTheList(const demo_test::ScriptedUser& host) {
    return kivo_testing::waitUntil(
        [&] {
            return host.has("leave 0") && host.lastValue("list_shown") == "1" &&
                   host.lastValue("class_list") == "1";
        },
        kDeadlineMs);
}

class ClassCancelEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(ClassCancelEndToEnd, AClassWithAStudentInItIsDeletedOnlyOnceAskedAndEndsForTheStudent) {
    demo_test::TwoClients clients({"DEMO_E2E_LANGUAGE=" + std::string(GetParam())});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    kivo::testing::FakeService& services = clients.services();
    host.process->WriteLine("leave");
    ASSERT_TRUE(backOnTheList(host)) << clients.both();
    ASSERT_EQ(local_services::heldMembers(services, clients.roomId()),
              QStringList{clients.studentUid()});

    // The question, and Escape answers it with a no.
    local_services::call(services, QJsonObject{{"cmd", "schedule.clear"}});
    host.process->WriteLine("cancel_class");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("cancel_question_shown") == "1"; }, kDeadlineMs))
        << host.report().toStdString();
    EXPECT_TRUE(demo_test::inLanguage(host.value("cancel_question"), GetParam()))
        << host.report().toStdString();
    const QStringList buttons = host.value("cancel_question_buttons").split('|');
    ASSERT_EQ(buttons.size(), 2) << host.report().toStdString();
    for (const QString& caption : buttons)
        EXPECT_TRUE(demo_test::inLanguage(caption, GetParam())) << caption.toStdString();
    EXPECT_EQ(host.value("cancel_question_owner"), "arrangeMeeting");
    EXPECT_EQ(host.value("cancel_question_modal"), "1");
    EXPECT_EQ(host.value("cancel_question_focus"), "questionCancelBtn");
    host.process->WriteLine("save cancel_question_" + std::string(GetParam()));
    host.process->WriteLine("cancel_answer escape");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("cancel_answered escape") &&
                   host.lastValue("cancel_question_shown") == "0";
        },
        kDeadlineMs))
        << host.report().toStdString();
    // Only the look at the class went out: it is still there, with the student.
    EXPECT_EQ(schedulePaths(services), QStringList{"/room/get"});
    EXPECT_TRUE(scheduled(services, clients.roomId()));
    EXPECT_EQ(host.lastValue("class_list"), "1");
    EXPECT_EQ(student.lastValue("room_window"), "1") << student.report().toStdString();

    // Asked again and confirmed: the student's window closes with the
    // ended tip, and the class is gone from the list and the services.
    host.process->WriteLine("cancel_class");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lines().count("cancel_question_shown 1") == 2; }, kDeadlineMs))
        << host.report().toStdString();
    host.process->WriteLine("cancel_answer confirm");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.has("room_event 6") && student.lastValue("room_window") == "0" &&
                   student.has("tip room_ended");
        },
        kDeadlineMs))
        << student.report().toStdString();
    EXPECT_TRUE(
        kivo_testing::waitUntil([&] { return host.lastValue("class_list") == "0"; }, kDeadlineMs))
        << host.report().toStdString();
    EXPECT_FALSE(scheduled(services, clients.roomId()));
    EXPECT_TRUE(local_services::heldMembers(services, clients.roomId()).isEmpty());
    // A later join is refused.
    student.process->WriteLine("rejoin");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return student.values("join").size() == 2 && student.lastValue("join") != "0"; },
        kDeadlineMs))
        << student.report().toStdString();
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(Languages, ClassCancelEndToEnd, ::testing::Values("zh_CN", "en"));

TEST(ClassCancelAlone, AClassNobodyIsInIsDeletedAtOnceUnasked) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({}, "en"));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    const QString roomId = host.value("room");
    host.process->WriteLine("leave");
    ASSERT_TRUE(backOnTheList(host)) << lone.report();
    ASSERT_TRUE(local_services::heldMembers(*lone.services, roomId).isEmpty());
    local_services::call(*lone.services, QJsonObject{{"cmd", "schedule.clear"}});
    host.process->WriteLine("cancel_class");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.lastValue("class_list") == "0"; }, kDeadlineMs))
        << lone.report();
    EXPECT_EQ(schedulePaths(*lone.services),
              (QStringList{"/room/get", "/room/cancel", "/room/query"}));
    EXPECT_FALSE(host.has("cancel_question_shown 1")) << lone.report();
    EXPECT_FALSE(scheduled(*lone.services, roomId));
    lone.stop();
}

}  // namespace
