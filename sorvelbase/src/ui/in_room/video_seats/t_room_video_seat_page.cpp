/*
 * Shows the room's video sources as pages of seat cells, or an empty page when there are none.
 * relayoutSeats() stores a new list and works out the last page, then onPageChanged() fits the
 * number of cells to the page, gives the cells their sources and reports which ones are showing.
 * The scroll bar's requests enter at onPageChanged() as well. Cells live in the container's layout
 * and are found by walking it, so a layout must be set with setSeatLayout() before a list is
 * accepted. Cells may be hidden for reuse, so the layout's count can exceed the seats in view.
 */
#include "ui/in_room/video_seats/t_room_video_seat_page.h"

#include <cmath>

#include <QAction>
#include <QGraphicsProxyWidget>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QStyle>

#include "common/context/context_engine.h"
#include "common/log/preformatted_line.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "old_controllers/video_player/video_room_lookups.h"
#include "platform/widget_toolkit/kivo_gallery_layout.h"
#include "platform/widget_toolkit/kivo_grid_layout.h"
#include "ui/in_room/video_seats/seat_overlay_fill.h"
#include "ui/in_room/video_seats/t_room_video_empty_page.h"
#include "ui/in_room/video_seats/t_room_video_seat_page_scroll_bar.h"

namespace sorvel {
namespace inroom {
namespace ui {

namespace {

constexpr char kTag[] = "VideoSeatPage";
// Used for layouts other than a grid: from 9 sources on, surplus cells are hidden for reuse and
// not deleted.
constexpr int kStripReuseLimit = 9;  // 1 x 9
constexpr int kBarThickness = 6;

// Only the widget embedded in the graphics scene carries the proxy, not its children, so the
// parents have to be searched too.
bool insideGraphicsProxy(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->graphicsProxyWidget())
            return true;
    }
    return false;
}

}  // namespace

TRoomVideoSeatPage::TRoomVideoSeatPage(TRoomVideoSeatCell::SurfaceMode mode,
                                       Qt::Orientation orientation,
                                       QWidget* parent)
    : KivoWidget(QStringLiteral("video_seats_view"), parent),
      m_surfaceMode(mode),
      m_orientation(orientation) {
    // Under the signals' own spelling: the element's declared name gives the
    // list another one, and queued receivers would get nothing.
    qRegisterMetaType<QList<QSharedPointer<KivoVideoSourceModel>>>(
        "QList<QSharedPointer<KivoVideoSourceModel> >");
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    auto* empty = new TRoomVideoEmptyPage(false, this);
    empty->setObjectName(QStringLiteral("sharing_video_empty_page"));
    // The order of the two addWidget() calls matters: onVideoSourcesChanged() picks index 0 for
    // the empty page and 1 for the container.
    m_stack->addWidget(empty);
    m_container = new QWidget(this);
    m_container->setAttribute(Qt::WA_TranslucentBackground);
    m_stack->addWidget(m_container);
    if (TApplicationContext* inMeeting =
            TContextEngine::context(TContextEngine::kContextTypeInMeeting)) {
        // Called once by hand, since the signal tells only of later changes. Without an in-meeting
        // context the stack stays on its first widget, the empty page.
        onVideoSourcesChanged();
        inMeeting->connect(QStringLiteral("Sorvel.ITVideoSourcesMgr"),
                           SIGNAL(videoSourcesChanged()), this, SLOT(onVideoSourcesChanged()),
                           Qt::UniqueConnection);
    }
}

TRoomVideoSeatPage::~TRoomVideoSeatPage() = default;

// Null while the container has no layout, and also when it has one of another type.
KivoLayout* TRoomVideoSeatPage::seatLayout() const {
    return qobject_cast<KivoLayout*>(m_container->layout());
}

// Returns a separate list in layout order, hidden cells included, so a caller can remove cells
// from the layout while looping over it.
QList<TRoomVideoSeatCell*> TRoomVideoSeatPage::cells() const {
    QList<TRoomVideoSeatCell*> list;
    if (QLayout* layout = m_container->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            if (auto* cell = qobject_cast<TRoomVideoSeatCell*>(layout->itemAt(i)->widget()))
                list << cell;
        }
    }
    return list;
}

