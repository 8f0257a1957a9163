/*
 * Shows a paged document in a scroll area, carrying geometry from the file model through a layout
 * to painting. A status change, a resize or a page change in SinglePage mode recalculates the
 * rectangles of the real pages and of their virtual parts, then sets the scroll bars from them.
 * Moving a bar changes m_viewport, which in turn picks the model's current page; a guard flag
 * keeps that report from scrolling the view back. Painting draws cached pixmaps and asks the model
 * for those missing or made for another width. Replies fill the cache under m_lock and queue a
 * repaint.
 */
#include "view/docs/kivo_docs_view.h"

#include <QApplication>
#include <QImageReader>
#include <QMutexLocker>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QScroller>
#include <algorithm>
#include <cmath>

#include "log/kivo_whiteboard_log.h"
#include "model/kivo_file_model_p.h"
#include "view/docs/kivo_docs_view_p.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

int truncate(double value) {
    return int(value);
}

bool hasArea(const QSizeF& size) {
    return size.width() > 0 && size.height() > 0;
}

}  // namespace

KivoDocsViewPrivate::KivoDocsViewPrivate(KivoDocsView* view) : q(view) {
    // The scale turns units of 1/72 inch into screen pixels: at 96 logical dots per inch it is
    // 1.33, so a width of 600 becomes 800. Without a primary screen the member keeps its initial
    // value.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_dpiScale = screen->logicalDotsPerInch() / 72.0;
}

void KivoDocsViewPrivate::init() {
    m_backgroundBrush = q->palette().brush(q->palette().currentColorGroup(), QPalette::Dark);
}

bool KivoDocsViewPrivate::isReady() const {
    return m_document && m_document->status() == KivoFileModelPrivate::Ready;
}

// The visible part of the content in layout coordinates, the same system as the page rectangles:
// the bar values give its corner, the viewport widget its size.
QRect KivoDocsViewPrivate::scrolledViewport() const {
    return QRect(QPoint(q->horizontalScrollBar()->value(), q->verticalScrollBar()->value()),
                 q->viewport()->size());
}

void KivoDocsViewPrivate::requestRepaint() {
    QMutexLocker locker(&m_lock);
    q->viewport()->update();
}

// Reads the bars as they stand, so it has to run after updateScrollBars, or receivers would get
// the new content size with the old range.
void KivoDocsViewPrivate::emitSizeChanged() {
    const QScrollBar* bar = q->verticalScrollBar();
    emit q->sizeChanged_doc(q->geometry(), m_layout.size, bar->minimum(), bar->maximum(),
                            bar->pageStep());
}

void KivoDocsViewPrivate::documentStatusChanged() {
    if (!m_document)
        return;
    KIVO_WB_INFO(Log::DocsView())
        << " status:" << KivoFileModelPrivate::Status(m_document->status());
    // This runs for a status other than Ready too: the layout then comes out empty and the bars
    // fall back to a range of 0 to 0.
    updateDocumentLayout();
    if (m_document->status() == KivoFileModelPrivate::Ready) {
        emitSizeChanged();
        m_docType = m_document->documentType();
    }
    requestRepaint();
}

void KivoDocsViewPrivate::updateDocumentLayout() {
    m_layout = calculateDocumentLayout();
    updateScrollBars();
}

void KivoDocsViewPrivate::invalidateDocumentLayout() {
    updateDocumentLayout();
    requestRepaint();
}

// Leaves the cached images in place. The repaint itself asks for those whose recorded width no
// longer matches their rectangle.
void KivoDocsViewPrivate::invalidatePageCache() {
    requestRepaint();
}

// Follows a page change made in the model by scrolling to that page's top. The guard is set while
// updateCurrentPage reports a page found by scrolling; without it, the view would jump to the top
// of a page the user is just scrolling into.
void KivoDocsViewPrivate::currentPageChanged(int page) {
    if (m_pageScrollGuard)
        return;
    // A page that is not laid out yields an empty rectangle with top 0. In SinglePage mode that is
    // the normal case, as the layout still holds the previous page, so the bar returns to 0 before
    // the new page is laid out.
    q->verticalScrollBar()->setValue(m_layout.pageRects.value(page).top());
    if (m_pageMode == KivoDocsView::SinglePage) {
        updateDocumentLayout();
        requestRepaint();
    }
}

