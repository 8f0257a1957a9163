/*
 * Scales a content window inside a scroll area. Zoom calls go through changeScale to apply, which
 * divides the content's present size by the scale it was made with and multiplies by the new one;
 * no unscaled size is stored, so that divisor must be right. A host resize takes another path: the
 * event filter gives the content the host's size, and a queued slot then scales from the host.
 * Both paths put the scroll bars back at the saved fractions, so saveScrollScalePercent has to run
 * before a change for the current place to survive it.
 */
#include "ui/in_room/normal_sharing/t_zoom_ability_impl.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/widget_toolkit/kivo_window.h"

namespace sorvel {
namespace inroom {
namespace ui {

namespace {

constexpr double kTolerance = 0.00001;

bool sameScale(double a, double b) {
    return std::fabs(a - b) < kTolerance;
}

QSize unscaled(const QSize& size, double divisor) {
    // Rounded, not cut: 333 pixels at 1.25 become 416, and 416 / 1.25 = 332.8 has to come back as
    // 333, not 332.
    return QSize(int(std::lround(size.width() / divisor)),
                 int(std::lround(size.height() / divisor)));
}

QSize scaled(const QSize& size, double scale) {
    return QSize(int(size.width() * scale), int(size.height() * scale));
}

// Where a scroll bar goes in its new range; a range of nothing has no place.
int placeInRange(int max, double fraction) {
    return int(max * fraction);
}

}  // namespace

TZoomAbilityImpl::TZoomAbilityImpl(std::function<KivoWindow*(QScrollArea*)> factory,
                                   KivoWindow* host)
    : QObject(host), m_host(host) {
    m_scrollArea = new QScrollArea(host);
    m_scrollArea->setObjectName(QStringLiteral("zoom_scroll_area"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    if (factory)
        m_content = factory(m_scrollArea);
    // A resizable area would stretch the content to its viewport; the setFixedSize calls below are
    // what hold it at the zoomed size.
    m_scrollArea->setWidgetResizable(true);
    if (!m_content.isNull())
        m_scrollArea->setWidget(m_content);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (host != nullptr) {
        host->setupCentralWidget(m_scrollArea, true);
        host->installEventFilter(this);
    }
    // Queued, so the host moves or resizes only after the emitter has returned to the event loop.
    connect(this, &TZoomAbilityImpl::posSync, this, &TZoomAbilityImpl::onPosSync,
            Qt::QueuedConnection);
    connect(this, &TZoomAbilityImpl::sizeSync, this, &TZoomAbilityImpl::onSizeSync,
            Qt::QueuedConnection);
}

TZoomAbilityImpl::~TZoomAbilityImpl() = default;

QWidget* TZoomAbilityImpl::window() const {
    return m_content.data();
}

void TZoomAbilityImpl::manualSetScale(double scale) {
    if (scale < m_minimum - kTolerance || scale > m_maximum + kTolerance)
        return;
    changeScale(scale, m_scale);
}

void TZoomAbilityImpl::zoomIn() {
    if (sameScale(m_scale, m_maximum) || m_scale > m_maximum)
        return;
    // The last step may be shorter: with a step of 0.25 and a maximum of 3, 2.9 goes to 3.
    changeScale(std::min(m_scale + m_step, m_maximum), m_scale);
}

void TZoomAbilityImpl::zoomOut() {
    if (sameScale(m_scale, m_minimum) || m_scale < m_minimum)
        return;
    changeScale(std::max(m_scale - m_step, m_minimum), m_scale);
}

void TZoomAbilityImpl::reset() {
    if (sameScale(m_scale, m_minimum))
        return;
    changeScale(m_minimum, m_scale);
}

bool TZoomAbilityImpl::setZoomRange(double minimum, double maximum) {
    // A scale of 0 would make the unscaled size a division by zero.
    if (!(minimum > 0) || minimum > maximum)
        return false;
    m_minimum = minimum;
    m_maximum = maximum;
    if (m_scale >= minimum - kTolerance && m_scale <= maximum + kTolerance)
        return true;
    // The content is still at the old scale: that is what recovers its size.
    changeScale(minimum, m_scale);
    return true;
}

void TZoomAbilityImpl::setZoomMode(ZoomMode mode) {
    if (mode == m_mode)
        return;
    // Uses the old mode, so it must come before the assignment. Content 1600 wide at scale 2 goes
    // back to 800; apply then makes it 1600 again in a scaling mode, or leaves it at 800 in mode
    // 0. m_scale itself is kept.
    if (m_mode != kZoomModeNone && !m_content.isNull())
        m_content->setFixedSize(unscaled(m_content->size(), m_scale));
    m_mode = mode;
    // The content is unscaled now (mode 0 never scaled it): the scale
    // applies from 1.
    apply(1.0);
}

bool TZoomAbilityImpl::handleHotKeyEvent(const QString& key) {
    // A known key counts as handled even when the scale is already at its limit and nothing
    // changes.
    if (key == QLatin1String("Ctrl++") || key == QLatin1String("Ctrl+=")) {
        zoomIn();
    } else if (key == QLatin1String("Ctrl+-")) {
        zoomOut();
    } else if (key == QLatin1String("Ctrl+0")) {
        reset();
    } else {
        return false;
    }
    return true;
}

void TZoomAbilityImpl::saveScrollScalePercent() {
    const QScrollBar* horizontal = m_scrollArea->horizontalScrollBar();
    const QScrollBar* vertical = m_scrollArea->verticalScrollBar();
    // A bar at 100 of 400 is kept as 0.25 and goes to 250 when the new maximum is 1000.
    m_horizontalFraction =
        horizontal->maximum() == 0 ? 0.0 : double(horizontal->value()) / horizontal->maximum();
    m_verticalFraction =
        vertical->maximum() == 0 ? 0.0 : double(vertical->value()) / vertical->maximum();
}

void TZoomAbilityImpl::onHoriScrollRangeChanged(int, int max) {
    QScrollBar* bar = m_scrollArea->horizontalScrollBar();
    // One restore for each arming by watchScrollRanges: left connected, later range changes would
    // also pull the bar back to the saved place. Disconnecting when not connected does no harm, so
    // the slot can be called directly.
    disconnect(bar, &QScrollBar::rangeChanged, this, &TZoomAbilityImpl::onHoriScrollRangeChanged);
    bar->setValue(placeInRange(max, m_horizontalFraction));
}

void TZoomAbilityImpl::onVeriScrollRangeChanged(int, int max) {
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    disconnect(bar, &QScrollBar::rangeChanged, this, &TZoomAbilityImpl::onVeriScrollRangeChanged);
    bar->setValue(placeInRange(max, m_verticalFraction));
}

void TZoomAbilityImpl::onUpdateAfterResize() {
    disconnect(this, &TZoomAbilityImpl::updateAfterResize, this,
               &TZoomAbilityImpl::onUpdateAfterResize);
    if (m_mode != kZoomModeNone) {
        watchScrollRanges();
        // Taken from the host's current size, not from the event, so after several resizes the
        // latest counts: a host of 800x450 at 1.5 gives 1200x675.
        if (!m_content.isNull() && !m_host.isNull())
            m_content->setFixedSize(scaled(m_host->size(), m_scale));
    }
    const QScrollBar* horizontal = m_scrollArea->horizontalScrollBar();
    const QScrollBar* vertical = m_scrollArea->verticalScrollBar();
    // Called directly because rangeChanged isn't emitted when the range stays the same; this also
    // ends the watch set above.
    onHoriScrollRangeChanged(horizontal->minimum(), horizontal->maximum());
    onVeriScrollRangeChanged(vertical->minimum(), vertical->maximum());
}

void TZoomAbilityImpl::onSizeSync(QSize size) {
    if (!m_host.isNull() && m_host->size() != size)
        m_host->resize(size);
}

void TZoomAbilityImpl::onPosSync(QPoint point) {
    if (!m_host.isNull() && m_host->pos() != point)
        m_host->move(point);
}

bool TZoomAbilityImpl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host.data() && event->type() == QEvent::Resize) {
        if (!m_content.isNull())
            m_content->setFixedSize(static_cast<QResizeEvent*>(event)->size());
        // Re-scale once the event loop has dealt with the resize.
        connect(this, &TZoomAbilityImpl::updateAfterResize, this,
                &TZoomAbilityImpl::onUpdateAfterResize,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        emit updateAfterResize();
    }
    // The event isn't consumed, so the host still handles its own resize.
    return QObject::eventFilter(watched, event);
}

// The divisor is passed by value: callers hand in m_scale, which is overwritten here before apply
// uses the old scale.
void TZoomAbilityImpl::changeScale(double scale, double divisor) {
    m_previousScale = m_scale;
    m_scale = scale;
    apply(divisor);
}

void TZoomAbilityImpl::apply(double divisor) {
    updateScrollBars();
    if (m_mode != kZoomModeNone) {
        // Watch before resizing, since the resize is what changes the ranges. Content of 1000x500
        // going from 1.25 to 1.5 is first taken back to 800x400, then set to 1200x600.
        watchScrollRanges();
        // The divisor is a scale, which the range keeps above 0.
        if (!m_content.isNull()) {
            const QSize base = unscaled(m_content->size(), divisor);
            m_content->setFixedSize(scaled(base, m_scale));
        }
    }
    // Sent in mode 0 too, where the scale is stored but the content keeps its size until a scaling
    // mode is set.
    emit scaleValueChanged(m_scale);
}

void TZoomAbilityImpl::updateScrollBars() {
    if (m_mode != kZoomModeScrollWhenZoomed)
        return;
    // Zoomed means away from the minimum, not from 1: with a minimum of 0.5, a scale of 1 shows
    // the bars.
    const bool zoomed = std::fabs(m_scale - m_minimum) > kTolerance;
    const Qt::ScrollBarPolicy policy = zoomed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    m_scrollArea->setHorizontalScrollBarPolicy(policy);
    m_scrollArea->setVerticalScrollBarPolicy(policy);
    m_scrollArea->horizontalScrollBar()->setEnabled(zoomed);
    m_scrollArea->verticalScrollBar()->setEnabled(zoomed);
}

void TZoomAbilityImpl::watchScrollRanges() {
    // Unique, so that repeated zooms before a range changes don't stack up connections.
    connect(m_scrollArea->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            &TZoomAbilityImpl::onHoriScrollRangeChanged, Qt::UniqueConnection);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &TZoomAbilityImpl::onVeriScrollRangeChanged, Qt::UniqueConnection);
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
