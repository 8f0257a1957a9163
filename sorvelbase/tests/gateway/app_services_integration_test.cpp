// The application services end to end: the library entry, with the
// library's own neighbours and services module, starts the real gateway and
// data-centre libraries against the fake room service; a log upload goes
// through the data-centre library to the fake feedback service and object
// store over TLS on loopback. The engine stand-in sits under the services.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "common/wordings/kivo_wordings.h"
#include "connection/http/kivo_connection_http.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/exports/halladc_exports_system.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/tests/room_fake_support.h"
#include "entry/kivo_sorvel_entry.h"
#include "entry/library_neighbours.h"
#include "gateway/tests/gateway_test_support.h"
#include "manager/kivo_qcef_manager_p.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "support/program_world.h"
#include "testing/environment_array.h"
#include "testing/fake_name_service/fake_name_service.h"
#include "testing/fake_service.h"
#include "testing/qt_wait.h"

namespace {

constexpr char kAppName[] = "SorvelAppServicesIntegration";
constexpr char kBucketHost[] = "bucket.oss.test";

// The library's neighbours, noting the start-up steps whose order matters:
// the gateway's result, the preference, the text table, then the settings
// controller.
class WatchedNeighbours : public KivoLibraryNeighbours {
  public:
    void initAppMiscService() override {
        KivoLibraryNeighbours::initAppMiscService();
        // Connected before the entry's own handler, so noted before it runs.
        QObject::connect(
            KivoCoreService::instance()->appMiscService(), &KivoAppMiscService::gatewayInitFinished,
            [this](int code) { steps << QString("gatewayInitFinished(%1)").arg(code); });
    }
    void initGateway(unsigned appId,
                     const std::string& dataPath,
                     const std::string& logPath,
                     const std::string& serverDomain,
                     const std::string& mediaCaFile) override {
        gatewayEnvironment = kivo::testing::CurrentEnvironmentArray();
        KivoLibraryNeighbours::initGateway(appId, dataPath, logPath, serverDomain, mediaCaFile);
    }
    void initializePreference() override {
        KivoLibraryNeighbours::initializePreference();
        steps << "initializePreference";
    }
    void uninitializeSettings() override {
        KivoLibraryNeighbours::uninitializeSettings();
        steps << "uninitializeSettings";
    }
    void translateWordings() override {
        KivoLibraryNeighbours::translateWordings();
        steps << "translateWordings";
    }
    void initializeSettings() override {
        steps << (KivoWordings::m_setting.isNull() ? "initializeSettings(no table)"
                                                   : "initializeSettings");
        KivoLibraryNeighbours::initializeSettings();
    }
    QStringList steps;
    // The variable array as the gateway and its libraries' threads start.
    kivo::testing::EnvironmentArray gatewayEnvironment;
};

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fakes, the data-centre library's hosts on them and the entry started
// once per program (the libraries are process-wide).
struct World {
    QTemporaryDir appData;
    QTemporaryDir tls;
    std::unique_ptr<room_test::RoomFake> room;
    std::unique_ptr<kivo::testing::FakeService> feedback;
    WatchedNeighbours neighbours;
    std::unique_ptr<KivoSorvelEntry> entry;
    QList<int> sdkStates;
    bool down = false;

