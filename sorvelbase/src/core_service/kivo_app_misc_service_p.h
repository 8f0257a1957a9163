// The state of the application service, and the hand-over of the
// data-centre library's upload results to the main thread.
#pragma once

#include <cstdint>
#include <functional>

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStack>
#include <QString>
#include <QVariant>

#include "core_service/kivo_app_misc_service.h"
#include "platform/sdk_engine/base/kivo_base_error_notify.h"

class QTranslator;
class QWidget;

// The distribution file's record: four 32-bit big-endian fields (the third
// is the distribution number) and 256 bytes nobody reads.
struct KivoLocalVersionInfo {
    quint32 fields[4];
    unsigned char rest[256];
};

class KivoAppMiscServicePrivate : public QObject {
    Q_OBJECT
    Q_DECLARE_PUBLIC(KivoAppMiscService)

  public:
    static constexpr qint64 kMaxDistributionFileBytes = 64 * 1024;
    static constexpr int kMinRecordBytes = 12;

    explicit KivoAppMiscServicePrivate(KivoAppMiscService* q);
    ~KivoAppMiscServicePrivate() override;

    void connectCallback();
    void disconnectCallback();
    static bool readVersionInfo(const QString& path, KivoLocalVersionInfo* record);
    // Called by the data-centre library on its own thread; `context` is this
    // object's registry token, so a result after destruction finds nothing.
    static void corvane_upload_log_callback(unsigned int seq, int code, void* context);

    QTranslator* translator = nullptr;
    QString commonSheet;
    QPointer<QWidget> homeWindow;
    bool roomWindowDestroyed = false;
    int checkTimerId = 0;
    int checkIntervalMs = 50;
    QString appSignature;
    bool pendingErrors = false;
    QStack<QPair<KivoGateway::Base::ErrorNotify::Reason, QVariant>> pending;
    KivoProtocolParser* protocolParser = nullptr;
    KivoPreference* preference = nullptr;
    KivoRenderHelper* renderHelper = nullptr;
    KivoSwipeGestureRecognizer* swipeRecognizer = nullptr;
    KivoSettingsController* settingsController = nullptr;
    QMap<quint32, std::function<void(int)>> uploadCallbacks;
    KivoAppMiscService::MeetingType meetingType = KivoAppMiscService::kMeetingTypeNone;
    KivoAppMiscService* q_ptr;
    std::function<void(const sorvel_base::SdkInitStatus&)> initCallback;
    int initState = 0;
    QByteArray deviceId;
    std::uintptr_t token = 0;

  signals:
    void appMiscvent(unsigned int seq, int code, int key, const QVariant& value);

  public slots:
    void onAppMiscEvent(unsigned int seq, int code, int key, const QVariant& value);
    void onGatewayInitFinished(bool ok);
    void onGatewayErrorNotify(KivoGateway::Base::ErrorNotify::Reason reason, QString text);
};
