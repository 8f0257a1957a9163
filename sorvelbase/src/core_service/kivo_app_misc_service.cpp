#include "core_service/kivo_app_misc_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimerEvent>
#include <QWidget>
#include <QtEndian>

#include <cstring>
#include <vector>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/utils/kivo_protocol_parser.h"
#include "common/utils/platform_utils.h"
#include "common/widgets/kivo_render_helper.h"
#include "core_service/core_service_settings.h"
#include "core_service/halladc_functions.h"
#include "core_service/kivo_app_misc_service_p.h"
#include "core_service/kivo_preference.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/widget_toolkit/kivo_security.h"
#include "platform/widget_toolkit/kivo_swipe_gesture_recognizer.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace {

constexpr char kTag[] = "AppService";

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

QString& distributionFileOverride() {
    static QString path;
    return path;
}

QString defaultDistributionFilePath() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QDir::separator() +
                                    ".." + QDir::separator() + "Resources" + QDir::separator() +
                                    "vi.dat");
}

QWidget* roomWindow(ITMainWindowUIMgr::MainWindowType type) {
    auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>();
    return windows ? windows->getMainWindow(type) : nullptr;
}

// A folder of the gateway's record: the given one, else the data folder's
// `fallback`; always followed by one separator.
QString gatewayFolder(const char* path, const char* fallback) {
    QString folder = QString::fromUtf8(path ? path : "");
    if (folder.isEmpty())
        folder = sorvel::GetAppDataPath() + QDir::separator() + QLatin1String(fallback);
    return folder + QDir::separator();
}

}  // namespace

KivoAppMiscServicePrivate::~KivoAppMiscServicePrivate() {
    disconnect(this, &KivoAppMiscServicePrivate::appMiscvent, this,
               &KivoAppMiscServicePrivate::onAppMiscEvent);
    disconnectCallback();
}

bool KivoAppMiscServicePrivate::readVersionInfo(const QString& path, KivoLocalVersionInfo* record) {
    if (record == nullptr || !QFile::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxDistributionFileBytes)
        return false;
    const QByteArray cipher = file.read(kMaxDistributionFileBytes + 1);
    file.close();
    if (cipher.size() > kMaxDistributionFileBytes)
        return false;
    const auto* input = reinterpret_cast<const unsigned char*>(cipher.constData());
    const int size = KIVO::Security::AES_Decrypt(input, cipher.size(), nullptr,
                                                 core_service_settings::kDistributionKey,
                                                 core_service_settings::kDistributionIv);
    if (size < kMinRecordBytes)
        return false;
    std::vector<unsigned char> plain(static_cast<size_t>(size), 0);
    if (KIVO::Security::AES_Decrypt(input, cipher.size(), plain.data(),
                                    core_service_settings::kDistributionKey,
                                    core_service_settings::kDistributionIv) != size) {
        return false;
    }
    std::memset(record, 0, sizeof(*record));
    std::memcpy(record, plain.data(), std::min(plain.size(), sizeof(*record)));
    for (quint32& field : record->fields)
        field = qFromBigEndian(field);
    return true;
}

void KivoAppMiscServicePrivate::onGatewayInitFinished(bool ok) {
    Q_Q(KivoAppMiscService);
    emit q->gatewayInitFinished(ok ? 1 : 0);
    if (initCallback) {
        const sorvel_base::SdkInitStatus state =
            ok ? sorvel_base::kSdkInitSucceeded : sorvel_base::kSdkInitFailed;
        initState = state;
        initCallback(state);
    }
}

void KivoAppMiscServicePrivate::onGatewayErrorNotify(KivoGateway::Base::ErrorNotify::Reason reason,
                                                     QString text) {
    Q_Q(KivoAppMiscService);
    if (!pendingErrors || (reason != KivoGateway::Base::ErrorNotify::kReasonNotLoggedIn &&
                           reason != KivoGateway::Base::ErrorNotify::kReasonTokenExpired)) {
        emit q->appMiscErrorNotify(reason, text);
        return;
    }
    for (const auto& entry : qAsConst(pending)) {
        if (entry.first == reason) {
            HALLA_LINE(kTag, "key(%d) is exist in pendings logined corvane error",
                       static_cast<int>(reason));
            return;
        }
    }
    HALLA_LINE(kTag, "not logined, pending corvane error %d", static_cast<int>(reason));
    pending.push(qMakePair(reason, QVariant(text)));
}

KivoAppMiscService::KivoAppMiscService() : d_ptr(new KivoAppMiscServicePrivate(this)) {}

KivoAppMiscService::~KivoAppMiscService() {
    Q_D(KivoAppMiscService);
    delete d->renderHelper;
    d->renderHelper = nullptr;
    delete d->preference;
    d->preference = nullptr;
    if (d->settingsController != nullptr) {
        d->settingsController->uninitialize();
        delete d->settingsController;
        d->settingsController = nullptr;
    }
    delete d->swipeRecognizer;
    d->swipeRecognizer = nullptr;
    KivoGatewayManager::instance()->uninit();
    d_ptr.reset();
}

