// The device service of the services context, as far as the settings model
// and its controller use it. Without an audio/video engine its queries answer
// false, 0 or empty. Its signals, reached by signature through the context:
//   cameraStateChanged(const QString&, const QString&, int),
//   microphoneStateChanged(const QString&, const QString&, int),
//   speakerStateChanged(const QString&, const QString&, int)
//     (ID, name, 0 added / any other value removed);
//   microphoneVolumeChanged(const QString&, unsigned int, bool),
//   speakerVolumeChanged(const QString&, unsigned int, bool)
//     (ID, volume, muted).
#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class ITDeviceService {
  public:
    // Device ID to name, in ascending ID order.
    virtual QMap<QString, QString> cameraList() = 0;
    virtual QMap<QString, QString> microphoneList() = 0;
    virtual QMap<QString, QString> speakerList() = 0;
    virtual void setCurrentCamera(const QString& id) = 0;
    virtual void setCurrentMicrophone(const QString& id) = 0;
    virtual void setCurrentSpeaker(const QString& id) = 0;
    virtual void enableMicrophone(bool enable, bool ignoreCheck) = 0;
    virtual void enableSpeaker(bool enable) = 0;
    virtual bool isMicrophoneEnabled() = 0;
    virtual bool isSpeakerEnabled() = 0;
    virtual bool isMicrophoneMuted() = 0;
    virtual bool isSpeakerMuted() = 0;
    virtual int microphoneVolume(const QString& id) = 0;
    virtual int speakerVolume(const QString& id) = 0;
    virtual void setMicrophoneVolume(const QString& id, int volume) = 0;
    virtual void setSpeakerVolume(const QString& id, int volume) = 0;
    virtual void setSpeakerMute(bool mute) = 0;
    virtual QString defaultMicrophone() = 0;
    virtual QString defaultSpeaker() = 0;
    virtual void startMicrophoneVolumeObserve(const QString& id) = 0;
    virtual void stopMicrophoneVolumeObserve(const QString& id) = 0;
    virtual void startSpeakerVolumeObserve(const QString& id) = 0;
    virtual void stopSpeakerVolumeObserve(const QString& id) = 0;
    virtual void blockSignalsQt(bool block) = 0;

  protected:
    ~ITDeviceService() = default;
};

Q_DECLARE_INTERFACE(ITDeviceService, "Sorvel.ITDeviceService")
