#include "services/device/t_device_service.h"

#include <QDateTime>
#include <QTimerEvent>

#include <algorithm>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "engine/kivo_strata_sdk.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/entrance/t_strata_event_handler.h"

namespace sorvel {
namespace services {

using KIVO::STRATA::IKivoStrataEngine;
using KIVO::STRATA::KivoAudioDeviceTypeInput;
using KIVO::STRATA::KivoAudioDeviceTypeOutput;
using KIVO::STRATA::KivoDeviceInfo;
using KIVO::STRATA::KivoStrataSDK;

namespace {

IKivoStrataEngine* engine() {
    return KivoStrataSDK::getEngine();
}

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

QMap<QString, QString> toMap(const std::vector<KivoDeviceInfo>& devices) {
    QMap<QString, QString> map;
    for (const KivoDeviceInfo& device : devices)
        map.insert(QString::fromStdString(device.deviceID),
                   QString::fromStdString(device.deviceName));
    return map;
}

void logList(const char* title, const QMap<QString, QString>& devices) {
    QString entries;
    for (auto device = devices.constBegin(); device != devices.constEnd(); ++device)
        entries += QStringLiteral("id:%1, name:%2; ").arg(device.key(), device.value());
    HALLA_INFO << title << entries;
}

QString now() {
    return QDateTime::currentDateTime().toString(Qt::TextDate);
}

}  // namespace

TDeviceService::TDeviceService(QObject*) : QObject(nullptr) {
    if (TApplicationContext* services =
            TContextEngine::context(TContextEngine::kContextTypeServices)) {
        connect(services, &TApplicationContext::moduleAddInterfacesFinished, this,
                &TDeviceService::connectEngineEvents);
    }
    connect(this, &TDeviceService::deviceError, this, &TDeviceService::recordDeviceError);
    connect(this, &TDeviceService::speakerStateChanged, this,
            &TDeviceService::refreshPolledSpeakers);
    m_volumeTimerId = startTimer(kSpeakerPollIntervalMs, Qt::CoarseTimer);
}

TDeviceService::~TDeviceService() = default;

// The handler lives as long as the room-entrance service; being unique, each
// connection exists once however often the context announces itself.
void TDeviceService::connectEngineEvents() {
    ITRoomEntranceService* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (!entrance)
        return;
    const std::shared_ptr<TStrataEventHandler> events = entrance->strataEventHandler();
    if (!events)
        return;
    connect(events.get(), &TStrataEventHandler::speakerStateChanged, this,
            &TDeviceService::speakerStateChanged, Qt::UniqueConnection);
    connect(events.get(), &TStrataEventHandler::microphoneStateChanged, this,
            &TDeviceService::microphoneStateChanged, Qt::UniqueConnection);
    connect(events.get(), &TStrataEventHandler::cameraStateChanged, this,
            &TDeviceService::cameraStateChanged, Qt::UniqueConnection);
    connect(events.get(), &TStrataEventHandler::deviceError, this, &TDeviceService::deviceError,
            Qt::UniqueConnection);
}

QMap<QString, QString> TDeviceService::speakerList() {
    IKivoStrataEngine* strata = engine();
    return strata ? toMap(strata->getAudioDeviceList(KivoAudioDeviceTypeOutput))
                  : QMap<QString, QString>();
}

QMap<QString, QString> TDeviceService::microphoneList() {
    IKivoStrataEngine* strata = engine();
    const QMap<QString, QString> devices =
        strata ? toMap(strata->getAudioDeviceList(KivoAudioDeviceTypeInput))
               : QMap<QString, QString>();
    logList("microphone list:", devices);
    return devices;
}

QMap<QString, QString> TDeviceService::cameraList() {
    IKivoStrataEngine* strata = engine();
    const QMap<QString, QString> devices =
        strata ? toMap(strata->getVideoDeviceList()) : QMap<QString, QString>();
    logList("camera list:", devices);
    return devices;
}

void TDeviceService::setCurrentCamera(const QString& deviceId) {
    const QString camera = QLatin1String(DeviceName::kCameraDeviceName);
    emit deviceErrorStateReset(camera);
    m_deviceErrors.remove(camera);
    if (IKivoStrataEngine* strata = engine())
        strata->useVideoDevice(utf8(deviceId), KIVO::STRATA::KivoPublishChannelMain);
}

void TDeviceService::setCurrentMicrophone(const QString& deviceId) {
    if (IKivoStrataEngine* strata = engine())
        strata->useAudioDevice(KivoAudioDeviceTypeInput, utf8(deviceId));
}

void TDeviceService::setCurrentSpeaker(const QString& deviceId) {
    if (IKivoStrataEngine* strata = engine())
        strata->useAudioDevice(KivoAudioDeviceTypeOutput, utf8(deviceId));
}

void TDeviceService::enableSpeaker(bool enabled) {
    HALLA_INFO << "enabled:" << enabled;
    HALLA_INFO << "begin timestamp:" << now();
    if (IKivoStrataEngine* strata = engine())
        strata->muteSpeaker(!enabled);
    HALLA_INFO << "end timestamp:" << now();
}

void TDeviceService::enableMicrophone(bool enabled, bool ignoreCheck) {
    if (enabled)
        m_deviceErrors.remove(QLatin1String(DeviceName::kMicrophoneDeviceName));
    HALLA_INFO << "enabled:" << enabled << ", ignore check:" << ignoreCheck;
    HALLA_INFO << "begin timestamp:" << now();
    if (IKivoStrataEngine* strata = engine())
        strata->muteMicrophone(!enabled);
    HALLA_INFO << "end timestamp:" << now();
    if (enabled && !ignoreCheck)
        checkMicrophoneAuthorized(true);
}

void TDeviceService::enableCamera(bool enabled) {
    if (enabled)
        m_deviceErrors.remove(QLatin1String(DeviceName::kCameraDeviceName));
    HALLA_INFO << "enabled:" << enabled;
    HALLA_INFO << "begin timestamp:" << now();
    if (IKivoStrataEngine* strata = engine())
        strata->enableCamera(enabled, KIVO::STRATA::KivoPublishChannelMain);
    HALLA_INFO << "end timestamp:" << now();
}

bool TDeviceService::isSpeakerEnabled() {
    IKivoStrataEngine* strata = engine();
    return strata && !strata->isSpeakerMuted();
}

bool TDeviceService::isMicrophoneEnabled() {
    IKivoStrataEngine* strata = engine();
    return strata && !strata->isMicrophoneMuted();
}

int TDeviceService::speakerVolume(const QString& deviceId) {
    IKivoStrataEngine* strata = engine();
    return strata ? strata->getAudioDeviceVolume(KivoAudioDeviceTypeOutput, utf8(deviceId)) : 0;
}

int TDeviceService::microphoneVolume(const QString& deviceId) {
    IKivoStrataEngine* strata = engine();
    return strata ? strata->getAudioDeviceVolume(KivoAudioDeviceTypeInput, utf8(deviceId)) : 0;
}

void TDeviceService::setMicrophoneVolume(const QString&, int volume) {
    if (IKivoStrataEngine* strata = engine())
        strata->setCaptureVolume(std::max(volume, 0));
}

void TDeviceService::setSpeakerVolume(const QString& deviceId, int volume) {
    if (IKivoStrataEngine* strata = engine())
        strata->setAudioDeviceVolume(KivoAudioDeviceTypeOutput, utf8(deviceId),
                                     std::max(volume, 0));
}

bool TDeviceService::isSpeakerMuted() {
    IKivoStrataEngine* strata = engine();
    return strata && strata->isSpeakerMuted();
}

bool TDeviceService::isMicrophoneMuted() {
    IKivoStrataEngine* strata = engine();
    return strata && strata->isMicrophoneMuted();
}

void TDeviceService::setSpeakerMute(bool muted) {
    if (IKivoStrataEngine* strata = engine())
        strata->muteSpeaker(muted);
    emit speakerMuteChanged(muted);
}

void TDeviceService::setMicrophoneMute(bool muted) {
    if (IKivoStrataEngine* strata = engine())
        strata->muteMicrophone(muted);
}

QString TDeviceService::defaultMicrophone() {
    const QMap<QString, QString> devices = microphoneList();
    return devices.isEmpty() ? QString() : devices.firstKey();
}

QString TDeviceService::defaultSpeaker() {
    const QMap<QString, QString> devices = speakerList();
    return devices.isEmpty() ? QString() : devices.firstKey();
}

void TDeviceService::startMicrophoneVolumeObserve(const QString&) {}
void TDeviceService::startSpeakerVolumeObserve(const QString&) {}
void TDeviceService::stopMicrophoneVolumeObserve(const QString&) {}
void TDeviceService::stopSpeakerVolumeObserve(const QString&) {}

void TDeviceService::blockSignalsQt(bool block) {
    blockSignals(block);
}

void TDeviceService::setSpeakerPollInterval(int milliseconds) {
    if (m_volumeTimerId)
        killTimer(m_volumeTimerId);
    m_volumeTimerId =
        startTimer(milliseconds < 1 ? kSpeakerPollIntervalMs : milliseconds, Qt::CoarseTimer);
}

void TDeviceService::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_volumeTimerId) {
        pollSpeakerVolumes();
        return;
    }
    QObject::timerEvent(event);
}

