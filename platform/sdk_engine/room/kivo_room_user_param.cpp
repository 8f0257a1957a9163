#include "platform/sdk_engine/room/kivo_room_user_param.h"

#include <climits>
#include <limits>

#include <QVariantList>
#include <QVariantMap>

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {
namespace Room {
namespace {

bool readInteger(const QVariant& value, qint64* number) {
    return readWholeNumber(value, std::numeric_limits<qint64>::min(),
                           std::numeric_limits<qint64>::max(), number);
}

int intField(const QVariantMap& map, const char* key, int fallback) {
    qint64 number = 0;
    if (!readInteger(map.value(QLatin1String(key)), &number) || number < INT_MIN ||
        number > INT_MAX)
        return fallback;
    return static_cast<int>(number);
}

bool switchField(const QVariantMap& map, const char* key) {
    return intField(map, key, kSwitchOff) == kSwitchOn;
}

// Milliseconds since the epoch, in UTC (local time costs a time-zone look-up
// on every comparison); invalid when absent or not positive.
QDateTime timeField(const QVariantMap& map, const char* key) {
    qint64 ms = 0;
    if (readInteger(map.value(QLatin1String(key)), &ms) && ms > 0)
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    return QDateTime();
}

}  // namespace

bool readUserId(const QVariant& value, qint64* id) {
    qint64 read = 0;
    if (value.userType() == QMetaType::QString) {
        const QString text = value.toString();
        bool ok = false;
        read = text.toLongLong(&ok);
        if (!ok || text.trimmed() != text)
            return false;
    } else if (!readInteger(value, &read)) {
        return false;
    }
    if (read <= 0)
        return false;
    *id = read;
    return true;
}

bool UserParam::fromVariant(const QVariant& record, UserParam* out) {
    if (record.userType() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = record.toMap();
    UserParam user;
    if (!readUserId(map.value(QStringLiteral("uid")), &user.userId))
        return false;
    const QVariant name = map.value(QStringLiteral("nick_name"));
    if (name.userType() == QMetaType::QString)
        user.nickName = name.toString();
    user.role = intField(map, "role", 0);
    user.microphoneEnabled = switchField(map, "mic");
    user.cameraEnabled = switchField(map, "camera");
    user.shareEnabled = switchField(map, "can_share");
    user.drawEnabled = switchField(map, "can_draw");
    user.isWait = switchField(map, "wait");
    user.joinTime = timeField(map, "login_timestamp");
    user.chatEnabled = switchField(map, "allow_chat");
    user.onStage = switchField(map, "onstage_state");
    user.onStageTime = timeField(map, "onstage_timestamp");
    *out = user;
    return true;
}

bool UserParam::listFromVariant(const QVariant& list, QVector<UserParam>* out) {
    if (list.userType() != QMetaType::QVariantList)
        return false;
    const QVariantList records = list.toList();
    QVector<UserParam> users;
    users.reserve(records.size());
    for (const QVariant& record : records) {
        UserParam user;
        if (fromVariant(record, &user))
            users.append(user);
    }
    *out = users;
    return true;
}

}  // namespace Room
}  // namespace KivoGateway
