/*
 * Resizes a widget by drags on its border, through an event filter on the widget or, after
 * watchWholeWindow(), on its native window. A left press on an edge is first offered to the window
 * system for a window; if that does not take it, the edges, cursor position and geometry at the
 * press are kept, and moves compute a new geometry from them until the release clears the edges.
 * Moves with no button held just set the cursor's shape. A press on an edge is consumed, so the
 * widget does not start a drag of its own with it.
 */
#include "platform/widget_toolkit/kivo_window_border_resizer.h"

#include <algorithm>

#include <QMouseEvent>
#include <QWidget>

KivoWindowBorderResizer::KivoWindowBorderResizer(QWidget* widget, int border, bool keepRatio)
    : QObject(widget), m_widget(widget), m_border(std::max(1, border)), m_keepRatio(keepRatio) {
    // Without tracking, moves arrive just while a button is held, and the cursor could not change
    // on hover.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

KivoWindowBorderResizer::~KivoWindowBorderResizer() = default;

Qt::Edges KivoWindowBorderResizer::edgesAt(const QPoint& pos) const {
    Qt::Edges edges;
    if (!m_widget->rect().contains(pos))
        return edges;
    const QMargins margins = m_widget->contentsMargins();
    // The widest margin serves all four sides. With margins of 0, a border of 4 and a width of
    // 200, x 0 to 3 is the left edge and 196 to 199 the right; a corner sets two edges.
    const int border =
        std::max({m_border, margins.left(), margins.top(), margins.right(), margins.bottom()});
    if (pos.x() < border)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= m_widget->width() - border)
        edges |= Qt::RightEdge;
    if (pos.y() < border)
        edges |= Qt::TopEdge;
    else if (pos.y() >= m_widget->height() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

QPoint KivoWindowBorderResizer::placedPos(const QMouseEvent* event) const {
    // A window's geometry is in screen coordinates, a child's in its parent's. Positions within
    // the widget would not do, as dragging a left or top edge moves the widget itself.
    QWidget* parent = m_widget->isWindow() ? nullptr : m_widget->parentWidget();
    return parent == nullptr ? event->globalPos() : parent->mapFromGlobal(event->globalPos());
}

QRect KivoWindowBorderResizer::resized(const QPoint& pos) const {
    // Measured from the press and not from the last move, so that limits and rounding do not add
    // up over a drag.
    const QPoint delta = pos - m_pressPos;
    const QSize minimum = m_widget->minimumSize();
    const QSize maximum = m_widget->maximumSize();
    QRect geometry = m_pressGeometry;
    int width = geometry.width();
    int height = geometry.height();
    if (m_edges & Qt::LeftEdge)
        width -= delta.x();
    if (m_edges & Qt::RightEdge)
        width += delta.x();
    if (m_edges & Qt::TopEdge)
        height -= delta.y();
    if (m_edges & Qt::BottomEdge)
        height += delta.y();
    width = std::clamp(width, minimum.width(), maximum.width());
    height = std::clamp(height, minimum.height(), maximum.height());
    if (m_keepRatio) {
        const QMargins margins = m_widget->contentsMargins();
        const int padW = margins.left() + margins.right();
        const int padH = margins.top() + margins.bottom();
        const double ratio = double(m_pressGeometry.width() - padW) /
                             std::max(1, m_pressGeometry.height() - padH);
        // Dragging a side lets the width lead; with a top or bottom edge the height leads. From
        // 420 by 220 with 20 of margins each way the ratio is 2, so 100 to the right gives 520 by
        // 270. A maximum height of 250 would cut the height, and the width computed again from it
        // becomes 480.
        const bool sideOnly = !(m_edges & (Qt::TopEdge | Qt::BottomEdge));
        if (sideOnly)
            height = std::clamp(int((width - padW) / ratio + 0.5) + padH, minimum.height(),
                                maximum.height());
        width = std::clamp(int((height - padH) * ratio + 0.5) + padW, minimum.width(),
                           maximum.width());
    }
    // The edges opposite the moved ones stay where they were.
    if (m_edges & Qt::LeftEdge)
        geometry.setLeft(geometry.right() - width + 1);
    else
        geometry.setWidth(width);
    // bottom() is top plus height minus 1, hence the 1 added back: top 100 and height 200 give
    // bottom 299, and a new height of 250 puts the top at 50.
    if (m_edges & Qt::TopEdge)
        geometry.setTop(geometry.bottom() - height + 1);
    else
        geometry.setHeight(height);
    return geometry;
}

void KivoWindowBorderResizer::showCursor(Qt::Edges edges) {
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (!horizontal && !vertical) {
        if (m_cursorSet)
            m_widget->unsetCursor();
        m_cursorSet = false;
        return;
    }
    Qt::CursorShape shape = horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    if (horizontal && vertical) {
        const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) ||
                             edges == (Qt::RightEdge | Qt::BottomEdge);
        shape = falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    m_widget->setCursor(shape);
    m_cursorSet = true;
}

void KivoWindowBorderResizer::watchWholeWindow() {
    m_wholeWindow = true;
    watchNativeWindow();
}

void KivoWindowBorderResizer::watchNativeWindow() {
    // The native window may not exist yet, or may be replaced later; the widget's Show and
    // WinIdChange events lead back here to watch the present one.
    QWindow* window = m_widget->windowHandle();
    if (!m_wholeWindow || window == nullptr || window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    m_window->installEventFilter(this);
}

bool KivoWindowBorderResizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_widget) {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            watchNativeWindow();
        // Watched on the native window, the widget's copies would come twice.
        if (m_wholeWindow)
            return false;
    } else if (watched != m_window) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return mouseEvent(static_cast<QMouseEvent*>(event));
    case QEvent::Leave:
        if (!isResizing())
            showCursor(Qt::Edges());
        return false;
    default:
        return false;
    }
}

bool KivoWindowBorderResizer::mouseEvent(QMouseEvent* mouse) {
    // A maximised or full-screen window has no edges to drag.
    const bool sized = m_widget->isWindow() && (m_widget->isMaximized() || m_widget->isFullScreen());
    switch (mouse->type()) {
    case QEvent::MouseButtonPress: {
        if (mouse->button() != Qt::LeftButton || sized)
            return false;
        const Qt::Edges edges = edgesAt(mouse->pos());
        if (edges == Qt::Edges())
            return false;
        QWindow* native = m_widget->isWindow() ? m_widget->windowHandle() : nullptr;
        // Once the window system takes over, no edges are stored here, so later moves and the
        // release are not handled as a resize.
        if (native != nullptr && native->startSystemResize(edges))
            return true;
        m_edges = edges;
        m_pressPos = placedPos(mouse);
        m_pressGeometry = m_widget->isWindow() ? m_widget->frameGeometry() : m_widget->geometry();
        return true;
    }
    case QEvent::MouseMove:
        if (!isResizing()) {
            if (mouse->buttons() == Qt::NoButton)
                showCursor(sized ? Qt::Edges() : edgesAt(mouse->pos()));
            return false;
        }
        m_widget->setGeometry(resized(placedPos(mouse)));
        return true;
    default:
        if (!isResizing())
            return false;
        // The release ends the resize; the widget still sees it, so a
        // window that reports its releases reports this one too.
        m_edges = Qt::Edges();
        return false;
    }
}