qreal KivoDocsViewPrivate::yPositionForPage(int page) const {
    const auto it = m_layout.pageRects.constFind(page);
    return it == m_layout.pageRects.constEnd() ? 0 : it->top();
}

void KivoDocsViewPrivate::calculateViewport() {
    setViewport(scrolledViewport());
}

// Every scroll and resize ends here. A new size needs a new layout, since page sizes and centring
// depend on it; a mere move only needs the current page looked up again.
void KivoDocsViewPrivate::setViewport(QRect viewport) {
    if (viewport == m_viewport)
        return;
    const bool resized = viewport.size() != m_viewport.size();
    // Stored before the layout is rebuilt, because the layout reads m_viewport. Setting the bar
    // ranges may also clamp a value and re-enter this method through scrollContentsBy, which then
    // compares against the new rectangle.
    m_viewport = viewport;
    if (resized) {
        updateDocumentLayout();
        if (m_zoomMode != KivoDocsView::CustomZoom)
            requestRepaint();
    }
    updateCurrentPage(false);
}

void KivoDocsViewPrivate::updateCurrentPage(bool silent) {
    if (!m_document)
        return;
    if (m_pageMode == KivoDocsView::MultiPage) {
        // The current page is the one crossing a strip two pixels high at 40% of the viewport's
        // height. With the viewport's top at 1000 and a height of 800, the strip starts at 1320,
        // so a page becomes current before its top reaches the upper edge.
        const QRect probe(m_viewport.left(),
                          truncate(m_viewport.top() + m_viewport.height() * 0.4),
                          m_viewport.width(), 2);
        int page = 0;
        for (auto it = m_layout.pageRects.constBegin(); it != m_layout.pageRects.constEnd();
             ++it) {
            if (it->intersects(probe)) {
                page = it.key();
                break;
            }
        }
        if (page != m_document->currentPage()) {
            m_pageScrollGuard = true;
            m_document->setCurrentPage(page, silent);
            m_pageScrollGuard = false;
        }
    } else if (m_document->currentPage() == 0) {
        // Set without the guard, so that a change notice from the model reaches currentPageChanged
        // and lays out page 1.
        m_document->setCurrentPage(1, silent);
    }
}

// The range is the part of the content that does not fit: 3000 pixels of content in a viewport of
// 800 give 0 to 2200. Content smaller than the viewport gives a negative maximum, which setRange
// raises to the minimum, 0.
void KivoDocsViewPrivate::updateScrollBars() {
    const QSize viewportSize = q->viewport()->size();
    KIVO_WB_INFO(Log::DocsView())
        << " viewport:" << viewportSize << " sizeLayout:" << m_layout.size;
    QScrollBar* horizontal = q->horizontalScrollBar();
    horizontal->setRange(0, m_layout.size.width() - viewportSize.width());
    horizontal->setPageStep(viewportSize.width());
    QScrollBar* vertical = q->verticalScrollBar();
    vertical->setRange(0, m_layout.size.height() - viewportSize.height());
    vertical->setPageStep(viewportSize.height());
}

// The limit only grows, so a paint that shows fewer pages does not shrink the cache.
void KivoDocsViewPrivate::setCacheCount(int count) {
    m_cacheCount = std::max(m_cacheCount, count);
}

