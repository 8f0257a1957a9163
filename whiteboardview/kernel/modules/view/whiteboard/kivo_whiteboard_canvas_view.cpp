/*
 * Keeps the scene, the two overlay bars and the view's size in step, and turns some real clicks
 * into synthetic ones. resizeEvent drives the first part: resizeInner sizes the scene and may emit
 * sync requests, then a waiting load can run and the bars' ranges are recorded for
 * enableScrollAbility. For the second part the press, double click and focus handlers set
 * m_clickPending or m_doubleClickPending, and mouseReleaseEvent acts on them. The synthetic events
 * come back through the same handlers before sending returns, so the flags also tell them from the
 * user's own.
 */
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSignalBlocker>

#include "log/kivo_whiteboard_log.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "settings/kivo_whiteboard_settings.h"
#include "view/kivo_float_scroll_bar.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

// The automatic first sync request is made once per process.
bool g_firstSyncDone = false;

constexpr unsigned kDrawingMode = 2;

// Keys a scroll area itself turns into scrolling; keyPressEvent may leave them to the parent
// instead.
bool isScrollKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

}  // namespace

KivoWhiteboardCanvasView::KivoWhiteboardCanvasView(QWidget* parent) : QGraphicsView(parent) {
    // Lets the signals that carry an orientation pass through queued connections.
    qRegisterMetaType<Qt::Orientation>("Qt::Orientation");
    setObjectName(QStringLiteral("canvas"));
    // A changed transform must not scroll the view to hold an anchor point still.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setStyleSheet(QStringLiteral("#canvas { background: transparent; border: none; }"));
    setAttribute(Qt::WA_TranslucentBackground, true);
    setContentsMargins(0, 0, 0, 0);
    setContextMenuPolicy(Qt::NoContextMenu);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setMouseTracking(true);
    // Creates the bars, which resizeEvent reads without a null check. The zeros leave range and
    // page step as they are.
    enableScrollBar(Qt::Vertical, false, 0, 0, 0);
    enableScrollBar(Qt::Horizontal, false, 0, 0, 0);
}

KivoWhiteboardCanvasView::~KivoWhiteboardCanvasView() = default;

void KivoWhiteboardCanvasView::enableScrollBar(Qt::Orientation orientation, bool enable, int min,
                                               int max, int pageStep) {
    if (orientation != Qt::Horizontal && orientation != Qt::Vertical)
        return;
    // A reference to the member itself, so a bar created below is stored for its orientation.
    KivoFloatScrollBar*& bar = orientation == Qt::Horizontal ? m_hBar : m_vBar;
    if (!bar) {
        bar = new KivoFloatScrollBar(orientation, this, QStringLiteral("floatscrollbar_room"));
        bar->installEventFilter(this);
        if (orientation == Qt::Horizontal)
            bar->setFixedHeight(6);
        else
            bar->setFixedWidth(6);
    }
    bar->setOrientation(orientation);
    (orientation == Qt::Horizontal ? m_horizontalScroll : m_verticalScroll) = enable;
    // One flag serves both orientations: the latest call, whichever bar it was for, decides
    // whether viewportEvent lets the wheel through.
    m_scrollEnabled = enable;
    bar->enableScroll(enable);
    // A new range can shift the bar's value; blocked, that is not reported as scrolling. The
    // earlier state is put back afterwards, not plain false, so an outer block stays in force.
    const bool wasBlocked = bar->blockSignals(true);
    if (max != 0 && min != max)
        bar->setRange(min, max);
    if (pageStep != 0)
        bar->setPageStep(pageStep);
    bar->blockSignals(wasBlocked);
    if (orientation == Qt::Horizontal) {
        KIVO_WB_INFO(Log::Canvas()) << "orient: horizontal, enable:" << (enable ? "true" : "false")
                                    << "max:" << max << " step: " << pageStep;
    } else {
        KIVO_WB_INFO(Log::Canvas()) << "orient: vertical, enable: " << (enable ? "true" : "false")
                                    << "max:" << max << " step:" << pageStep;
    }
}

