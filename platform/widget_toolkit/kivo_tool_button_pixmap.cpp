// KivoToolButton's drawn picture: scaled once when given, so that a repaint
// only copies it.
#include <QPainter>

#include "platform/widget_toolkit/kivo_tool_button.h"

void KivoToolButton::drawPixmap(const QPixmap& pixmap, const QRectF& area) {
    // Clearing first means that a null pixmap and an empty area both end with no picture.
    m_drawn = QPixmap();
    m_drawnRect = QRect();
    const QRect target = area.toAlignedRect();
    if (!pixmap.isNull() && !target.isEmpty()) {
        const QSize fitted = pixmap.size().scaled(target.size(), Qt::KeepAspectRatio);
        // Rounding can leave a side of zero: 1000x1 fitted into 10x10 gives 10x0, which counts as
        // no picture.
        if (!fitted.isEmpty()) {
            const qreal ratio = devicePixelRatioF();
            // Scaled to device pixels for sharpness: 50x25 at ratio 2 is stored as 100x50 but
            // still painted into 50x25.
            m_drawn = pixmap.scaled(fitted * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_drawn.setDevicePixelRatio(ratio);
            m_drawnRect = QRect(QPoint(), fitted);
            m_drawnRect.moveCenter(target.center());
        }
    }
    update();
}

void KivoToolButton::paintDrawnPixmap() {
    if (m_drawn.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(m_drawnRect, m_drawn);
}
