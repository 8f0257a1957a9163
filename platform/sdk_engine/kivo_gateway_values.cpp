/*
 * Reads numbers, flags, texts and nested objects out of QVariants by their stored type, refusing
 * other types instead of converting them. The integer readers share wholeNumber(), which reports
 * values above the signed range separately so that each reader can apply its own limits. A reader
 * that returns false leaves its output untouched, so a default set beforehand survives.
 */
#include "platform/sdk_engine/kivo_gateway_values.h"

#include <cmath>
#include <limits>

namespace KivoGateway {
namespace {

// A whole number as signed, or as unsigned when it lies above the signed
// range (*isUnsigned then true).
bool wholeNumber(const QVariant& value, qint64* asSigned, quint64* asUnsigned, bool* isUnsigned) {
    *isUnsigned = false;
    switch (value.userType()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            *asSigned = value.toLongLong();
            return true;
        case QMetaType::UInt:
        case QMetaType::ULongLong: {
            const quint64 number = value.toULongLong();
            // For example, 5 is reported as signed, while 9223372036854775808, one above the
            // signed maximum, is reported as unsigned.
            if (number > static_cast<quint64>(std::numeric_limits<qint64>::max())) {
                *asUnsigned = number;
                *isUnsigned = true;
            } else {
                *asSigned = static_cast<qint64>(number);
            }
            return true;
        }
        case QMetaType::Double: {
            // 2.0 is read as 2, while 2.5, NaN and infinity are refused. The range test must come
            // before the cast, which is undefined for a double that does not fit.
            const double d = value.toDouble();
            // 2^63 is exactly representable; anything at or above it is out.
            if (!std::isfinite(d) || std::floor(d) != d || d < -9223372036854775808.0 ||
                d >= 9223372036854775808.0)
                return false;
            *asSigned = static_cast<qint64>(d);
            return true;
        }
        case QMetaType::QString: {
            const QString text = value.toString();
            bool ok = false;
            *asSigned = text.toLongLong(&ok);
            // Signed is tried first, so "-5" is settled here; "9223372036854775808" overflows it
            // and is read as unsigned, and "1.5" fails both.
            if (ok)
                return true;
            *asUnsigned = text.toULongLong(&ok);
            *isUnsigned = ok;
            return ok;
        }
        default:
            return false;
    }
}

}  // namespace

bool readInt64(const QVariant& value, qint64* out) {
    qint64 asSigned = 0;
    quint64 asUnsigned = 0;
    bool isUnsigned = false;
    // An unsigned result lies above the qint64 range by definition, so it counts as a failure
    // here.
    if (!wholeNumber(value, &asSigned, &asUnsigned, &isUnsigned) || isUnsigned)
        return false;
    *out = asSigned;
    return true;
}

bool readInt(const QVariant& value, int* out) {
    qint64 number = 0;
    if (!readInt64(value, &number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return false;
    *out = static_cast<int>(number);
    return true;
}

bool readUInt64(const QVariant& value, quint64* out) {
    qint64 asSigned = 0;
    quint64 asUnsigned = 0;
    bool isUnsigned = false;
    if (!wholeNumber(value, &asSigned, &asUnsigned, &isUnsigned))
        return false;
    if (isUnsigned) {
        *out = asUnsigned;
        return true;
    }
    // Without this test the cast would turn -1 into 18446744073709551615.
    if (asSigned < 0)
        return false;
    *out = static_cast<quint64>(asSigned);
    return true;
}

bool readFlag(const QVariant& value, bool* out) {
    if (value.userType() == QMetaType::Bool) {
        *out = value.toBool();
        return true;
    }
    // readInt64() accepts digits in a string, so without this test the text "1" would pass as a
    // flag.
    if (value.userType() == QMetaType::QString)
        return false;
    qint64 number = 0;
    if (!readInt64(value, &number))
        return false;
    *out = number != 0;
    return true;
}

bool readText(const QVariant& value, QString* out) {
    if (value.userType() != QMetaType::QString)
        return false;
    *out = value.toString();
    return true;
}

QVariantMap objectMember(const QVariantMap& map, const QString& key) {
    // An absent key gives an invalid QVariant and so an empty map, the same answer as for a member
    // of another type.
    const QVariant member = map.value(key);
    return member.userType() == QMetaType::QVariantMap ? member.toMap() : QVariantMap();
}

}  // namespace KivoGateway
