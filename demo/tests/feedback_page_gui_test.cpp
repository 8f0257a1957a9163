#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include "fixtures/schedule_fake_fixture.h"
#include "manager/kivo_qcef_manager.h"
#include "testing/qt_wait.h"
#include "windows/kivo_setting_feedback_view.h"

namespace {

constexpr int kPageMs = 30000;

class FeedbackPageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static char program[] = "feedback_page_gui_test";
        static char* argv[] = {program, nullptr};
        KivoQCefManager::InitSettings settings;
        settings.argc = 1;
        settings.argv = argv;
        KivoQCefManager::instance()->initCef(settings);
    }

    void useFeedbackOrigin(int port) {
        kivo_halla::KivoDeploymentSettings settings = kivo_halla::deploymentSettings();
        settings.feedbackBase = QStringLiteral("http://127.0.0.1:%1").arg(port);
        kivo_halla::setDeploymentSettings(settings);
    }

    // The query the page was served with, "" when it was not asked for.
    QString servedQuery() {
        for (const QJsonValue& body : fake.bodies()) {
            if (body.toObject()["path"].toString() == "/feedback/halla/index.html")
                return body.toObject()["query"].toString();
        }
        return QString();
    }

    demo_test::ScheduleFakeFixture fake;
};

TEST_F(FeedbackPageTest, ThePageSeesItsKeysInOrderAsksForTheUploadAndCloses) {
    ASSERT_TRUE(fake.running());
    useFeedbackOrigin(fake.schedulePort);
    const QPointer<KivoSettingFeedbackView> view = new KivoSettingFeedbackView(nullptr);
    view->setAppVersion("1.19.0");
    view->setSDKVersion("1.19.0");
    view->setDeviceID("dev 1");
    QStringList uploads;
    QObject::connect(view, &KivoSettingFeedbackView::uploadLogRequest,
                     [&](const QString& name) { uploads << name; });
    view->load();
    const QString fileName = view->logFileName();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !uploads.isEmpty(); }, kPageMs));
    EXPECT_EQ(uploads, QStringList{fileName});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return view.isNull(); }, kPageMs));

    const QUrlQuery query(servedQuery());
    EXPECT_EQ(query.queryItemValue("platform"), "2");
    EXPECT_EQ(query.queryItemValue("device_id", QUrl::FullyDecoded), "dev 1");
    EXPECT_EQ(query.queryItemValue("log_filename"), fileName + ".zip");
    EXPECT_TRUE(fileName.contains("_MacOS_halla_1.19.0_dev 1"));
}

TEST_F(FeedbackPageTest, APageOfAnotherOriginCannotReachTheWindow) {
    ASSERT_TRUE(fake.running());
    useFeedbackOrigin(fake.schedulePort);
    const QPointer<KivoSettingFeedbackView> view = new KivoSettingFeedbackView(nullptr);
    // The same page, served from an origin the window does not trust.
    useFeedbackOrigin(fake.tokenPort);
    bool asked = false;
    QObject::connect(view, &KivoSettingFeedbackView::uploadLogRequest, [&] { asked = true; });
    view->load();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !servedQuery().isEmpty(); }, kPageMs));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !view->isLoading(); }, kPageMs));
    kivo_testing::spinFor(1500);
    EXPECT_FALSE(asked);
    ASSERT_FALSE(view.isNull());
    delete view.data();
}

}  // namespace
