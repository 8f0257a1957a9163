// TStrataAudioDataHandler: the engine's captured, playback and mixed PCM
// audio as one signal. The signal carries the engine's own buffer, valid only
// during the engine's call: receivers connect directly and copy the bytes
// before they return. Emitted on an engine thread; keeps no state.
#pragma once

#include <QObject>

#include "engine/kivo_strata_event_handler.h"
#include "interfaces/services/entrance/strata_meta_types.h"

class TStrataAudioDataHandler : public QObject, public KIVO::STRATA::IKivoAudioDataHandler {
    Q_OBJECT
  public:
    enum AudioDataType {
        kAudioDataCaptured = 0,
        kAudioDataPlayback = 2,
        kAudioDataMixed = 3,
    };
    Q_ENUM(AudioDataType)

    TStrataAudioDataHandler();
    ~TStrataAudioDataHandler() override;

    void onCapturedAudioData(const unsigned char* data,
                             unsigned int dataLength,
                             KIVO::STRATA::KivoAudioFrameParam param) override;
    void onPlaybackAudioData(const unsigned char* data,
                             unsigned int dataLength,
                             KIVO::STRATA::KivoAudioFrameParam param) override;
    void onMixedAudioData(const unsigned char* data,
                          unsigned int dataLength,
                          KIVO::STRATA::KivoAudioFrameParam param) override;

  signals:
    void audioDataCaputred(TStrataAudioDataHandler::AudioDataType type,
                           const unsigned char* data,
                           uint dataLength,
                           KIVO::STRATA::KivoAudioFrameParam param);
};
