// The parts of a room heartbeat's success reply that the room modules read
// alike: the new beat period and the sequence numbers of the room's state
// streams. Lines are logged under the calling step's name ("HeartBeatSuccess").
// Threads: the caller's ("halladc_mt" for the room modules).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/serializer/kivo_halla_sequence_serializer.h"

namespace KIVO {

// One state stream: the reply member that carries its remote seq and its
// serializer (null: the stream is skipped).
struct RoomSequenceStream {
    const char* key;
    std::shared_ptr<KivoHallaSequenceSerializer> serializer;
};

// Takes "interval" from `data` into `interval` when present, non-zero (a zero
// period would fire without pause) and different. True when it changed: the
// caller restarts its timer.
bool TakeHeartbeatInterval(const UTILS::KivoJsonParser& data, std::atomic<unsigned>& interval);

// Gives each stream its remote seq from `data`, logging the streams that were
// behind.
void BeatSequenceStreams(const UTILS::KivoJsonParser& data,
                         const RoomSequenceStream* streams,
                         size_t count);

template <size_t N>
void BeatSequenceStreams(const UTILS::KivoJsonParser& data,
                         const RoomSequenceStream (&streams)[N]) {
    BeatSequenceStreams(data, streams, N);
}

}  // namespace KIVO
