/*
 * Lets the user draw, move and resize a selection rectangle inside its parent overlay. A mouse
 * move with no button down picks a direction and an anchor, the corner that stays put; later moves
 * with the button down turn anchor and pointer into a rectangle in onMouseChange(), or shift the
 * whole selection. Both ways end in place(), which applies the limits and sets the geometry. The
 * resulting move and resize events emit posChange() and sizeChange(). Dragging by the size label
 * comes in through eventFilter() and shares the pressed flag and the drag offset.
 */
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_selector.h"

#include <cmath>
#include <cstdlib>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "common/log/preformatted_line.h"

namespace {

constexpr char kTag[] = "Screenshot";
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 180;
const QColor kFrameColour("#0a84fe");

// The minimum size in logical pixels, so that its device size is 320 × 180.
QSize dividedMinimumSize() {
    // At a ratio of 2 this gives 160 × 90.
    const qreal ratio = qGuiApp->devicePixelRatio();
    return QSize(qRound(kMinimumWidth / ratio), qRound(kMinimumHeight / ratio));
}

bool within(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

// One flag for the whole process: showing a selector sets it, hiding or closing one clears it.
bool KivoScreenshotSelector::m_available = false;

KivoScreenshotSelector::KivoScreenshotSelector(QSharedPointer<QPixmap> pixmap,
                                               QPoint point,
                                               QWidget* parent)
    : QWidget(parent), m_anchor(point), m_pixmap(std::move(pixmap)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::NoDropShadowWindowHint);

    m_highlightLabel = new QLabel(this);
    m_highlightLabel->setAlignment(Qt::AlignCenter);
    m_highlightLabel->setMouseTracking(true);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_highlightLabel);

    setMinimumSize(dividedMinimumSize());
    // Without tracking, no move events would arrive while the button is up, and those are what
    // choose the direction and the anchor for the next drag.
    setMouseTracking(true);
    hide();
}

KivoScreenshotSelector::~KivoScreenshotSelector() = default;

bool KivoScreenshotSelector::isAvailable() {
    return m_available;
}

// Both sides must be above zero, since onMouseChange() divides by them.
void KivoScreenshotSelector::setAspectRatio(QSize ratio) {
    m_keepAspectRatio = true;
    m_aspectRatio = ratio;
}

void KivoScreenshotSelector::cancelAspectRatio() {
    m_keepAspectRatio = false;
    m_aspectRatio = QSize();
}

// Stops dragging, resizing and dragging by the label; handMove() and direct calls of
// onMouseChange() still work.
void KivoScreenshotSelector::forbidMove() {
    m_moveForbidden = true;
}

void KivoScreenshotSelector::setTransparent(bool transparent) {
    m_transparent = transparent;
    if (transparent) {
        HALLA_LINE(kTag, "make higlight view transparent");
        m_highlightLabel->hide();
        // The two extra pixels make up for place(), which trims one from each side: at a ratio of
        // 2, a widget of 162 × 92 leaves an m_highlightRect of 160 × 90.
        setMinimumSize(dividedMinimumSize() + QSize(2, 2));
    } else {
        HALLA_LINE(kTag, "show highlight view");
        m_highlightLabel->show();
        setMinimumSize(kMinimumWidth, kMinimumHeight);
    }
}

void KivoScreenshotSelector::handMove(QRect rect) {
    place(rect);
}

// Size is settled before position. In an overlay of 1920 × 1080, a rectangle of 400 × 300 at
// (1800, -20) keeps its size and is moved to (1520, 0).
QRect KivoScreenshotSelector::toLimitedRect(QRect rect) const {
    if (rect.width() < minimumWidth()) {
        rect.setWidth(minimumWidth());
    }
    if (rect.height() < minimumHeight()) {
        rect.setHeight(minimumHeight());
    }
    if (!parentWidget()) {
        return rect;
    }
    const QRect bounds(QPoint(0, 0), parentWidget()->size());
    // Capped before it is moved in, so that a selection larger than the
    // overlay cannot hang out past its left or top edge.
    if (rect.width() > bounds.width()) {
        rect.setWidth(bounds.width());
    }
    if (rect.height() > bounds.height()) {
        rect.setHeight(bounds.height());
    }
    if (rect.left() < bounds.left()) {
        rect.moveLeft(bounds.left());
    }
    if (rect.top() < bounds.top()) {
        rect.moveTop(bounds.top());
    }
    if (rect.right() > bounds.right()) {
        rect.moveRight(bounds.right());
    }
    if (rect.bottom() > bounds.bottom()) {
        rect.moveBottom(bounds.bottom());
    }
    return rect;
}