// Asks for the room's count and not for m_sources, so the visible page can change before
// relayoutSeats() brings the new list.
void TRoomVideoSeatPage::onVideoSourcesChanged() {
    m_stack->setCurrentIndex(video_room::videoSourceCount() > 0 ? 1 : 0);
}

// The grid depends on the number of sources, so m_sources must be up to date before this is
// called. A 3 x 2 grid gives 6 seats, a 0 x 4 one gives 4.
int TRoomVideoSeatPage::perPage() const {
    const KivoLayout* layout = seatLayout();
    if (!layout)
        return 1;
    // A grid below 1 x 1 still holds one seat.
    const QSize grid = layout->pageGrid(m_sources.size());
    return std::max(1, grid.width()) * std::max(1, grid.height());
}

void TRoomVideoSeatPage::relayoutSeats(const SourceList& sources, const SourceList&, bool force) {
    // Lists are equal when they hold the same model objects in the same order; a change inside a
    // model does not count. force is for cases where the list is the same but the layout is not.
    if (sources == m_sources && !force)
        return;
    // Leaves before the list is stored, so the same list is still taken as new once a layout is
    // there.
    if (!m_container->layout())
        return;
    m_sources = sources;
    if (m_sources.isEmpty()) {
        clearCells();
        emit videoSourcesChanged(m_sources);
        updateLayoutVisibleGeometry();
        return;
    }
    if (seatLayout()) {
        const int n = m_sources.size();
        // Pages count from 0: 10 sources at 4 per page give ceil(2.5) - 1 = 2. A current page of 3
        // is then pulled back to 2.
        m_lastPage = static_cast<int>(std::ceil(static_cast<double>(n) / perPage())) - 1;
        if (m_currentPage > m_lastPage)
            m_currentPage = m_lastPage;
    }
    // Despite the method's name, the bar gets the index of the last page and not a number of
    // seats.
    if (m_scrollBar)
        m_scrollBar->onSeatsCountChanged(m_lastPage);
    onPageChanged(m_currentPage);
}

void TRoomVideoSeatPage::onPageChanged(int page) {
    if (m_sources.isEmpty()) {
        HALLA_LINE(kTag, "sources is empty");
        return;
    }
    // Clamped here, so the scroll bar's handlers can ask for the page before the first or after
    // the last without a check.
    m_currentPage = std::max(0, std::min(page, m_lastPage));
    // Cells first, since updateCellsSource() fills only cells that exist; the visible list is read
    // from the cells, so it has to follow both.
    updateSeatCells();
    updateCellsSource();
    HALLA_LINE(kTag, "Update layout visible geometry by cell add or remove...");
    updateLayoutVisibleGeometry();
    emit videoSourcesChanged(m_sources);
    HALLA_LINE(kTag, "video source count: %u, video cell count: %u",
               static_cast<unsigned>(m_sources.size()),
               static_cast<unsigned>(m_container->layout() ? m_container->layout()->count() : 0));
    // Position from 0 to 1: page 1 with last page 2 gives 0.5. A single page would divide 0 by 0
    // and is sent as 0.
    if (m_scrollBar)
        m_scrollBar->onSeatPageChanged(
            m_lastPage == 0 ? 0.0 : static_cast<double>(m_currentPage) / m_lastPage);
}

// Leaves the layout at once, so count() is right straight away. Deletion waits for the event loop,
// and hide() takes the cell off the screen until then.
void TRoomVideoSeatPage::removeCell(TRoomVideoSeatCell* cell) {
    HALLA_LINE(kTag, "delete cell: %p", static_cast<void*>(cell));
    m_container->layout()->removeWidget(cell);
    cell->hide();
    cell->deleteLater();
}

