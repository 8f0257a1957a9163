/*
 * A label that reports the size hint it was given and notifies its layout each time one is set.
 */
#include "common/widgets/t_label.h"

#include <QFontMetrics>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

QSize TLabel::sizeHint() const {
    return m_sizeHint;
}

void TLabel::setSizeHint(const QSize& size) {
    m_sizeHint = size;
    updateGeometry();
}

int TLabel::contentWidth() const {
    return QFontMetrics(font()).boundingRect(text()).width();
}