void KivoScreenshotSelector::place(const QRect& rect) {
    const QRect limited = toLimitedRect(rect);
    // Set before setGeometry(), which on a visible widget sends the move and resize events at
    // once; their signals would otherwise go out while the old rectangle is still stored.
    m_highlightRect = limited.adjusted(1, 1, -1, -1);
    setGeometry(limited);
}

// Takes a point in the parent's coordinates and also sets the cursor. Corners are tested first,
// because a point in a corner lies in two edge bands as well.
int KivoScreenshotSelector::decideDirection(const QPoint& point) {
    if (!m_available) {
        return kMove;
    }
    const QRect g = geometry();
    const int m = m_handleMargin;
    const int px = point.x();
    const int py = point.y();
    const bool nearLeft = within(px, g.left(), g.left() + m);
    const bool nearRight = within(px, g.right() - m, g.right());
    const bool nearTop = within(py, g.top(), g.top() + m);
    const bool nearBottom = within(py, g.bottom() - m, g.bottom());
    int direction = kMove;
    if (nearLeft && nearTop) {
        direction = kTopLeft;
    } else if (nearRight && nearBottom) {
        direction = kBottomRight;
    } else if (nearLeft && nearBottom) {
        direction = kBottomLeft;
    } else if (nearRight && nearTop) {
        direction = kTopRight;
    } else if (nearLeft) {
        direction = kLeft;
    } else if (nearRight) {
        direction = kRight;
    } else if (within(py, g.top(), g.top() + m - 2)) {
        // The top band is shallower so the top bar stays a move area.
        direction = kTop;
    } else if (nearBottom) {
        direction = kBottom;
    }
    // Indexed by the direction's value, so the entries must stay in the order of the enumerators.
    static const Qt::CursorShape kCursors[] = {
        Qt::SizeVerCursor,   Qt::SizeVerCursor,   Qt::SizeHorCursor,
        Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
        Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeAllCursor,
    };
    setCursor(kCursors[direction]);
    return direction;
}

void KivoScreenshotSelector::clearPixmap() {
    m_highlightLabel->setPixmap(QPixmap());
    m_pixmap.reset();
}

// Has to precede the onMouseChange() calls that draw a new selection, since hideEvent() resets the
// anchor to (0, 0).
void KivoScreenshotSelector::drawFrom(QPoint anchor) {
    m_anchor = anchor;
    // Drawn like a corner: a kept aspect ratio bounds both sides.
    m_direction = kBottomRight;
}

void KivoScreenshotSelector::onMouseChange(int x, int y) {
    // Comes before the check, so even an ignored negative position makes the selector visible.
    show();
    if (x < 0 || y < 0) {
        return;
    }
    const int left = qMin(x, m_anchor.x());
    const int top = qMin(y, m_anchor.y());
    int width = std::abs(x - m_anchor.x());
    int height = std::abs(y - m_anchor.y());
    // An edge drag derives the other side from the one being dragged; a corner drag shrinks
    // whichever side is too long. With 16:9 and the anchor at (100, 100), a pointer at (500, 400)
    // gives 400 × 300, cut to 400 × 225; a pointer at (900, 400) gives 800 × 300, cut to 533 ×
    // 300.
    if (m_keepAspectRatio && !m_aspectRatio.isNull()) {
        const double rw = m_aspectRatio.width();
        const double rh = m_aspectRatio.height();
        switch (m_direction) {
            case kTop:
            case kBottom:
                width = static_cast<int>(height * rw / rh);
                break;
            case kLeft:
            case kRight:
            case kMove:
                height = static_cast<int>(width * rh / rw);
                break;
            default:
                if (height >= width * rh / rw) {
                    height = static_cast<int>(width * rh / rw);
                } else {
                    width = static_cast<int>(height * rw / rh);
                }
                break;
        }
    }
    place(QRect(left, top, width, height));
}

void KivoScreenshotSelector::quitScreenshot() {
    HALLA_LINE(kTag, "quit for 1ms delay");
    // Closing waits for the event loop, so the handler that asked for it returns first. With this
    // as the context, the call is dropped if the selector is destroyed before then.
    QTimer::singleShot(1, this, [this] {
        close();
        if (QWidget* overlay = parentWidget()) {
            overlay->close();
        }
    });
}

void KivoScreenshotSelector::resetCursorAfterRelease() {
    m_pressed = false;
    if (m_direction != kMove) {
        setCursor(Qt::SizeAllCursor);
    }
}