// Size in pixels of a real page at the present viewport and zoom. Images and slide-like documents
// ignore the zoom mode and the margins; other documents are first scaled from 1/72 inch to pixels.
// It reads m_viewport, so that has to be current.
QSizeF KivoDocsViewPrivate::calculateDocumentPageSize(int page) const {
    if (!m_document)
        return QSizeF(-1, -1);
    const QSizeF raw = m_document->realPageSize(page, QString());
    // A page without a size has nothing to scale (and would divide by 0).
    if (!hasArea(raw))
        return QSizeF(0, 0);
    const double viewportWidth = m_viewport.width();
    const double viewportHeight = m_viewport.height();
    if (m_document->isLoadImage() || m_document->isLikePPT()) {
        const QSize rounded(qRound(raw.width()), qRound(raw.height()));
        // An image that needs scrolling fills the width and keeps its proportions: 1000 x 3000 in
        // a viewport 500 wide becomes 500 x 1500.
        if (m_document->isImageNeedScroll(rounded, q->size()))
            return QSizeF(viewportWidth, truncate(raw.height() * viewportWidth / raw.width()));
        if (m_document->isSmallImage(page)) {
            // Small images are enlarged or reduced to a fixed width or height by shape. 200 x 100
            // has a ratio of 2, above 1.6, and becomes 640 x 320; 100 x 100 becomes 400 x 400. A
            // registered sizer has the last word.
            const QSizeF preFit = raw.width() / raw.height() > 1.6
                                      ? QSizeF(640, 640 / raw.width() * raw.height())
                                      : QSizeF(raw.width() * (400 / raw.height()), 400);
            return m_smallImageSizer ? m_smallImageSizer(preFit) : preFit;
        }
        // Fits the height alone, so a wide page may come out wider than the viewport: 1600 x 900
        // at a height of 450 becomes 800 x 450.
        return QSizeF(raw.width() * viewportHeight / raw.height(), viewportHeight);
    }
    const QSizeF base(qRound(raw.width() * m_dpiScale), qRound(raw.height() * m_dpiScale));
    switch (m_zoomMode) {
    case KivoDocsView::CustomZoom:
        return QSizeF(qRound(raw.width() * m_dpiScale * m_zoomFactor),
                      qRound(raw.height() * m_dpiScale * m_zoomFactor));
    case KivoDocsView::FitToWidth: {
        // The factor comes from the document's width, not this page's, so pages of different
        // widths keep their relative sizes. With 980 pixels free and a document width of 800, it
        // is 1.225 for each page.
        const double documentWidth = m_document->documentSize(QString()).width() * m_dpiScale;
        if (documentWidth <= 0)
            return base;
        const double factor = (viewportWidth - m_documentMargins.left() -
                               m_documentMargins.right()) / documentWidth;
        return base * factor;
    }
    case KivoDocsView::FitInView: {
        if (!hasArea(base))
            return base;
        // The spacing is taken off the height so that a page and the gap after it fit the viewport
        // together. A base of 800 x 1000 in a free area of 980 x 490 becomes 392 x 490.
        return base.scaled(QSizeF(viewportWidth - m_documentMargins.left() -
                                      m_documentMargins.right(),
                                  viewportHeight - m_pageSpacing),
                           Qt::KeepAspectRatio);
    }
    }
    return QSizeF(-1, -1);
}

QSizeF KivoDocsViewPrivate::rawDocumentSize() const {
    if (!isReady())
        return QSizeF(-1, -1);
    return QSizeF(m_document->documentSize(QString()));
}

// Stacks all pages whatever the page mode, so in SinglePage mode it can be larger than the layout.
// A gap is counted after every page, the last included: two pages of 400 x 500 with a spacing of 3
// and no margins give 400 x 1006.
QSizeF KivoDocsViewPrivate::scaledDocumentSize() const {
    if (!isReady())
        return QSizeF(-1, -1);
    double width = 0;
    double height = 0;
    const int pages = m_document->pageCount(QString());
    for (int page = 1; page <= pages; ++page) {
        const QSizeF size = calculateDocumentPageSize(page);
        width = std::max(width, size.width());
        height += m_pageSpacing + size.height();
    }
    return QSizeF(m_documentMargins.right() + m_documentMargins.left() + width,
                  m_documentMargins.bottom() + m_documentMargins.top() + height);
}

