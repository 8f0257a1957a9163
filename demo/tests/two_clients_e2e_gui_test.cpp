// Two demo clients end to end: the local services and two processes of the
// scripted user (the program's start-up, each with a home of its own). A
// schedules and joins; B quick-joins that room as a student. Each host
// listener sees the other join, and each room window paints the other's
// generated video, through the media relay. Nothing either wrote holds a
// secret of the run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/scripted_user.h"
#include "fixtures/secrets_scan.h"
#include "testing/child_process.h"
#include "testing/fake_service.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

QStringList resultLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The value of the first "<key> <value>" line; "" when none yet.
QString valueOf(const QString& path, const QString& key) {
    for (const QString& line : resultLines(path)) {
        if (line.startsWith(key + ' '))
            return line.mid(key.size() + 1);
    }
    return QString();
}

struct Client {
    Client(const QString& role,
           const QTemporaryDir& root,
           const QString& settings,
           const QString& relay,
           const QString& shots,
           const std::vector<std::string>& extra)
        : result(root.filePath(role + ".result")) {
        const QString home = root.filePath(role + "-home");
        QDir().mkpath(home);
        std::vector<std::string> args = {role.toStdString(), result.toStdString(),
                                         shots.toStdString()};
        args.insert(args.end(), extra.begin(), extra.end());
        process = std::make_unique<kivo::testing::ChildProcess>(
            DEMO_E2E_DRIVER, args,
            std::vector<std::string>{"HOME=" + home.toStdString(),
                                     "XDG_DATA_HOME=" + home.toStdString() + "/data",
                                     "XDG_CONFIG_HOME=" + home.toStdString() + "/config",
                                     "XDG_CACHE_HOME=" + home.toStdString() + "/cache",
                                     "KIVO_HALLA_SETTINGS=" + settings.toStdString(),
                                     "KIVO_STRATA_RELAY=" + relay.toStdString(),
                                     // The HTTP traces too.
                                     "QT_LOGGING_RULES=halla.*.debug=true;kivo.*.debug=true"});
    }
    // What it wrote to its standard output so far.
    QByteArray output() {
        QByteArray text;
        std::string line;
        while (process->ReadLine(&line, 200))
            text += QByteArray::fromStdString(line) + '\n';
        return text;
    }
    QString value(const QString& key) const { return valueOf(result, key); }
    bool has(const QString& line) const { return resultLines(result).contains(line); }
    QString lines() const { return resultLines(result).join(" | "); }

    QString result;
    std::unique_ptr<kivo::testing::ChildProcess> process;
};

TEST(TwoClientsEndToEnd, AHostAndAStudentSeeEachOtherJoinAndPaintEachOthersVideo) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString settings = root.filePath("settings.json");
    kivo::testing::FakeService services(
        "local_services",
        {"--tls", root.filePath("tls").toStdString(), "--settings", settings.toStdString()});
    ASSERT_TRUE(services.running()) << services.error();
    const QJsonObject ports =
        QJsonDocument::fromJson(QByteArray::fromStdString(services.firstLine())).object();
    const QString relay = QStringLiteral("127.0.0.1:%1").arg(ports.value("relay").toInt());
    const QString shots = QCoreApplication::applicationDirPath() + "/../e2e";
    QDir().mkpath(shots);
    // The clients inherit this standard error.
    secrets_scan::StreamTap stderrTap(STDERR_FILENO);

    Client host("host", root, settings, relay, shots, {});
    ASSERT_TRUE(host.process->started()) << host.process->error();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("join 0"); }, kDeadlineMs))
        << host.lines().toStdString();
    const QString roomId = host.value("room");
    const QString hostUid = host.value("user");
    ASSERT_FALSE(roomId.isEmpty());

    // A nickname whose picture a grab tells from the host's.
    Client student("student", root, settings, relay, shots,
                   {roomId.toStdString(), demo_test::nicknameApartFromHost(hostUid, roomId)});
    ASSERT_TRUE(student.process->started()) << student.process->error();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.has("join 0"); }, kDeadlineMs))
        << student.lines().toStdString();
    const QString studentUid = student.value("user");

    // Within the deadline each sees the other join the room.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("member_join " + studentUid) && student.has("member_join " + hostUid);
        },
        kDeadlineMs))
        << "host: " << host.lines().toStdString() << "\nstudent: " << student.lines().toStdString();
    // Within the deadline each room window paints the other's moving picture,
    // carried by the media relay; then both saved their windows.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("paints " + studentUid) && student.has("paints " + hostUid); },
        kDeadlineMs))
        << "host: " << host.lines().toStdString() << "\nstudent: " << student.lines().toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return !host.value("shot").isEmpty() && !student.value("shot").isEmpty(); },
        kDeadlineMs))
        << "host: " << host.lines().toStdString() << "\nstudent: " << student.lines().toStdString();

    // No secret in what either wrote: standard output and error, and the
    // files of their homes (the settings file holds the secret by design).
    const QList<secrets_scan::Secret> secrets = secrets_scan::runSecrets(services, settings);
    EXPECT_GE(secrets.size(), 6);
    QStringList found = secrets_scan::findIn(host.output(), secrets, "host output");
    found << secrets_scan::findIn(student.output(), secrets, "student output");
    student.process->Stop();
    host.process->Stop();
    stderrTap.stop();
    found << secrets_scan::findIn(stderrTap.text(), secrets, "standard error");
    found << secrets_scan::findInFiles(root.path(), secrets, {settings, root.filePath("tls")});
    EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}

}  // namespace
