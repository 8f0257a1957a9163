#include <gtest/gtest.h>

#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <QtEndian>

#include "common/utils/kivo_protocol_parser.h"
#include "common/utils/platform_utils.h"
#include "common/widgets/kivo_render_helper.h"
#include "core_service/core_service_settings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_app_misc_service_p.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_preference.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "platform/widget_toolkit/kivo_security.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "support/app_services_fixture.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"

namespace {

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

class AppMiscServiceTest : public sorvel_test::AppServicesFixture {
  protected:
    void TearDown() override {
        KivoAppMiscService::setDistributionFilePath(QString());
        AppServicesFixture::TearDown();
    }

    // A distribution file holding `number`, enciphered with `key`.
    QString writeDistribution(const QString& name,
                              int number,
                              const char* key = core_service_settings::kDistributionKey,
                              int bytes = 272) {
        QByteArray plain(bytes, '\0');
        if (bytes >= 12)
            qToBigEndian<quint32>(static_cast<quint32>(number), plain.data() + 8);
        return writeCipher(name, plain, key);
    }

    QString writeCipher(const QString& name, const QByteArray& plain, const char* key) {
        QByteArray cipher(plain.size() + 16, '\0');
        const int size = KIVO::Security::AES_Encrypt(
            reinterpret_cast<const unsigned char*>(plain.constData()), plain.size(),
            reinterpret_cast<unsigned char*>(cipher.data()), key,
            core_service_settings::kDistributionIv);
        cipher.resize(size);
        return writeRaw(name, cipher);
    }

