#include "platform/sdk_engine/meeting_room/kivo_meeting_room_fields.h"

#include "platform/sdk_engine/kivo_variant_number.h"

namespace KivoGateway {
namespace Meeting {
namespace {

bool readFlag(const QVariantMap& room, const char* key, bool* out) {
    const auto found = room.constFind(QLatin1String(key));
    if (found == room.constEnd())
        return true;
    int number = 0;
    if (!readInt32(found.value(), &number))
        return false;
    *out = number != 0 && number != 1;
    return true;
}

bool readNumber(const QVariantMap& room, const char* key, int* out) {
    const auto found = room.constFind(QLatin1String(key));
    return found == room.constEnd() || readInt32(found.value(), out);
}

}  // namespace

bool RoomInfoFields::readRoomFields(const QVariantMap& room) {
    const auto speaker = room.constFind(QStringLiteral("speaker_uid"));
    return readFlag(room, "allow_turn_on_mic", &m_allowTurnOnMic) &&
           readFlag(room, "allow_turn_on_camera", &m_allowTurnOnCamera) &&
           readFlag(room, "allow_chat", &m_allowChat) &&
           readFlag(room, "camera", &m_cameraEnabled) && readFlag(room, "mic", &m_micEnabled) &&
           readFlag(room, "sync_video_layout", &m_syncVideoLayout) &&
           readFlag(room, "locked", &m_roomLocked) &&
           readNumber(room, "video_layout_type", &m_videoLayoutType) &&
           readNumber(room, "room_mode", &m_roomMode) &&
           (speaker == room.constEnd() || readWholeNumber(speaker.value(), &m_speakerUid));
}

}  // namespace Meeting
}  // namespace KivoGateway