// Works in three passes: sizes first, because centring needs the widest page; then positions from
// top to bottom; then each real page's rectangle is divided among its virtual pages. It returns
// the real pages but writes the virtual ones straight to m_virtualPageRects, which is cleared even
// if the document is not ready, so no old parts get painted.
DocsLayout KivoDocsViewPrivate::calculateDocumentLayout() {
    DocsLayout layout;
    m_virtualPageRects.clear();
    if (!isReady())
        return layout;
    int first = 1;
    int last = m_document->pageCount(QString());
    if (m_pageMode == KivoDocsView::SinglePage) {
        first = last = m_document->currentPage();
        // No current page yet: nothing to lay out.
        if (first < 1)
            last = first - 1;
    }

    int maxWidth = 0;
    for (int page = first; page <= last; ++page) {
        const QSizeF size = calculateDocumentPageSize(page);
        const QRect rect(0, 0, qRound(size.width()), qRound(size.height()));
        layout.pageRects.insert(page, rect);
        maxWidth = std::max(maxWidth, rect.width());
    }

    const QMargins& margins = m_documentMargins;
    const int totalWidth = maxWidth + margins.left() + margins.right();
    const int viewportWidth = m_viewport.width();
    const int viewportHeight = m_viewport.height();
    const bool images = m_document->isLoadImage();
    int y = margins.top();
    for (int page = first; page <= last; ++page) {
        QRect& rect = layout.pageRects[page];
        const int w = rect.width();
        const int h = rect.height();
        int left = 0;
        int top = 0;
        if (images) {
            const bool small = m_document->isSmallImage(page);
            // A small image is centred in a viewport height of its own. With a viewport of 900 and
            // an image of 400 the offset is 250: the image sits at y + 250, and y moves on by 2 *
            // 250 + 400 = 900 plus the spacing.
            const double offset = small ? (viewportHeight - h) * 0.5 : 0;
            left = (viewportWidth - w) / 2;
            top = truncate(offset + y);
            if (small)
                y = truncate(2 * offset + y);
        } else {
            // When page 1 is the only page laid out and is lower than the viewport, it is centred:
            // a page of 600 in a viewport of 800 starts 100 below the top margin.
            if (last == 1 && viewportHeight - h > 0)
                y = truncate((viewportHeight - h) * 0.5 + y);
            // Centres in the wider of content and viewport, so narrow pages line up with the
            // widest one even when the content has to be scrolled sideways.
            left = (std::max(totalWidth, viewportWidth) - w) / 2;
            top = y;
        }
        rect.moveTo(left, top);
        y += h + m_pageSpacing;
    }
    // y already includes the spacing after the last page, so the content height does too.
    layout.size = QSize(totalWidth, y + margins.bottom());

    for (int page = first; page <= last; ++page) {
        const QList<int> virtualPages = m_document->getVirtualPagenums(page, QString());
        if (virtualPages.isEmpty())
            continue;
        const int orientation = m_document->getPageSplitOrientation(page, QString());
        const QRect pageRect = layout.pageRects.value(page);
        const QSizeF firstSize = m_document->virtualPageSize(virtualPages.first());
        // A virtual page without a size cannot be scaled to its page.
        if (!hasArea(firstSize))
            continue;
        // Orientation 0 stacks the parts from top to bottom; any other value puts them side by
        // side. The first part sets the scale for all parts of the page, so they are expected to
        // share the size across the split.
        if (orientation == 0) {
            const double k = pageRect.width() / firstSize.width();
            int top = pageRect.top();
            for (int virtualPage : virtualPages) {
                const double height = m_document->virtualPageSize(virtualPage).height() * k;
                // A QRect built from two points includes both, hence the - 1. With k = 2, a part
                // 200.25 high becomes 400.5: from top 0 it covers rows 0 to 399, and the next part
                // starts at 400 without a gap.
                m_virtualPageRects.insert(
                    virtualPage, QRect(QPoint(pageRect.left(), top),
                                       QPoint(pageRect.right(), top + truncate(height) - 1)));
                top = truncate(top + height);
            }
        } else {
            const double k = pageRect.height() / firstSize.height();
            int left = pageRect.left();
            for (int virtualPage : virtualPages) {
                const double width = m_document->virtualPageSize(virtualPage).width() * k;
                m_virtualPageRects.insert(
                    virtualPage, QRect(QPoint(left, pageRect.top()),
                                       QPoint(left + truncate(width) - 1, pageRect.bottom())));
                left = truncate(left + width);
            }
        }
    }
    return layout;
}

void KivoDocsViewPrivate::disconnectDocument() {
    QObject::disconnect(m_statusConnection);
    for (const QMetaObject::Connection& connection : qAsConst(m_pageConnections))
        QObject::disconnect(connection);
    m_pageConnections.clear();
}

// Records the order of arrival for eviction. The check comes before the append, so up to
// m_cacheCount + 1 pages are kept. A page already listed keeps its place, so the first to arrive
// goes first, however recently it was drawn. Callers hold m_lock.
void KivoDocsViewPrivate::enterInOrder(int virtualPage) {
    if (m_pageImageOrder.contains(virtualPage))
        return;
    if (m_pageImageOrder.size() > m_cacheCount)
        m_pageImages.remove(m_pageImageOrder.takeFirst());
    m_pageImageOrder.append(virtualPage);
}

// Passes the scale from the virtual page's own width to device pixels: a rectangle 600 wide for a
// page of 300 at a device pixel ratio of 2 asks for 4. The negated test also turns away a width
// that is not a number.
void KivoDocsViewPrivate::requestPageImage(int virtualPage, const QRect& rect) {
    const QSizeF size = m_document->virtualPageSize(virtualPage);
    if (!(size.width() > 0))
        return;
    m_document->getPageImage(virtualPage, qApp->devicePixelRatio() * rect.width() / size.width());
}

