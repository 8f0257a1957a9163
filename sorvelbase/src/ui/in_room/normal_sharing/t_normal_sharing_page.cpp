#include "ui/in_room/normal_sharing/t_normal_sharing_page.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QStyle>

#include "common/log/log_stream.h"
#include "common/widgets/room_bars.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"

namespace sorvel {
namespace inroom {
namespace ui {

namespace {

constexpr double kStripShare = 0.1125;
constexpr double kReferenceWidth = 1280.0;
constexpr double kReferenceHeight = 720.0;
constexpr int kCloseRightMargin = 20;
constexpr int kCloseTopMargin = 23;
constexpr int kEmbedRightMargin = 16;
constexpr int kEmbedBottomMargin = 14;
constexpr int kToolBarRightMargin = 20;
constexpr int kToolBarTop = 74;
// Kept between the bar's foot and the container's bottom (the room's bottom
// bar) wherever the container is too short for the bar's own place.
constexpr int kToolBarBottomMargin = 20;
// Between the close button and a tool bar beside it, and between the page's
// content and an open panel over the room.
constexpr int kCloseToolBarGap = 8;
constexpr int kPanelGap = 10;

// A ratio taken from a pixel gives that pixel back at the same length: the
// slack absorbs the rounding of the division, which truncation alone would
// turn into the pixel before.
int scaled(double ratio, int length) {
    constexpr double kRoundingSlack = 1e-6;
    return static_cast<int>(ratio * length + kRoundingSlack);
}

}  // namespace

TNormalSharingPage::TNormalSharingPage(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("share_container"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("sharings_scene"), sheet))
        setStyleSheet(sheet);

    m_container = new QWidget(this);
    m_container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_validSharingView = new QWidget(m_container);
    m_validSharingView->setObjectName(QStringLiteral("valid_sharing_view"));
    m_stack = new QStackedLayout(m_validSharingView);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);

