#include "platform/widget_toolkit/kivo_focus_ring.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace kivo_focus_ring {

namespace {

const QColor kRingColour(0x5b, 0x8f, 0xff);
const int kRingWidth = 2;
const qreal kRingRadius = 4.0;

}  // namespace

bool shows(const QWidget& control) {
    return control.hasFocus() && control.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paint(QWidget* control) {
    if (control == nullptr || !shows(*control))
        return;
    QPainter painter(control);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kRingColour, kRingWidth));
    painter.setBrush(Qt::NoBrush);
    const QRectF area(control->rect());
    const qreal inset = kRingWidth / 2.0;
    painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), kRingRadius, kRingRadius);
    // A light line inside keeps the ring apart from a blue control.
    const qreal inner = kRingWidth + 0.5;
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRoundedRect(area.adjusted(inner, inner, -inner, -inner), kRingRadius - 1,
                            kRingRadius - 1);
}

}  // namespace kivo_focus_ring