    bool start() {
        room = std::make_unique<room_test::RoomFake>();
        const auto builtins = KIVO::Builtins();
        feedback = std::make_unique<kivo::testing::FakeService>(
            "feedback_fake",
            std::vector<std::string>{
                "--key", builtins->general_body.key_head + builtins->general_body.key_tail, "--iv",
                builtins->general_body.iv_head + builtins->general_body.iv_tail, "--tls",
                tls.path().toStdString(), "--tls-host", kBucketHost});
        if (!appData.isValid() || !room->running() || !feedback->running())
            return false;
        // Every host on the room fake, the feedback service on its own fake.
        gateway_test::PrepareDataCentre(room->port(), "sorvel_app_services");
        KIVO::KivoHallaBuiltins hosts = *KIVO::Builtins();
        hosts.feedback_release_url = feedbackUrl();
        KIVO::SetBuiltins(hosts);
        kivo_fake_ns::SetLocalAnswer(kBucketHost, {{"127.0.0.1", 2}});

        qApp->setProperty("UserAppDataPathPropertyName", appData.path());
        QCoreApplication::setApplicationName(kAppName);
        KivoCoreService::instance()->subscribeSdkInitState(
            [this](const sorvel_base::SdkInitStatus& state) { sdkStates << state; });
        entry = std::make_unique<KivoSorvelEntry>(&neighbours);
        KivoSorvelEntry::InitConfig config;
        config.appName = kAppName;
        config.id = 1234;
        entry->initialize(false, config);
        if (!kivo_testing::waitUntil([this] { return entry->gatewayReady(); }))
            return false;
        // The library's own connections trust the fake's throw-away authority.
        return KIVO::CONNECTION::KivoConnectionHttp::GetInstance()->SetRootCertificate(
                   readText(tls.filePath("ca.pem").toStdString())) == 0;
    }
    std::string feedbackUrl() const {
        return "https://127.0.0.1:" + std::to_string(feedback->port()) + "/";
    }
    static KivoAppMiscService* app() { return KivoCoreService::instance()->appMiscService(); }
    // The entry's shutdown; true once the data-centre library is down.
    bool shutDown() {
        if (!down) {
            down = true;
            gateway_test::RunOnMain([] { KIVO::SVGatewayImpl::Get()->roomImpl().UnInit(); });
            kivo_strata_fake_reset();
            entry->uninitialize();
        }
        return kivo_testing::waitUntil([] { return !KIVO::KivoHallaDCImpl::Instance().IsInited(); });
    }
    void stop() {
        shutDown();
        entry.reset();
        kivo_fake_ns::Reset();
        qApp->setProperty("UserAppDataPathPropertyName", QVariant());
        room.reset();
        feedback.reset();
    }
};

World& world() {
    return sorvel_test::programWorld<World>();
}

class AppServicesIntegrationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(world().entry && world().entry->gatewayReady()); }
    static kivo::testing::FakeService& feedback() { return *world().feedback; }
    static KivoAppMiscService* app() { return World::app(); }
};

TEST_F(AppServicesIntegrationTest, TheEntryStartsTheLibrariesAndFinishesOnTheGatewaysResult) {
    KIVO::KivoHallaDCImpl& dc = KIVO::KivoHallaDCImpl::Instance();
    ASSERT_TRUE(dc.IsInited());
    // The init record the application service filled reached "/base/init".
    EXPECT_EQ(dc.GetSettings()->GetAppVersionString(), "7.15.15.1048575");
    EXPECT_EQ(dc.GetSettings()->GetClientMode(), 2);
    const std::string dataFolder = (world().appData.path() + "/data/").toStdString();
    EXPECT_EQ(dc.GetSettings()->GetAppDataFolder().rfind(dataFolder, 0), 0u)
        << dc.GetSettings()->GetAppDataFolder();
    EXPECT_EQ(
        dc.GetSettings()->GetLogFolder().rfind(world().appData.path().toStdString() + "/logs/", 0),
        0u)
        << dc.GetSettings()->GetLogFolder();

    // The base service's result, relayed once as success; then the text
    // table, then the settings controller, which loaded its configuration.
    EXPECT_EQ(world().neighbours.steps,
              QStringList({"gatewayInitFinished(1)", "initializePreference", "translateWordings",
                           "initializeSettings"}));
    EXPECT_EQ(world().sdkStates,
              QList<int>({sorvel_base::kSdkInitInitializing, sorvel_base::kSdkInitSucceeded}));
    EXPECT_EQ(app()->getSdkInitStatus(), sorvel_base::kSdkInitSucceeded);
    // No language stored: simplified Chinese.
    EXPECT_EQ(KivoWordings::m_setting, QString::fromUtf8("设置"));
    ASSERT_NE(app()->settings(), nullptr);
    EXPECT_FALSE(app()->settings()->configuration().isEmpty());
}

// From the gateway's start on, the libraries' threads read the environment
// (libcurl its proxy variables on every connection): the browser runtime,
// started after them, only replaced values, so no getenv walked a freed array.
TEST_F(AppServicesIntegrationTest, TheEnvironmentDoesNotGrowOnceTheGatewayStarted) {
    ASSERT_NE(world().neighbours.gatewayEnvironment.array, nullptr);
    ASSERT_TRUE(KivoQCefManagerPrivate::get()->initialized());
    EXPECT_EQ(kivo::testing::CurrentEnvironmentArray(), world().neighbours.gatewayEnvironment);
    EXPECT_TRUE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains("--disable-gpu"));
}

