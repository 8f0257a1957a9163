/*
 * Covers the screen under the pointer with a frameless full-screen overlay on which the user
 * draws, moves and resizes a rectangle. create() registers the overlay with the room service, a
 * selector child holds the rectangle, and an event filter on that child moves the tool bar along
 * and reports the area through selectorChange(). showSelector() has to come first: placing the
 * tool bar, changing transparency and drawing with the mouse do nothing before it. Closing ends
 * the selection and clears a file-wide active flag, but the overlay stays registered until
 * destroy() or the next create() removes it.
 */
#include "old_controllers/room_scene/sharing/screen_share/kivo_screenshot_view.h"

#include <atomic>
#include <cmath>
#include <mutex>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "common/log/preformatted_line.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_room_service.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_selector.h"
#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_input_shape.h"
#include "platform/widget_toolkit/kivo_translucency.h"

namespace {

constexpr char kTag[] = "Screenshot";
constexpr QSize kFirstSelection(768, 432);
constexpr QPoint kFirstSelectionOnManyScreens(400, 200);
constexpr int kToolBarGap = 10;
constexpr int kRepaintBand = 200;
const QColor kDimmed(0, 0, 0, 110);

// True from create() until the overlay closes, hides or is deleted while visible. It is kept apart
// from the room service's pointer, which can still name an overlay that has already closed.
bool s_active = false;
// Shared by successive overlays, so the number sent with escapeRequested() keeps rising and does
// not restart at 1 for a new one.
std::atomic<quint64> s_escapePresses{0};

KivoRoomService* roomService() {
    return KivoCoreService::instance()->roomService();
}

// An arrow pointer in the lower half of a 29 × 45 transparent field, its
// tip at (15, 23): the cursor's hot spot sits in the middle of the picture.
QPixmap builtInCursor() {
    QPixmap picture(29, 45);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(15, 23);
    arrow.lineTo(15, 41);
    arrow.lineTo(19, 37);
    arrow.lineTo(22, 44);
    arrow.lineTo(25, 43);
    arrow.lineTo(22, 36);
    arrow.lineTo(27, 36);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::black);
    painter.drawPath(arrow);
    return picture;
}

bool fuzzyEqual(qreal a, qreal b) {
    return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}

}  // namespace

// Returns null without a room service and also while an overlay is still registered, so callers
// must check the result. The new overlay is already on screen when it is returned, but has neither
// a tool bar nor a selection.
KivoScreenshotView* KivoScreenshotView::create() {
    KivoRoomService* room = roomService();
    if (!room) {
        HALLA_WARN_LINE(kTag, "no room service");
        return nullptr;
    }
    // A closed overlay is still registered. Unless it is removed here, the checks below would
    // refuse every new one.
    if (!s_active && room->screenshotView())
        destroy();
    static std::mutex creation;
    if (room->screenshotView())
        return nullptr;
    std::lock_guard<std::mutex> lock(creation);
    // Asked again under the lock, because another call may have registered its overlay between the
    // first check and the lock.
    if (room->screenshotView())
        return nullptr;
    s_active = true;
    auto* view = new KivoScreenshotView;
    room->setScreenshotView(view);
    return view;
}

// Does nothing while an overlay is active; that one has to be closed first. The registration is
// cleared at once although the deletion is only posted, so a successor can be registered before
// the old overlay is gone.
void KivoScreenshotView::destroy() {
    HALLA_LINE(kTag, "entry");
    KivoRoomService* room = roomService();
    if (s_active || !room || !room->screenshotView())
        return;
    room->screenshotView()->deleteLater();
    room->setScreenshotView(nullptr);
}

bool KivoScreenshotView::isActive() {
    return s_active;
}

KivoScreenshotView::KivoScreenshotView() : QWidget(nullptr) {
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint |
                   Qt::SubWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_background = new QLabel(this);
    m_background->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_background);
    loadCursor(QString());
    // The window system applies full screen later; the first selection is
    // centred before that, so the size is the screen's from the start.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect place = screen->geometry();
        setGeometry(place);
        // Without blending the desktop cannot show through, so paintEvent() draws this picture of
        // it instead. It must be taken before showFullScreen(), or the overlay itself could be in
        // it.
        if (!kivo_translucency::compositingActive(this))
            m_still = screen->grabWindow(0, place.x(), place.y(), place.width(), place.height());
    }
    // Blended from now on, the desktop shows through as it is.
    kivo_translucency::followCompositing(this, [this](bool blended) {
        if (blended && !m_still.isNull()) {
            m_still = QPixmap();
            update();
        }
    });
    showFullScreen();
    stayOnTop(true);
    const QPoint cursor = QCursor::pos();
    emit cursorPosChange(cursor.x(), cursor.y());
    HALLA_LINE(kTag, "construct");
}