    m_closeContainer = new QWidget(this);
    m_closeContainer->setAttribute(Qt::WA_TranslucentBackground);
    m_closeContainer->setFixedSize(32, 32);
    auto* row = new QHBoxLayout(m_closeContainer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_closeButton = new KivoToolButton(QStringLiteral("btn_end_sharing"), m_closeContainer);
    m_closeButton->setIconName(QString::fromLatin1(Theme::Icon::kCoursewareClose));
    m_closeButton->setIconOnly(true);
    m_closeButton->setFixedSize(32, 32);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_closeButton);
    connect(m_closeButton, &KivoToolButton::clicked, this,
            &TNormalSharingPage::endCurrentSharingRequest);
    connect(room_bars::PanelWatch::instance(), &room_bars::PanelWatch::panelsMoved, this,
            &TNormalSharingPage::onPanelsMoved);
}

TNormalSharingPage::~TNormalSharingPage() = default;

void TNormalSharingPage::attachVideoSeatsView(QWidget* view) {
    if (view != nullptr) {
        if (!m_videoSeatsView.isNull() && m_videoSeatsView != view)
            m_videoSeatsView->removeEventFilter(this);
        m_videoSeatsView = view;
        view->setParent(this);
        view->installEventFilter(this);
    } else {
        if (m_videoSeatsView.isNull())
            return;
        if (m_videoSeatsView->parentWidget() == this)
            m_videoSeatsView->setParent(nullptr);
        m_videoSeatsView->removeEventFilter(this);
        m_videoSeatsView.clear();
    }
    updateGeometry();
}

void TNormalSharingPage::showVideoSeatsView(bool show) {
    HALLA_INFO << "show video seats:" << show;
    if (!m_videoSeatsView.isNull())
        m_videoSeatsView->setVisible(show);
    updateGeometry();
}

void TNormalSharingPage::insertPage(int index, QWidget* view) {
    if (view == nullptr)
        return;
    m_stack->insertWidget(index, view);
}

void TNormalSharingPage::attachCoursewareView(QWidget* view) {
    insertPage(kViewCourseware, view);
}

void TNormalSharingPage::attachMediaView(QWidget* view) {
    insertPage(kViewMedia, view);
}

void TNormalSharingPage::attachScreenView(QWidget* view) {
    insertPage(kViewScreen, view);
}

void TNormalSharingPage::attachGuideView(QWidget* view) {
    insertPage(kViewGuide, view);
}

void TNormalSharingPage::attachAuxiliaryCamera(QWidget* view) {
    insertPage(kViewAuxiliaryCamera, view);
}

void TNormalSharingPage::attachEmbedVideoView(QWidget* view) {
    if (!m_embedVideoView.isNull())
        disconnect(m_embedVideoView, nullptr, this, nullptr);
    m_embedVideoView = view;
    if (view == nullptr)
        return;
    view->setParent(m_container);
    if (auto* window = qobject_cast<KivoWindow*>(view)) {
        connect(window, &KivoWindow::dragMoved, this, [this](QPoint, QPoint, bool unmoved) {
            if (!unmoved)
                onEmbedVideoDragged();
        });
    }
}

void TNormalSharingPage::attachTooBarView(QWidget* view) {
    m_toolBarView = view;
    if (view == nullptr)
        return;
    view->setParent(m_container);
    view->installEventFilter(this);
}

void TNormalSharingPage::addPluginView(QWidget* view) {
    if (view != nullptr && view->parentWidget() != m_container)
        view->setParent(m_container);
}

void TNormalSharingPage::attachSharingWaitingView(QWidget* view) {
    m_sharingWaitingView = view;
    if (view != nullptr)
        view->setParent(this);
}

void TNormalSharingPage::attachSeatsWaitingView(QWidget* view) {
    m_seatsWaitingView = view;
    if (view != nullptr)
        view->setParent(this);
}

void TNormalSharingPage::resetLayout() {
    if (!m_toolBarView.isNull() && !m_embedVideoView.isNull()) {
        // The content, made first and never raised, stays under both.
        m_embedVideoView->stackUnder(m_toolBarView);
    }
    if (!m_sharingWaitingView.isNull())
        m_closeContainer->stackUnder(m_sharingWaitingView);
    if (!m_seatsWaitingView.isNull() && !m_videoSeatsView.isNull() &&
        m_videoSeatsView->parentWidget() == this)
        m_videoSeatsView->stackUnder(m_seatsWaitingView);
    m_container->stackUnder(m_closeContainer);
    updateGeometry();
}

QWidget* TNormalSharingPage::getCoursewareView() const {
    return m_stack->widget(kViewCourseware);
}

QWidget* TNormalSharingPage::getGuidView() const {
    return m_stack->widget(kViewGuide);
}

int TNormalSharingPage::currentViewIndex() const {
    return m_stack->currentIndex();
}

QRect TNormalSharingPage::getValidSharingGeometry() const {
    return m_validSharingView->geometry();
}

void TNormalSharingPage::switchShowViewIndex(ViewIndex index) {
    HALLA_INFO << "current page:" << static_cast<int>(index);
    if (index >= 0 && index < m_stack->count())
        m_stack->setCurrentIndex(index);
}

void TNormalSharingPage::updateCurrentBackground(const QString& name) {
    setProperty("source_type", name);
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void TNormalSharingPage::setVisibleCloseCurrentSharing(bool visible) {
    m_closeContainer->setVisible(visible);
}

QRect TNormalSharingPage::displayGeometry(int width, int height) {
    const double w = width;
    const double h = height;
    if (h <= 0 || w <= 0)
        return QRect(0, 0, qMax(width, 0), qMax(height, 0));
    if (kReferenceWidth / kReferenceHeight > w / h) {
        const int fitted = static_cast<int>(kReferenceHeight / kReferenceWidth * w + 0.5);
        return QRect(0, static_cast<int>((h - fitted) / 2), static_cast<int>(w), fitted);
    }
    const int fitted = static_cast<int>(kReferenceWidth / kReferenceHeight * h + 0.5);
    return QRect(static_cast<int>((w - fitted) / 2), 0, fitted, static_cast<int>(h));
}

bool TNormalSharingPage::stripCounts() const {
    return !m_videoSeatsView.isNull() && !m_videoSeatsView->isHidden() &&
           m_videoSeatsView->parentWidget() == this;
}

int TNormalSharingPage::stripHeight(int pageHeight) const {
    return stripCounts() ? static_cast<int>(kStripShare * pageHeight) : 0;
}

// An open panel over the room's right (the member list, the cloud disk)
// would cover the content's right and the canvas tool bar there: the page
// lays itself out in the width left of it.
void TNormalSharingPage::onPanelsMoved() {
    if (!takePanelCover())
        return;
    updateGeometry();
    updateCanvasToolBarGeometry();
}

bool TNormalSharingPage::takePanelCover() {
    const int cover = isVisible() ? width() - room_bars::widthLeftOfPanels(this, kPanelGap) : 0;
    if (cover == m_panelCover)
        return false;
    m_panelCover = cover;
    return true;
}

void TNormalSharingPage::updateGeometry() {
    const int w = width() - m_panelCover;
    const int h = height();
    const int strip = stripHeight(h);
    if (strip > 0)
        m_videoSeatsView->setGeometry(0, 0, w, strip);
    const int visibleHeight = h - strip;
    m_container->setGeometry(0, strip, w, visibleHeight);
    HALLA_INFO << "visbileAreaHeight:" << visibleHeight;
    if (!m_seatsWaitingView.isNull())
        m_seatsWaitingView->setGeometry(0, 0, w, h - visibleHeight);
    const QRect content = displayGeometry(w, visibleHeight);
    HALLA_INFO << "geometry:" << content;
    m_validSharingView->setGeometry(content);
    if (!m_sharingWaitingView.isNull())
        m_sharingWaitingView->setGeometry(0, strip, w, visibleHeight);
    placeCloseButton();
    updateEmbedVideoViewGeometry();
}

// At its corner, or left of the canvas tool bar where the bar stands there
// (in a low page the bar is lifted to the container's top): a press meant
// for the bar's first tool never closes the share.
void TNormalSharingPage::placeCloseButton() {
    const int strip = stripHeight(height());
    QRect close(QPoint(width() - m_panelCover - kCloseRightMargin - m_closeContainer->width(),
                       strip + kCloseTopMargin),
                m_closeContainer->size());
    if (!m_toolBarView.isNull() && m_toolBarView->isVisibleTo(this)) {
        const QRect bar(m_toolBarView->mapTo(this, QPoint(0, 0)), m_toolBarView->size());
        const QRect kept = bar.adjusted(-kCloseToolBarGap, -kCloseToolBarGap, kCloseToolBarGap,
                                        kCloseToolBarGap);
        if (kept.intersects(close))
            close.moveRight(kept.left() - 1);
    }
    m_closeContainer->move(close.topLeft());
}

void TNormalSharingPage::updateEmbedVideoViewGeometry() {
    // Visible, not merely unhidden: while the page itself is hidden (its
    // manager attaches the window before the page has a size) the first
    // placement would fix the ratio against a size the page never shows.
    if (m_embedVideoView.isNull() || !m_embedVideoView->isVisible())
        return;
    const QRect area = getValidSharingGeometry();
    const QSize size = m_embedVideoView->size();
    if (!m_embedVideoRatio) {
        // The content's corner, not the page's: the window lives in the
        // container, below the strip, and the page's corner would put it
        // past the container's bottom by the strip's height.
        const QPoint target =
            area.bottomRight() -
            QPoint(size.width() + kEmbedRightMargin, size.height() + kEmbedBottomMargin);
        if (target.x() < 1 || target.y() < 1)
            return;
        m_embedVideoView->move(target);
        if (area.width() > 0 && area.height() > 0)
            m_embedVideoRatio = QPointF(double(target.x()) / area.width(),
                                        double(target.y()) / area.height());
        return;
    }
    int x = scaled(m_embedVideoRatio->x(), area.width());
    int y = scaled(m_embedVideoRatio->y(), area.height());
    if (x + size.width() > area.right())
        x = area.right() - size.width() - kEmbedRightMargin;
    if (y + size.height() > area.bottom())
        y = area.bottom() - size.height() - kEmbedBottomMargin;
    if (x >= 1 && y >= 1)
        m_embedVideoView->move(x, y);
}

void TNormalSharingPage::onEmbedVideoDragged() {
    if (m_embedVideoView.isNull())
        return;
    const QRect area = getValidSharingGeometry();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    m_embedVideoRatio = QPointF(double(m_embedVideoView->x()) / area.width(),
                                double(m_embedVideoView->y()) / area.height());
}

int TNormalSharingPage::liftedAboveTheBottom(int y, int containerHeight) const {
    const int lowest = containerHeight - m_toolBarView->height() - kToolBarBottomMargin;
    return y > lowest ? std::max(0, lowest) : y;
}

// The bar fills its tools in after it was placed: grown taller, its foot
// would sink under the room's bottom bar.
void TNormalSharingPage::keepToolBarsFootInside() {
    if (m_toolBarRatio.x() < 0 && m_toolBarRatio.y() < 0)
        return;
    const int hc = m_container->height();
    if (hc <= 0 || m_toolBarView->y() >= hc)
        return;
    const int y = liftedAboveTheBottom(m_toolBarView->y(), hc);
    if (y != m_toolBarView->y())
        m_toolBarView->move(m_toolBarView->x(), y);
}

void TNormalSharingPage::initCanvasToolBarGeometry() {
    if (m_toolBarView.isNull() || m_toolBarRatio.x() >= 0 || m_toolBarRatio.y() >= 0)
        return;
    const int wc = m_container->width();
    const int hc = m_container->height();
    if (wc <= 0 || hc <= 0)
        return;
    m_toolBarView->move(wc - m_toolBarView->width() - kToolBarRightMargin,
                        liftedAboveTheBottom(kToolBarTop, hc));
    m_toolBarRatio =
        QPointF(double(m_toolBarView->x()) / wc, double(m_toolBarView->y()) / hc);
}

void TNormalSharingPage::updateCanvasToolBarGeometry() {
    if (m_toolBarView.isNull() || (m_toolBarRatio.x() < 0 && m_toolBarRatio.y() < 0))
        return;
    const int wc = m_container->width();
    const int hc = m_container->height();
    const QPoint target(scaled(m_toolBarRatio.x(), wc), scaled(m_toolBarRatio.y(), hc));
    const QRect area(0, 0, wc, hc);
    if (area.contains(target)) {
        // Whole inside a container narrowed beside an open panel.
        const int x = m_panelCover > 0
                          ? std::min(target.x(), wc - m_toolBarView->width() - kToolBarRightMargin)
                          : target.x();
        m_toolBarView->move(std::max(0, x), liftedAboveTheBottom(target.y(), hc));
    }
    emit effectiveGeometryChanged(size(), area);
}

// The old size is that of the page before a resize; the first resize has
// none (-1, -1) and moves nothing.
void TNormalSharingPage::updateCanvasToolBarPosRatio(const QSize& oldSize) {
    // Beside an open panel the bar stands where the panel pushed it, not
    // where the user put it.
    if (m_toolBarView.isNull() || !(m_toolBarRatio.x() > 0 && m_toolBarRatio.x() < 1) ||
        m_panelCover > 0)
        return;
    if (oldSize.width() <= 0 || oldSize.height() <= 0)
        return;
    const int oldContainerHeight = oldSize.height() - stripHeight(oldSize.height());
    if (oldContainerHeight <= 0)
        return;
    m_toolBarRatio = QPointF(double(m_toolBarView->x()) / oldSize.width(),
                             double(m_toolBarView->y()) / oldContainerHeight);
}

bool TNormalSharingPage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!m_videoSeatsView.isNull() && watched == m_videoSeatsView &&
        (type == QEvent::Show || type == QEvent::Hide)) {
        updateGeometry();
    } else if (!m_toolBarView.isNull() && watched == m_toolBarView) {
        if (type == QEvent::Resize || type == QEvent::Show)
            keepToolBarsFootInside();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
            type == QEvent::Hide)
            placeCloseButton();
        const int wc = m_container->width();
        const int hc = m_container->height();
        if (type == QEvent::Hide && m_toolBarRatio.x() > 0 && m_toolBarRatio.x() < 1 &&
            m_panelCover == 0 && wc > 0 && hc > 0)
            m_toolBarRatio =
                QPointF(double(m_toolBarView->x()) / wc, double(m_toolBarView->y()) / hc);
    }
    return QFrame::eventFilter(watched, event);
}

void TNormalSharingPage::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    emit mouseClicked(event->pos());
}

void TNormalSharingPage::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    updateCanvasToolBarPosRatio(event->oldSize());
    takePanelCover();
    updateGeometry();
    updateCanvasToolBarGeometry();
}

void TNormalSharingPage::showEvent(QShowEvent* event) {
    takePanelCover();
    updateGeometry();
    initCanvasToolBarGeometry();
    updateCanvasToolBarGeometry();
    QFrame::showEvent(event);
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
