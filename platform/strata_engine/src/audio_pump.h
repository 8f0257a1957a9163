// Audio on the "strata_audio" lane: every 10 ms one block of the
// microphone (the tone of the main stream, or the chosen machine
// microphone's sound; silence while muted), of each played stream
// (generated in-process, or what the relay delivered) and of the media
// players, handed to the enabled audio-data and processing callbacks and,
// for a publishing main channel, to the relay. With a machine speaker
// chosen, the played streams and media players are heard on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/src/engine_state.h"

namespace kivo {
namespace strata {

void StartAudioLocked(EngineState* state);
// Drops the lane's tones and closes the machine's microphone and speaker;
// only while the audio lane is stopped.
void ForgetAudioLaneState();
// A media player's 10 ms block at 48 kHz (interleaved `channels`), on the
// audio lane: heard on the machine's speaker with the next block, at
// `volume` percent.
void MixMediaIntoSpeaker(const int16_t* samples, size_t frames, int channels, int volume);

// An audio message from the relay link's thread.
void DeliverRelayAudio(uint64_t session, std::string_view message);
// Custom PCM of a channel with custom audio input: published as it is.
int SendCustomPcm(const unsigned char* data,
                  unsigned int length,
                  const kivo_audio_frame_param& param,
                  int channel);

}  // namespace strata
}  // namespace kivo
