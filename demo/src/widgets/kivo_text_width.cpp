#include "widgets/kivo_text_width.h"

#include <QPushButton>

namespace kivo_halla_demo {

void fitWidthToCaption(QPushButton* button, int least, int padding) {
    button->ensurePolished();
    const int caption = button->fontMetrics().horizontalAdvance(button->text()) + padding;
    button->setFixedWidth(qMax(least, caption));
}

}  // namespace kivo_halla_demo