bool KivoWhiteboardCanvasView::isScrollBarEnable(Qt::Orientation orientation) const {
    return orientation == Qt::Vertical ? m_verticalScroll : m_horizontalScroll;
}

void KivoWhiteboardCanvasView::enableKeyboardScroll(bool enable) {
    m_keyboardScroll = enable;
}

void KivoWhiteboardCanvasView::enableScrollValueSyncSignal(bool enable) {
    m_syncSignals = enable;
}

void KivoWhiteboardCanvasView::enableScrollAbility(Qt::Orientation orientation, bool enable) {
    if (!enable) {
        // These numbers pass the checks in enableScrollBar, so the bar's range becomes -2 .. -1
        // instead of being kept.
        enableScrollBar(orientation, false, -2, -1, -1);
        return;
    }
    const BarState& state = orientation == Qt::Horizontal ? m_hBarState : m_vBarState;
    enableScrollBar(orientation, true, state.minimum, state.maximum, state.pageStep);
}

void KivoWhiteboardCanvasView::forceScrollValueSyncSignal(Qt::Orientation orientation) {
    m_forceSync = true;
    m_forcedOrientation = orientation;
}

void KivoWhiteboardCanvasView::syncScrollValue(Qt::Orientation orientation, bool onlyWhenEnabled) {
    // With onlyWhenEnabled false the request goes out even for a bar that is off, but
    // m_syncSignals is needed either way.
    if (m_syncSignals && (!onlyWhenEnabled || isScrollBarEnable(orientation)))
        emit scrollValueSyncRequest(orientation);
}

bool KivoWhiteboardCanvasView::isResizingContent() const {
    // No scene, or a scene of another type, casts to null, and then this view's own flag alone
    // decides.
    const auto* canvas = qobject_cast<KivoWhiteboardCanvas*>(scene());
    return m_resizingContent || (canvas && canvas->isChangingSceneRect());
}

void KivoWhiteboardCanvasView::adjustContentSize() {
    KIVO_WB_INFO(Log::Canvas()) << "entry";
    resizeInner(false);
}

void KivoWhiteboardCanvasView::resizeInner(bool skipFirstSync) {
    {
        // While the scene takes the view's size, the bars it moves say nothing
        // to a host that syncs their values.
        const QSignalBlocker hBlocker(m_syncSignals ? m_hBar : nullptr);
        // A blocker given null does nothing, so with sync off the bars signal as usual.
        const QSignalBlocker vBlocker(m_syncSignals ? m_vBar : nullptr);
        m_resizingContent = true;
        const QRectF rect(0, 0, width(), height());
        if (auto* canvas = qobject_cast<KivoWhiteboardCanvas*>(scene())) {
            canvas->setSceneRect(rect);
            canvas->setViewSize(size());
        } else if (scene()) {
            scene()->setSceneRect(rect);
        }
        // Cleared, and the blockers released at the closing brace, before a sync request goes out,
        // so what a host does in answer does not count as part of the resize.
        m_resizingContent = false;
    }
    // skipFirstSync leaves the first request to a later resize, yet a forced request still goes
    // out. The resize that uses up the first request does not send the forced one as well.
    if (!skipFirstSync && m_syncSignals && !g_firstSyncDone) {
        // Set before emitting, so a slot that resizes a view does not start the first sync again.
        g_firstSyncDone = true;
        if (m_verticalScroll)
            emit scrollValueSyncRequest(Qt::Vertical);
        if (m_horizontalScroll)
            emit scrollValueSyncRequest(Qt::Horizontal);
    } else if (m_forceSync) {
        // Sent whether or not m_syncSignals is set or the bar is enabled.
        emit scrollValueSyncRequest(m_forcedOrientation);
    }
}

