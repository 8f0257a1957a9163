// A window mask clear outside a rounded rectangle over the whole size.
#pragma once

#include <QBitmap>

namespace sorvel_style {

QBitmap roundedMask(const QSize& size, qreal radius);

}  // namespace sorvel_style
