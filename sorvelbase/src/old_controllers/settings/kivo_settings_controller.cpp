#include "old_controllers/settings/kivo_settings_controller.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSettings>

#include "common/context/context_engine.h"
#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/utils/platform_utils.h"
#include "core_service/kivo_app_function_authorizer.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_preference.h"
#include "interfaces/export/it_export_customized_recording_controller.h"
#include "interfaces/services/device/it_device_service.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "old_controllers/settings/kivo_hot_key_window.h"
#include "old_controllers/settings/kivo_settings_about_page.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "old_controllers/settings/kivo_settings_page.h"
#include "old_controllers/settings/kivo_security_info_model.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "platform/widget_toolkit/kivo_window_placement.h"

namespace {

constexpr char kTag[] = "Settings";

QString& configPath() {
    static QString path = QStringLiteral(":/_sorvel_base_internal/config/settings");
    return path;
}

KivoAppMiscService* appService(QObject* parent) {
    return qobject_cast<KivoAppMiscService*>(parent);
}

// "visible" as text: a string as it is, a boolean or number in its shortest
// form, anything else empty.
QString visibleText(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::String:
            return value.toString();
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Double:
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            return QString();
    }
}

}  // namespace

void KivoSettingsController::setConfigResource(const QString& path) {
    configPath() = path;
}

QString KivoSettingsController::configResource() {
    return configPath();
}

KivoSettingsController::KivoSettingsController(QObject* parent)
    : QObject(parent), m_positionHint([](QSize) { return QPoint(); }) {
    m_hotKeyWindowFactory = [](QObject* owner) -> QWidget* { return new KivoHotKeyWindow(owner, 2); };
    HALLA_LINE(kTag, "[new controller] settings");
    auto screensChanged = [this] { onScreenCountChanged(QGuiApplication::screens().size()); };
    connect(qApp, &QGuiApplication::screenAdded, this, screensChanged);
    connect(qApp, &QGuiApplication::screenRemoved, this, screensChanged);
}

KivoSettingsController::~KivoSettingsController() {
    HALLA_LINE(kTag, "[delete controller] settings");
    delete m_model;
    m_model = nullptr;
}

void KivoSettingsController::initialize() {
    HALLA_LINE(kTag, "entry");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       sorvel::GetAppDataPath() + QDir::separator() + ".settings");
    loadConfig();
    if (KivoAppMiscService* app = appService(parent())) {
        if (KivoPreference* preference = app->preference()) {
            connect(preference, &KivoPreference::updated, this,
                    &KivoSettingsController::onPreferenceUpdated,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        }
    }
    bindExportMgr();
    HALLA_LINE(kTag, "exit");
}

