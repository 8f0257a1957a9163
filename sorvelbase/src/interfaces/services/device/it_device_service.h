// The device service of the services context: cameras, microphones and
// speakers of the audio/video engine, their volumes and mutes, the system's
// consent to use them and the last error of each. Without an engine its
// queries answer false, 0 or empty. Main thread. Its signals, reached by
// signature through the context:
//   deviceError(const QString& deviceName, int errorCode);
//   cameraStateChanged(const QString&, const QString&, int),
//   microphoneStateChanged(const QString&, const QString&, int),
//   speakerStateChanged(const QString&, const QString&, int)
//     (ID, name, 0 added / any other value removed);
//   microphoneVolumeChanged(const QString&, unsigned int, bool),
//   speakerVolumeChanged(const QString&, unsigned int, bool),
//   speakerSimpleVolumeChanged(const QString&, unsigned int, bool)
//     (ID, volume, muted);
//   speakerMuteChanged(bool);
//   deviceErrorStateReset(const QString& deviceName).
#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// The device names of deviceError, the error table and checkDeviceAuthorized.
namespace DeviceName {
constexpr char kCameraDeviceName[] = "camera";
constexpr char kMicrophoneDeviceName[] = "microphone";
constexpr char kSpeakerDeviceName[] = "speaker";
}  // namespace DeviceName

class ITDeviceService {
  public:
    // Codes the service raises itself; the others are the engine's.
    enum DeviceErrorCode : int {
        kDeviceAccessRefused = 1006003,  // by the operating system
        kDeviceListEmpty = 1006006,      // no device of that kind
    };

    virtual ~ITDeviceService() = default;

    // Device ID to name, in ascending ID order.
    virtual QMap<QString, QString> speakerList() = 0;
    virtual QMap<QString, QString> microphoneList() = 0;
    virtual QMap<QString, QString> cameraList() = 0;
    virtual void setCurrentCamera(const QString& deviceId) = 0;
    virtual void setCurrentMicrophone(const QString& deviceId) = 0;
    virtual void setCurrentSpeaker(const QString& deviceId) = 0;
    virtual void enableSpeaker(bool enabled) = 0;
    // Enabling without ignoreCheck checks the system's consent first.
    virtual void enableMicrophone(bool enabled, bool ignoreCheck) = 0;
    virtual void enableCamera(bool enabled) = 0;
    virtual bool isSpeakerEnabled() = 0;
    virtual bool isMicrophoneEnabled() = 0;
    virtual int speakerVolume(const QString& deviceId) = 0;
    virtual int microphoneVolume(const QString& deviceId) = 0;
    // Negative volumes count as 0.
    virtual void setMicrophoneVolume(const QString& deviceId, int volume) = 0;
    virtual void setSpeakerVolume(const QString& deviceId, int volume) = 0;
    virtual bool isSpeakerMuted() = 0;
    virtual bool isMicrophoneMuted() = 0;
    virtual void setSpeakerMute(bool muted) = 0;
    virtual void setMicrophoneMute(bool muted) = 0;
    // The first ID of the list, "" when it is empty.
    virtual QString defaultMicrophone() = 0;
    virtual QString defaultSpeaker() = 0;
    virtual void startMicrophoneVolumeObserve(const QString& deviceId) = 0;
    virtual void startSpeakerVolumeObserve(const QString& deviceId) = 0;
    virtual void stopMicrophoneVolumeObserve(const QString& deviceId) = 0;
    virtual void stopSpeakerVolumeObserve(const QString& deviceId) = 0;
    virtual void blockSignalsQt(bool block) = 0;
    // The last error code of the device, 0 when none.
    virtual int queryDeviceErrorState(QString deviceName) = 0;
    // False when the system refuses the camera or microphone (then, with
    // emitError, deviceError(name, kDeviceAccessRefused)); true for any other name.
    virtual bool checkDeviceAuthorized(const QString& deviceName, bool emitError) = 0;
};

Q_DECLARE_INTERFACE(ITDeviceService, "Sorvel.ITDeviceService")
