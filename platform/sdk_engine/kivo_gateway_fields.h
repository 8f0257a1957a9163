// Strict readers of the members of a reply's or notification's "data"
// object (as QVariantMap). Each answers false and leaves *out unchanged when
// the member is absent or not of the type: numbers must be whole and in
// range, texts must be JSON strings, flags JSON booleans. Pure; any thread.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace KivoGateway {

// A whole JSON number within [min, max].
bool readWholeNumber(const QVariant& value, qint64 min, qint64 max, qint64* out);
// The same rule for a number that JSON gave as a double.
bool wholeNumberOf(double value, qint64 min, qint64 max, qint64* out);

bool readInt(const QVariantMap& map, const QString& key, int* out);
bool readInt64(const QVariantMap& map, const QString& key, qint64* out);
bool readText(const QVariantMap& map, const QString& key, QString* out);
bool readBool(const QVariantMap& map, const QString& key, bool* out);

}  // namespace KivoGateway
