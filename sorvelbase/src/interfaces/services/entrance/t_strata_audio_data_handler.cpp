/*
 * Merges three engine audio callbacks into one signal, with a type value that tells the receiver
 * which source the bytes came from. Nothing is copied, queued or checked on the way.
 */
#include "interfaces/services/entrance/t_strata_audio_data_handler.h"

TStrataAudioDataHandler::TStrataAudioDataHandler() {
    // Qt finds argument types by name at run time, so these strings match the spelling in the
    // signal's declaration.
    qRegisterMetaType<KIVO::STRATA::KivoAudioFrameParam>("KIVO::STRATA::KivoAudioFrameParam");
    qRegisterMetaType<TStrataAudioDataHandler::AudioDataType>("TStrataAudioDataHandler::AudioDataType");
}

TStrataAudioDataHandler::~TStrataAudioDataHandler() = default;

void TStrataAudioDataHandler::onCapturedAudioData(const unsigned char* data,
                                                  unsigned int length,
                                                  KIVO::STRATA::KivoAudioFrameParam param) {
    // Direct receivers run inside this emit, so the buffer is still alive while they copy it.
    emit audioDataCaputred(kAudioDataCaptured, data, length, param);
}

void TStrataAudioDataHandler::onPlaybackAudioData(const unsigned char* data,
                                                  unsigned int length,
                                                  KIVO::STRATA::KivoAudioFrameParam param) {
    emit audioDataCaputred(kAudioDataPlayback, data, length, param);
}

void TStrataAudioDataHandler::onMixedAudioData(const unsigned char* data,
                                               unsigned int length,
                                               KIVO::STRATA::KivoAudioFrameParam param) {
    emit audioDataCaputred(kAudioDataMixed, data, length, param);
}
