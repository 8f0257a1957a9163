// The invitation as members read and copy it, end to end on demo clients
// and the local services: a scheduled class shows, whole, the start it was
// scheduled for, and copies it; a room nobody scheduled shows no start time
// at all (no 1970).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/local_services_calls.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
const QString kStartCaption = QString::fromUtf8("开始时间：");

// The rows the invite step wrote: caption → value and whether it is whole.
struct Row {
    QString value;
    bool whole = false;
};
QMap<QString, Row> inviteRows(const demo_test::ScriptedUser& user) {
    QMap<QString, Row> rows;
    for (const QString& line : user.values("invite_row")) {
        const QStringList parts = line.split('|');
        if (parts.size() == 3)
            rows.insert(parts.at(0), Row{parts.at(1), parts.at(2) == "1"});
    }
    return rows;
}

bool invited(const demo_test::ScriptedUser& user) {
    return !user.value("invite_copied").isEmpty();
}

// A student of its own beside `clients`' services, quick-joining as `extra` says.
demo_test::ScriptedUser studentBeside(demo_test::TwoClients& clients,
                                      const std::vector<std::string>& extra,
                                      const std::vector<std::string>& environment = {}) {
    const QJsonObject ports =
        QJsonDocument::fromJson(QByteArray::fromStdString(clients.services().firstLine())).object();
    const QString relay = QStringLiteral("127.0.0.1:%1").arg(ports.value("relay").toInt());
    return demo_test::ScriptedUser("student", clients.root(), clients.settings(), relay,
                                   QCoreApplication::applicationDirPath() + "/../e2e", extra,
                                   environment);
}

void joinAndInvite(demo_test::ScriptedUser& student) {
    ASSERT_TRUE(student.process->started()) << student.process->error();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.has("join 0"); }, kDeadlineMs))
        << student.report().toStdString();
    student.process->WriteLine("invite");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return invited(student); }, kDeadlineMs))
        << student.report().toStdString();
}

TEST(InvitationEndToEnd, AScheduledClassShowsAndCopiesItsScheduledStartWhole) {
    demo_test::TwoClients clients;
    // The demo schedules its class to start at once.
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_NO_FATAL_FAILURE(clients.join());
    const QDateTime after = QDateTime::currentDateTime();
    QStringList minutes;
    for (QDateTime minute = before; minute <= after.addSecs(60); minute = minute.addSecs(60))
        minutes << minute.toString("yyyy-MM-dd hh:mm");
    const QRegularExpression shown("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d) \\(GMT[+-]\\d\\d:\\d\\d\\)$");

    for (demo_test::ScriptedUser* user : {&clients.host(), &clients.student()}) {
        user->process->WriteLine("invite");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return invited(*user); }, kDeadlineMs))
            << user->report().toStdString();
        const QMap<QString, Row> rows = inviteRows(*user);
        ASSERT_TRUE(rows.contains(kStartCaption)) << user->report().toStdString();
        const Row start = rows.value(kStartCaption);
        const QRegularExpressionMatch match = shown.match(start.value);
        ASSERT_TRUE(match.hasMatch()) << start.value.toStdString();
        EXPECT_TRUE(minutes.contains(match.captured(1)))
            << start.value.toStdString() << " not in " << minutes.join(", ").toStdString();
        for (auto row = rows.cbegin(); row != rows.cend(); ++row)
            EXPECT_TRUE(row->whole) << row.key().toStdString() << " " << row->value.toStdString();
        EXPECT_TRUE(user->value("invite_copied").contains(" / 开始时间 " + start.value + " / "))
            << user->value("invite_copied").toStdString();
    }
    clients.stop();
}

TEST(InvitationEndToEnd, AClassScheduledWithNoBeginShowsAndCopiesNoStartTime) {
    demo_test::TwoClients clients;
    ASSERT_TRUE(clients.services().running()) << clients.services().error();
    // A class scheduled with no begin time.
    ASSERT_TRUE(local_services::scheduleClass(clients.services(), "418273645"));
    demo_test::ScriptedUser student = studentBeside(clients, {"418273645", "Ann"});
    ASSERT_NO_FATAL_FAILURE(joinAndInvite(student));
    const QMap<QString, Row> rows = inviteRows(student);
    EXPECT_FALSE(rows.isEmpty()) << student.report().toStdString();
    EXPECT_FALSE(rows.contains(kStartCaption)) << student.report().toStdString();
    EXPECT_FALSE(student.value("invite_copied").contains("开始时间"))
        << student.value("invite_copied").toStdString();
    EXPECT_FALSE(student.report().contains("1970")) << student.report().toStdString();
    student.stop();
}

// A student in Taiwan's Chinese who opens a large class's invitation before
// its teacher is in reads every line whole, the teacher named as the class
// was scheduled, and copies it with the button, the way to find the class
// in the mini program included.
TEST(InvitationEndToEnd, ALargeClassBeforeItsHostIsInShowsEveryLineNamesTheHostAndCopies) {
    demo_test::TwoClients clients;
    ASSERT_TRUE(clients.services().running()) << clients.services().error();
    ASSERT_TRUE(local_services::call(clients.services(),
                                     QJsonObject{{"cmd", "schedule.add"},
                                                 {"room_id", "253229866"},
                                                 {"room_type", 5},
                                                 {"subject", "大班課"},
                                                 {"host_name", "林老師"}})
                    .value("ok")
                    .toBool());
    demo_test::ScriptedUser student =
        studentBeside(clients, {"253229866", "陳小華", "5"}, {"DEMO_E2E_LANGUAGE=zh_TW"});
    ASSERT_NO_FATAL_FAILURE(joinAndInvite(student));
    const QMap<QString, Row> rows = inviteRows(student);
    const QString search = QString::fromUtf8("在小程式中搜尋直播 ID 253229866 即可加入");
    EXPECT_EQ(rows.value(QString::fromUtf8("主持人：")).value, QString::fromUtf8("林老師"))
        << student.report().toStdString();
    EXPECT_EQ(rows.value(QString::fromUtf8("小程式：")).value, search)
        << student.report().toStdString();
    for (auto row = rows.cbegin(); row != rows.cend(); ++row)
        EXPECT_TRUE(row->whole) << row.key().toStdString() << " " << row->value.toStdString();
    const QString copied = student.value("invite_copied");
    EXPECT_TRUE(copied.contains(QString::fromUtf8(" / 主持人  林老師 / "))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QString::fromUtf8(" / 小程式 ") + search + " / "))
        << copied.toStdString();
    student.stop();
}

}  // namespace