KivoScreenshotView::~KivoScreenshotView() {
    HALLA_LINE(kTag, "entry");
    // The selector's deletion is only posted, so it may still receive events after this; detached,
    // it no longer passes them here.
    if (m_selector)
        m_selector->removeEventFilter(this);
    // Deleted while open (with its owner): no overlay is left to be active.
    // A closed one going later must not end its successor's activity.
    if (isVisible())
        s_active = false;
}

// Takes ownership of the bar and deletes the one it replaces. The bar stays hidden until
// adjustToolBarGeometry() shows it, and as a child it is positioned in overlay coordinates, which
// that method relies on.
void KivoScreenshotView::installToolBar(QWidget* toolBar) {
    if (!toolBar || toolBar == m_toolBar)
        return;
    if (m_toolBar) {
        m_toolBar->close();
        m_toolBar->deleteLater();
    }
    m_toolBar = toolBar;
    toolBar->setParent(this);
    toolBar->hide();
}

void KivoScreenshotView::showSelector() {
    if (m_selector)
        return;
    m_selector = QSharedPointer<KivoScreenshotSelector>(
        new KivoScreenshotSelector(QSharedPointer<QPixmap>(), QCursor::pos(), this),
        // The selector may be ended from inside its own handlers (its quit
        // closes the overlay): it goes once they are done.
        [](KivoScreenshotSelector* selector) { selector->deleteLater(); });
    m_selector->cancelAspectRatio();
    m_selector->installEventFilter(this);
    // Runs on the next turn of the event loop. The selection may have ended by then, which is why
    // placeFirstSelection() checks the selector again.
    QTimer::singleShot(0, this, &KivoScreenshotView::placeFirstSelection);
    // Set before the signal, so that a slot calling setTransparent() straight away is not turned
    // down.
    m_ready = true;
    emit readyForLive();
    setCursor(Qt::ArrowCursor);
    adjustToolBarGeometry();
}

void KivoScreenshotView::placeFirstSelection() {
    if (!m_selector)
        return;
    // In overlay coordinates. With several screens the selection starts at (400, 200); with one it
    // is centred, so on a 1920 × 1080 overlay its corner is at (576, 324).
    QRect first(kFirstSelectionOnManyScreens, kFirstSelection);
    if (ScreenInfo::screenCount() == 1) {
        first = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, kFirstSelection,
                                    QRect(0, 0, width(), height()));
    }
    m_selector->handMove(first);
    m_selector->show();
    m_selector->raise();
    raise();
    emit raised();
}

// Refused before showSelector() and again after endSelect(), as both leave m_ready false; no
// signal is sent then.
void KivoScreenshotView::setTransparent(bool transparent) {
    HALLA_LINE(kTag, "%d", transparent);
    if (!m_ready) {
        HALLA_WARN_LINE(kTag, "NOT ready for live");
        return;
    }
    m_background->setVisible(!transparent);
    if (m_selector) {
        m_selector->clearPixmap();
        m_selector->setTransparent(transparent);
    }
    emit transparentStateChanged(transparent);
}

void KivoScreenshotView::clearPixmap() {
    m_background->setPixmap(QPixmap());
}

void KivoScreenshotView::registerMouseReleaseLimitFunc(std::function<bool()> limit) {
    m_mouseReleaseLimit = std::move(limit);
}

void KivoScreenshotView::loadCursor(const QString& path) {
    const QPixmap picture = path.isEmpty() ? builtInCursor() : QPixmap(path);
    // The hot spot is the same for every picture, so one loaded from `path` needs its tip at (15,
    // 23) too.
    setCursor(QCursor(picture, 15, 23));
}

