/*
 * Holds one on/off flag and paints it as a track with a knob at either end. Mouse and key input go
 * through flip, which changes the flag before it emits checkedChanged, so a slot reading
 * getChecked sees the new state.
 */
#include "platform/widget_toolkit/kivo_switch_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

KivoSwitchButton::KivoSwitchButton(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

KivoSwitchButton::~KivoSwitchButton() = default;

void KivoSwitchButton::setChecked(bool checked) {
    if (m_checked == checked)
        return;
    m_checked = checked;
    update();
}

void KivoSwitchButton::flip() {
    m_checked = !m_checked;
    update();
    emit checkedChanged(m_checked);
}

void KivoSwitchButton::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the switch cancels the click.
    if (isEnabled() && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        flip();
    QWidget::mouseReleaseEvent(event);
}

void KivoSwitchButton::keyPressEvent(QKeyEvent* event) {
    if (isEnabled() && event->key() == Qt::Key_Space) {
        flip();
        // The base class would ignore the key and pass it on to the parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

void KivoSwitchButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_checked ? QColor(0x2b6cf6) : QColor(0x5c5f66));
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.drawRoundedRect(track, radius, radius);
    // At 36 x 20 the track is 34 x 18 and the knob 14 wide; its left edge is at 3 when off and at
    // 35 - 2 - 14 = 19 when on.
    const qreal knob = track.height() - 4;
    const qreal x = m_checked ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