void KivoAppMiscService::initialize() {
    Q_D(KivoAppMiscService);
    HALLA_LINE(kTag, "entry");
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITBaseService"), SIGNAL(initFinished(bool)), d,
                             SLOT(onGatewayInitFinished(bool)), Qt::UniqueConnection);
    context_helper::tconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITBaseService"),
        SIGNAL(errorNotify(KivoGateway::Base::ErrorNotify::Reason, QString)), d,
        SLOT(onGatewayErrorNotify(KivoGateway::Base::ErrorNotify::Reason, QString)),
        Qt::UniqueConnection);
    if (d->initCallback) {
        d->initState = sorvel_base::kSdkInitInitializing;
        d->initCallback(sorvel_base::kSdkInitInitializing);
    }
    if (d->renderHelper == nullptr)
        d->renderHelper = new KivoRenderHelper(this);
    if (d->swipeRecognizer == nullptr)
        d->swipeRecognizer = new KivoSwipeGestureRecognizer;
    if (d->protocolParser == nullptr)
        d->protocolParser = new KivoProtocolParser(this);
    if (d->preference == nullptr)
        d->preference = new KivoPreference(appName(), this);
    if (d->settingsController == nullptr)
        d->settingsController = new KivoSettingsController(this);
}

QString KivoAppMiscService::appName() const {
    return QCoreApplication::applicationName();
}

void KivoAppMiscService::subscribeSdkInitState(
    const std::function<void(const sorvel_base::SdkInitStatus&)>& callback) {
    d_func()->initCallback = callback;
}

int KivoAppMiscService::getSdkInitStatus() const {
    return d_func()->initState;
}

QString KivoAppMiscService::readableVersion(quint32 version) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version >> 28)
        .arg((version >> 24) & 15)
        .arg((version >> 20) & 15)
        .arg(version & 0xFFFFF);
}

QString KivoAppMiscService::appReadableVersionString() const {
    return readableVersion(appVersion());
}

QString KivoAppMiscService::appSlogan() const {
    return QString::fromLocal8Bit("Sorvel");
}

void KivoAppMiscService::setDistributionFilePath(const QString& path) {
    distributionFileOverride() = path;
}

int KivoAppMiscService::distributionNumber() const {
    const QString path = distributionFileOverride().isEmpty() ? defaultDistributionFilePath()
                                                              : distributionFileOverride();
    KivoLocalVersionInfo record;
    if (!KivoAppMiscServicePrivate::readVersionInfo(path, &record)) {
        HALLA_LINE(kTag, "read vi.data error, path:%s", path.toUtf8().constData());
        return 1;
    }
    return static_cast<int>(record.fields[2]);
}

QString KivoAppMiscService::distributionText(int number) {
    switch (number) {
        case 0:
        case 1:
            return QStringLiteral("offical");
        case 9:
            return QStringLiteral("baidu");
        case 11:
            return QStringLiteral("toutiao");
        case 12:
            return QStringLiteral("zhihu");
        default:
            return QStringLiteral("unknown_%1").arg(number);
    }
}

QString KivoAppMiscService::distributionString() const {
    return distributionText(distributionNumber());
}

void KivoAppMiscService::getAppSign() {
    HALLA_LINE(kTag, "entry");
    d_func()->appSignature.clear();
}

QString KivoAppMiscService::appSign() const {
    return d_func()->appSignature;
}

int KivoAppMiscService::platformType() const {
    return hallaDc().getPlatformType();
}

QString KivoAppMiscService::platformInfo() const {
    const char* info = hallaDc().getPlatformInfo();
    return QString::fromUtf8(info ? info : "");
}

const char* KivoAppMiscService::deviceId() {
    Q_D(KivoAppMiscService);
    const char* guid = hallaDc().getGuid();
    // Keeping the copy while the GUID is the same keeps earlier answers valid.
    if (guid != nullptr && d->deviceId != guid)
        d->deviceId = QByteArray(guid);
    return d->deviceId.constData();
}

KivoGateway::GatewayInitConfig KivoAppMiscService::gatewayInitConfig(QString readableVersion,
                                                                     const char* dataPath,
                                                                     const char* logPath,
                                                                     const char* mediaCaFile) {
    KivoGateway::GatewayInitConfig config;
    config.appVersion = readableVersion;
    config.dataFolder = gatewayFolder(dataPath, "data");
    config.clientMode = 2;
    config.strataIsTest = false;
    config.logFolder = gatewayFolder(logPath, "logs");
    config.logVerbose = false;
    config.envType = 0;
    config.mediaCaFile = QString::fromUtf8(mediaCaFile ? mediaCaFile : "");
    return config;
}

