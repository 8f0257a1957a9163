/*
 * Turns Ctrl+wheel into zoom steps and mouse drags into panning, and links both scroll bars with
 * the attached view's scale offsets. Events come in through one event filter set on two widgets,
 * the wheel viewport and the view itself. A zoom first stores its anchor as offsets and then
 * changes the factor; the resized content changes the bars' ranges, and the range handlers read
 * the offsets back. Bars and offsets update each other, with the fromUi flag stopping the echo.
 * Until a view is attached the filter neither zooms nor pans.
 */
#include "view/courseware/kivo_courseware_scale_area.h"

#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtGlobal>
#include <cstdlib>

#include "view/courseware/kivo_courseware_view.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

double fractionOf(int value, int maximum) {
    // A maximum of 0 means there is nothing to scroll and would divide by zero, so it counts as
    // offset 0. Value 150 of 600 gives 0.25.
    return maximum == 0 ? 0.0 : double(value) / double(maximum);
}

QPoint roundedLocalPosition(const QMouseEvent* event) {
    const QPointF local = event->localPos();
    return QPoint(qRound(local.x()), qRound(local.y()));
}

}  // namespace

KivoCoursewareScaleArea::KivoCoursewareScaleArea(QWidget* parent) : QScrollArea(parent) {
    setContentsMargins(0, 0, 0, 0);
}

KivoCoursewareScaleArea::~KivoCoursewareScaleArea() = default;

void KivoCoursewareScaleArea::setWheelViewport(QWidget* viewport) {
    if (viewport == m_wheelViewport.data()) {
        return;
    }
    // The pointer clears itself when the widget is deleted, so a viewport that is already gone is
    // skipped here.
    if (m_wheelViewport) {
        m_wheelViewport->removeEventFilter(this);
    }
    m_wheelViewport = viewport;
    if (viewport) {
        viewport->installEventFilter(this);
    }
}

void KivoCoursewareScaleArea::attachCoursewareView(KivoCoursewareView* view) {
    if (!view || view == m_view.data()) {
        return;
    }
    if (m_view) {
        m_view->removeEventFilter(this);
        disconnect(m_view.data(), nullptr, this, nullptr);
        disconnect(this, nullptr, m_view.data(), nullptr);
        // The bar connections below have the view as their context, so they must be cut at each
        // bar; otherwise the bars would go on writing offsets into the old view.
        disconnect(horizontalScrollBar(), nullptr, m_view.data(), nullptr);
        disconnect(verticalScrollBar(), nullptr, m_view.data(), nullptr);
    }
    m_view = view;
    view->installEventFilter(this);

    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    // A zoom changes the ranges: the bars go to the stored offsets.
    connect(horizontal, &QScrollBar::rangeChanged, view,
            [this, view, horizontal](int min, int max) {
                // Offset 0.5 with a new range of 0 to 400 puts the bar at 200. While the area is
                // hidden, range changes do not move the bar.
                if (isVisible()) {
                    horizontal->setValue(qRound(view->scaleXOffset() * std::abs(max - min)));
                }
            });
    connect(vertical, &QScrollBar::rangeChanged, view, [this, view, vertical](int min, int max) {
        if (isVisible()) {
            vertical->setValue(qRound(view->scaleYOffset() * std::abs(max - min)));
        }
    });
    connect(horizontal, &QScrollBar::valueChanged, view, [view, horizontal](int value) {
        // Passing true marks the offset as coming from the bar, so the handlers below do not set
        // the bar again.
        view->setScaleXOffset(fractionOf(value, horizontal->maximum()), true);
    });
    connect(vertical, &QScrollBar::valueChanged, view, [view, vertical](int value) {
        view->setScaleYOffset(fractionOf(value, vertical->maximum()), true);
    });
    connect(view, &KivoCoursewareView::scaleXOffsetChanged, this,
            [horizontal](double offset, bool fromUi) {
                if (!fromUi) {
                    horizontal->setValue(qRound(offset * horizontal->maximum()));
                }
            });
    connect(view, &KivoCoursewareView::scaleYOffsetChanged, this,
            [vertical](double offset, bool fromUi) {
                if (!fromUi) {
                    vertical->setValue(qRound(offset * vertical->maximum()));
                }
            });
}

void KivoCoursewareScaleArea::registerScrollBarEnableHelper(const ScrollBarEnableHelper& helper) {
    m_scrollBarEnableHelper = helper;
}