KivoLayout* TRoomVideoSeatPage::layoutForUpdate() const {
    if (m_sources.isEmpty()) {
        HALLA_LINE(kTag, "sources is empty");
        return nullptr;
    }
    KivoLayout* layout = seatLayout();
    if (!layout)
        HALLA_LINE(kTag, "layout is null");
    return layout;
}

// Brings the number of shown cells to the smaller of the source count and the page size, without
// touching their sources.
void TRoomVideoSeatPage::updateSeatCells() {
    KivoLayout* layout = layoutForUpdate();
    if (!layout)
        return;
    // A cell without overlay was used for a virtual host and cannot show a member's details, so it
    // is dropped and a new one is made below if needed.
    for (TRoomVideoSeatCell* cell : cells()) {
        if (!cell->videoSurface())
            removeCell(cell);
    }
    // Hidden cells are still in the layout's count. Showing them first makes that count equal to
    // the cells in view, and the surplus is hidden again below.
    for (TRoomVideoSeatCell* cell : cells()) {
        if (cell->isHidden())
            cell->show();
    }
    const int n = m_sources.size();
    const int needed = std::min(n, perPage());
    const int count = layout->count();
    if (count == needed) {
        HALLA_LINE(kTag, "count is equal");
        return;
    }
    if (count < needed) {
        for (int i = count; i < needed; ++i) {
            TRoomVideoSeatCell* cell = createVideoCell();
            layout->addWidget(cell);
            cell->show();
        }
    } else {
        const int limit = qobject_cast<KivoGridLayout*>(layout)
                              ? m_gridMaximum.width() * m_gridMaximum.height()
                              : kStripReuseLimit;
        // Runs from the end so that a removal does not shift the cells still to be visited. With a
        // 3 x 3 maximum the limit is 9: 5 sources delete the surplus cells, 12 only hide them.
        for (int i = count - 1; i >= needed; --i) {
            auto* cell = qobject_cast<TRoomVideoSeatCell*>(layout->itemAt(i)->widget());
            if (!cell)
                continue;
            if (n < limit)
                removeCell(cell);
            else
                cell->hide();
        }
    }
    // The cells still carry their earlier sources here; onPageChanged() reports again once the new
    // ones are in place.
    updateLayoutVisibleGeometry();
}

// The cell takes the page's current surface mode and is a child of the container, but the caller
// has to put it into the layout.
TRoomVideoSeatCell* TRoomVideoSeatPage::createVideoCell() {
    auto* cell = new TRoomVideoSeatCell(m_surfaceMode, m_container);
    cell->setObjectName(QStringLiteral("video_cell"));
    connect(cell, &TRoomVideoSeatCell::selfNetworkQualityBad, this,
            &TRoomVideoSeatPage::selfNetworkQualityBad);
    connect(cell, &TRoomVideoSeatCell::networkQualityToastRequest, this,
            &TRoomVideoSeatPage::remoteNetworkQualityBad);
    // Inside a graphics proxy the player keeps the update mode it already has.
    if (!insideGraphicsProxy(this))
        cell->videoPlayer()->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    return cell;
}

