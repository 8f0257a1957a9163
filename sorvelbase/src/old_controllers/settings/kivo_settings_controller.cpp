#include "old_controllers/settings/kivo_settings_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/utils/platform_utils.h"
#include "core_service/kivo_app_function_authorizer.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_preference.h"
#include "interfaces/services/device/it_device_service.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"

namespace {

constexpr char kTag[] = "Settings";
const QString kConfigResource = QStringLiteral(":/_sorvel_base_internal/config/settings");

KivoAppMiscService* appService(QObject* parent) {
    return qobject_cast<KivoAppMiscService*>(parent);
}

}  // namespace

KivoSettingsController::KivoSettingsController(QObject* parent) : QObject(parent) {
    HALLA_LINE(kTag, "[new controller] settings");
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
    HALLA_LINE(kTag, "exit");
}

void KivoSettingsController::loadConfig() {
    if (!m_configuration.isEmpty())
        return;
    QFile file(kConfigResource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return;
    if (json.isArray())
        m_configuration = json.array().toVariantList();
    else if (json.isObject())
        m_configuration = QVariantList{json.object().toVariantMap()};
}

void KivoSettingsController::uninitialize() {
    HALLA_LINE(kTag, "entry");
    if (KivoAppMiscService* app = appService(parent())) {
        if (KivoPreference* preference = app->preference())
            disconnect(preference, &KivoPreference::updated, this,
                       &KivoSettingsController::onPreferenceUpdated);
    }
    if (m_model != nullptr)
        disconnect(m_model, nullptr, this, nullptr);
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
        presets = m_configuration.first().toMap().value(QStringLiteral("video_quality")).toMap();
    KivoAppMiscService* app = appService(parent());
    m_model = new KivoSettingsModel(app ? app->appName() : QCoreApplication::applicationName(),
                                    presets, nullptr);
    if (!KivoAppFunctionAuthorizer::instance()->can(KivoAppFunctionAuthorizer::MultiScreen))
        m_model->enableScreenAutoDetect(false);
    return m_model;
}

void KivoSettingsController::onPreferenceUpdated(bool) {
    HALLA_LINE(kTag, "entry");
}

void KivoSettingsController::onRoomLogin() {
    HALLA_LINE(kTag, "entry");
    KivoSettingsModel* settings = model();
    if (auto* d = settings->findChild<KivoSettingsModelPrivate*>()) {
        d->updateDeviceList();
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
}

void KivoSettingsController::onRoomLogout() {
    HALLA_LINE(kTag, "entry");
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