void KivoDocsViewPrivate::dropImages() {
    QMutexLocker locker(&m_lock);
    m_pageImages.clear();
    m_pageImageOrder.clear();
}

KivoDocsView::KivoDocsView(QWidget* parent)
    : QAbstractScrollArea(parent), d(new KivoDocsViewPrivate(this)) {
    // For queued receivers of the signals.
    qRegisterMetaType<QMargins>("QMargins");
    // The names registered here have to match the qualified spelling in the signal declarations,
    // as a queued connection looks argument types up by name.
    qRegisterMetaType<PageMode>("KIVOWHITEBOARDVIEW::KivoDocsView::PageMode");
    qRegisterMetaType<ZoomMode>("KIVOWHITEBOARDVIEW::KivoDocsView::ZoomMode");
    qRegisterMetaType<KivoFileModelPrivate*>("KIVOWHITEBOARDVIEW::KivoFileModelPrivate*");
    d->init();
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    QScroller::grabGesture(this, QScroller::TouchGesture);
    setContentsMargins(0, 0, 0, 0);
    setStyleSheet(QStringLiteral("border:none;"));
    d->calculateViewport();
}

// Unbinding disconnects the delivery slots before d is deleted. setFileModel locks m_lock again
// through dropImages, so the mutex has to be recursive.
KivoDocsView::~KivoDocsView() {
    {
        QMutexLocker locker(&d->m_lock);
        setFileModel(nullptr);
    }
    delete d;
}

void KivoDocsView::setFileModel(KivoFileModelPrivate* document) {
    if (document == d->m_document.data())
        return;
    if (d->m_document)
        d->disconnectDocument();
    // The cache holds the previous document's pages.
    d->dropImages();
    d->m_document = document;
    // Kept beside the guarded pointer to recognise the sender in onDocDestoryed, when m_document
    // already reads null.
    d->m_boundObject = document;
    if (document) {
        emit documentChanged_doc(document);
        d->m_statusConnection = connect(document, &KivoFileModelPrivate::statusChanged_doc, this,
                                        [this](int) { d->documentStatusChanged(); });
        // The two image signals are direct, so their slots run on the emitting thread; viewUpdate
        // is queued to bring the repaint back to the widget's thread. It is the view's own signal,
        // but is listed here so that unbinding removes it and another binding does not add a
        // second connection.
        d->m_pageConnections = {
            connect(document, &KivoFileModelPrivate::getPageImageFinsh, this,
                    &KivoDocsView::setPageImageCache, Qt::DirectConnection),
            connect(document, &KivoFileModelPrivate::getImagePathFinsh, this,
                    &KivoDocsView::setImageCache, Qt::DirectConnection),
            connect(document, &QObject::destroyed, this, &KivoDocsView::onDocDestoryed),
            connect(document, &KivoFileModelPrivate::pageCountChanged_doc, this,
                    [this](int) { d->updateCurrentPage(false); }),
            connect(document, &KivoFileModelPrivate::currentPageChanged_doc, this,
                    [this](int page) { d->currentPageChanged(page); }),
            connect(this, &KivoDocsView::viewUpdate, this, &KivoDocsView::onViewUpdate,
                    Qt::QueuedConnection),
        };
    }
    // Runs after connecting, so a document that is already Ready is laid out at once instead of
    // waiting for a status change that may not come.
    d->documentStatusChanged();
}

KivoFileModelPrivate* KivoDocsView::document() const {
    return d->m_document.data();
}

// Acts only on the signal of the object now bound; a direct call has no sender and is ignored.
void KivoDocsView::onDocDestoryed() {
    // The guarded pointer already reads null while the document is destroyed.
    if (!sender() || sender() != d->m_boundObject)
        return;
    d->disconnectDocument();
    d->m_document = nullptr;
    d->m_boundObject = nullptr;
}

KivoDocsView::PageMode KivoDocsView::pageMode() const { return d->m_pageMode; }
KivoDocsView::ZoomMode KivoDocsView::zoomMode() const { return d->m_zoomMode; }
double KivoDocsView::zoomFactor() const { return d->m_zoomFactor; }
int KivoDocsView::pageSpacing() const { return d->m_pageSpacing; }
QMargins KivoDocsView::documentMargins() const { return d->m_documentMargins; }