void TRoomVideoSeatPage::updateCellsSource() {
    KivoLayout* layout = layoutForUpdate();
    if (!layout)
        return;
    const int n = m_sources.size();
    const int page = perPage();
    int first = 0;
    // A short last page is filled up from the one before. With 10 sources, 4 per page and page 2,
    // first is 8 and last 11, so first moves back by 2 and sources 6 to 9 are shown. If one page
    // holds the list, it starts at 0.
    if (n > page) {
        first = m_currentPage * page;
        const int last = (m_currentPage + 1) * page - 1;
        if (last >= n)
            first -= last - n + 1;
    }
    for (int position = 0; position < layout->count(); ++position) {
        const int index = first + position;
        auto* cell = qobject_cast<TRoomVideoSeatCell*>(layout->itemAt(position)->widget());
        if (!cell) {
            HALLA_ERROR_LINE(kTag, "cell is unvalid");
            continue;
        }
        // A hidden cell is a spare kept for reuse and may lie beyond the page, so it is skipped
        // before the range check.
        if (cell->isHidden())
            continue;
        if (index > n - 1) {
            HALLA_ERROR_LINE(kTag, "index is out of sources, %d", index);
            continue;
        }
        const QSharedPointer<KivoVideoSourceModel>& source = m_sources.at(index);
        // The cell is left as it was and goes on showing its former source.
        if (!source) {
            HALLA_ERROR_LINE(kTag, "source is null");
            continue;
        }
        HALLA_LINE(kTag, "update cell: %d,%p for source: {id: %s name: %s}", position,
                   static_cast<void*>(cell), source->id().toUtf8().constData(),
                   source->name().toUtf8().constData());
        showSource(cell, source);
    }
}

// Puts a source into a cell: surface first, then source, overlay details and fit mode.
void TRoomVideoSeatPage::showSource(TRoomVideoSeatCell* cell,
                                    const QSharedPointer<KivoVideoSourceModel>& source) {
    KivoVideoSourcePlayer* player = cell->videoPlayer();
    if (source->id().contains(QLatin1String("large_virtual_host_id"))) {
        // A virtual host's seat has no overlay; the next update replaces the
        // whole cell.
        if (QWidget* surface = player->surface()) {
            surface->setParent(nullptr);
            surface->deleteLater();
        }
        player->updateSurface(new QWidget);
    }
    cell->attach(source);
    SeatOverlayFill fill;
    // Overlay and player get the same crop choice, so that the two agree on how the picture fits.
    fill.crop = m_cropMode;
    // False for a virtual host's seat, whose videoSurface() is null, so the dereference below
    // happens only with an overlay.
    if (fillSeatOverlay(cell->videoSurface(), source, fill)) {
        // A page without this property yields an empty rectangle and thus a height of 0.
        const QRectF bounds = property("bounding_rect").toRectF();
        cell->videoSurface()->setProperty("bounding_rect_height", bounds.height());
    }
    player->setFitMode(m_cropMode ? KivoVideoSourcePlayer::kFitModeAspectFill
                                  : KivoVideoSourcePlayer::kFitModeAspectFit);
    player->enableVideoRender(source->isPresented());
    cell->update();
}

// Computes no geometry: it collects the sources of the cells not hidden, in layout order, and
// emits them even when nothing has changed. isHidden() looks at the cell alone, so a page that is
// itself off screen still reports its cells.
void TRoomVideoSeatPage::updateLayoutVisibleGeometry() {
    QLayout* layout = m_container->layout();
    if (!layout)
        return;
    SourceList visible;
    for (int i = 0; i < layout->count(); ++i) {
        auto* cell = qobject_cast<TRoomVideoSeatCell*>(layout->itemAt(i)->widget());
        if (!cell) {
            HALLA_ERROR_LINE(kTag, "cell is unvalid");
            continue;
        }
        if (!cell->isHidden() && cell->attachedSource())
            visible << cell->attachedSource();
    }
    emit visibleVideoSourcesChanged(visible);
}

