#include "platform/sdk_engine/large_room/kivo_large_room_stage.h"

#include <limits>

#include "platform/sdk_engine/kivo_gateway_fields.h"
#include "platform/sdk_engine/room/kivo_room_user_param.h"

namespace KivoGateway {
namespace Room {

QString OnStageInviteParam::toString() const {
    return QStringLiteral("invite param, user id:%1, name:%2, time:%3, expiry:%4")
        .arg(userId)
        .arg(name, time.toString(Qt::TextDate))
        .arg(expiry);
}

}  // namespace Room

namespace LargeRoom {

QVariantMap ResponseOnStageRequest::toVariantMap() const {
    return {
        {QStringLiteral("response"), Room::switchValue(m_agree)},
        {QStringLiteral("uid"), m_param.userId},
        {QStringLiteral("nick_name"), m_param.name},
        {QStringLiteral("time"), m_param.time.isValid() ? m_param.time.toMSecsSinceEpoch() : 0},
        {QStringLiteral("expiry"), m_param.expiry},
    };
}

bool OnStageOperatorNotify::readParams(const QVariantMap& data) {
    qint64 uid = 0;
    if (!readWholeNumber(data.value(QStringLiteral("uid")), 1, std::numeric_limits<qint64>::max(),
                         &uid))
        return false;
    const QString name = QStringLiteral("nick_name");
    const QString time = QStringLiteral("time");
    const QString expiry = QStringLiteral("expiry");
    qint64 ms = 0;
    Room::OnStageInviteParam param;
    param.userId = static_cast<quint64>(uid);
    if ((data.contains(name) && !readText(data, name, &param.name)) ||
        (data.contains(time) && !readInt64(data, time, &ms)) ||
        (data.contains(expiry) && !readInt64(data, expiry, &param.expiry)))
        return false;
    if (ms > 0)
        param.time = QDateTime::fromMSecsSinceEpoch(ms);
    m_param = param;
    return true;
}

bool OnStageRespondNotify::readParams(const QVariantMap& data) {
    const QString name = QStringLiteral("operator_name");
    return readInt64(data, QStringLiteral("operator_uid"), &m_operatorUserId) &&
           (!data.contains(name) || readText(data, name, &m_operatorName));
}

}  // namespace LargeRoom
}  // namespace KivoGateway