// Puts the bar below the selection, else above it, else inside at its top edge. On an overlay 1080
// high with a bar of 200 × 40, a selection ending at row 755 passes 755 < 1039 and the bar goes to
// row 765. One spanning rows 300 to 1050 fails that test but has 300 > 40, so the bar goes to row
// 250. One spanning 30 to 1050 fails both and gets the bar inside, centred, at row 30.
void KivoScreenshotView::adjustToolBarGeometry() {
    if (!m_toolBar || !m_selector || !m_ready)
        return;
    m_toolBar->show();
    m_toolBar->adjustSize();
    const int w = m_toolBar->width();
    const int h = m_toolBar->height();
    const QRect r = m_selector->highlightRect();
    const QRect overlay = rect();
    QPoint at;
    if (r.bottom() < overlay.bottom() - h)
        at = QPoint(r.right() - w + 2, r.bottom() + kToolBarGap);
    else if (r.top() > overlay.top() + h)
        at = QPoint(r.right() - w + 2, r.top() - h - kToolBarGap);
    else
        at = QPoint(r.center().x() - w / 2, r.top());
    m_toolBar->move(at);
    m_toolBar->raise();
    // The bar is part of the input region, so after each move the region has to be built again or
    // clicks would miss the bar.
    updateInputShape();
}

// While on, the pointer reaches the desktop everywhere except on the selection's frame and the
// tool bar.
void KivoScreenshotView::setPassThrough(bool on) {
    if (on == m_passThrough)
        return;
    m_passThrough = on;
    if (on) {
        // Shared, the region is the live desktop: the picture would hide it.
        m_still = QPixmap();
        update();
        updateInputShape();
        return;
    }
    // Both limits go: the input region, and the mask that updateInputShape() sets when the desktop
    // is not blended. A mask left behind would keep the overlay cut to the frame and the bar.
    kivo_input_shape::clearInputRegion(this);
    if (!mask().isEmpty())
        clearMask();
}

// A ring along the selector's edge plus the tool bar. With a handle margin of 5 the band is 6, so
// a 768 × 432 selector leaves a 756 × 420 hole for the desktop. The ring keeps the handles usable.
QRegion KivoScreenshotView::inputRegion() const {
    QRegion region;
    if (m_selector && m_selector->isVisible()) {
        const QRect frame = m_selector->geometry();
        const int band = m_selector->handleMargin() + 1;
        region = QRegion(frame).subtracted(QRegion(frame.adjusted(band, band, -band, -band)));
    }
    if (m_toolBar && m_toolBar->isVisible())
        region += m_toolBar->geometry();
    return region;
}

void KivoScreenshotView::updateInputShape() {
    if (!m_passThrough)
        return;
    const QRegion region = inputRegion();
    kivo_input_shape::setInputRegion(this, region);
    // Unblended, the clear overlay is drawn opaque and would hide the
    // windows the pointer now reaches: it is cut to the same parts.
    if (kivo_translucency::compositingActive(this))
        clearMask();
    else if (mask() != region)
        setMask(region);
}

void KivoScreenshotView::stayOnTop(bool) {
    // Changing the flags hides a window, which would end the overlay's
    // activity: only when the hint is missing, and shown again.
    if (windowFlags() & Qt::WindowStaysOnTopHint)
        return;
    const bool wasVisible = isVisible();
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    if (wasVisible) {
        showFullScreen();
        emit raised();
    }
}

// Logical coordinates become physical pixels, with fractions cut off. With the virtual desktop
// starting at (-1920, 0) and a ratio of 1.5, a 768 × 432 highlight at global (576, 324) becomes
// (2496, 324) from the origin and is reported as (3744, 486), 1152 × 648. Without a selector the
// result is a null rectangle.
QRect KivoScreenshotView::selectedArea() const {
    if (!m_selector)
        return QRect();
    const QRect highlight = m_selector->highlightRect();
    // Root coordinates: the overlay's own place on the virtual desktop
    // counts, whichever screen it covers.
    QPoint origin;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        origin = primary->virtualGeometry().topLeft();
    const QPoint topLeft = mapToGlobal(highlight.topLeft()) - origin;
    const qreal ratio = m_selector->devicePixelRatioF();
    return QRect(int(topLeft.x() * ratio), int(topLeft.y() * ratio), int(highlight.width() * ratio),
                 int(highlight.height() * ratio));
}

