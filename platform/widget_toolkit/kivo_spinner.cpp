/*
 * Draws a ring of lines whose lit one advances with a timer. start and stop switch the timer, the
 * visibility and, if asked, the parent's enabled state together. rotate moves m_counter one line
 * on, and paintEvent colours each line by how far it lies behind that counter. Setters that change
 * the geometry end in updateSize, those that change the speed in updateTimer.
 */
#include "platform/widget_toolkit/kivo_spinner.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

KivoSpinner::KivoSpinner(QWidget* parent, bool centerOnParent, bool disableParentWhenSpinning)
    : QWidget(parent),
      m_centerOnParent(centerOnParent),
      m_disableParentWhenSpinning(disableParentWhenSpinning) {
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &KivoSpinner::rotate);
    setAttribute(Qt::WA_TranslucentBackground);
    updateSize();
    // Uses m_timer, so the timer has to exist by now.
    updateTimer();
    // An explicit hide keeps Qt from showing the spinner along with its parent.
    hide();
}

KivoSpinner::~KivoSpinner() = default;

void KivoSpinner::start() {
    updatePosition();
    m_spinning = true;
    show();
    if (parentWidget() != nullptr && m_disableParentWhenSpinning)
        parentWidget()->setEnabled(false);
    // A second start while spinning leaves the lit line where it is.
    if (!m_timer->isActive()) {
        m_timer->start();
        m_counter = 0;
    }
}

void KivoSpinner::stop() {
    m_spinning = false;
    hide();
    if (parentWidget() != nullptr && m_disableParentWhenSpinning)
        parentWidget()->setEnabled(true);
    m_timer->stop();
    m_counter = 0;
}

void KivoSpinner::setRoundness(qreal roundness) {
    m_roundness = std::max(0.0, std::min(100.0, roundness));
}

void KivoSpinner::setRevolutionsPerSecond(qreal revolutions) {
    // Zero would be a divisor in updateTimer, so such values are ignored and the old speed stays.
    if (revolutions > 0) {
        m_revolutionsPerSecond = revolutions;
        updateTimer();
    }
}

void KivoSpinner::setNumberOfLines(int lines) {
    // The count is a divisor and a modulus elsewhere, so it is at least 1. The counter restarts
    // because it could lie beyond a smaller count.
    m_numberOfLines = std::max(1, lines);
    m_counter = 0;
    updateTimer();
}

void KivoSpinner::setLineLength(int length) {
    m_lineLength = std::max(0, length);
    updateSize();
}

void KivoSpinner::setLineWidth(int width) {
    m_lineWidth = std::max(0, width);
    updateSize();
}

void KivoSpinner::setInnerRadius(int radius) {
    m_innerRadius = std::max(0, radius);
    updateSize();
}

void KivoSpinner::rotate() {
    m_counter = (m_counter + 1) % m_numberOfLines;
    update();
}

void KivoSpinner::updateSize() {
    // The diameter: a radius of 10 and lines of 10 give 40.
    const int size = (m_innerRadius + m_lineLength) * 2;
    setFixedSize(size, size);
    updatePosition();
}

void KivoSpinner::updateTimer() {
    // One revolution passes every line once: 20 lines at about 1.57 revolutions a second give 31
    // ms. At least 1 ms, since an interval of 0 would fire on every pass of the event loop.
    m_timer->setInterval(
        std::max(1, static_cast<int>(1000 / (m_numberOfLines * m_revolutionsPerSecond))));
}

void KivoSpinner::updatePosition() {
    if (parentWidget() != nullptr && m_centerOnParent)
        move(parentWidget()->width() / 2 - width() / 2,
             parentWidget()->height() / 2 - height() / 2);
}

QColor KivoSpinner::lineColor(int distance) const {
    QColor color = m_color;
    if (distance == 0)
        return color;
    const qreal minimumAlpha = m_minimumTrailOpacity / 100.0;
    const int distanceThreshold =
        static_cast<int>(std::ceil((m_numberOfLines - 1) * m_trailFadePercentage / 100.0));
    if (distance > distanceThreshold) {
        color.setAlphaF(minimumAlpha);
    } else {
        const qreal alphaDiff = color.alphaF() - minimumAlpha;
        // The + 1 keeps the trail's last line above the minimum. For an opaque colour, a minimum
        // near 0.03 and a threshold of 16, each step takes about 0.057, which leaves about 0.09 at
        // distance 16.
        const qreal gradient = alphaDiff / (distanceThreshold + 1);
        color.setAlphaF(
            std::max(minimumAlpha, std::min(1.0, color.alphaF() - gradient * distance)));
    }
    return color;
}

void KivoSpinner::paintEvent(QPaintEvent*) {
    // Centres again on each paint, so a running spinner follows a parent that was resized.
    updatePosition();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_numberOfLines; ++i) {
        painter.save();
        // Origin to the centre, turn, then out to the inner radius: each line can be drawn along
        // the x axis. save and restore keep the turns from adding up.
        painter.translate(m_innerRadius + m_lineLength, m_innerRadius + m_lineLength);
        painter.rotate(360.0 * i / m_numberOfLines);
        painter.translate(m_innerRadius, 0);
        const int distance = (m_counter - i + m_numberOfLines) % m_numberOfLines;
        painter.setBrush(lineColor(distance));
        painter.drawRoundedRect(QRect(0, -m_lineWidth / 2, m_lineLength, m_lineWidth), m_roundness,
                                m_roundness, Qt::RelativeSize);
        painter.restore();
    }
}