    QString writeRaw(const QString& name, const QByteArray& bytes) {
        const QString path = dataDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(AppMiscServiceTest, ReadableVersions) {
    EXPECT_EQ(KivoAppMiscService::readableVersion(0x7FFFFFFF), "7.15.15.1048575");
    EXPECT_EQ(KivoAppMiscService::readableVersion(0), "0.0.0.0");
    EXPECT_EQ(KivoAppMiscService::readableVersion(0x10000000), "1.0.0.0");
    EXPECT_EQ(KivoAppMiscService::readableVersion(0x01200005), "0.1.2.5");
    KivoAppMiscService service;
    EXPECT_EQ(service.appReadableVersionString(), "7.15.15.1048575");
    EXPECT_EQ(service.appVersionString(), "2.0.0.0");
    EXPECT_EQ(service.appSlogan(), "Sorvel");
}

TEST_F(AppMiscServiceTest, DistributionChannelFromTheEncipheredFile) {
    KivoAppMiscService service;
    const struct {
        int number;
        const char* text;
    } channels[] = {{0, "offical"},    {1, "offical"},  {9, "baidu"},
                    {10, "unknown_10"}, {11, "toutiao"}, {12, "zhihu"}};
    for (const auto& channel : channels) {
        KivoAppMiscService::setDistributionFilePath(
            writeDistribution(QString("vi%1.dat").arg(channel.number), channel.number));
        EXPECT_EQ(service.distributionNumber(), channel.number);
        EXPECT_EQ(service.distributionString(), channel.text) << channel.number;
    }
    // A 12-byte record is enough; longer plaintexts are cut to the record.
    KivoAppMiscService::setDistributionFilePath(writeDistribution("short.dat", 9, 
                                                                  core_service_settings::kDistributionKey, 12));
    EXPECT_EQ(service.distributionNumber(), 9);
    KivoAppMiscService::setDistributionFilePath(writeDistribution("long.dat", 12,
                                                                  core_service_settings::kDistributionKey, 4000));
    EXPECT_EQ(service.distributionNumber(), 12);
    // The largest file taken: 64 KiB of cipher.
    KivoAppMiscService::setDistributionFilePath(writeDistribution(
        "largest.dat", 11, core_service_settings::kDistributionKey, 64 * 1024 - 16));
    EXPECT_EQ(QFileInfo(dataDir.filePath("largest.dat")).size(), 64 * 1024);
    EXPECT_EQ(service.distributionNumber(), 11);

    LogCapture capture;
    const QString bad[] = {
        dataDir.filePath("missing.dat"),
        writeDistribution("wrongkey.dat", 9, "0000000000000000"),
        writeDistribution("tooshort.dat", 9, core_service_settings::kDistributionKey, 11),
        writeRaw("truncated.dat", QByteArray(17, 'x')),
        writeRaw("empty.dat", QByteArray()),
        writeRaw("huge.dat", QByteArray(64 * 1024 + 16, 'x')),
    };
    for (const QString& path : bad) {
        KivoAppMiscService::setDistributionFilePath(path);
        EXPECT_EQ(service.distributionNumber(), 1) << path.toStdString();
        EXPECT_EQ(service.distributionString(), "offical");
    }
    EXPECT_EQ(capture.count(LogChannel::kNotice, "read vi.data error, path:"), 12);
}

TEST_F(AppMiscServiceTest, TheBuiltFileNamesTheOfficialChannel) {
    KivoAppMiscService service;
    EXPECT_EQ(service.distributionNumber(), 1);
    EXPECT_TRUE(QFile::exists(QCoreApplication::applicationDirPath() + "/../Resources/vi.dat"));
}

TEST_F(AppMiscServiceTest, GatewayFoldersEndInOneSeparatorMore) {
    const QString data = sorvel::GetAppDataPath();
    const auto made = KivoAppMiscService::gatewayInitConfig("7.15.15.1048575", "", nullptr);
    EXPECT_EQ(made.dataFolder, data + "/data/");
    EXPECT_EQ(made.logFolder, data + "/logs/");
    EXPECT_EQ(made.appVersion, "7.15.15.1048575");
    EXPECT_EQ(made.clientMode, 2);
    EXPECT_FALSE(made.strataIsTest);
    EXPECT_FALSE(made.logVerbose);
    EXPECT_EQ(made.envType, 0);
    EXPECT_TRUE(made.domainUrl.isEmpty());
    EXPECT_TRUE(made.mediaCaFile.isEmpty());
    EXPECT_EQ(KivoAppMiscService::gatewayInitConfig("v", "x", "y", "/ca.pem").mediaCaFile, "/ca.pem");
    EXPECT_EQ(KivoAppMiscService::gatewayInitConfig("v", "x", "y").dataFolder, "x/");
    EXPECT_EQ(KivoAppMiscService::gatewayInitConfig("v", "x/", "y/").logFolder, "y//");
}

TEST_F(AppMiscServiceTest, SdkInitStatesFollowTheGateway) {
    std::vector<int> states;
    KivoCoreService* core = KivoCoreService::instance();
    core->subscribeSdkInitState(
        [&](const sorvel_base::SdkInitStatus& state) { states.push_back(state); });
    KivoAppMiscService* app = startAppService();
    EXPECT_EQ(states, std::vector<int>{1});
    QSignalSpy finished(app, &KivoAppMiscService::gatewayInitFinished);
    emit base.initFinished(true);
    EXPECT_EQ(states, (std::vector<int>{1, 2}));
    EXPECT_EQ(app->getSdkInitStatus(), 2);
    emit base.initFinished(false);
    EXPECT_EQ(states, (std::vector<int>{1, 2, 0}));
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
    EXPECT_EQ(finished.at(1).at(0).toInt(), 0);

    // An empty subscription keeps the service's callback.
    core->subscribeSdkInitState({});
    emit base.initFinished(true);
    EXPECT_EQ(states.back(), 2);
    EXPECT_NE(app->protocolParser(), nullptr);
    EXPECT_NE(app->preference(), nullptr);
    EXPECT_NE(app->renderHelper(), nullptr);
    EXPECT_NE(app->swipeGestureRecognizer(), nullptr);
    EXPECT_NE(app->settings(), nullptr);
    EXPECT_EQ(app->protocolParser()->parent(), app);
}

TEST_F(AppMiscServiceTest, HeldGatewayErrorsAreReleasedMostRecentFirst) {
    KivoAppMiscService* app = startAppService();
    QSignalSpy errors(app, &KivoAppMiscService::appMiscErrorNotify);
    using Reason = KivoGateway::Base::ErrorNotify::Reason;
    emit base.errorNotify(static_cast<Reason>(20), "before");
    ASSERT_EQ(errors.count(), 1);

    app->enablePendingCorvaneLoginedErrorCode(true);
    emit base.errorNotify(static_cast<Reason>(20), "first");
    emit base.errorNotify(static_cast<Reason>(20), "second");
    emit base.errorNotify(static_cast<Reason>(5), "passes");
    emit base.errorNotify(static_cast<Reason>(1), "held");
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.at(1).at(0).toInt(), 5);

    app->flushCorvaneErrorAfterAccoutLogined();
    ASSERT_EQ(errors.count(), 4);
    EXPECT_EQ(errors.at(2).at(0).toInt(), 1);
    EXPECT_EQ(errors.at(3).at(0).toInt(), 20);
    EXPECT_EQ(errors.at(3).at(1).toString(), "first");
    emit base.errorNotify(static_cast<Reason>(1), "now");
    EXPECT_EQ(errors.count(), 5);

    LogCapture capture;
    app->flushCorvaneErrorAfterAccoutLogined();
    EXPECT_EQ(capture.count(LogChannel::kWarn, "can not flush corvane errorcode"), 1);
    EXPECT_EQ(errors.count(), 5);
    app->enablePendingCorvaneLoginedErrorCode(true);
    emit base.errorNotify(static_cast<Reason>(1), "dropped");
    app->enablePendingCorvaneLoginedErrorCode(false);
    app->enablePendingCorvaneLoginedErrorCode(true);
    app->flushCorvaneErrorAfterAccoutLogined();
    EXPECT_EQ(errors.count(), 5);
}

TEST_F(AppMiscServiceTest, DestroyedRoomWindowIsReportedOnce) {
    KivoAppMiscService service;
    service.setCheckInterval(5);
    QSignalSpy destroyed(&service, &KivoAppMiscService::primaryRoomWindowDestroyed);
    LogCapture capture;
    service.checkRoomWindowDestroyed();
    service.checkRoomWindowDestroyed();
    EXPECT_EQ(capture.count(LogChannel::kNotice, "start check timer"), 1);
    ASSERT_TRUE(kivo_testing::waitPastDelay(3 * 5));  // checks that find no flag
    EXPECT_EQ(destroyed.count(), 0);
    service.setRoomWindowDestroyedFlag(true);
    service.setRoomWindowDestroyedFlag(true);
    EXPECT_EQ(capture.count(LogChannel::kNotice, "destroyed flag == true"), 1);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return destroyed.count() == 1; }));
    ASSERT_TRUE(kivo_testing::waitPastDelay(3 * 5));  // a check still running would report again
    EXPECT_EQ(destroyed.count(), 1);
    EXPECT_EQ(capture.count(LogChannel::kNotice, "so kill check timer"), 1);
}

