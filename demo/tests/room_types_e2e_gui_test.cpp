// The room types of the demo end to end, on two demo clients and the local
// services: a teacher schedules a large class, begins it from its start
// button and a student who joins sees it begun and plays the teacher's video;
// a one-to-one class joined by both shows each the other's video; and when
// the host of a meeting room leaves, the student's window drops the host's
// tile while the student's own picture keeps moving.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/scripted_user.h"
#include "testing/fake_service.h"
#include "testing/qt_wait.h"

namespace {

using demo_test::ScriptedUser;

// One step of the room or the media path on a loaded machine.
constexpr int kPhaseMs = 60000;

class RoomTypesEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        m_settings = m_root.filePath("settings.json");
        m_services = std::make_unique<kivo::testing::FakeService>(
            "local_services", std::vector<std::string>{"--tls", m_root.filePath("tls").toStdString(),
                                                       "--settings", m_settings.toStdString()});
        ASSERT_TRUE(m_services->running()) << m_services->error();
        const QJsonObject ports =
            QJsonDocument::fromJson(QByteArray::fromStdString(m_services->firstLine())).object();
        m_relay = QStringLiteral("127.0.0.1:%1").arg(ports.value("relay").toInt());
        m_shots = QCoreApplication::applicationDirPath() + "/../e2e";
        QDir().mkpath(m_shots);
    }

    void TearDown() override {
        for (ScriptedUser* user : {m_student.get(), m_host.get()}) {
            if (user)
                user->stop();
        }
        // A failed run keeps the clients' homes: their logs (under
        // data/demo_e2e_driver/logs, each line scrambled as
        // base/logfile/scramble.h says) and result files.
        if (HasFailure()) {
            m_root.setAutoRemove(false);
            std::cerr << "the clients' homes are kept in " << m_root.path().toStdString() << '\n';
        }
    }

    // The host logs in, schedules a room and joins it (the driver's host
    // arguments: the room type, then the steps in the room).
    void startHost(const std::vector<std::string>& args) {
        m_host = std::make_unique<ScriptedUser>("host", m_root, m_settings, m_relay, m_shots, args);
        ASSERT_TRUE(m_host->process->started()) << m_host->process->error();
        ASSERT_TRUE(waitFor([&] { return m_host->has("join 0"); })) << reports();
        m_hostUid = m_host->value("user");
        m_roomId = m_host->value("room");
        ASSERT_FALSE(m_roomId.isEmpty());
    }

    // The student quick-joins the host's room, choosing `type` in the login
    // window, under a nickname whose picture a grab tells from the host's.
    void startStudent(const std::string& type) {
        const std::string nickname = demo_test::nicknameApartFromHost(m_hostUid, m_roomId);
        m_student = std::make_unique<ScriptedUser>(
            "student", m_root, m_settings, m_relay, m_shots,
            std::vector<std::string>{m_roomId.toStdString(), nickname, type});
        ASSERT_TRUE(m_student->process->started()) << m_student->process->error();
        ASSERT_TRUE(waitFor([&] { return m_student->has("join 0"); })) << reports();
        m_studentUid = m_student->value("user");
    }

    bool waitFor(const std::function<bool()>& condition) {
        return kivo_testing::waitUntil(
            [&] {
                // Their standard output must never fill up.
                for (ScriptedUser* user : {m_host.get(), m_student.get()}) {
                    if (user)
                        user->output();
                }
                return condition();
            },
            kPhaseMs);
    }

    bool paintEachOther() {
        return waitFor([&] {
            return m_student->has("paints " + m_hostUid) && m_host->has("paints " + m_studentUid);
        });
    }

    std::string reports() const {
        return "host: " + (m_host ? m_host->report() : QString()).toStdString() +
               "\nstudent: " + (m_student ? m_student->report() : QString()).toStdString();
    }

    // The local room service's record of the room.
    QJsonObject serviceRoom() {
        const QJsonObject reply =
            QJsonDocument::fromJson(QByteArray::fromStdString(
                                        m_services->Call(R"({"cmd": "room.rooms"})")))
                .object();
        for (const QJsonValue& room : reply.value("rooms").toArray()) {
            if (room.toObject().value("room_id").toString() == m_roomId)
                return room.toObject();
        }
        return QJsonObject();
    }

    QTemporaryDir m_root;
    QString m_settings;
    QString m_relay;
    QString m_shots;
    std::unique_ptr<kivo::testing::FakeService> m_services;
    std::unique_ptr<ScriptedUser> m_host;
    std::unique_ptr<ScriptedUser> m_student;
    QString m_hostUid;
    QString m_studentUid;
    QString m_roomId;
};

