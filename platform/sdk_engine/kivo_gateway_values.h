// Typed reads of the values in a gateway reply or notification (QVariant as
// QJsonObject::toVariantMap() gives them).
//
// Each read returns false and leaves *out alone when the value is absent or
// of an unusable kind, so a caller can keep an earlier value. Numbers may
// come as JSON numbers (whole ones only) or as decimal text, as the room
// service writes some IDs; flags as JSON booleans or numbers (non-zero is
// true). Pure; any thread.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace KivoGateway {

bool readInt(const QVariant& value, int* out);
bool readInt64(const QVariant& value, qint64* out);
bool readUInt64(const QVariant& value, quint64* out);
bool readFlag(const QVariant& value, bool* out);
// JSON strings only.
bool readText(const QVariant& value, QString* out);

// The member `key` of `map` as an object; empty when it is not one.
QVariantMap objectMember(const QVariantMap& map, const QString& key);

}  // namespace KivoGateway
