// The class time of a large class, end to end on demo clients and the local
// services: a student's client that stood still (stopped for some seconds,
// as a loaded or suspended machine stops it) shows, once it runs again, the
// same class time as the teacher's, not the time it counted while it ran.
#include <gtest/gtest.h>

#include <signal.h>

#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdlib>

#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// Long enough to tell a stalled clock from a second of difference, short of
// the service's silence limit, so that the student stays in the class.
constexpr int kStallS = 7;

// A "class_time <hh:mm:ss> <ms>" reading.
struct Reading {
    int seconds = -1;
    qint64 readAtMs = 0;
};

Reading readingOf(const QString& value) {
    const QStringList parts = value.split(QLatin1Char(' '));
    Reading reading;
    if (parts.size() != 2)
        return reading;
    const QStringList hms = parts.at(0).split(QLatin1Char(':'));
    if (hms.size() != 3)
        return reading;
    reading.seconds = hms.at(0).toInt() * 3600 + hms.at(1).toInt() * 60 + hms.at(2).toInt();
    reading.readAtMs = parts.at(1).toLongLong();
    return reading;
}

// The member's class time as shown now: asks for it and waits for the answer.
Reading classTime(demo_test::ScriptedUser& user) {
    const int before = user.values("class_time").size();
    user.process->WriteLine("class_time");
    if (!kivo_testing::waitUntil([&] { return user.values("class_time").size() > before; },
                                 kDeadlineMs))
        return {};
    return readingOf(user.lastValue("class_time"));
}

// The class's start as the member's shown time places it, in ms: the time
// of the reading less the time shown.
qint64 startShownBy(const Reading& reading) {
    return reading.readAtMs - qint64(reading.seconds) * 1000;
}

TEST(ClassTimeEndToEnd, AStudentsClientThatStoodStillShowsTheTeachersClassTimeAgain) {
    demo_test::TwoClients clients({}, {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& teacher = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    for (demo_test::ScriptedUser* member : {&teacher, &student})
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return member->has("class begun"); }, kDeadlineMs))
            << member->report().toStdString();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return classTime(student).seconds >= 1; }, kDeadlineMs))
        << clients.both();

    // Stopped while the teacher's class time passes kStallS seconds.
    const Reading stoppedAt = classTime(teacher);
    ASSERT_GE(stoppedAt.seconds, 0) << clients.both();
    ASSERT_TRUE(student.process->Signal(SIGSTOP));
    const bool passed = kivo_testing::waitUntil(
        [&] { return classTime(teacher).seconds >= stoppedAt.seconds + kStallS; }, kDeadlineMs);
    ASSERT_TRUE(student.process->Signal(SIGCONT));
    ASSERT_TRUE(passed) << clients.both();

    // Within a second of each other: the start each shown time places lies
    // less than a whole second plus a tick's lateness from the other's.
    Reading studentTime;
    Reading teacherTime;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            studentTime = classTime(student);
            teacherTime = classTime(teacher);
            return studentTime.seconds >= 0 && teacherTime.seconds >= 0 &&
                   std::llabs(startShownBy(studentTime) - startShownBy(teacherTime)) < 1500;
        },
        kivo_testing::kStepDeadlineMs))
        << "student " << student.lastValue("class_time").toStdString() << ", teacher "
        << teacher.lastValue("class_time").toStdString() << "\n"
        << clients.both();
    clients.stop();
}

}  // namespace
