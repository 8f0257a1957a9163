#include "platform/sdk_engine/large_room/kivo_large_room_member_requests.h"

#include <QVariantList>

namespace KivoGateway {
namespace LargeRoom {

GetUserInfoRequest::GetUserInfoRequest() : IKivoGatewayRequest(kRequestLargeRoomGetUserInfo) {}

QVariantMap GetUserInfoRequest::toVariantMap() const {
    if (m_userIds.isEmpty())
        return {};
    QVariantList ids;
    for (qint64 id : m_userIds)
        ids << id;
    return {{QStringLiteral("target_uids"), ids}};
}

SetUserInfoRequest::SetUserInfoRequest(qint64 userId, Room::UserStatusType type)
    : Meeting::SetUserInfoRequest(userId, type) {
    setCommandKey(kRequestLargeRoomSetUserInfo);
}

QVariantMap TargetUserRequest::toVariantMap() const {
    return {{QStringLiteral("target_uid"), m_userId}};
}

GetSearchListRequest::GetSearchListRequest()
    : IKivoGatewayRequest(kRequestLargeRoomGetSearchList) {}

QVariantMap GetSearchListRequest::toVariantMap() const {
    return {
        {QStringLiteral("name"), m_name},
        {QStringLiteral("type"), static_cast<int>(m_type)},
        {QStringLiteral("maxSize"), m_maxSize},
    };
}

}  // namespace LargeRoom
}  // namespace KivoGateway
