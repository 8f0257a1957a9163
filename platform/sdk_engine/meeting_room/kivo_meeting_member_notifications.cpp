#include "platform/sdk_engine/meeting_room/kivo_meeting_member_notifications.h"

#include <climits>
#include <cmath>

#include <QJsonDocument>
#include <QJsonObject>

namespace KivoGateway {
namespace Meeting {
namespace {

bool notifyData(const QString& json, QVariantMap* data) {
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return false;
    const QJsonObject top = document.object();
    const QJsonValue wrapped = top.value(QStringLiteral("data"));
    if (wrapped.isObject()) {
        *data = wrapped.toObject().toVariantMap();
        return true;
    }
    if (top.contains(QStringLiteral("data")))
        return false;
    *data = top.toVariantMap();
    return true;
}

// A whole number that fits an int.
bool readSmallInteger(const QVariant& value, int* number) {
    if (value.userType() != QMetaType::Int && value.userType() != QMetaType::LongLong &&
        value.userType() != QMetaType::Double)
        return false;
    const double d = value.toDouble();
    if (!(d >= INT_MIN && d <= INT_MAX) || std::floor(d) != d)
        return false;
    *number = static_cast<int>(d);
    return true;
}

}  // namespace

bool UserStatusNotify::parse(const QString& json) {
    QVariantMap data;
    int type = 0;
    QVector<Room::UserParam> users;
    if (!notifyData(json, &data) || !readSmallInteger(data.value(QStringLiteral("type")), &type) ||
        !Room::UserParam::listFromVariant(data.value(QStringLiteral("users")), &users))
        return false;
    m_notifyType = type;
    m_users = users;
    return true;
}

bool UserListStatusNotify::parse(const QString& json) {
    QVariantMap data;
    int delta = 0;
    Room::UserParam user;
    if (!notifyData(json, &data) ||
        !readSmallInteger(data.value(QStringLiteral("delta")), &delta) ||
        !Room::UserParam::fromVariant(data, &user))
        return false;
    m_delta = delta;
    m_user = user;
    return true;
}

}  // namespace Meeting
}  // namespace KivoGateway