// Plugged and unplugged speakers would otherwise never be polled, or be
// polled for ever; one plugged again is new, so its volume is reported
// again. An event for a device the engine does not list leaves the list as
// it was.
void TDeviceService::refreshPolledSpeakers() {
    m_speakerIds = speakerList().keys();
    QHash<QString, int> kept;
    for (const QString& id : qAsConst(m_speakerIds)) {
        if (m_lastSpeakerVolumes.contains(id))
            kept.insert(id, m_lastSpeakerVolumes.value(id));
    }
    m_lastSpeakerVolumes.swap(kept);
}

void TDeviceService::pollSpeakerVolumes() {
    IKivoStrataEngine* strata = engine();
    if (!strata)
        return;
    if (m_speakerIds.isEmpty())
        m_speakerIds = speakerList().keys();
    for (const QString& id : qAsConst(m_speakerIds)) {
        const int volume = strata->getAudioDeviceVolume(KivoAudioDeviceTypeOutput, utf8(id));
        // A negative reading is the engine's refusal, not a volume.
        if (volume < 0 || volume == m_lastSpeakerVolumes.value(id, 0))
            continue;
        m_lastSpeakerVolumes.insert(id, volume);
        emit speakerVolumeChanged(id, static_cast<unsigned int>(volume), strata->isSpeakerMuted());
    }
}

}  // namespace services
}  // namespace sorvel
