#include "platform/sdk_engine/large_room/kivo_large_room_member_responses.h"

#include <QVariantList>

namespace KivoGateway {
namespace LargeRoom {

bool GetUserInfoResponse::readParams(const QVariantMap& params) {
    const QVariant list = params.value(QStringLiteral("users"));
    if (list.isValid())
        return Room::UserParam::listFromVariant(list, &m_users) && !m_users.isEmpty();
    Room::UserParam user;
    if (!Room::UserParam::fromVariant(params, &user))
        return false;
    m_users = {user};
    return true;
}

bool GetSearchListResponse::readParams(const QVariantMap& params) {
    const QVariant list = params.value(QStringLiteral("list"));
    if (list.userType() != QMetaType::QVariantList)
        return false;
    QVector<SearchEntry> users;
    for (const QVariant& item : list.toList()) {
        const QVariantMap entry = item.toMap();
        SearchEntry found;
        if (!Room::readUserId(entry.value(QStringLiteral("uid")), &found.userId))
            continue;
        found.nickName = entry.value(QStringLiteral("nick_name")).toString();
        users.append(found);
    }
    m_users = users;
    return true;
}

}  // namespace LargeRoom
}  // namespace KivoGateway
