/*
 * Runs the feedback window in the embedded browser and judges it from both ends: by the signal
 * that asks for a log upload and by what the serving side recorded. A test sets the deployment's
 * feedback base, makes the view, loads it and clicks the page's submit button by script. The base
 * is state shared by the whole process, so it must be set before the view is made. The first
 * fixture uses plain HTTP fakes; the derived one takes an HTTPS base from a settings file, and
 * there the trusted authority must be set before the load.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>

#include "fixtures/local_services_fixture.h"
#include "fixtures/schedule_fake_fixture.h"
#include "manager/kivo_qcef_manager.h"
#include "settings/kivo_settings_file.h"
#include "testing/fake_service.h"
#include "testing/qt_wait.h"
#include "testing/temp_directory.h"
#include "view/kivo_qcef_osr_view.h"
#include "windows/kivo_setting_feedback_view.h"

namespace {

constexpr int kPageMs = 30000;

class FeedbackPageTest : public ::testing::Test {
  protected:
    // The derived fixture inherits this, so a run of both suites calls initCef once for each of
    // them on the same instance.
    static void SetUpTestSuite() {
        // Static storage keeps the pointers in argv valid after this function returns. argc is 1:
        // it counts the name and not the closing null.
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
        // The first matching record wins, so a later load of the page would not change the answer.
        for (const QJsonValue& body : fake.bodies()) {
            if (body.toObject()["path"].toString() == "/feedback/halla/index.html")
                return body.toObject()["query"].toString();
        }
        return QString();
    }

    // The user's press of the page's submit button, once the page loaded;
    // the page waits for the window's object before it calls it.
    static void submit(KivoSettingFeedbackView* view) {
        // A fatal failure here returns from this helper only, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !view->isLoading(); }, kPageMs));
        ASSERT_TRUE(view->findChild<KivoQCefOsrView*>()->runJavaScript(
            "document.getElementById('submit').click()"));
    }

    demo_test::ScheduleFakeFixture fake;
};

TEST_F(FeedbackPageTest, ThePageSeesItsKeysInOrderAsksForTheUploadAndCloses) {
    ASSERT_TRUE(fake.running());
    useFeedbackOrigin(fake.schedulePort);
    // The window deletes itself when it closes; the QPointer then turns null, which is how the
    // test sees the close.
    const QPointer<KivoSettingFeedbackView> view = new KivoSettingFeedbackView(nullptr);
    view->setAppVersion("1.19.0");
    view->setSDKVersion("1.19.0");
    view->setDeviceID("dev 1");
    QStringList uploads;
    QObject::connect(view, &KivoSettingFeedbackView::uploadLogRequest,
                     [&](const QString& name) { uploads << name; });
    view->load();
    // Read while the window still exists, since the checks below need the name after it is gone.
    const QString fileName = view->logFileName();
    // The window stays with its form until the user submits it.
    ASSERT_NO_FATAL_FAILURE(submit(view));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !uploads.isEmpty(); }, kPageMs));
    // Comparing the whole list also proves that the upload was asked for just once.
    EXPECT_EQ(uploads, QStringList{fileName});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return view.isNull(); }, kPageMs));

    const QUrlQuery query(servedQuery());
    EXPECT_EQ(query.queryItemValue("platform"), "2");
    // Full decoding turns a %20 in the query back into the space of the device ID.
    EXPECT_EQ(query.queryItemValue("device_id", QUrl::FullyDecoded), "dev 1");
    // The page is told the name of the archive, while the signal carries the same name without
    // ".zip".
    EXPECT_EQ(query.queryItemValue("log_filename"), fileName + ".zip");
    EXPECT_TRUE(fileName.contains("_MacOS_halla_1.19.0_dev 1"));
}

TEST_F(FeedbackPageTest, APageOfAnotherOriginCannotReachTheWindow) {
    ASSERT_TRUE(fake.running());
    useFeedbackOrigin(fake.schedulePort);
    // Made while the base still names the schedule port, so that is the origin it trusts; the load
    // below follows the changed base. The host is the same, but another port makes another origin.
    const QPointer<KivoSettingFeedbackView> view = new KivoSettingFeedbackView(nullptr);
    // The same page, served from an origin the window does not trust.
    useFeedbackOrigin(fake.tokenPort);
    bool asked = false;
    QObject::connect(view, &KivoSettingFeedbackView::uploadLogRequest, [&] { asked = true; });
    view->load();
    // Proves that the page was really served, so the silence checked below does not come from a
    // page that never arrived.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !servedQuery().isEmpty(); }, kPageMs));
    ASSERT_NO_FATAL_FAILURE(submit(view));
    // A signal that must not come cannot be waited for, so the page gets 1.5 seconds to try.
    kivo_testing::spinFor(1500);
    EXPECT_FALSE(asked);
    ASSERT_FALSE(view.isNull());
    delete view.data();
}

// The feedback page of the local services (scripts/run), over HTTPS under
// their throw-away authority, with the deployment read from the settings file
// they wrote as the demo reads it at start.
class LocalFeedbackPageTest : public FeedbackPageTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(services.running()) << services.error();
        kivo_halla::KivoSettingsFile file;
        QString error;
        ASSERT_TRUE(kivo_halla::readSettingsFile(services.settingsFile(), &file, &error))
            << error.toStdString();
        // Without these two checks the tests could run over plain HTTP, or with no authority to
        // trust, and prove nothing about certificates.
        ASSERT_TRUE(file.deployment.feedbackBase.startsWith("https://"));
        ASSERT_FALSE(file.deployment.extraCaFile.isEmpty());
        kivo_halla::setDeploymentSettings(file.deployment);
        // Only remembered here: each test decides which authority the browser trusts.
        localAuthority = file.deployment.extraCaFile;
    }
    // Settings and trusted authorities outlive a test, so both are put back to empty defaults;
    // otherwise the next test could pass on this one's trust.
    void TearDown() override {
        kivo_halla::setDeploymentSettings(kivo_halla::KivoDeploymentSettings());
        KivoQCefManager::instance()->setTrustedAuthorities({});
    }

    // Whether the scheduling service was asked for the page.
    bool pageServed() {
        const QJsonArray bodies =
            services.call(QJsonObject{{"cmd", "schedule.bodies"}}).value("bodies").toArray();
        for (const QJsonValue& body : bodies) {
            if (body.toObject()["path"].toString() == "/feedback/halla/index.html")
                return true;
        }
        return false;
    }

    demo_test::LocalServicesFixture services;
    QString localAuthority;
};

TEST_F(LocalFeedbackPageTest, ThePageUnderTheConfiguredAuthorityLoadsAndReachesTheWindow) {
    ASSERT_TRUE(kivo_halla::trustExtraAuthorities(localAuthority));
    const QPointer<KivoSettingFeedbackView> view = new KivoSettingFeedbackView(nullptr);
    // Watches from before the load, so an early error is counted too.
    QSignalSpy failed(view->findChild<KivoQCefOsrView*>(), &KivoQCefAbstractView::loadError);
    QStringList uploads;
    QObject::connect(view, &KivoSettingFeedbackView::uploadLogRequest,
                     [&](const QString& name) { uploads << name; });
    view->load();
    const QString fileName = view->logFileName();
    ASSERT_NO_FATAL_FAILURE(submit(view));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !uploads.isEmpty(); }, kPageMs))
        << "load errors: " << failed.count();
    EXPECT_EQ(uploads, QStringList{fileName});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return view.isNull(); }, kPageMs));
    // The spy keeps its own record, so it can still be read after the view it watched is gone.
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(pageServed());
}

TEST_F(LocalFeedbackPageTest, UnderAnotherAuthorityThePageIsRefused) {
    // The authority of another HTTPS service: not the one that signed.
    const kivo::testing::TempDirectory otherTls("feedback_other_tls");
    // Started for the authority it writes into its folder; the page is not asked of it.
    kivo::testing::FakeService other("http_fake", {"--tls", otherTls.path()});
    ASSERT_TRUE(other.running()) << other.error();
    ASSERT_TRUE(
        kivo_halla::trustExtraAuthorities(QString::fromStdString(otherTls.path() + "/ca.pem")));
    const QPointer<KivoSettingFeedbackView> view = new KivoSettingFeedbackView(nullptr);
    QSignalSpy failed(view->findChild<KivoQCefOsrView*>(), &KivoQCefAbstractView::loadError);
    bool asked = false;
    QObject::connect(view, &KivoSettingFeedbackView::uploadLogRequest, [&] { asked = true; });
    view->load();
    // Waits for the error itself, as the end of loading alone would not tell a refusal from a
    // success.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return failed.count() > 0; }, kPageMs));
    EXPECT_EQ(failed.first().at(0).value<KivoQCef::CefErrorCode>(),
              KivoQCef::ERR_CERT_AUTHORITY_INVALID);
    EXPECT_FALSE(view->isLoading());
    EXPECT_FALSE(asked);
    // The certificate is refused during the TLS handshake, before an HTTP request is sent, so the
    // service has no record of the page.
    EXPECT_FALSE(pageServed());
    // The refused page never closed the window, so the test deletes it.
    delete view.data();
}

}  // namespace
