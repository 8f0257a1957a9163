#include "platform/sdk_engine/large_room/kivo_large_room_member_notifications.h"

#include <limits>

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {
namespace LargeRoom {

bool UserListStatusNotify::readParams(const QVariantMap& data) {
    int delta = 0;
    qint64 online = 0;
    Room::UserParam user;
    if (!readInt(data, QStringLiteral("delta"), &delta) ||
        !readWholeNumber(data.value(QStringLiteral("online_num")), 0,
                         std::numeric_limits<quint32>::max(), &online) ||
        !Room::UserParam::fromVariant(data, &user))
        return false;
    m_delta = delta;
    m_user = user;
    m_onlineNum = static_cast<quint32>(online);
    return true;
}

}  // namespace LargeRoom
}  // namespace KivoGateway
