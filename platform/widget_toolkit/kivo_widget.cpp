#include "platform/widget_toolkit/kivo_widget.h"

#include <QGuiApplication>
#include <QScreen>

KivoWidget::KivoWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

KivoWidget::~KivoWidget() = default;

void KivoWidget::setDeleteOnClose(bool enable) {
    setAttribute(Qt::WA_DeleteOnClose, enable);
}

void KivoWidget::keepInBoundingCenter(bool enable) {
    m_keepCentred = enable;
    if (enable && isVisible())
        centre();
}

QRect KivoWidget::boundingArea() const {
    if (!isWindow() && parentWidget() != nullptr)
        return parentWidget()->rect();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void KivoWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_keepCentred)
        centre();
}

void KivoWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_keepCentred && isVisible())
        centre();
}

void KivoWidget::centre() {
    const QRect area = boundingArea();
    if (area.isValid())
        move(area.center() - rect().center());
}