void KivoWhiteboardCanvasView::awaitCanlLoadGraphics(std::function<void(QGraphicsScene*)> load) {
    // m_sized is never reset: a visible view that was once large enough and then shrank still
    // loads at once.
    if (scene() && m_sized && !isHidden()) {
        load(scene());
        return;
    }
    m_pendingLoad = std::move(load);
}

bool KivoWhiteboardCanvasView::sceneIsDrawingText() const {
    const auto* canvas = qobject_cast<KivoWhiteboardCanvas*>(scene());
    return canvas && canvas->isDrawingText();
}

bool KivoWhiteboardCanvasView::isDrawingText() const {
    return sceneIsDrawingText();
}

void KivoWhiteboardCanvasView::enableSimulatedMouseClick(bool enable) {
    m_simulatedClick = enable;
    // Arms or disarms the next release; while m_simulatedClick is on, losing focus arms it again.
    m_clickPending = enable;
}

void KivoWhiteboardCanvasView::handClearDragRect() {
    // A release with no button left down ends a rubber band drag in QGraphicsView. It also passes
    // through mouseReleaseEvent, so a pending click is sent then.
    sendToViewport(QEvent::MouseButtonRelease, {QPointF(1, 1), QPointF(1, 1), QPointF(1, 1)},
                   Qt::NoButton, Qt::NoButton);
}

QRect KivoWhiteboardCanvasView::makeSceneRect() const {
    return QRect(0, 0, width(), height());
}

KivoFloatScrollBar* KivoWhiteboardCanvasView::floatScrollBar(Qt::Orientation orientation) const {
    return orientation == Qt::Horizontal ? m_hBar : m_vBar;
}

void KivoWhiteboardCanvasView::recordPress(const QMouseEvent* event) {
    m_pressPositions = {event->localPos(), event->windowPos(), event->screenPos()};
}

QVector<QPointF> KivoWhiteboardCanvasView::syntheticPositions(const QMouseEvent* event) const {
    if (m_pressPositions.size() == 3)
        return m_pressPositions;
    return {event->localPos(), event->windowPos(), event->screenPos()};
}

void KivoWhiteboardCanvasView::sendToViewport(QEvent::Type type,
                                              const QVector<QPointF>& positions,
                                              Qt::MouseButton button, Qt::MouseButtons buttons) {
    // Needs three positions in the order local, window, screen, indexed without a check. The event
    // can live on the stack because sendEvent returns after it has been handled.
    QMouseEvent synthetic(type, positions[0], positions[1], positions[2], button, buttons,
                          Qt::NoModifier);
    viewport()->setFocus(Qt::OtherFocusReason);
    // At once: input queued behind the event being handled (keys typed
    // right after a click) must not run first, or the double click
    // selects what they typed and the next key replaces it.
    QCoreApplication::sendEvent(viewport(), &synthetic);
}

void KivoWhiteboardCanvasView::mousePressEvent(QMouseEvent* event) {
    QGraphicsView::mousePressEvent(event);
    // Asked after the base class has passed the press to the scene, which may change the answer.
    // The m_doubleClickPending test keeps out the press that mouseReleaseEvent replays, which
    // would otherwise arm another click.
    if (sceneIsDrawingText() && KivoWhiteboardSettings::global()->operationMode() == kDrawingMode &&
        !m_doubleClickPending) {
        recordPress(event);
        m_clickPending = true;
    }
    if (event->button() == Qt::RightButton) {
        m_simulatedClick = true;
        m_clickPending = true;
    }
}

void KivoWhiteboardCanvasView::mouseDoubleClickEvent(QMouseEvent* event) {
    QGraphicsView::mouseDoubleClickEvent(event);
    if (sceneIsDrawingText() && !m_clickPending) {
        m_doubleClickPending = true;
        recordPress(event);
    }
}

