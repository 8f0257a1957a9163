// A window mask clear outside a rounded rectangle over the whole size.
#pragma once

#include <QBitmap>

namespace kivo_rounding {

QBitmap roundedMask(const QSize& size, qreal radius);

}  // namespace kivo_rounding
