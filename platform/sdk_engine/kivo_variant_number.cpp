#include "platform/sdk_engine/kivo_variant_number.h"

#include <cmath>
#include <limits>

namespace KivoGateway {

bool readWholeNumber(const QVariant& value, qint64* out) {
    switch (value.userType()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            *out = value.toLongLong();
            return true;
        case QMetaType::ULongLong: {
            const qulonglong number = value.toULongLong();
            if (number > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
                return false;
            *out = static_cast<qint64>(number);
            return true;
        }
        case QMetaType::Double: {
            // 2^63 is the first double above the range.
            const double number = value.toDouble();
            if (!std::isfinite(number) || std::floor(number) != number || number < -9.2233720368547758e18 ||
                number >= 9.2233720368547758e18)
                return false;
            *out = static_cast<qint64>(number);
            return true;
        }
        default:
            return false;
    }
}

bool readInt32(const QVariant& value, int* out) {
    qint64 number = 0;
    if (!readWholeNumber(value, &number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return false;
    *out = static_cast<int>(number);
    return true;
}

}  // namespace KivoGateway
