// Conversions between the public text type and Qt's.
#pragma once

#include <QString>

#include "kivo_halla/k_string.h"

namespace kivo_halla {

inline QString toQString(const KString& text) {
    return QString::fromUtf8(text.constData());
}

inline KString toKString(const QString& text) {
    return KString(text.toUtf8().constData());
}

}  // namespace kivo_halla
