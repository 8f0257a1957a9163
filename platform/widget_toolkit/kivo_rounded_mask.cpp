/*
 * Paints a filled rounded rectangle into a one-bit bitmap.
 */
#include "platform/widget_toolkit/kivo_rounded_mask.h"

#include <QPainter>

namespace kivo_rounding {

QBitmap roundedMask(const QSize& size, qreal radius) {
    QBitmap mask(size);
    // A new bitmap's pixels are undefined, so the corners are clear only because of this fill.
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(QRect(QPoint(0, 0), size), radius, radius);
    return mask;
}

}  // namespace kivo_rounding
