// The demo's own settings window on a demo client end to end, against the
// local services: its log upload reaches the services' store and is
// refused as too frequent only right after an upload that was made; its
// feedback button opens the feedback window over the page the services
// serve, which stays until its form is submitted. In simplified Chinese and
// in English.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/local_services_calls.h"
#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
constexpr int kSuccess = 0;
constexpr int kUploadLogError = 4000006;

class DemoSettingsEndToEnd : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_lone.start({}, GetParam())); }
    void TearDown() override { m_lone.stop(); }
    std::string report() const { return m_lone.report(); }
    // The tips shown since the first upload was asked for.
    QStringList uploadTips() const {
        QStringList tips;
        bool asked = false;
        for (const QString& line : m_lone.host->lines()) {
            asked = asked || line == "upload_clicked";
            if (asked && line.startsWith("upload_tip "))
                tips << line.mid(11);
        }
        return tips;
    }

    demo_test::LoneHost m_lone;
};

TEST_P(DemoSettingsEndToEnd, TheFirstLogUploadIsMadeAndOnlyAnotherRightAfterItIsTooFrequent) {
    demo_test::ScriptedUser& host = *m_lone.host;
    // Once the scripted host is in its room: nothing else comes up meanwhile.
    ASSERT_TRUE(m_lone.waitInRoom()) << report();
    host.process->WriteLine("upload_log");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return m_lone.host->values("upload_result").size() == 1; }, kDeadlineMs))
        << report();
    EXPECT_EQ(m_lone.host->values("upload_result").first().toInt(), kSuccess) << report();
    // The zip reached the services' object store.
    const QJsonObject puts =
        local_services::call(*m_lone.services, QJsonObject{{"cmd", "feedback.puts"}});
    EXPECT_FALSE(puts.value("puts").toArray().isEmpty()) << report();
    // The success's tip seen before the next press: the refusal's tip takes
    // its place at once, and on a busy machine before the driver looked.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return uploadTips().size() == 1; }, kDeadlineMs))
        << report();

    host.process->WriteLine("upload_log");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return m_lone.host->values("upload_result").size() == 2; }, kDeadlineMs))
        << report();
    EXPECT_EQ(m_lone.host->values("upload_result").at(1).toInt(), kUploadLogError) << report();
    // A tip for each: the success, then the refusal.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return uploadTips().size() == 2; }, kDeadlineMs))
        << report();
    EXPECT_NE(uploadTips().at(0), uploadTips().at(1)) << report();
}

TEST_P(DemoSettingsEndToEnd, TheFeedbackButtonOpensTheWindowOverTheServicesPage) {
    demo_test::ScriptedUser& host = *m_lone.host;
    // Once the scripted host is in its room: nothing else comes up meanwhile.
    ASSERT_TRUE(m_lone.waitInRoom()) << report();
    host.process->WriteLine("feedback");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("feedback_page") == "1"; },
                                        kDeadlineMs))
        << report();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("feedback_shot").isEmpty(); },
                                        kDeadlineMs))
        << report();
    // It stays with its form until the user submits it; then the logs go
    // up with the feedback and the window closes.
    EXPECT_EQ(host.lastValue("feedback_window"), "1") << report();
    host.process->WriteLine("feedback_submit");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("upload_result").isEmpty(); },
                                        kDeadlineMs))
        << report();
    EXPECT_EQ(host.value("upload_result").toInt(), kSuccess) << report();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("feedback_window") == "0"; },
                                        kDeadlineMs))
        << report();
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoSettingsEndToEnd, ::testing::Values("zh_CN", "en"));

}  // namespace