void KivoCoursewareScaleArea::registerViewMouseMovedHandler(const ViewMouseMovedHandler& handler) {
    m_viewMouseMovedHandler = handler;
}

bool KivoCoursewareScaleArea::eventFilter(QObject* watched, QEvent* event) {
    KivoCoursewareView* view = m_view.data();
    if (view && m_wheelViewport && watched == m_wheelViewport.data() &&
        event->type() == QEvent::Wheel && view->wheelScaleEnabled()) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() != kZoomModifiers) {
            return QScrollArea::eventFilter(watched, event);
        }
        // The wheel event is consumed here, so a zoom does not also scroll the canvas view.
        return zoomByWheel(wheel);
    }
    // Up to factor 1.0 the content frame is no larger than the area, so there is nothing to pan.
    if (view && watched == view && view->scaleFactor() > 1.0) {
        if (event->type() == QEvent::MouseMove && m_dragEnabled) {
            const QPoint position = roundedLocalPosition(static_cast<QMouseEvent*>(event));
            // Last position minus new one: dragging from x 100 to 90 gives 10, which raises the
            // bar value and lets the content follow the pointer.
            const int dx = m_lastMousePos.x() - position.x();
            const int dy = m_lastMousePos.y() - position.y();
            m_lastMousePos = position;
            panBy(dx, dy);
        } else if (event->type() == QEvent::MouseButtonPress) {
            m_lastMousePos = roundedLocalPosition(static_cast<QMouseEvent*>(event));
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

bool KivoCoursewareScaleArea::zoomByWheel(QWheelEvent* event) {
    // No null check here or in panBy: eventFilter, which calls both, has already tested the view.
    KivoCoursewareView* view = m_view.data();
    if (view->scaleViewAnchor() != kScaleViewAnchorCenter) {
        const QPoint pointer = mapFromGlobal(QCursor::pos());
        // The anchor is the pointer's share of the area, so x 200 in a width of 800 stores 0.25.
        // It must be stored before setScaleFactor, because the range change that follows reads it.
        // The true flag keeps the bars from moving on the old range meanwhile.
        view->setScaleXOffset(width() == 0 ? 0.0 : double(pointer.x()) / width(), true);
        view->setScaleYOffset(height() == 0 ? 0.0 : double(pointer.y()) / height(), true);
    } else {
        view->setScaleXOffset(0.5, true);
        view->setScaleYOffset(0.5, true);
    }
    const QPoint angle = event->angleDelta();
    // Some wheel events carry only a horizontal angle; that one is used when the vertical angle is
    // 0.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta > 0) {
        // A positive angle makes the view smaller, from 1.5 to 1.25 for example. Each event is one
        // step, however large its angle.
        view->setScaleFactor(view->scaleFactor() - kWheelScaleStep);
    } else if (delta < 0) {
        view->setScaleFactor(view->scaleFactor() + kWheelScaleStep);
    }
    event->accept();
    return true;
}

void KivoCoursewareScaleArea::panBy(int dx, int dy) {
    const bool horizontalPaging = m_view->whiteboardIsHorizontal();
    // A movement counts as taken only if the canvas view has a bar in that direction and the
    // handler accepts it.
    auto offered = [this](Qt::Orientation orientation, int delta) {
        return m_scrollBarEnableHelper && m_scrollBarEnableHelper(orientation) &&
               m_viewMouseMovedHandler &&
               m_viewMouseMovedHandler(delta, orientation == Qt::Horizontal);
    };
    bool verticalTaken = false;
    bool horizontalTaken = false;
    if (!horizontalPaging) {
        verticalTaken = offered(Qt::Vertical, dy);
    }
    // The canvas view is offered the horizontal part only if it did not take the vertical one.
    // Whatever it did not take moves the frame below.
    if (!verticalTaken) {
        horizontalTaken = offered(Qt::Horizontal, dx);
    }
    if (!horizontalTaken && width() != 0) {
        QScrollBar* bar = horizontalScrollBar();
        // The movement is scaled to the bar's range: with maximum 400 and width 800, a drag of 20
        // pixels moves the bar by 10.
        bar->setValue(bar->value() + qRound(double(bar->maximum()) * dx / width()));
    }
    if (!verticalTaken && height() != 0) {
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(bar->value() + qRound(double(bar->maximum()) * dy / height()));
    }
}

}  // namespace KIVOWHITEBOARDVIEW
