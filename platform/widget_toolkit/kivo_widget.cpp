/*
 * Places a frame in its bounding area, orders it among its siblings and keeps mouse events to
 * itself when it is a panel. Placement requests are stored, and showing the widget catches up on
 * those made while it was hidden. Setting a placement or a z value also puts an event filter on
 * the parent, through which the parent's resizes lead to place() and its new children to
 * restack(). One placement at most is in force at a time.
 */
#include "platform/widget_toolkit/kivo_widget.h"

#include <QChildEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <vector>

KivoWidget::KivoWidget(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags) {}

KivoWidget::KivoWidget(const QString& name, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
}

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

QPoint KivoWidget::boundedPosition(const QPoint& position) const {
    QRect r = m_boundingRect;
    // With a space set, a window lacking a rectangle falls back to its screen's area; otherwise an
    // empty rectangle leaves the position alone.
    if (r.isEmpty() && m_boundingRectSpace > 0 && isWindow())
        r = boundingArea();
    if (r.isEmpty())
        return position;
    const int s = m_boundingRectSpace;
    r.adjust(s, s, -s, -s);
    // For a rectangle 100 wide at 0 and a space of 10, a widget 30 wide may go from x 10 to 60.
    // One 120 wide would get -30 as its far limit, and the outer qMax puts it at 10.
    return {qMax(r.left(), qMin(position.x(), r.x() + r.width() - width())),
            qMax(r.top(), qMin(position.y(), r.y() + r.height() - height()))};
}

QRect KivoWidget::boundingArea() const {
    // A child's position is relative to its parent, so the parent's rect, which starts at 0,0,
    // fits; a window's position is in screen coordinates.
    if (!isWindow() && parentWidget() != nullptr)
        return parentWidget()->rect();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void KivoWidget::setZValue(int z) {
    m_zValue = z;
    watchParent();
    restack();
}

void KivoWidget::raiseInItsPlace() {
    // raise() puts the widget above its siblings whatever their z; restack() then lifts those with
    // a higher z back over it.
    raise();
    restack();
}

void KivoWidget::setPanel(bool panel) {
    m_panel = panel;
    setAttribute(Qt::WA_NoMousePropagation, panel);
}

void KivoWidget::moveToKeepedPostion() {
    if (m_placement != Placement::kNone)
        place();
}

namespace {

int zOf(const QWidget* widget) {
    const auto* kivo = qobject_cast<const KivoWidget*>(widget);
    return kivo ? kivo->zValue() : 0;
}

}  // namespace

// Raising in ascending z order leaves the highest on top; equal values keep
// their present order.
void KivoWidget::restack() {
    QWidget* parent = isWindow() ? nullptr : parentWidget();
    if (parent == nullptr)
        return;
    // Collected first because raise() reorders the parent's list of children, which must not
    // change while it is walked. Children with z 2, 0, 1 end as 0, 1, 2.
    std::vector<QWidget*> raised;
    for (QObject* child : parent->children()) {
        auto* sibling = qobject_cast<QWidget*>(child);
        if (sibling != nullptr && !sibling->isWindow() && zOf(sibling) != 0)
            raised.push_back(sibling);
    }
    std::stable_sort(raised.begin(), raised.end(),
                     [](const QWidget* a, const QWidget* b) { return zOf(a) < zOf(b); });
    for (QWidget* sibling : raised) {
        if (zOf(sibling) > 0)
            sibling->raise();
    }
}

void KivoWidget::mousePressEvent(QMouseEvent* event) {
    // The base handler ignores the event, so accepting it has to come afterwards.
    QFrame::mousePressEvent(event);
    if (m_panel)
        event->accept();
}

void KivoWidget::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (m_panel)
        event->accept();
}

void KivoWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    if (m_panel)
        event->accept();
}

void KivoWidget::wheelEvent(QWheelEvent* event) {
    QFrame::wheelEvent(event);
    if (m_panel)
        event->accept();
}

void KivoWidget::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (m_zValue != 0)
        restack();
    if (m_placement != Placement::kNone)
        place();
}

void KivoWidget::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (m_placement != Placement::kNone && isVisible())
        place();
}

// A child follows its parent's size, so a notice stays where it was put when
// the window under it is resized.
// A sibling added later would otherwise lie above a widget of higher z; the
// restack waits for the event loop so that the new child is complete.
bool KivoWidget::eventFilter(QObject* watched, QEvent* event) {
    // After a re-parenting the old parent may still be watched until watchParent() runs; its
    // events are passed over.
    if (watched == m_watchedParent && parentWidget() == m_watchedParent) {
        if (event->type() == QEvent::Resize && m_placement != Placement::kNone && isVisible())
            place();
        if (event->type() == QEvent::ChildAdded && m_zValue != 0 &&
            static_cast<QChildEvent*>(event)->child() != this) {
            restack();
            QTimer::singleShot(0, this, &KivoWidget::restack);
        }
    }
    return QFrame::eventFilter(watched, event);
}

void KivoWidget::setPlacement(Placement placement, bool enable) {
    // Enabling replaces the other placement; disabling one that is not in force leaves the present
    // one alone.
    if (enable) {
        m_placement = placement;
    } else if (m_placement == placement) {
        m_placement = Placement::kNone;
    }
    watchParent();
    if (m_placement != Placement::kNone && isVisible())
        place();
}

void KivoWidget::watchParent() {
    QWidget* parent = isWindow() ? nullptr : parentWidget();
    if (m_watchedParent != parent) {
        if (!m_watchedParent.isNull())
            m_watchedParent->removeEventFilter(this);
        m_watchedParent = parent;
        if (!m_watchedParent.isNull())
            m_watchedParent->installEventFilter(this);
    }
}

void KivoWidget::place() {
    const QRect area = boundingArea();
    if (!area.isValid())
        return;
    if (m_placement == Placement::kCentre) {
        // A parent of 400 by 300 has its centre at 199,149 and a widget of 100 by 50 at 49,24, so
        // the widget moves to 150,125 before the offset is added.
        move(area.center() - rect().center() + m_centreOffset);
    } else if (m_placement == Placement::kTopCentre) {
        move(QPoint(area.center().x() - rect().center().x(), area.top()) + m_topCentreOffset);
    }
}
