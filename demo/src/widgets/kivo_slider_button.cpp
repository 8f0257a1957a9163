/*
 * Draws a two-state switch with an optional caption and animates its knob. A press flips m_on and
 * emits the signal at once, then the timer moves m_knobOffset one pixel a tick towards 0 or
 * m_sliderWidth and stops there; paintEvent() draws from these fields. setButtonStatusOn() jumps
 * straight to the end position and emits nothing.
 */
#include "widgets/kivo_slider_button.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kStepMs = 5;

}  // namespace

KivoSliderButton::KivoSliderButton(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this)) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_timer, &QTimer::timeout, this, &KivoSliderButton::slot_update);
}

// The width is the distance the knob travels, not the length of the track, which is width plus
// height. Call this before setButtonStatusOn(), which takes the "on" position from it.
void KivoSliderButton::setSliderBtnSize(const int& width, const int& height) {
    m_sliderWidth = width;
    m_sliderHeight = height;
}

void KivoSliderButton::setSliderBtnColor(const QColor& on, const QColor& off, const QColor& knob) {
    m_onColor = on;
    m_offColor = off;
    m_knobColor = knob;
}

void KivoSliderButton::setSliderBtnText(const QString& text) {
    m_caption = text;
}

void KivoSliderButton::setButtonStatusOn(bool on) {
    m_timer->stop();
    m_on = on;
    m_knobOffset = on ? m_sliderWidth : 0;
    update();
}

void KivoSliderButton::mousePressEvent(QMouseEvent* event) {
    // A press while the knob is moving does not toggle, so a quick second press changes nothing.
    if (m_timer->isActive()) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_on = !m_on;
    // Emitted before the knob starts to move. If a directly connected slot calls
    // setButtonStatusOn(), the timer still starts, finds the knob at its end and stops on the
    // first tick.
    emit signal_switch_on(m_on);
    m_timer->start(kStepMs);
}

void KivoSliderButton::slot_update() {
    if (m_on) {
        ++m_knobOffset;
        // With a width of 20 the knob takes 20 ticks, about 100 ms. The limit also pulls back an
        // offset that already lies beyond the end.
        if (m_knobOffset >= m_sliderWidth) {
            m_knobOffset = m_sliderWidth;
            m_timer->stop();
        }
    } else {
        --m_knobOffset;
        if (m_knobOffset <= 0) {
            m_knobOffset = 0;
            m_timer->stop();
        }
    }
    update();
}

void KivoSliderButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setBrush(m_on ? m_onColor : m_offColor);
    if (!m_caption.isEmpty()) {
        QFont font(QStringLiteral("Microsoft YaHei"));
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(QColor(4, 4, 4, 255));
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, m_caption);
    }
    painter.setPen(Qt::NoPen);
    // The track sits at the right edge, leaving the left for the caption. In a widget 100 wide, a
    // slider of 20 by 16 gives a track from x = 64, 36 wide; the 14-pixel knob runs from x = 65 to
    // x = 85, one pixel clear at both ends.
    const QRect track(width() - m_sliderWidth - m_sliderHeight, (height() - m_sliderHeight) / 2,
                      m_sliderWidth + m_sliderHeight, m_sliderHeight);
    const int h = track.height();
    QPainterPath path;
    path.moveTo(track.left() + h / 2.0, track.top());
    // Arc angles run anticlockwise from three o'clock: this one draws the left end from top to
    // bottom, the next the right end from bottom to top, and arcTo() joins the two with the lower
    // edge.
    path.arcTo(QRectF(track.left(), track.top(), h, h), 90, 180);
    path.arcTo(QRectF(track.right() - h, track.top(), h, h), 270, 180);
    path.lineTo(track.left() + h / 2.0, track.top());
    painter.drawPath(path);
    painter.setBrush(m_knobColor);
    painter.drawEllipse(QRect(track.left() + m_knobOffset + 1, track.top() + 1, m_sliderHeight - 2,
                              m_sliderHeight - 2));
}

void KivoSliderButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}
