/*
 * Keeps the full text apart from the text QLabel holds: setWholeText() and each resize run
 * showWithin(), which fits the full text to the width and hands QLabel the result. The width hints
 * are measured from the full text and from the ellipsis, not from what is shown, so a shortened
 * label still asks for its full width.
 */
#include "widgets/kivo_elided_label.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include "platform/widget_toolkit/kivo_name_fit.h"

KivoElidedLabel::KivoElidedLabel(QWidget* parent) : QLabel(parent) {}

void KivoElidedLabel::setWholeText(const QString& text) {
    m_whole = text;
    // The new text changes the size hint, so the layout must be told; if it then resizes the
    // label, resizeEvent() fits the text again.
    updateGeometry();
    showWithin(width());
}

QSize KivoElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_whole) + margins.left() + margins.right(),
            QLabel::sizeHint().height()};
}

QSize KivoElidedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(kivo_name_fit::ellipsis()) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

void KivoElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showWithin(event->size().width());
}

void KivoElidedLabel::showWithin(int width) {
    const QMargins margins = contentsMargins();
    const int room = width - margins.left() - margins.right();
    const QString shown = kivo_name_fit::fitted(fontMetrics(), m_whole, QString(), room);
    setText(shown);
    setToolTip(shown != m_whole ? m_whole : QString());
}
