/*
 * Checks the client report object: the JSON text of a single record, the open record kept per key
 * between a call and its end, and the hand-over of a result from a foreign thread to the main
 * thread. The thread test reaches for the private child object, because the callback under test
 * takes that object as its user pointer.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QThread>

#include "core_service/kivo_client_report.h"
#include "core_service/kivo_client_report_p.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"

namespace {

TEST(ClientReportTest, RecordJsonIsCompactAndInKeyOrder) {
    KivoClientReport::ReportParam record;
    record.code = 5;
    record.message = "x";
    record.operate = "y";
    record.startTime = QDateTime::fromMSecsSinceEpoch(1700000000000);
    record.endTime = record.startTime.addMSecs(1500);
    EXPECT_EQ(record.toJson(), "{\"code\":5,\"cost_time\":1500,\"message\":\"x\",\"operate\":\"y\"}");
    // The difference is not clamped: an end 20 ms before the start gives -20, while an invalid end
    // time gives 0.
    record.endTime = record.startTime.addMSecs(-20);
    EXPECT_TRUE(record.toJson().contains("\"cost_time\":-20"));
    record.endTime = QDateTime();
    EXPECT_TRUE(record.toJson().contains("\"cost_time\":0"));
}

TEST(ClientReportTest, OpenRecordsByKey) {
    KivoClientReport report;
    const auto key = KivoClientReport::kRoomEnterWithToken;
    const auto other = static_cast<KivoClientReport::ReportKey>(7);
    report.registerReportFunction(key, "kivo_room_enter_with_token");
    // Finishing needs a call opened earlier; registering the function name alone opens nothing.
    EXPECT_FALSE(report.functionFinished(key, 0, "", "", nullptr));
    report.functionCalled(key, "call");
    bool called = false;
    EXPECT_TRUE(report.functionFinished(key, 3, "f", "m", [&](bool) { called = true; }));
    EXPECT_TRUE(report.functionFinished(key, 3, "f", "m", nullptr));
    EXPECT_FALSE(called);
    EXPECT_EQ(report.openRecord(key).operate, "kivo_room_enter_with_token");
    EXPECT_EQ(report.openRecord(key).callText, "call");
    // The result code 3 passed to functionFinished does not show up in the open record.
    EXPECT_EQ(report.openRecord(key).code, 0);
    EXPECT_TRUE(report.openRecord(key).startTime.isValid());

    report.functionCalled(other, "x");
    EXPECT_EQ(report.openRecord(other).operate, "");
    EXPECT_TRUE(report.functionFinished(other, 0, "", "", nullptr));
}

TEST(ClientReportTest, AResultFromAnotherThreadReachesTheMainThread) {
    KivoClientReport report;
    auto* d = report.findChild<KivoClientReportPrivate*>();
    ASSERT_NE(d, nullptr);
    Qt::HANDLE thread = nullptr;
    bool failed = false;
    d->callbacks.insert(9, [&](bool failure) {
        thread = QThread::currentThreadId();
        failed = failure;
    });
    // The callback captures locals by reference, which works because the wait below runs in the
    // same scope. The null user pointer must be ignored.
    std::thread([d] {
        KivoClientReportPrivate::corvane_base_client_report_callback(9, 4, d);
        KivoClientReportPrivate::corvane_base_client_report_callback(9, 4, nullptr);
    }).join();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return thread != nullptr; }));
    EXPECT_EQ(thread, QThread::currentThreadId());
    EXPECT_TRUE(failed);
    // The entry leaves the map once it has been answered, so number 9 cannot fire twice.
    EXPECT_TRUE(d->callbacks.isEmpty());
}

}  // namespace
