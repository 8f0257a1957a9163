/*
 * Collects the room changes in a map keyed by wire name, one entry per setter called, and adds the
 * status type when the request is serialised. Setting the same field twice keeps the last value.
 */
#include "platform/sdk_engine/meeting_room/kivo_meeting_set_room_info_request.h"

#include "platform/sdk_engine/room/kivo_room_user_param.h"

namespace KivoGateway {
namespace Meeting {

SetRoomInfoRequest::SetRoomInfoRequest(Room::RoomStatusType type)
    : IKivoGatewayRequest(kRequestMeetingSetRoomInfo), m_type(type) {}

void SetRoomInfoRequest::enableMicrophone(bool on) {
    m_fields.insert(QStringLiteral("mic"), Room::switchValue(on));
}

void SetRoomInfoRequest::setAllowTurnOnMicrophone(bool on) {
    m_fields.insert(QStringLiteral("allow_turn_on_mic"), Room::switchValue(on));
}

void SetRoomInfoRequest::enableCamera(bool on) {
    m_fields.insert(QStringLiteral("camera"), Room::switchValue(on));
}

void SetRoomInfoRequest::setAllowTurnOnCamera(bool on) {
    m_fields.insert(QStringLiteral("allow_turn_on_camera"), Room::switchValue(on));
}

void SetRoomInfoRequest::setAllowChat(bool on) {
    m_fields.insert(QStringLiteral("allow_chat"), Room::switchValue(on));
}

void SetRoomInfoRequest::setRoomLocked(bool on) {
    m_fields.insert(QStringLiteral("locked"), Room::switchValue(on));
}

// The mode goes out as given; it is a plain number, not a switch, so it does not pass through
// switchValue. The same holds for the layout type and the speaker.
void SetRoomInfoRequest::setRoomMode(int mode) {
    m_fields.insert(QStringLiteral("room_mode"), mode);
}

void SetRoomInfoRequest::setVideoLayoutType(int mode) {
    m_fields.insert(QStringLiteral("video_layout_type"), mode);
}

void SetRoomInfoRequest::setSpeakerUid(qint64 uid) {
    m_fields.insert(QStringLiteral("speaker_uid"), uid);
}

void SetRoomInfoRequest::setSyncVideoLayout(bool on) {
    m_fields.insert(QStringLiteral("sync_video_layout"), Room::switchValue(on));
}

// The type is added to a copy, so m_fields holds only what the setters put there. All cameras off
// with kRoomStatusAllCameras gives "camera" 1 and "type" 4; with no setter called, only "type" is
// sent.
QVariantMap SetRoomInfoRequest::toVariantMap() const {
    QVariantMap map = m_fields;
    map.insert(QStringLiteral("type"), static_cast<int>(m_type));
    return map;
}

}  // namespace Meeting
}  // namespace KivoGateway