bool KivoScreenshotSelector::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseMove;
    if (!mouse || m_moveForbidden || watched->objectName() != QLatin1String("coordinator")) {
        return QWidget::eventFilter(watched, event);
    }
    auto* mouseEvent = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress && mouseEvent->button() == Qt::LeftButton) {
        m_pressed = true;
        // Global position minus selector position, the opposite sign to mousePressEvent(). Pressed
        // at (700, 500) with the selector at (600, 400), the offset is (100, 100); a move to (720,
        // 510) then places it at (620, 410).
        m_dragOffset = mouseEvent->globalPos() - pos();
    } else if (type == QEvent::MouseButtonRelease && mouseEvent->button() == Qt::LeftButton) {
        resetCursorAfterRelease();
    } else if (type == QEvent::MouseMove && m_pressed) {
        place(QRect(mouseEvent->globalPos() - m_dragOffset, size()));
        // Taken again because place() may have stopped at the overlay's edge. The selection then
        // follows as soon as the pointer turns back, without first making up the overshoot.
        m_dragOffset = mouseEvent->globalPos() - pos();
        event->accept();
    }
    return false;
}

void KivoScreenshotSelector::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_pressed = true;
    // The direction is not chosen here: it stands from the last move without a button or from
    // drawFrom().
    m_dragOffset = pos() - mapToParent(event->pos());
}

void KivoScreenshotSelector::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    resetCursorAfterRelease();
    HALLA_LINE(kTag, "selector geometry: (%d, %d), (%d * %d)", x(), y(), width(), height());
}

void KivoScreenshotSelector::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    emit doubleClick();
    event->accept();
}

void KivoScreenshotSelector::mouseMoveEvent(QMouseEvent* event) {
    if (m_moveForbidden) {
        return;
    }
    // Parent coordinates, because the widget itself moves under the pointer, and the anchor and
    // place() use them too.
    const QPoint p = mapToParent(event->pos());
    const int left = x();
    const int top = y();
    // One past the last pixel, unlike QRect::right(). With left at 100 and a width of 400 this is
    // 500, and onMouseChange() gets 500 - 100 = 400 back; using 499 would lose a pixel on each
    // move.
    const int right = left + width();
    const int bottom = top + height();
    if (!m_pressed) {
        m_direction = decideDirection(p);
        switch (m_direction) {
            case kTop:
            case kTopLeft:
                m_anchor = QPoint(right, bottom);
                break;
            case kLeft:
            case kBottomLeft:
                m_anchor = QPoint(right, top);
                break;
            case kTopRight:
                m_anchor = QPoint(left, bottom);
                break;
            default:
                m_anchor = QPoint(left, top);
                break;
        }
        return;
    }
    // For an edge, the coordinate that must not change is passed as the side opposite the anchor,
    // so that dimension comes out as it was.
    switch (m_direction) {
        case kMove:
            place(QRect(p + m_dragOffset, size()));
            event->accept();
            break;
        case kTop:
            onMouseChange(left, p.y());
            break;
        case kBottom:
            onMouseChange(right, p.y());
            break;
        case kLeft:
        case kRight:
            onMouseChange(p.x(), bottom);
            break;
        default:
            onMouseChange(p.x(), p.y());
            break;
    }
}

void KivoScreenshotSelector::enterEvent(QEvent* event) {
    if (!m_moveForbidden) {
        setCursor(Qt::SizeAllCursor);
    }
    QWidget::enterEvent(event);
}

void KivoScreenshotSelector::leaveEvent(QEvent* event) {
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void KivoScreenshotSelector::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    // A nearly invisible wide stroke keeps the handle bands hit-testable
    // on compositors that pass clicks through fully transparent pixels.
    QColor invisible(Qt::white);
    invisible.setAlphaF(0.01);
    painter.setPen(QPen(invisible, 8, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Each stroke is centred on its rectangle: 8 wide and 4 in, it covers the outer 8 pixels; the
    // visible frame, 4 wide and 2 in, then covers the outer 4 on top of it.
    painter.drawRect(4, 4, width() - 8, height() - 8);
    painter.setPen(QPen(kFrameColour, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(2, 2, width() - 4, height() - 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFrameColour);
    painter.drawRect(4, 4, width() - 8, 18);
}

void KivoScreenshotSelector::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    emit posChange(x(), y());
}

void KivoScreenshotSelector::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Reports device pixels with fractions cut: 400 × 225 at a ratio of 1.5 is sent as 600 × 337.
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    emit sizeChange(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
}

void KivoScreenshotSelector::closeEvent(QCloseEvent* event) {
    m_available = false;
    QWidget::closeEvent(event);
}

void KivoScreenshotSelector::contextMenuEvent(QContextMenuEvent* event) {
    // Accepting keeps the event from passing on to the overlay.
    event->accept();
}

void KivoScreenshotSelector::showEvent(QShowEvent* event) {
    m_available = true;
    QWidget::showEvent(event);
}

void KivoScreenshotSelector::hideEvent(QHideEvent* event) {
    // The old anchor and offset are dropped, so the next selection has to set its own.
    m_anchor = QPoint();
    m_dragOffset = QPoint();
    m_highlightRect = QRect();
    m_available = false;
    QWidget::hideEvent(event);
}
