/*
 * Measures captions in each button's own font and fixes the widths from that.
 */
#include "widgets/kivo_text_width.h"

#include <QPushButton>

namespace kivo_halla_demo {

namespace {

int captionWidth(QPushButton* button, int padding) {
    // A style sheet's font is applied by polishing; measured earlier, the width could be another
    // font's.
    button->ensurePolished();
    return button->fontMetrics().horizontalAdvance(button->text()) + padding;
}

}  // namespace

void fitWidthToCaption(QPushButton* button, int least, int padding) {
    button->setFixedWidth(qMax(least, captionWidth(button, padding)));
}

void fitWidthsToWidestCaption(const QList<QPushButton*>& buttons, int least, int padding) {
    int width = least;
    // The widest must be known before the first button is set.
    for (QPushButton* button : buttons)
        width = qMax(width, captionWidth(button, padding));
    for (QPushButton* button : buttons)
        button->setFixedWidth(width);
}

}  // namespace kivo_halla_demo