// The tool bar follows every move and resize of the selector, but selectorChange() is sent only
// when it is shown or the mouse button is released on it, not at each step of a drag. The event is
// passed on, so the selector still handles it.
bool KivoScreenshotView::eventFilter(QObject* watched, QEvent* event) {
    if (m_selector && watched == m_selector.data()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show ||
            type == QEvent::MouseButtonRelease) {
            const qreal ratio = m_selector->devicePixelRatioF();
            // Fractional ratios leave traces of the old frame behind.
            if (!fuzzyEqual(ratio, 1.0) && !fuzzyEqual(ratio, 2.0))
                repaintBandsAround(m_selector->geometry());
            if (type == QEvent::Show || type == QEvent::MouseButtonRelease)
                emit selectorChange(selectedArea());
            adjustToolBarGeometry();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Repaints four strips, 200 wide, outside the frame at once instead of waiting for the next paint
// event. The side strips are lengthened by 200 at both ends, so the corners are covered too.
void KivoScreenshotView::repaintBandsAround(const QRect& g) {
    repaint(g.left() - kRepaintBand, g.top() - kRepaintBand, kRepaintBand,
            g.height() + 2 * kRepaintBand);
    repaint(g.right(), g.top() - kRepaintBand, kRepaintBand, g.height() + 2 * kRepaintBand);
    repaint(g.left() - kRepaintBand, g.top() - kRepaintBand, g.width() + 2 * kRepaintBand,
            kRepaintBand);
    repaint(g.left() - kRepaintBand, g.bottom(), g.width() + 2 * kRepaintBand, kRepaintBand);
}

void KivoScreenshotView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (m_selector)
        m_selector->raise();
    // Raised after the selector, so that the bar stays on top where the two overlap.
    if (m_toolBar)
        m_toolBar->raise();
    if (event->button() == Qt::LeftButton && m_selector && m_ready) {
        m_pressed = true;
        m_drawing = false;
        m_pressPoint = event->pos();
    }
}

void KivoScreenshotView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const bool drew = m_drawing;
    m_pressed = false;
    m_drawing = false;
    // The release of a drawn selection arrives at the overlay, not at the selector, so the event
    // filter does not see it and the area is reported here. A click without a drag reports
    // nothing.
    if (drew && m_selector) {
        HALLA_LINE(kTag, "drawn selection: (%d, %d), (%d * %d)", m_selector->x(), m_selector->y(),
                   m_selector->width(), m_selector->height());
        // The tool bar followed the selector's own moves and resizes.
        emit selectorChange(selectedArea());
    }
}

void KivoScreenshotView::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
}

void KivoScreenshotView::mouseMoveEvent(QMouseEvent* event) {
    emit cursorPosChange(event->pos().x(), event->pos().y());
    QWidget::mouseMoveEvent(event);
    if (!m_pressed || !m_selector)
        return;
    // A click is no drag: the selection stays until the pointer moves away.
    if (!m_drawing) {
        // With a start distance of 10, a pointer 6 right and 3 down of the press (9) changes
        // nothing, while 7 and 4 (11) starts a new selection.
        if ((event->pos() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        m_drawing = true;
        // Starts at the press point, not at the current position, so the distance covered before
        // the drag was recognised belongs to the selection.
        m_selector->drawFrom(m_pressPoint);
    }
    m_selector->onMouseChange(event->pos().x(), event->pos().y());
}

// Escape only asks: the overlay stays open until its owner closes it.
void KivoScreenshotView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        HALLA_LINE(kTag, "request escape hotkey");
        emit escapeRequested(++s_escapePresses);
        event->accept();
        return;
    }
    event->ignore();
    QWidget::keyPressEvent(event);
}

void KivoScreenshotView::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    HALLA_LINE(kTag, "emit finished");
    // Sent before endSelect(), so a directly connected slot can still read selectedArea().
    emit finished();
    endSelect();
    if (m_toolBar)
        m_toolBar->close();
    s_active = false;
}

// Any hiding ends the activity, not just closing; the next create() may then delete this overlay.
void KivoScreenshotView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    s_active = false;
}

void KivoScreenshotView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (m_still.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_still);
    QRegion veil(rect());
    // The selector's area is left out of the dimming, so the picture shows there at full
    // brightness.
    if (m_selector && m_selector->isVisible())
        veil -= m_selector->geometry();
    painter.setClipRegion(veil);
    painter.fillRect(rect(), kDimmed);
}

// Ends the selection but leaves the overlay open; showSelector() can start another. Without a
// selector it does nothing, so closing after an earlier call is harmless.
void KivoScreenshotView::endSelect() {
    if (!m_selector)
        return;
    HALLA_LINE(kTag, "entry");
    if (m_toolBar)
        m_toolBar->hide();
    // Has to be undone here, since the frame that kept the overlay reachable for the pointer is
    // about to go.
    setPassThrough(false);
    m_ready = false;
    loadCursor(QString());
    m_selector->removeEventFilter(this);
    m_selector->hide();
    m_selector.reset();
    m_pressed = false;
    m_drawing = false;
    repaint();
}

void KivoScreenshotView::exit() {
    HALLA_LINE(kTag, "entry");
    if (m_toolBar)
        m_toolBar->close();
    close();
}
