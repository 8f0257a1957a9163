/*
 * Reads member records from Qt variants and from parsed JSON under one set of rules. Each source
 * has its own valueOf(), which reduces a value to a FieldValue; from there readField() and its
 * helpers are shared, so a rule changed there holds for both. A record is built in a local
 * UserParam and moved to the caller only if its user ID was usable. The list readers skip refused
 * records and fail only when the input is no list.
 */
#include "platform/sdk_engine/room/kivo_room_user_param.h"

#include <climits>
#include <limits>
#include <utility>

#include <QLatin1String>
#include <QVariantList>
#include <QVariantMap>

#include "platform/sdk_engine/kivo_gateway_fields.h"
#include "platform/sdk_engine/kivo_reply_json.h"

namespace KivoGateway {
namespace Room {
namespace {

// The full 64-bit range, so that the number readers test for wholeness alone; the narrower limits
// are applied per field, in intValue(), timeValue() and userIdOf().
constexpr qint64 kMinInteger = std::numeric_limits<qint64>::min();
constexpr qint64 kMaxInteger = std::numeric_limits<qint64>::max();

// A new field needs an enumerator here, a row in kFieldNames and a case in readField(); without
// the row its name is passed over as unknown.
enum class Field {
    kUid,
    kNickName,
    kRole,
    kMicrophone,
    kCamera,
    kShare,
    kDraw,
    kWait,
    kJoinTime,
    kChat,
    kOnStage,
    kOnStageTime,
};

struct FieldName {
    QLatin1String name;
    Field field;
};

const FieldName kFieldNames[] = {
    {QLatin1String("uid"), Field::kUid},
    {QLatin1String("nick_name"), Field::kNickName},
    {QLatin1String("role"), Field::kRole},
    {QLatin1String("mic"), Field::kMicrophone},
    {QLatin1String("camera"), Field::kCamera},
    {QLatin1String("can_share"), Field::kShare},
    {QLatin1String("can_draw"), Field::kDraw},
    {QLatin1String("wait"), Field::kWait},
    {QLatin1String("login_timestamp"), Field::kJoinTime},
    {QLatin1String("allow_chat"), Field::kChat},
    {QLatin1String("onstage_state"), Field::kOnStage},
    {QLatin1String("onstage_timestamp"), Field::kOnStageTime},
};

// The field a member name stands for; false for a name records do not use.
template <class Name>
bool fieldOf(const Name& name, Field* field) {
    // Name is a QString for variant keys and a QLatin1String for JSON names. The match is exact
    // and case-sensitive.
    for (const FieldName& known : kFieldNames) {
        if (name == known.name) {
            *field = known.field;
            return true;
        }
    }
    // *field is not written here, and the callers pass an uninitialised one, so they must test the
    // result before using it.
    return false;
}

// One member's value as the field rules see it: a whole number within 64
// bits, and (for the fields that take one) a text.
struct FieldValue {
    bool isWhole = false;
    qint64 whole = 0;
    bool isText = false;
    QString text;
};

// For the other fields isText stays false, even when the value is a text.
bool takesText(Field field) {
    return field == Field::kUid || field == Field::kNickName;
}

FieldValue valueOf(const QVariant& value, Field field) {
    FieldValue read;
    read.isWhole = readWholeNumber(value, kMinInteger, kMaxInteger, &read.whole);
    if (takesText(field) && value.userType() == QMetaType::QString) {
        read.isText = true;
        read.text = value.toString();
    }
    return read;
}

FieldValue valueOf(const rapidjson::Value& value, Field field) {
    FieldValue read;
    read.isWhole = wholeNumberOf(value, kMinInteger, kMaxInteger, &read.whole);
    if (takesText(field) && value.IsString()) {
        read.isText = true;
        // The length is passed along, so a text with an embedded NUL is not cut short there.
        read.text = QString::fromUtf8(value.GetString(), static_cast<int>(value.GetStringLength()));
    }
    return read;
}

// A number outside int gives the fallback instead of being cut to 32 bits: 4294967298 would shrink
// to 2 and turn a switch on.
int intValue(const FieldValue& value, int fallback) {
    if (!value.isWhole || value.whole < INT_MIN || value.whole > INT_MAX)
        return fallback;
    return static_cast<int>(value.whole);
}

// Only 2 is on. An unreadable value falls back to 1, and numbers such as 0 or 3 are off as well.
bool isOn(const FieldValue& value) {
    return intValue(value, kSwitchOff) == kSwitchOn;
}

// Milliseconds since the epoch, in UTC (local time costs a time-zone look-up
// on every comparison); invalid when not positive.
QDateTime timeValue(const FieldValue& value) {
    if (value.isWhole && value.whole > 0)
        return QDateTime::fromMSecsSinceEpoch(value.whole, Qt::UTC);
    return QDateTime();
}

bool userIdOf(const FieldValue& value, qint64* id) {
    qint64 read = 0;
    if (value.isText) {
        bool ok = false;
        read = value.text.toLongLong(&ok);
        // toLongLong() ignores surrounding white space, so the comparison with the trimmed text
        // refuses it: "42" gives 42, " 42" and "42a" give false.
        if (!ok || value.text.trimmed() != value.text)
            return false;
    } else if (value.isWhole) {
        read = value.whole;
    } else {
        return false;
    }
    // Zero and negative numbers are no user IDs; *id is written only past this point.
    if (read <= 0)
        return false;
    *id = read;
    return true;
}

// One member of a record. A value that does not read gives the field its
// default, so that the last of repeated names counts wholly.
void readField(Field field, const FieldValue& value, UserParam* user, bool* idRead) {
    switch (field) {
        // Each "uid" overwrites the flag, so a bad repeat cancels a good one: 7 followed by "x"
        // leaves idRead false and the record is refused.
        case Field::kUid:
            *idRead = userIdOf(value, &user->userId);
            break;
        case Field::kNickName:
            user->nickName = value.isText ? value.text : QString();
            break;
        case Field::kRole:
            user->role = intValue(value, 0);
            break;
        case Field::kMicrophone:
            user->microphoneEnabled = isOn(value);
            break;
        case Field::kCamera:
            user->cameraEnabled = isOn(value);
            break;
        case Field::kShare:
            user->shareEnabled = isOn(value);
            break;
        case Field::kDraw:
            user->drawEnabled = isOn(value);
            break;
        case Field::kWait:
            user->isWait = isOn(value);
            break;
        case Field::kJoinTime:
            user->joinTime = timeValue(value);
            break;
        case Field::kChat:
            user->chatEnabled = isOn(value);
            break;
        case Field::kOnStage:
            user->onStage = isOn(value);
            break;
        case Field::kOnStageTime:
            user->onStageTime = timeValue(value);
            break;
    }
}

bool recordFromJson(const rapidjson::Value& record, UserParam* out) {
    if (!record.IsObject())
        return false;
    UserParam user;
    bool idRead = false;
    // Members are visited in document order, repeated names included, which is what lets the last
    // one count.
    for (const auto& member : record.GetObject()) {
        Field field;
        // A view of the JSON name, not a copy; it is used only within this pass of the loop.
        const QLatin1String name(member.name.GetString(),
                                 static_cast<int>(member.name.GetStringLength()));
        if (fieldOf(name, &field))
            readField(field, valueOf(member.value, field), &user, &idRead);
    }
    if (!idRead)
        return false;
    *out = std::move(user);
    return true;
}

}  // namespace

// Passing kUid makes valueOf() accept text, so a lone ID follows the same rules as the ID in a
// record.
bool readUserId(const QVariant& value, qint64* id) {
    return userIdOf(valueOf(value, Field::kUid), id);
}

bool UserParam::fromVariant(const QVariant& record, UserParam* out) {
    if (record.userType() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = record.toMap();
    UserParam user;
    bool idRead = false;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        Field field;
        if (fieldOf(it.key(), &field))
            readField(field, valueOf(it.value(), field), &user, &idRead);
    }
    // Decided after the loop because the map runs in key order, where "uid" comes after most other
    // names.
    if (!idRead)
        return false;
    *out = std::move(user);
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
        // One bad record does not fail the list: entries with the IDs 5, 0 and 8 give two users
        // and true.
        if (fromVariant(record, &user))
            users.append(std::move(user));
    }
    *out = std::move(users);
    return true;
}

bool UserParam::listFromJson(const rapidjson::Value& list, QVector<UserParam>* out) {
    if (!list.IsArray())
        return false;
    QVector<UserParam> users;
    // Reserves for every entry; the result is shorter when records are refused.
    users.reserve(static_cast<int>(list.Size()));
    for (const rapidjson::Value& record : list.GetArray()) {
        UserParam user;
        if (recordFromJson(record, &user))
            users.append(std::move(user));
    }
    *out = std::move(users);
    return true;
}

}  // namespace Room
}  // namespace KivoGateway
