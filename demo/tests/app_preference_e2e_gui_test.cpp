// The application preference file on the local services, end to end: a
// client that starts reads the file the object store keeps for its mode and
// platform, once, answered whole, and keeps it as it came; nothing of it is
// refused or tried again.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "fixtures/local_services_calls.h"
#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// Whether a file under the folder holds exactly these bytes.
bool holdsFile(const QString& folder, const QByteArray& bytes) {
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.size() == bytes.size() && file.open(QIODevice::ReadOnly) &&
            file.readAll() == bytes)
            return true;
    }
    return false;
}

// The preference file's requests the services received.
QJsonArray preferenceReads(kivo::testing::FakeService& services) {
    QJsonArray reads;
    for (const QJsonValue& request : local_services::receivedRequests(services)) {
        if (request.toObject().value("path").toString().startsWith("/apppref_v2/"))
            reads << request;
    }
    return reads;
}

TEST(AppPreferenceEndToEnd, AStartingClientReadsItsPreferenceFileOnceAndWhole) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({}, "zh_CN"));
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !preferenceReads(*lone.services).isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    const QJsonArray reads = preferenceReads(*lone.services);
    ASSERT_EQ(reads.size(), 1) << QJsonDocument(reads).toJson().toStdString();
    const QJsonObject read = reads.first().toObject();
    EXPECT_EQ(read.value("method").toString(), "GET");
    EXPECT_EQ(read.value("status").toInt(), 200) << QJsonDocument(reads).toJson().toStdString();
    // Its mode's folder, its platform's and the file.
    EXPECT_EQ(read.value("path").toString().split('/').size(), 5)
        << read.value("path").toString().toStdString();
    // Read and kept, in the same form, in the client's data.
    const QByteArray answer = read.value("answer").toString().toUtf8();
    EXPECT_TRUE(
        kivo_testing::waitUntil([&] { return holdsFile(lone.homePath(), answer); }, kDeadlineMs))
        << lone.report();
    lone.stop();
}

}  // namespace