void KivoDocsView::setPageMode(PageMode mode) {
    if (d->changeSetting(d->m_pageMode, mode))
        emit pageModeChanged_doc(d->m_pageMode);
}

void KivoDocsView::setZoomMode(ZoomMode mode) {
    if (d->changeSetting(d->m_zoomMode, mode))
        emit zoomModeChanged_doc(d->m_zoomMode);
}

void KivoDocsView::setZoomFactor(double factor) {
    // A factor of 0 or less (or NaN) would lay out pages of no size.
    if (factor > 0 && d->changeSetting(d->m_zoomFactor, factor))
        emit zoomFactorChanged_doc(d->m_zoomFactor);
}

void KivoDocsView::setPageSpacing(int spacing) {
    if (d->changeSetting(d->m_pageSpacing, spacing))
        emit pageSpacingChanged_doc(d->m_pageSpacing);
}

void KivoDocsView::setDocumentMargins(QMargins margins) {
    if (d->changeSetting(d->m_documentMargins, margins))
        emit documentMarginsChanged_doc(d->m_documentMargins);
}

QSizeF KivoDocsView::pageSize() const {
    return QSizeF(0, 0);
}

QSizeF KivoDocsView::rawDocumentSize() const {
    return d->rawDocumentSize();
}

QSizeF KivoDocsView::scaledDocumentSize() const {
    return d->scaledDocumentSize();
}

// The page shown at the middle of the viewport, found from the first page that meets it. This may
// differ from the model's current page, which is taken at 40% of the height.
int KivoDocsView::visualPage(VisualPageMode mode) const {
    if (!d->m_document)
        return 1;
    if (d->m_pageMode == SinglePage)
        return d->m_document->currentPage();
    if (mode != Middle)
        return 1;
    const QRect& viewport = d->m_viewport;
    const auto& rects = d->m_layout.pageRects;
    for (auto it = rects.constBegin(); it != rects.constEnd(); ++it) {
        if (!it->intersects(viewport))
            continue;
        // A lone page is returned without the test below, which could otherwise name a page after
        // it; a height of 0 would be a divisor.
        if (rects.size() == 1 || viewport.height() <= 0)
            return it.key();
        // The share of the viewport above the middle of the gap after this page. With top 500,
        // height 800, bottom 799 and spacing 10 it is 305 / 800 = 0.38, so the next page holds the
        // middle.
        const double covered =
            (it->bottom() + 1 + d->m_pageSpacing * 0.5 - viewport.top()) / viewport.height();
        return covered <= 0.5 ? it.key() + 1 : it.key();
    }
    return 1;
}

qreal KivoDocsView::yPositionForPage(int page) const {
    return d->yPositionForPage(page);
}

void KivoDocsView::requestCover() {}

// The repaint finds no images and asks the model again for the visible pages. The lock is nested
// here as well, since dropImages takes it.
void KivoDocsView::clearCache() {
    QMutexLocker locker(&d->m_lock);
    d->dropImages();
    viewport()->update();
}

void KivoDocsView::setBackgroundBrush(QBrush brush) {
    d->m_backgroundBrush = brush;
}

bool KivoDocsView::isOptimizedForLcd() const {
    return d->m_lcdOptimized;
}

void KivoDocsView::enableOptimizedForLcd(bool enable) {
    d->m_lcdOptimized = enable;
}

void KivoDocsView::enableLoading(bool enable) {
    d->m_loadingEnabled = enable;
}

// Used from the next layout on; this call does not recalculate the present one.
void KivoDocsView::registerSmallImageSizer(std::function<QSizeF(QSizeF)> sizer) {
    d->m_smallImageSizer = std::move(sizer);
}

void KivoDocsView::setPageImageCache(QString /*docsId*/, uint virtualPageNumber,
                                     const QPixmap& buffer) {
    QMutexLocker locker(&d->m_lock);
    const int page = int(virtualPageNumber);
    d->enterInOrder(page);
    // The rectangle's width is stored with the pixmap as the mark paintEvent checks for staleness.
    // A page not laid out gets 0. A null buffer leaves an earlier image in place.
    if (!buffer.isNull())
        d->m_pageImages.insert(page, {buffer, d->m_virtualPageRects.value(page).width()});
    emit viewUpdate();
}

