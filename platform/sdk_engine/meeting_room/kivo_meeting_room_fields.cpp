/*
 * Reads the room record member by member through two helpers, one for plain numbers and one that
 * turns the service's switch numbers into bools.
 */
#include "platform/sdk_engine/meeting_room/kivo_meeting_room_fields.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {
namespace Meeting {
namespace {

// An absent member keeps the default.
bool readNumber(const QVariantMap& room, const char* key, int* out) {
    // An absent key counts as success and leaves *out alone.
    const QString name = QLatin1String(key);
    return !room.contains(name) || readInt(room, name, out);
}

bool readFlag(const QVariantMap& room, const char* key, bool* out) {
    // Starting from 0 makes an absent flag read as false, even over an earlier true; 1 also gives
    // false, 2 gives true.
    int number = 0;
    if (!readNumber(room, key, &number))
        return false;
    *out = number != 0 && number != 1;
    return true;
}

}  // namespace

bool RoomInfoFields::readRoomFields(const QVariantMap& room) {
    const QString speaker = QStringLiteral("speaker_uid");
    // The chain stops at the first member that does not fit: with an unreadable "mic", the three
    // rules and "camera" are already stored, but the layout, mode and speaker are not read.
    return readFlag(room, "allow_turn_on_mic", &m_allowTurnOnMic) &&
           readFlag(room, "allow_turn_on_camera", &m_allowTurnOnCamera) &&
           readFlag(room, "allow_chat", &m_allowChat) &&
           readFlag(room, "camera", &m_cameraEnabled) && readFlag(room, "mic", &m_micEnabled) &&
           readFlag(room, "sync_video_layout", &m_syncVideoLayout) &&
           readFlag(room, "locked", &m_roomLocked) &&
           readNumber(room, "video_layout_type", &m_videoLayoutType) &&
           readNumber(room, "room_mode", &m_roomMode) &&
           (!room.contains(speaker) || readInt64(room, speaker, &m_speakerUid));
}

}  // namespace Meeting
}  // namespace KivoGateway
