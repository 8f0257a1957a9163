/*
 * Paints the text itself only when the field has no focus, uses the normal echo mode and holds
 * text wider than its room; otherwise QLineEdit paints. The style's panel is drawn first and the
 * shortened text over it.
 */
#include "widgets/kivo_name_line_edit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/widget_toolkit/kivo_line_edit_room.h"
#include "platform/widget_toolkit/kivo_name_fit.h"

KivoNameLineEdit::KivoNameLineEdit(QWidget* parent) : QLineEdit(parent) {}

void KivoNameLineEdit::paintEvent(QPaintEvent* event) {
    const QRect room = kivo_line_edit::textRoom(this);
    const QFontMetrics metrics = fontMetrics();
    if (hasFocus() || echoMode() != QLineEdit::Normal ||
        metrics.horizontalAdvance(text()) <= room.width()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setClipRect(room);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::Text));
    // Centres the line in the room: a height of 21 and a font height of 16 give (21 - 16 + 1) / 2
    // = 3 pixels above it. drawText() takes the baseline, hence the ascent added below.
    const int top = room.top() + (room.height() - metrics.height() + 1) / 2;
    painter.drawText(QPoint(room.left(), top + metrics.ascent()),
                     kivo_name_fit::fitted(metrics, text(), QString(), room.width()));
}