void KivoDocsView::setImageCache(QString /*docsId*/, uint virtualPageNumber, uint /*width*/,
                                 uint /*heigth*/, QString path, bool smallImage) {
    QMutexLocker locker(&d->m_lock);
    const int page = int(virtualPageNumber);
    d->enterInOrder(page);
    QImageReader reader(path);
    // The file's content decides the format, so a wrong or missing suffix in the path does not
    // matter.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (!image.isNull()) {
        auto cached = d->m_pageImages.find(page);
        // A first image is stored with width 1, which does not match a normal rectangle, so
        // paintEvent shows it and still asks for a fitting one, except for document type 16.
        // Later, a small image never replaces what is there; a full one does, but leaves the
        // recorded width alone.
        if (cached == d->m_pageImages.end())
            d->m_pageImages.insert(page, {QPixmap::fromImage(image), 1});
        else if (!smallImage)
            cached->pixmap = QPixmap::fromImage(image);
    }
    emit viewUpdate();
}

void KivoDocsView::onViewUpdate() {
    viewport()->update();
}

void KivoDocsView::paintEvent(QPaintEvent* event) {
    KivoFileModelPrivate* document = d->m_document.data();
    if (!document)
        return;
    QPainter painter(viewport());
    painter.fillRect(event->rect(), d->m_backgroundBrush);
    // From here on, drawing uses layout coordinates. The background is filled before this because
    // the event's rectangle is in viewport coordinates.
    painter.translate(-d->m_viewport.topLeft());
    const int visual = visualPage(Middle);
    int painted = 0;
    const bool severalParts = d->m_virtualPageRects.size() >= 2;
    for (auto it = d->m_virtualPageRects.constBegin(); it != d->m_virtualPageRects.constEnd();
         ++it) {
        const int virtualPage = it.key();
        const QRect& rect = it.value();
        if (!rect.intersects(d->m_viewport))
            continue;
        if (d->m_pageMode == SinglePage &&
            document->getRealPageIndex(virtualPage) != document->currentPage())
            continue;
        painter.fillRect(rect, Qt::white);
        bool cached = false;
        KivoDocsViewPrivate::CachedImage image;
        {
            // The entry is copied under the lock so that a delivery on another thread cannot evict
            // it during drawing. QPixmap shares its data, so the copy is cheap.
            QMutexLocker locker(&d->m_lock);
            const auto found = d->m_pageImages.constFind(virtualPage);
            if (found != d->m_pageImages.constEnd()) {
                cached = true;
                image = *found;
            }
        }
        if (cached) {
            if (d->m_renderPending) {
                // Cleared before emitting, so the signals go out once, with the first image that
                // is drawn.
                d->m_renderPending = false;
                emit renderReady_doc();
                emit visualPageChanged_doc(visual);
            }
            painter.drawPixmap(QRectF(rect), image.pixmap, QRectF(image.pixmap.rect()));
            // An image documents' pages are drawn at any width.
            if (d->m_docType != 16 && image.width != rect.width())
                d->requestPageImage(virtualPage, rect);
        } else {
            d->requestPageImage(virtualPage, rect);
        }
        if (severalParts) {
            painter.save();
            painter.setPen(Qt::black);
            const int bottom =
                d->m_layout.pageRects.value(document->getRealPageIndex(virtualPage)).bottom();
            // Marks the bottom of the real page. It is drawn again after each part, because a
            // part's white fill and image can cover the page's last row.
            painter.drawLine(0, bottom, width(), bottom);
            painter.restore();
        }
        ++painted;
    }
    // Raises the cache limit to the number of parts on screen, so that visible pages do not push
    // each other out and get requested again on every paint.
    d->setCacheCount(painted);
    if (visual != d->m_lastVisualPage) {
        d->m_lastVisualPage = visual;
        emit visualPageChanged_doc(visual);
    }
}

void KivoDocsView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The bars are adjusted to the new viewport first, as scrolledViewport reads their values.
    // setViewport then lays out again if the size changed, and the size is reported last, with the
    // final range.
    d->updateScrollBars();
    d->setViewport(d->scrolledViewport());
    d->emitSizeChanged();
}

void KivoDocsView::scrollContentsBy(int dx, int dy) {
    // The base implementation updates the whole viewport widget, so no repaint is requested here.
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    d->setViewport(d->scrolledViewport());
}

}  // namespace KIVOWHITEBOARDVIEW