TEST_F(AppServicesIntegrationTest, TheDeviceIdAndTheUploadFiguresAreTheDataCentres) {
    const std::string guid = kivo_halladc_systems_get_guid();
    EXPECT_FALSE(guid.empty());
    EXPECT_EQ(app()->deviceId(), guid);
    EXPECT_EQ(world().neighbours.deviceId(), QString::fromStdString(guid));

    KIVO::KivoHallaSettings* settings = KIVO::KivoHallaDCImpl::Instance().GetSettings().get();
    EXPECT_EQ(app()->getUploadZipPath().toStdString(), settings->GetLogFolder());
    EXPECT_TRUE(app()->getUplogNameList().contains("kivoapplog"))
        << app()->getUplogNameList().toStdString();
    EXPECT_EQ(app()->getUpLogThreshold(), settings->GetUploadMaxSize());
}

// The auth reply that hands the upload the object store's credentials.
void replyWithObjectStore(kivo::testing::FakeService& fake) {
    const std::string endPoint = "oss.test:" + std::to_string(fake.port());
    const std::string oss = "{\"end_point\":\"" + endPoint +
                            "\",\"bucket_name\":\"bucket\",\"object_name\":\"logs/up.zip\","
                            "\"access_key_id\":\"id1\",\"access_key_secret\":\"secret1\","
                            "\"security_token\":\"tok1\"}";
    ASSERT_NE(fake.Call("{\"cmd\":\"oss\",\"bucket\":\"bucket\",\"end_point\":\"" + endPoint +
                        "\",\"object\":\"logs/up.zip\",\"id\":\"id1\",\"secret\":\"secret1\","
                        "\"token\":\"tok1\"}")
                  .find("\"ok\": true"),
              std::string::npos);
    ASSERT_NE(fake.Call("{\"cmd\":\"reply\",\"path\":\"/crash_report/auth\",\"json\":"
                        "{\"ret\":{\"code\":0},\"oss\":" +
                        oss + "}}")
                  .find("\"ok\": true"),
              std::string::npos);
}

struct UploadResult {
    QList<int> codes;
    bool onMainThread = true;
    std::function<void(int)> callback() {
        return [this](int code) {
            codes << code;
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        };
    }
};

TEST_F(AppServicesIntegrationTest, AnUploadReachesTheObjectStoreAndCallsBackOnTheMainThread) {
    replyWithObjectStore(feedback());
    UploadResult first;
    app()->uploadLog("integration", first.callback());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !first.codes.isEmpty(); }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(first.codes, QList<int>({0}));
    EXPECT_TRUE(first.onMainThread);

    // The service saw this device, and the object store a signed PUT at the
    // bucket's host.
    KIVO::UTILS::KivoJsonParser bodies(feedback().Call("{\"cmd\":\"decrypted\"}").c_str());
    ASSERT_GE(bodies["bodies"].GetSize(), 1u);
    KIVO::UTILS::KivoJsonParser auth = bodies["bodies"][0];
    EXPECT_EQ(std::string(auth["path"]), "/crash_report/auth");
    EXPECT_EQ(std::string(auth["json"]["file_name"]), "integration.zip");
    EXPECT_EQ(std::string(auth["json"]["device_id"]), std::string(app()->deviceId()));
    KIVO::UTILS::KivoJsonParser puts =
        KIVO::UTILS::KivoJsonParser(feedback().Call("{\"cmd\":\"puts\"}").c_str())["puts"];
    ASSERT_EQ(puts.GetSize(), 1u);
    EXPECT_TRUE(static_cast<bool>(puts[0]["ok"])) << std::string(puts[0]["reason"]);
    EXPECT_EQ(std::string(puts[0]["host"]),
              std::string(kBucketHost) + ":" + std::to_string(feedback().port()));

    // A second log upload right after a success is refused by the library:
    // a failure code, also on the main thread.
    UploadResult second;
    app()->uploadLog("again", second.callback());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !second.codes.isEmpty(); }));
    ASSERT_EQ(second.codes.size(), 1);
    EXPECT_NE(second.codes.at(0), 0);
    EXPECT_TRUE(second.onMainThread);
}

// Last: the program's libraries stay down after it.
TEST_F(AppServicesIntegrationTest, TheShutdownRemovesTheServicesAndStopsTheLibraries) {
    world().neighbours.steps.clear();
    ASSERT_TRUE(world().shutDown());
    EXPECT_EQ(world().neighbours.steps, QStringList({"uninitializeSettings"}));
    KivoCoreService* core = KivoCoreService::instance();
    EXPECT_EQ(core->appMiscService(), nullptr);
    EXPECT_EQ(core->clientReport(), nullptr);
    EXPECT_EQ(core->roomService(), nullptr);
}

}  // namespace