void KivoSettingsController::loadConfig() {
    if (!m_configuration.isEmpty())
        return;
    QFile file(configPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return;
    QJsonObject root;
    if (json.isArray()) {
        m_configuration = json.array().toVariantList();
        root = json.array().first().toObject();
    } else if (json.isObject()) {
        m_configuration = QVariantList{json.object().toVariantMap()};
        root = json.object();
    }
    if (m_configuration.isEmpty())
        return;
    // QJsonObject walks its members in ascending key order.
    for (auto member = root.constBegin(); member != root.constEnd(); ++member) {
        if (!member.value().isObject())
            continue;
        if (member.key() == kSettingsItemFeedBack || member.key() == kSettingsItemKeyAbout)
            continue;
        const QJsonObject page = member.value().toObject();
        ItemVisibleConfig entry;
        entry.key = member.key();
        if (page.contains(QStringLiteral("visible")))
            entry.visible = visibleText(page.value(QStringLiteral("visible")));
        if (page.contains(QStringLiteral("index")))
            entry.index = page.value(QStringLiteral("index")).toVariant().toInt();
        m_pageConfigs.append(entry);
    }
    // Equal indexes keep the configuration's order.
    std::stable_sort(m_pageConfigs.begin(), m_pageConfigs.end(),
                     [](const ItemVisibleConfig& a, const ItemVisibleConfig& b) {
                         return a.index < b.index;
                     });
}

void KivoSettingsController::bindExportMgr() {
    TApplicationContext* exports = TContextEngine::context(TContextEngine::kContextTypeExportImpl);
    if (exports == nullptr) {
        HALLA_CRITICAL << "Can not get context of TContextEngine::kContextTypeExportImpl to binding "
                          "control!!!";
        return;
    }
    const QString meeting = QStringLiteral("Sorvel.ITExportMeetingSettingMgr");
    exports->connect(meeting, SIGNAL(setSelfCameraEnableRequest(bool)), this,
                     SLOT(onSetSelfCameraEnableRequest(bool)));
    exports->connect(meeting, SIGNAL(setSelfCameraMirrorModeRequest(int)), this,
                     SLOT(onSetSelfCameraMirrorModeRequest(int)));
    exports->connect(meeting, SIGNAL(setSelfMicroPhoneEnableRequest(bool)), this,
                     SLOT(onSetSelfMicroPhoneEnableRequest(bool)));
    exports->connect(meeting, SIGNAL(setVideoFillModeRequest(int)), this,
                     SLOT(onSetVideoFillModeRequest(int)));
    exports->connect(QStringLiteral("Sorvel.ITExportCustomizedRecordingController"),
                     SIGNAL(setStorageLocationRequest(QString)), this,
                     SLOT(onSetStorageLocationRequest(QString)));
}

void KivoSettingsController::uninitialize() {
    HALLA_LINE(kTag, "entry");
    if (KivoAppMiscService* app = appService(parent())) {
        if (KivoPreference* preference = app->preference())
            disconnect(preference, &KivoPreference::updated, this,
                       &KivoSettingsController::onPreferenceUpdated);
    }
    if (m_microphoneTestTimerId != 0)
        killTimer(m_microphoneTestTimerId);
    if (m_statisticsTimerId != 0)
        killTimer(m_statisticsTimerId);
    m_microphoneTestTimerId = 0;
    m_statisticsTimerId = 0;
    if (m_mainWindow != nullptr)
        disconnect(m_mainWindow, &KivoWindow::hiddenRequest, this,
                   &KivoSettingsController::onMainViewHidden);
    if (m_model != nullptr) {
        disconnect(m_model, nullptr, this, nullptr);
        if (auto* d = m_model->findChild<KivoSettingsModelPrivate*>())
            disconnect(d, nullptr, this, nullptr);
        context_helper::tdisconnect(TContextEngine::kContextTypeServices,
                                    QStringLiteral("Sorvel.ITDeviceService"), this);
    }
    if (m_container != nullptr) {
        for (const ItemVisibleConfig& entry : m_pageConfigs) {
            if (KivoSettingsPage* page = m_container->pageOf(entry.key))
                disconnect(page, nullptr, this, nullptr);
        }
        m_container->deleteLater();
        m_container = nullptr;
    }
    if (m_mainWindow != nullptr) {
        m_mainWindow->setupCentralWidget(nullptr, false);
        m_mainWindow->deleteLater();
        m_mainWindow = nullptr;
    }
    HALLA_LINE(kTag, "exit");
}

KivoSettingsModel* KivoSettingsController::model() {
    if (m_model != nullptr)
        return m_model;
    // The entry asks for the UI language before it initialises the
    // controller; the model must still get the configuration's presets.
    loadConfig();
    QVariantMap presets;
    if (!m_configuration.isEmpty())
        presets = m_configuration.first().toMap().value(kSettingsItemKeyVideoQuality).toMap();
    KivoAppMiscService* app = appService(parent());
    m_model = new KivoSettingsModel(app ? app->appName() : QCoreApplication::applicationName(),
                                    presets, nullptr);
    if (!KivoAppFunctionAuthorizer::instance()->can(KivoAppFunctionAuthorizer::MultiScreen))
        m_model->enableScreenAutoDetect(false);
    connect(m_model, &KivoSettingsModel::currentRecordSavePathChanged, this,
            &KivoSettingsController::onRecordSavePathChanged);
    if (auto* d = m_model->findChild<KivoSettingsModelPrivate*>()) {
        QPointer<KivoAppMiscService> guarded(app);
        d->securityInfoModel()->registerIsLocalDevice([guarded](const QString& deviceId) {
            return guarded != nullptr && deviceId == QString::fromUtf8(guarded->deviceId());
        });
    }
    return m_model;
}

void KivoSettingsController::onRecordSavePathChanged() {
    auto* recording = context_helper::exportImplInstance<ITExportCustomizedRecordingController>();
    if (recording == nullptr) {
        HALLA_CRITICAL << "Can not get mgr of ITExportCustomizedRecordingController* to set record "
                          "path value!!!";
        return;
    }
    recording->setStorageLocationFromSetting(model()->recordPath());
}

void KivoSettingsController::onPreferenceUpdated(bool) {
    HALLA_LINE(kTag, "entry");
    KivoSettingsAboutPage* about =
        m_container != nullptr ? m_container->pageAs<KivoSettingsAboutPage>(kSettingsItemKeyAbout) : nullptr;
    if (about == nullptr)
        return;
    HALLA_LINE(kTag, "connect information page");
    fillAboutPage(about);
}

void KivoSettingsController::onRoomLogin() {
    HALLA_LINE(kTag, "entry");
    KivoSettingsModel* settings = model();
    if (auto* d = settings->findChild<KivoSettingsModelPrivate*>()) {
        d->updateDeviceList();
        // The room uses the devices the user chose, as every view shows them,
        // also when the settings window was not opened yet.
        restoreStoredDevices();
        d->connectDeviceSignals(false);
        d->unitVirtualStreamManager();
        d->connectDeviceSignals(true);
    }
    if (auto* devices = context_helper::servicesInstance<ITDeviceService>())
        devices->setCurrentCamera(settings->currentCamera());
    settings->applyCurrentSettings();
    connect(settings, &KivoSettingsModel::cameraPushMirrorChanged, this,
            &KivoSettingsController::checkCameraMirrorMode, Qt::UniqueConnection);
    connect(settings, &KivoSettingsModel::currentCameraMirrorChanged, this,
            &KivoSettingsController::checkCameraMirrorMode, Qt::UniqueConnection);
    checkCameraMirrorMode();
    if (auto* d = settings->findChild<KivoSettingsModelPrivate*>())
        d->updatePreviewPlayParams();
    bindRoomShortcuts();
}

void KivoSettingsController::onRoomLogout() {
    HALLA_LINE(kTag, "entry");
    releaseRoomShortcuts();
    // The statistics read the room's streams and members: none are left.
    enableStatisticsPage(false);
}

void KivoSettingsController::onRoomPrepared() {
    HALLA_LINE(kTag, "entry");
    onMemberListUpdated();
}

void KivoSettingsController::onMemberListUpdated() {
    HALLA_LINE(kTag, "entry");
}

void KivoSettingsController::onRoomWindowChanging(bool changing) {
    HALLA_LINE(kTag, "room window is creating or destorying:%s", changing ? "true" : "false");
    m_roomWindowChanging = changing;
}

void KivoSettingsController::onScreenCountChanged(int) {
    if (m_model != nullptr)
        m_model->onUpdateScreenNamesRequest();
    if (m_mainWindow != nullptr)
        raiseMainView();
}

void KivoSettingsController::checkCameraMirrorMode() {
    auto* stream = context_helper::servicesInstance<ITStreamService>();
    if (stream == nullptr)
        return;
    KivoSettingsModel* settings = model();
    const bool preview = settings->isCameraMirrorEnabled();
    const bool published = settings->isSyncCameraPushMirror();
    const int mode = preview ? (published ? 1 : 0) : (published ? 3 : 2);
    stream->setVideoMirrorMode(KIVO::STRATA::KivoPublishChannelMain,
                               static_cast<KIVO::STRATA::KivoVideoMirrorMode>(mode));
}

void KivoSettingsController::setHotKeyWindowFactory(HotKeyWindowFactory factory) {
    m_hotKeyWindowFactory = std::move(factory);
}

void KivoSettingsController::showHotKeyWindow() {
    // A guarded pointer: a window that ended is made again.
    if (m_hotKeyWindow == nullptr && m_hotKeyWindowFactory)
        m_hotKeyWindow = m_hotKeyWindowFactory(this);
    // Opened over the window the request came from (the room's shortcut,
    // the settings window's button), as the room's dialogs are.
    if (m_hotKeyWindow != nullptr && !m_hotKeyWindow->isVisible()) {
        const QWidget* opener = QApplication::activeWindow();
        if (opener == nullptr && m_mainWindow != nullptr && m_mainWindow->isVisible())
            opener = m_mainWindow;
        kivo_window_placement::centreOn(m_hotKeyWindow, opener);
    }
    raiseHotKeyWindow();
}

void KivoSettingsController::raiseHotKeyWindow() {
    kivo_window_placement::bringToFront(m_hotKeyWindow);
}