void KivoAppMiscService::initGateway(quint32,
                                     const char* dataPath,
                                     const char* logPath,
                                     const char*,
                                     const char* mediaCaFile) {
    const KivoGateway::GatewayInitConfig config =
        gatewayInitConfig(appReadableVersionString(), dataPath, logPath, mediaCaFile);
    const bool result = KivoGatewayManager::instance()->init(config);
    HALLA_LINE(kTag, "gateway init, result:%s", trueFalse(result));
}

QString KivoAppMiscService::commonSkin() const {
    Q_D(const KivoAppMiscService);
    if (d->commonSheet.isEmpty()) {
        QString sheet;
        if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("common"), sheet))
            const_cast<KivoAppMiscServicePrivate*>(d)->commonSheet = sheet;
    }
    return d->commonSheet;
}

QWidget* KivoAppMiscService::homeWindow() const {
    return d_func()->homeWindow;
}

void KivoAppMiscService::setHomeWindow(QWidget* window) {
    d_func()->homeWindow = window;
}

KivoAppMiscService::MeetingType KivoAppMiscService::currentMeetingType() const {
    return d_func()->meetingType;
}

void KivoAppMiscService::setCurrentMeetingType(MeetingType type) {
    d_func()->meetingType = type;
}

QWidget* KivoAppMiscService::primaryRoomWindow() const {
    return roomWindow(ITMainWindowUIMgr::kMainWindowPrimary);
}

QWidget* KivoAppMiscService::sharingRoomWindow() const {
    return roomWindow(ITMainWindowUIMgr::kMainWindowSharing);
}

void KivoAppMiscService::raisePrimaryRoomWindow() {
    QWidget* window = primaryRoomWindow();
    if (window == nullptr)
        return;
    window->show();
    window->raise();
    window->setWindowState(Qt::WindowActive);
}

void KivoAppMiscService::setCheckInterval(int milliseconds) {
    d_func()->checkIntervalMs = milliseconds;
}

void KivoAppMiscService::checkRoomWindowDestroyed() {
    Q_D(KivoAppMiscService);
    if (d->checkTimerId != 0)
        return;
    d->checkTimerId = startTimer(d->checkIntervalMs, Qt::CoarseTimer);
    HALLA_LINE(kTag, "start check timer: %d", d->checkTimerId);
}

void KivoAppMiscService::setRoomWindowDestroyedFlag(bool flag) {
    Q_D(KivoAppMiscService);
    if (flag == d->roomWindowDestroyed)
        return;
    d->roomWindowDestroyed = flag;
    if (flag) {
        HALLA_LINE(kTag, "destroyed flag == true");
    } else if (d->checkTimerId != 0) {
        HALLA_LINE(kTag, "destroyed flag == false, so kill check timer: %d", d->checkTimerId);
        killTimer(d->checkTimerId);
        d->checkTimerId = 0;
    }
}

void KivoAppMiscService::timerEvent(QTimerEvent* event) {
    Q_D(KivoAppMiscService);
    QObject::timerEvent(event);
    if (event->timerId() != d->checkTimerId || !d->roomWindowDestroyed)
        return;
    setRoomWindowDestroyedFlag(false);
    HALLA_LINE(kTag, "clean up while check the destroyed flag == true");
    emit primaryRoomWindowDestroyed();
    HALLA_LINE(kTag, "finish clean up");
}

QTranslator* KivoAppMiscService::appTranslator() const {
    return d_func()->translator;
}

void KivoAppMiscService::setAppTranslator(QTranslator* translator) {
    d_func()->translator = translator;
}

KivoProtocolParser* KivoAppMiscService::protocolParser() const {
    return d_func()->protocolParser;
}

KivoPreference* KivoAppMiscService::preference() const {
    return d_func()->preference;
}

KivoRenderHelper* KivoAppMiscService::renderHelper() const {
    return d_func()->renderHelper;
}

KivoSwipeGestureRecognizer* KivoAppMiscService::swipeGestureRecognizer() const {
    return d_func()->swipeRecognizer;
}

KivoSettingsController* KivoAppMiscService::settings() const {
    return d_func()->settingsController;
}

void KivoAppMiscService::enablePendingCorvaneLoginedErrorCode(bool enable) {
    Q_D(KivoAppMiscService);
    HALLA_LINE(kTag, "enabled:%s", trueFalse(enable));
    d->pending.clear();
    d->pendingErrors = enable;
}

void KivoAppMiscService::flushCorvaneErrorAfterAccoutLogined() {
    Q_D(KivoAppMiscService);
    HALLA_LINE(kTag, "entry");
    if (!d->pendingErrors) {
        HALLA_WARN_LINE(kTag, "can not flush corvane errorcode");
        return;
    }
    d->pendingErrors = false;
    while (!d->pending.isEmpty()) {
        const auto entry = d->pending.pop();
        const QString text = entry.second.toString();
        HALLA_LINE(kTag, "emit pending signal, error code:%d, value:%s",
                   static_cast<int>(entry.first), text.toUtf8().constData());
        emit appMiscErrorNotify(entry.first, text);
    }
    HALLA_LINE(kTag, "exit");
}
