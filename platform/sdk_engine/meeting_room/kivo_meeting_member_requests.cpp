/*
 * Turns the member changes into parameter maps; SetUserInfoRequest gathers optional fields as they
 * are set, while the other two send a fixed set of members.
 */
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_requests.h"

namespace KivoGateway {
namespace Meeting {

SetUserInfoRequest::SetUserInfoRequest(qint64 userId, Room::UserStatusType type)
    : IKivoGatewayRequest(kRequestMeetingSetUserInfo), m_userId(userId), m_type(type) {}

QVariantMap SetUserInfoRequest::toVariantMap() const {
    // Works on a copy, so the request can be serialised again. Camera on for member 7 gives
    // "camera" 2, "target_uid" 7 and the type.
    QVariantMap map = m_fields;
    map.insert(QStringLiteral("target_uid"), m_userId);
    map.insert(QStringLiteral("type"), static_cast<int>(m_type));
    return map;
}

SetAssistantRequest::SetAssistantRequest() : IKivoGatewayRequest(kRequestMeetingSetAssistant) {}

// The assistant's ID travels as text, unlike the numeric "target_uid" of the other requests.
QVariantMap SetAssistantRequest::toVariantMap() const {
    return {
        {QStringLiteral("type"), static_cast<int>(m_type)},
        {QStringLiteral("assistant_id"), m_assistantId},
        {QStringLiteral("assistant_nickname"), m_nickname},
    };
}

KickoutRequest::KickoutRequest() : IKivoGatewayRequest(kRequestMeetingKickout) {}

QVariantMap KickoutRequest::toVariantMap() const {
    return {{QStringLiteral("target_uid"), m_userId}};
}

}  // namespace Meeting
}  // namespace KivoGateway
