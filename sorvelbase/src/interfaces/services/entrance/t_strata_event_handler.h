// TStrataEventHandler: the engine's event listener of the in-room library.
// It turns the engine's calls into Qt signals with Qt texts and keeps no
// state. The engine calls it on its own threads, so the signals are emitted
// there: receivers on the main thread connect queued (the meta types of
// strata_meta_types.h are registered by the constructor).
//
// The room-entrance service owns it (shared pointer) and installs it on each
// engine it creates.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include "engine/kivo_strata_event_handler.h"
#include "interfaces/services/entrance/strata_meta_types.h"

class TStrataEventHandler : public QObject, public KIVO::STRATA::IKivoEventHandler {
    Q_OBJECT
  public:
    TStrataEventHandler();
    ~TStrataEventHandler() override;

    // Update type 0 adds the streams, any other removes them.
    void onRoomStreamUpdate(const std::string& roomID,
                            KIVO::STRATA::KivoUpdateType updateType,
                            const std::vector<KIVO::STRATA::KivoStream>& streamList) override;
    using KIVO::STRATA::IKivoEventHandler::onRoomStreamUpdate;
    // One streamExtraInfoUpdate per stream; extra information that is not a
    // JSON object gives a warning and an empty map.
    void onRoomStreamExtraInfoUpdate(
        const std::string& roomID,
        const std::vector<KIVO::STRATA::KivoStream>& streamList) override;
    void onPublisherStateUpdate(const std::string& streamID,
                                KIVO::STRATA::KivoPublisherState state,
                                int errorCode,
                                const std::string& extendedData) override;
    void onPublisherQualityUpdate(const std::string& streamID,
                                  const KIVO::STRATA::KivoPublishStreamQuality& quality) override;
    void onPlayerQualityUpdate(const std::string& streamID,
                               const KIVO::STRATA::KivoPlayStreamQuality& quality) override;
    // Device type 0 is a microphone, 1 a speaker; others are not reported.
    void onAudioDeviceStateChanged(KIVO::STRATA::KivoUpdateType updateType,
                                   KIVO::STRATA::KivoAudioDeviceType deviceType,
                                   const KIVO::STRATA::KivoDeviceInfo& deviceInfo) override;
    void onVideoDeviceStateChanged(KIVO::STRATA::KivoUpdateType updateType,
                                   const KIVO::STRATA::KivoDeviceInfo& deviceInfo) override;
    void onCapturedSoundLevelUpdate(float soundLevel) override;
    void onRemoteSoundLevelUpdate(const std::unordered_map<std::string, float>& soundLevels) override;
    void onDeviceError(int errorCode, const std::string& deviceName) override;

  signals:
    void streamAdded(StrataStreamList streamList);
    void streamRemoved(StrataStreamList streamList);
    void speakerStateChanged(QString deviceId, QString deviceName, int state);
    void microphoneStateChanged(QString deviceId, QString deviceName, int state);
    void cameraStateChanged(QString deviceId, QString deviceName, int state);
    void deviceError(QString deviceName, int errorCode);
    void capturedSoundLevelUpdate(float soundLevel);
    void remoteSoundLevelUpdate(StrataSoundLevelMap soundLevels);
    void streamExtraInfoUpdate(QString streamID, QVariantMap params);
    void publisherStateUpdate(QString streamID, KIVO::STRATA::KivoPublisherState state);
    void publisherQualityUpdate(QString streamID, KIVO::STRATA::KivoPublishStreamQuality quality);
    void playerQualityUpdate(QString streamID, KIVO::STRATA::KivoPlayStreamQuality quality);
};
