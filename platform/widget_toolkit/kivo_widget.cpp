#include "platform/widget_toolkit/kivo_widget.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

KivoWidget::KivoWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

KivoWidget::~KivoWidget() = default;

void KivoWidget::setDeleteOnClose(bool enable) {
    setAttribute(Qt::WA_DeleteOnClose, enable);
}

void KivoWidget::keepInBoundingCenter(bool enable) {
    setPlacement(Placement::kCentre, enable);
}

void KivoWidget::setBoundingCenterOffset(const QPoint& offset) {
    m_centreOffset = offset;
    if (m_placement == Placement::kCentre && isVisible())
        place();
}

void KivoWidget::keepInBoundingTopCenter(bool enable) {
    setPlacement(Placement::kTopCentre, enable);
}

void KivoWidget::setBoundingTopCenterOffset(const QPoint& offset) {
    m_topCentreOffset = offset;
    if (m_placement == Placement::kTopCentre && isVisible())
        place();
}

QRect KivoWidget::boundingArea() const {
    if (!isWindow() && parentWidget() != nullptr)
        return parentWidget()->rect();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void KivoWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_placement != Placement::kNone)
        place();
}

void KivoWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_placement != Placement::kNone && isVisible())
        place();
}

// A child follows its parent's size, so a notice stays where it was put when
// the window under it is resized.
bool KivoWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedParent && event->type() == QEvent::Resize &&
        m_placement != Placement::kNone && isVisible() && parentWidget() == m_watchedParent)
        place();
    return QWidget::eventFilter(watched, event);
}

void KivoWidget::setPlacement(Placement placement, bool enable) {
    if (enable) {
        m_placement = placement;
    } else if (m_placement == placement) {
        m_placement = Placement::kNone;
    }
    QWidget* parent = isWindow() ? nullptr : parentWidget();
    if (m_watchedParent != parent) {
        if (!m_watchedParent.isNull())
            m_watchedParent->removeEventFilter(this);
        m_watchedParent = parent;
        if (!m_watchedParent.isNull())
            m_watchedParent->installEventFilter(this);
    }
    if (m_placement != Placement::kNone && isVisible())
        place();
}

void KivoWidget::place() {
    const QRect area = boundingArea();
    if (!area.isValid())
        return;
    if (m_placement == Placement::kCentre) {
        move(area.center() - rect().center() + m_centreOffset);
    } else if (m_placement == Placement::kTopCentre) {
        move(QPoint(area.center().x() - rect().center().x(), area.top()) + m_topCentreOffset);
    }
}