TEST_F(RoomTypesEndToEnd, ATeacherBeginsALargeClassAndAJoiningStudentSeesItBegunWithTheTeachersVideo) {
    ASSERT_NO_FATAL_FAILURE(startHost({"5", "start"}));
    // The scheduler is the class's teacher: the start button, and camera and
    // microphone at hand before the class begins.
    EXPECT_TRUE(waitFor([&] {
        return m_host->has("room_control start") && m_host->has("camera 1") &&
               m_host->has("mic 1");
    })) << reports();
    EXPECT_TRUE(waitFor([&] { return m_host->has("started") && m_host->has("class begun"); }))
        << reports();
    EXPECT_EQ(serviceRoom().value("status").toInt(), 2);

    ASSERT_NO_FATAL_FAILURE(startStudent("5"));
    EXPECT_TRUE(waitFor([&] {
        return m_student->has("class begun") && m_student->has("paints " + m_hostUid);
    })) << reports();
    // A student has no start button.
    EXPECT_FALSE(m_student->has("room_control start")) << reports();
    EXPECT_TRUE(waitFor([&] { return m_host->has("member_join " + m_studentUid); })) << reports();
    const QJsonObject room = serviceRoom();
    EXPECT_EQ(room.value("room_type").toInt(), 5);
    EXPECT_EQ(room.value("on_stage").toArray(), QJsonArray({m_hostUid.toLongLong()}));
}

TEST_F(RoomTypesEndToEnd, ATeacherAndAStudentOfAOneToOneClassPlayEachOthersVideo) {
    ASSERT_NO_FATAL_FAILURE(startHost({"3"}));
    // The quick join asks for a small class; the room keeps its scheduled type.
    ASSERT_NO_FATAL_FAILURE(startStudent("1"));
    EXPECT_TRUE(paintEachOther()) << reports();
    const QJsonObject room = serviceRoom();
    EXPECT_EQ(room.value("room_type").toInt(), 3);
    QStringList roles;
    for (const QJsonValue& member : room.value("members").toArray()) {
        roles << QStringLiteral("%1:%2").arg(
                     QString::number(member.toObject().value("uid").toVariant().toLongLong()),
                     QString::number(member.toObject().value("role").toInt()));
    }
    EXPECT_EQ(roles, QStringList({m_hostUid + ":1", m_studentUid + ":2"}));
}

TEST_F(RoomTypesEndToEnd, WhenTheHostLeavesTheStudentsWindowDropsTheHostsTileAndKeepsItsOwnMoving) {
    ASSERT_NO_FATAL_FAILURE(startHost({"1"}));
    ASSERT_NO_FATAL_FAILURE(startStudent("1"));
    ASSERT_TRUE(paintEachOther()) << reports();
    // The host leaves through the leave dialog's leave button.
    ASSERT_TRUE(m_host->process->WriteLine("leave"));
    ASSERT_TRUE(waitFor([&] { return m_host->has("left") && m_host->has("leave 0"); }))
        << reports();
    EXPECT_TRUE(waitFor([&] {
        return m_student->has("member_leave " + m_hostUid) &&
               m_student->has("tile_gone " + m_hostUid);
    })) << reports();
    EXPECT_TRUE(waitFor([&] { return m_student->has("own_moves"); })) << reports();
    EXPECT_FALSE(m_student->has("member_leave " + m_studentUid)) << reports();
    const QJsonArray members = serviceRoom().value("members").toArray();
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members.at(0).toObject().value("uid").toVariant().toLongLong(),
              m_studentUid.toLongLong());
}

}  // namespace