void KivoWhiteboardCanvasView::mouseReleaseEvent(QMouseEvent* event) {
    QGraphicsView::mouseReleaseEvent(event);
    if (m_clickPending) {
        // The text item takes a double click as the start of editing; the
        // flag stays set while it is sent so the synthetic event is not
        // taken for a user's double click.
        sendToViewport(QEvent::MouseButtonDblClick, syntheticPositions(event), Qt::LeftButton,
                       Qt::LeftButton);
        m_clickPending = false;
    }
    if (m_doubleClickPending) {
        // After a user's double click, one plain press and release follow at the recorded place.
        const QVector<QPointF> positions = syntheticPositions(event);
        QMouseEvent press(QEvent::MouseButtonPress, positions[0], positions[1], positions[2],
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, positions[0], positions[1], positions[2],
                            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        viewport()->setFocus(Qt::OtherFocusReason);
        QCoreApplication::sendEvent(viewport(), &press);
        // Cleared between the two events: during the press it stops mousePressEvent from arming a
        // click, but the release runs this handler again and would replay without end if it were
        // still set.
        m_doubleClickPending = false;
        QCoreApplication::sendEvent(viewport(), &release);
    }
}

void KivoWhiteboardCanvasView::focusOutEvent(QFocusEvent* event) {
    QGraphicsView::focusOutEvent(event);
    if (m_simulatedClick)
        m_clickPending = true;
}

void KivoWhiteboardCanvasView::mouseMoveEvent(QMouseEvent* event) {
    QGraphicsView::mouseMoveEvent(event);
    // Dragging moves the courseware under the canvas: the parent takes it.
    const auto* canvas = qobject_cast<KivoWhiteboardCanvas*>(scene());
    if (canvas && canvas->isDragMode())
        event->ignore();
}

void KivoWhiteboardCanvasView::keyPressEvent(QKeyEvent* event) {
    // A focused item, such as a text being edited, needs these keys itself, so they are ignored
    // only when the scene has none.
    if (!m_keyboardScroll && isScrollKey(event->key()) && scene() && !scene()->focusItem()) {
        event->ignore();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void KivoWhiteboardCanvasView::resizeEvent(QResizeEvent* event) {
    // The scene takes the new size first, so the base class works with the new rectangle.
    resizeInner(false);
    QGraphicsView::resizeEvent(event);
    // Both sides must exceed 100: 101 x 101 counts, 100 x 500 does not.
    if (width() > 100 && height() > 100) {
        m_sized = true;
        if (m_pendingLoad) {
            // Taken out before it runs, so a resize caused by the load cannot run it a second
            // time.
            auto load = std::move(m_pendingLoad);
            m_pendingLoad = nullptr;
            if (scene() && !isHidden())
                load(scene());
        }
    }
    m_hBarState = {m_hBar->pageStep(), m_hBar->minimum(), m_hBar->maximum()};
    m_vBarState = {m_vBar->pageStep(), m_vBar->minimum(), m_vBar->maximum()};
}

bool KivoWhiteboardCanvasView::viewportEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    // Done before the base class sees the event, since a release clears the rubber band. The extra
    // pixel around it covers its border. Under FullViewportUpdate the whole viewport is redrawn
    // anyway.
    if (viewportUpdateMode() != QGraphicsView::FullViewportUpdate &&
        (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) &&
        rubberBandRect().isValid()) {
        viewport()->update(rubberBandRect().adjusted(-1, -1, 1, 1));
    }
    if (type == QEvent::Wheel && !m_scrollEnabled)
        return true;
    return QGraphicsView::viewportEvent(event);
}

bool KivoWhiteboardCanvasView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The null test keeps a null watched from matching a bar not yet created.
    if ((type == QEvent::HoverEnter || type == QEvent::HoverLeave) && watched &&
        (watched == m_vBar || watched == m_hBar)) {
        emit scrollBarHoverStateChanged(watched == m_vBar ? Qt::Vertical : Qt::Horizontal,
                                        type == QEvent::HoverEnter);
    }
    return QGraphicsView::eventFilter(watched, event);
}

}  // namespace KIVOWHITEBOARDVIEW
