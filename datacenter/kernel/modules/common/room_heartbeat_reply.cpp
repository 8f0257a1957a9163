/*
 * Applies a heartbeat reply to the state its caller owns: the beat period in an atomic, and one
 * serializer per sequence stream. Both functions log only when something changed, so an uneventful
 * beat leaves no line.
 */
#include "datacenter/kernel/modules/common/room_heartbeat_reply.h"

#include "datacenter/kernel/modules/common/room_family_log.h"

namespace KIVO {
namespace {

constexpr const char kReplyStep[] = "HeartBeatSuccess";

}  // namespace

bool TakeHeartbeatInterval(const UTILS::KivoJsonParser& data, std::atomic<unsigned>& interval) {
    if (!data.HasMember("interval"))
        return false;
    const unsigned value = static_cast<unsigned>(data["interval"]);
    // With a stored period of 10, a reply of 10 or 0 returns false and the timer keeps running; 15
    // is stored and returns true.
    if (value == 0 || value == interval.load())
        return false;
    interval.store(value);
    HALLADC_LOG_AS(kReplyStep, kDCLogInfo, "heartbeat timer has changer, the new timer: %u", value);
    return true;
}

void BeatSequenceStreams(const UTILS::KivoJsonParser& data,
                         const RoomSequenceStream* streams,
                         size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const RoomSequenceStream& stream = streams[i];
        if (!stream.serializer)
            continue;
        const unsigned remote = static_cast<unsigned>(data[stream.key]);
        // Read before RemoteHeartBeat, so the line below shows the number held before this beat.
        const unsigned long long local = stream.serializer->LocalSeq();
        if (stream.serializer->RemoteHeartBeat(remote)) {
            HALLADC_LOG_AS(kReplyStep, kDCLogInfo, "[RoomHeartBeat] %s changed from %llu to %u",
                           stream.key, local, remote);
        }
    }
}

}  // namespace KIVO