TEST_F(AppMiscServiceTest, RoomWindowsAndTheirRaise) {
    KivoAppMiscService service;
    EXPECT_EQ(service.primaryRoomWindow(), nullptr);
    QWidget primary;
    QWidget sharing;
    windows.primary = &primary;
    windows.sharing = &sharing;
    EXPECT_EQ(service.primaryRoomWindow(), &primary);
    EXPECT_EQ(service.sharingRoomWindow(), &sharing);
    primary.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
    service.raisePrimaryRoomWindow();
    EXPECT_TRUE(primary.isVisible());
    EXPECT_EQ(primary.windowState(), Qt::WindowActive);
    auto* home = new QWidget;
    service.setHomeWindow(home);
    EXPECT_EQ(service.homeWindow(), home);
    delete home;
    EXPECT_EQ(service.homeWindow(), nullptr);
}

TEST_F(AppMiscServiceTest, DeviceIdStaysValidWhileTheGuidIsTheSame) {
    KivoAppMiscService service;
    EXPECT_STREQ(service.deviceId(), "");
    dc.setGuid("guid-1");
    const char* first = service.deviceId();
    EXPECT_STREQ(first, "guid-1");
    EXPECT_EQ(service.deviceId(), first);
    dc.setGuid("");  // the library answers null: the last value stays
    EXPECT_STREQ(service.deviceId(), "guid-1");
    dc.setGuid("guid-2");
    EXPECT_STREQ(service.deviceId(), "guid-2");
    EXPECT_EQ(service.platformType(), 7);
    EXPECT_EQ(service.platformInfo(), "test platform");
}

TEST_F(AppMiscServiceTest, UploadResultsReachTheMainThreadOnceAndNeverADeadService) {
    auto service = std::make_unique<KivoAppMiscService>();
    EXPECT_TRUE(dc.hasCallback());
    std::vector<int> results;
    dc.setNextSeq(0);
    service->uploadLog("refused", [&](int code) { results.push_back(code); });
    EXPECT_EQ(results, std::vector<int>{KivoAppMiscService::kUploadRefused});

    dc.setNextSeq(42);
    Qt::HANDLE thread = nullptr;
    service->uploadLog("zip", [&](int code) {
        results.push_back(code);
        thread = QThread::currentThreadId();
    });
    EXPECT_EQ(dc.lastText(), "zip");
    std::thread([this] {
        dc.finishUpload(42, 0);
        dc.finishUpload(42, 0);
        dc.finishUpload(77, 3);
    }).join();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return results.size() == 2; }));
    // Everything the finished thread handed over is queued already.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(results, (std::vector<int>{-1, 0}));
    EXPECT_EQ(thread, QThread::currentThreadId());

    dc.setNextSeq(43);
    service->uploadLog("late", [&](int code) { results.push_back(code); });
    dc.rememberCurrent();
    service.reset();
    EXPECT_FALSE(dc.hasCallback());
    std::thread([this] { dc.finishUploadWithContext(43, 0, dc.lastContext()); }).join();
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(AppMiscServiceTest, LogTextsAreReadThroughBoundedBuffers) {
    KivoAppMiscService service;
    dc.setNames("a.log|b.log|");
    dc.setZipPath("/tmp/logs.zip");
    EXPECT_EQ(service.getUplogNameList(), "a.log|b.log|");
    EXPECT_EQ(service.getUploadZipPath(), "/tmp/logs.zip");
    EXPECT_EQ(service.getUpLogThreshold(), 4096u);
    dc.setNames(std::string(5000, 'n'));
    EXPECT_EQ(service.getUplogNameList().size(), 1023);
}

TEST_F(AppMiscServiceTest, CommonSheetIsAskedUntilTheThemeHasOne) {
    KivoThemer* theme = KivoThemer::instance();
    QString builtIn;
    ASSERT_TRUE(theme->queryStyleSheet("common", builtIn));
    theme->removeStyleSheet("common");
    KivoAppMiscService service;
    EXPECT_EQ(service.commonSkin(), "");
    theme->setStyleSheet("common", "QWidget { color: red; }");
    EXPECT_EQ(service.commonSkin(), "QWidget { color: red; }");
    theme->setStyleSheet("common", "changed");
    EXPECT_EQ(service.commonSkin(), "QWidget { color: red; }");
    theme->setStyleSheet("common", builtIn);
}

}  // namespace
