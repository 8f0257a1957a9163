// The application-level service of the in-room library: version and
// distribution channel, device ID and platform, the start of the gateway
// manager and the SDK-initialisation state, the gateway's base errors (passed
// on, or held back until the account has logged in), log upload, the room's
// windows, the translator and the common style sheet; it owns the launch-URL
// parser, the preference, the render helper and the settings controller.
//
// Created by the core service; main thread only, except the data-centre
// library's upload results, which are handed to the main thread.
#pragma once

#include <functional>
#include <string>

#include <QObject>
#include <QScopedPointer>
#include <QString>

#include "entry/sdk_init_status.h"
#include "platform/sdk_engine/base/kivo_base_error_notify.h"
#include "platform/sdk_engine/gateway_init_config.h"

class KivoAppMiscServicePrivate;
class KivoPreference;
class KivoProtocolParser;
class KivoRenderHelper;
class KivoSettingsController;
class KivoSwipeGestureRecognizer;
class QTranslator;
class QWidget;

class KivoAppMiscService : public QObject {
    Q_OBJECT
    Q_DECLARE_PRIVATE(KivoAppMiscService)

  public:
    enum MeetingType : int {
        kMeetingTypeNone = 0,
    };
    // What a refused upload reports to its callback.
    static constexpr int kUploadRefused = -1;

    KivoAppMiscService();
    ~KivoAppMiscService() override;

    void initialize();
    QString appName() const;
    void subscribeSdkInitState(const std::function<void(const sorvel_base::SdkInitStatus&)>& callback);
    int getSdkInitStatus() const;

    quint32 appVersion() const { return 2147483647u; }
    QString appVersionString() const { return QStringLiteral("2.0.0.0"); }
    QString appReadableVersionString() const;
    static QString readableVersion(quint32 version);
    QString appSlogan() const;
    // From the enciphered distribution file; 1 when it cannot be read.
    int distributionNumber() const;
    QString distributionString() const;
    static QString distributionText(int number);

    void getAppSign();
    QString appSign() const;
    int platformType() const;
    QString platformInfo() const;
    // Valid until the device GUID changes.
    const char* deviceId();
    void setCompanyInfo(quint32, quint32, const QString&) {}

    // Starts the gateway manager; its result arrives through the base
    // service's initFinished and then gatewayInitFinished.
    // mediaCaFile: the deployment's PEM authorities file, handed on for the
    // engine's media URLs ("" or null: the system's).
    void initGateway(quint32 appId,
                     const char* dataPath,
                     const char* logPath,
                     const char* serverDomain,
                     const char* mediaCaFile);
    // The record initGateway hands to the gateway manager.
    static KivoGateway::GatewayInitConfig gatewayInitConfig(QString readableVersion,
                                                            const char* dataPath,
                                                            const char* logPath,
                                                            const char* mediaCaFile = nullptr);

    QString commonSkin() const;
    QWidget* homeWindow() const;
    void setHomeWindow(QWidget* window);
    MeetingType currentMeetingType() const;
    void setCurrentMeetingType(MeetingType type);
    QWidget* primaryRoomWindow() const;
    QWidget* sharingRoomWindow() const;
    void raisePrimaryRoomWindow();
    void checkRoomWindowDestroyed();
    void setRoomWindowDestroyedFlag(bool flag);
    QTranslator* appTranslator() const;
    void setAppTranslator(QTranslator* translator);

    KivoProtocolParser* protocolParser() const;
    KivoPreference* preference() const;
    KivoRenderHelper* renderHelper() const;
    KivoSwipeGestureRecognizer* swipeGestureRecognizer() const;
    KivoSettingsController* settings() const;

    // `callback` gets 0 on success, else a failure code; once, on the main
    // thread (at once with kUploadRefused when the upload is refused).
    void uploadLog(const std::string& text, std::function<void(int)> callback);
    QString getUplogNameList();
    quint32 getUpLogThreshold();
    QString getUploadZipPath();

    void enablePendingCorvaneLoginedErrorCode(bool enable);
    void flushCorvaneErrorAfterAccoutLogined();

    // Tests: the distribution file and the destruction-check interval.
    static void setDistributionFilePath(const QString& path);
    void setCheckInterval(int milliseconds);

  signals:
    void primaryRoomWindowDestroyed();
    void gatewayInitFinished(int success);
    void appMiscErrorNotify(int reason, QString text);

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    QScopedPointer<KivoAppMiscServicePrivate> d_ptr;
};
