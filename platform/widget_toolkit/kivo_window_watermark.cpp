#include "platform/widget_toolkit/kivo_window_watermark.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>

namespace {

// Faint enough not to hide the content, seen on dark and light pages alike.
const QColor kInk(128, 128, 128, 56);

}  // namespace

KivoWindowWatermark::KivoWindowWatermark(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("window_watermark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (parent != nullptr) {
        setGeometry(parent->rect());
        raise();
        show();
    }
}

KivoWindowWatermark::~KivoWindowWatermark() = default;

void KivoWindowWatermark::setText(const QString& text, bool update) {
    m_text = text;
    refresh(update);
}

void KivoWindowWatermark::setMaxRowWidth(int width, bool update) {
    m_maxRowWidth = width;
    refresh(update);
}

void KivoWindowWatermark::setRotateAngle(double angle, bool update) {
    m_angle = angle;
    refresh(update);
}

void KivoWindowWatermark::setSpacing(int horizontal, int vertical, bool update) {
    // A step below one pixel would never finish tiling.
    m_horizontalSpacing = std::max(1, horizontal);
    m_verticalSpacing = std::max(1, vertical);
    refresh(update);
}

void KivoWindowWatermark::setPattern(int maxRowWidth, double angle, int horizontalSpacing,
                                     int verticalSpacing) {
    setMaxRowWidth(maxRowWidth, false);
    setRotateAngle(angle, false);
    setSpacing(horizontalSpacing, verticalSpacing, true);
}

void KivoWindowWatermark::refresh(bool update) {
    if (update) {
        raise();
        QWidget::update();
    }
}

void KivoWindowWatermark::paintEvent(QPaintEvent*) {
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(kInk);
    const int rowWidth = m_maxRowWidth > 0 ? m_maxRowWidth : m_horizontalSpacing;
    const QRect box = painter.fontMetrics().boundingRect(QRect(0, 0, rowWidth, 10000),
                                                         Qt::TextWordWrap, m_text);
    // Rotated tiles must still cover the corners: tile the circumscribed square.
    const int reach = int(std::ceil(std::hypot(width(), height())));
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_angle);
    for (int y = -reach; y < reach; y += m_verticalSpacing)
        for (int x = -reach; x < reach; x += m_horizontalSpacing)
            painter.drawText(QRect(x, y, rowWidth, box.height()), Qt::TextWordWrap, m_text);
}
