// TDeviceService: the engine's cameras, microphones and speakers for the
// rest of the library. Engine calls are skipped while no engine exists (the
// getters then answer empty, false, 0 or ""); the error table, the signals
// and the consent check work regardless.
//
// - Device events of the room-entrance service's engine handler are passed
//   on as the service's own signals (queued from the engine's thread); a
//   speaker event refreshes the list of speakers whose volume is polled.
// - The speakers' volumes are polled every second; a speaker whose volume
//   differs from the last one reported (0 at first) gets speakerVolumeChanged.
// - deviceError, whoever emits it, records its code under the device name
//   until the device is enabled again (the camera also when chosen again).
//
// Lives for the whole run in the services context; main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include "interfaces/services/device/it_device_service.h"

namespace sorvel {
namespace services {

class TDeviceService : public QObject, public ITDeviceService {
    Q_OBJECT
    Q_INTERFACES(ITDeviceService)

  public:
    static constexpr int kSpeakerPollIntervalMs = 1000;

    // Made without a Qt parent: `parent` is not used.
    Q_INVOKABLE explicit TDeviceService(QObject* parent = nullptr);
    ~TDeviceService() override;

    QMap<QString, QString> speakerList() override;
    QMap<QString, QString> microphoneList() override;
    QMap<QString, QString> cameraList() override;
    void setCurrentCamera(const QString& deviceId) override;
    void setCurrentMicrophone(const QString& deviceId) override;
    void setCurrentSpeaker(const QString& deviceId) override;
    void enableSpeaker(bool enabled) override;
    void enableMicrophone(bool enabled, bool ignoreCheck) override;
    void enableCamera(bool enabled) override;
    bool isSpeakerEnabled() override;
    bool isMicrophoneEnabled() override;
    int speakerVolume(const QString& deviceId) override;
    int microphoneVolume(const QString& deviceId) override;
    // The engine's capture gain: the device ID is not used.
    void setMicrophoneVolume(const QString& deviceId, int volume) override;
    void setSpeakerVolume(const QString& deviceId, int volume) override;
    bool isSpeakerMuted() override;
    bool isMicrophoneMuted() override;
    // speakerMuteChanged follows, with or without an engine.
    void setSpeakerMute(bool muted) override;
    void setMicrophoneMute(bool muted) override;
    QString defaultMicrophone() override;
    QString defaultSpeaker() override;
    // Listeners are told of volumes by the poll: these do nothing.
    void startMicrophoneVolumeObserve(const QString& deviceId) override;
    void startSpeakerVolumeObserve(const QString& deviceId) override;
    void stopMicrophoneVolumeObserve(const QString& deviceId) override;
    void stopSpeakerVolumeObserve(const QString& deviceId) override;
    void blockSignalsQt(bool block) override;
    int queryDeviceErrorState(QString deviceName) override;
    bool checkDeviceAuthorized(const QString& deviceName, bool emitError) override;

    // Tests: the period of the speaker-volume poll (restarts it); a value
    // below 1 restores kSpeakerPollIntervalMs.
    void setSpeakerPollInterval(int milliseconds);

  signals:
    void deviceError(const QString& deviceName, int errorCode);
    void cameraStateChanged(const QString& deviceId, const QString& deviceName, int state);
    void microphoneStateChanged(const QString& deviceId, const QString& deviceName, int state);
    void speakerStateChanged(const QString& deviceId, const QString& deviceName, int state);
    // Declared for listeners; never emitted.
    void microphoneVolumeChanged(const QString& deviceId, unsigned int volume, bool muted);
    void speakerMuteChanged(bool muted);
    void speakerVolumeChanged(const QString& deviceId, unsigned int volume, bool muted);
    // Declared for listeners; never emitted.
    void speakerSimpleVolumeChanged(const QString& deviceId, unsigned int volume, bool muted);
    void deviceErrorStateReset(const QString& deviceName);

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    void connectEngineEvents();
    void recordDeviceError(const QString& deviceName, int errorCode);
    void refreshPolledSpeakers();
    void pollSpeakerVolumes();
    bool checkCameraAuthorized(bool emitError);
    bool checkMicrophoneAuthorized(bool emitError);
    // The shared steps of both checks, for the device's list and system kind.
    bool checkAuthorized(const QString& deviceName,
                         const QMap<QString, QString>& devices,
                         int authorizedDevice,
                         bool emitError);

    QStringList m_speakerIds;
    QHash<QString, int> m_deviceErrors;
    int m_volumeTimerId = 0;
    QHash<QString, int> m_lastSpeakerVolumes;
};

}  // namespace services
}  // namespace sorvel
