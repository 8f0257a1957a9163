#include "platform/sdk_engine/kivo_gateway_fields.h"

#include <cmath>
#include <limits>

namespace KivoGateway {

bool wholeNumberOf(double value, qint64 min, qint64 max, qint64* out) {
    // 2^63 itself is not representable as qint64: keep strictly below.
    if (!std::isfinite(value) || std::floor(value) != value || value < static_cast<double>(min) ||
        value >= 9223372036854775808.0 || static_cast<qint64>(value) > max)
        return false;
    *out = static_cast<qint64>(value);
    return true;
}

bool readWholeNumber(const QVariant& value, qint64 min, qint64 max, qint64* out) {
    switch (value.userType()) {
        case QMetaType::Double:
            return wholeNumberOf(value.toDouble(), min, max, out);
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: {
            bool ok = false;
            const qint64 exact = value.toLongLong(&ok);
            if (!ok || exact < min || exact > max)
                return false;
            *out = exact;
            return true;
        }
        default:
            return false;
    }
}

bool readInt64(const QVariantMap& map, const QString& key, qint64* out) {
    auto it = map.constFind(key);
    return it != map.constEnd() && readWholeNumber(it.value(), std::numeric_limits<qint64>::min(),
                                                   std::numeric_limits<qint64>::max(), out);
}

bool readInt(const QVariantMap& map, const QString& key, int* out) {
    auto it = map.constFind(key);
    qint64 number = 0;
    if (it == map.constEnd() || !readWholeNumber(it.value(), std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max(), &number))
        return false;
    *out = static_cast<int>(number);
    return true;
}

bool readText(const QVariantMap& map, const QString& key, QString* out) {
    auto it = map.constFind(key);
    if (it == map.constEnd() || it.value().userType() != QMetaType::QString)
        return false;
    *out = it.value().toString();
    return true;
}

bool readBool(const QVariantMap& map, const QString& key, bool* out) {
    auto it = map.constFind(key);
    if (it == map.constEnd() || it.value().userType() != QMetaType::Bool)
        return false;
    *out = it.value().toBool();
    return true;
}

}  // namespace KivoGateway