void TRoomVideoSeatPage::clearCells() {
    QLayout* layout = m_container->layout();
    if (!layout)
        return;
    // takeAt() hands over the item, which must be deleted here; that does not delete its widget,
    // which goes separately through deleteLater().
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            HALLA_LINE(kTag, "Delete cell: %p", static_cast<void*>(widget));
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// Takes ownership of the layout and moves the existing cells into it, so they keep their sources.
// It must not be the current layout, which is emptied and deleted here. Page range and cell count
// stay as they are until relayoutSeats() runs, with force if the list is the same.
void TRoomVideoSeatPage::setSeatLayout(KivoLayout* layout) {
    if (!layout) {
        // Has to come before the delete: a layout does not delete its widgets, and cells() could
        // no longer find them.
        clearCells();
        delete m_container->layout();
        return;
    }
    if (KivoLayout* old = seatLayout()) {
        while (QLayoutItem* item = old->takeAt(0)) {
            if (QWidget* widget = item->widget())
                layout->addWidget(widget);
            delete item;
        }
        delete old;
    } else {
        // QWidget::setLayout() refuses a second layout, so one of another type has to go first,
        // and deleting null does nothing.
        delete m_container->layout();
    }
    m_container->setLayout(layout);
    if (auto* gallery = qobject_cast<KivoGalleryLayout*>(layout))
        gallery->setReferenceWidget(m_container);
    if (m_scrollBar)
        m_scrollBar->deleteLater();
    createScrollBar();
    // Follows createScrollBar(), because the thickness and page range are applied only to a bar
    // that exists.
    setOrientation(m_orientation);
    updateLayoutVisibleGeometry();
}

void TRoomVideoSeatPage::createScrollBar() {
    m_scrollBar =
        new TRoomVideoSeatPageScrollBar(m_orientation, this, QStringLiteral("floatscrollbar_room"));
    connect(m_scrollBar, &TRoomVideoSeatPageScrollBar::previousPageRequest, this,
            [this] { onPageChanged(m_currentPage - 1); });
    connect(m_scrollBar, &TRoomVideoSeatPageScrollBar::nextPageRequest, this,
            [this] { onPageChanged(m_currentPage + 1); });
    // The product is cut to a whole page: with last page 3, a ratio of 0.5 gives 1.5 and so page
    // 1. Only a ratio of 1 reaches the last page.
    connect(m_scrollBar, &TRoomVideoSeatPageScrollBar::pageRequest, this,
            [this](double ratio) { onPageChanged(static_cast<int>(m_lastPage * ratio)); });
}

void TRoomVideoSeatPage::setOrientation(const Qt::Orientation& orientation) {
    m_orientation = orientation;
    // Without a bar the orientation is only remembered; createScrollBar() uses it later.
    if (!m_scrollBar)
        return;
    m_scrollBar->setOrientation(orientation);
    if (orientation == Qt::Horizontal)
        m_scrollBar->setFixedHeight(kBarThickness);
    else
        m_scrollBar->setFixedWidth(kBarThickness);
    m_scrollBar->onSeatsCountChanged(m_lastPage);
}

void TRoomVideoSeatPage::setSurfaceMode(const SurfaceMode& mode) {
    setProperty("sharing_background", mode == TRoomVideoSeatCell::kSurfaceModeSeat);
    // The style sheet is matched against the new property only after a fresh polish.
    style()->unpolish(this);
    style()->polish(this);
    update();
    // Kept for cells created later; the loop below changes only those that exist now.
    m_surfaceMode = static_cast<TRoomVideoSeatCell::SurfaceMode>(mode);
    for (TRoomVideoSeatCell* cell : cells())
        cell->setSurfaceMode(m_surfaceMode);
}

// Goes through the hidden cells too and does not stop at the first match, so several cells of one
// user stay in step. setChecked() emits toggled() on a change but not triggered(), so this does
// not count as a click.
void TRoomVideoSeatPage::setShareEnable(const QString& userId, bool enabled) {
    for (TRoomVideoSeatCell* cell : cells()) {
        const QSharedPointer<KivoVideoSourceModel> source = cell->attachedSource();
        KivoVideoSourcePlayerSurface* surface = cell->videoSurface();
        if (source && surface && source->id() == userId && surface->permissonAction())
            surface->permissonAction()->setChecked(enabled);
    }
}

void TRoomVideoSeatPage::resizeEvent(QResizeEvent* event) {
    KivoWidget::resizeEvent(event);
    if (event->size() != event->oldSize() && m_container->layout())
        m_container->layout()->update();
    updateLayoutVisibleGeometry();
    if (m_scrollBar)
        m_scrollBar->onSeatsCountChanged(m_lastPage);
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
