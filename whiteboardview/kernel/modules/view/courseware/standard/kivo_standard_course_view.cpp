/*
 * Keeps two stacked layers in step with the whiteboard's scroll position: the canvas view and,
 * when the model has a file, a document view. The canvas bar leads: its valueChanged moves the
 * document bar and then publishes a fraction to the whiteboard, while a whiteboard position comes
 * back through syncWhiteboardScrollValueToView, which moves the canvas bar under
 * m_syncingScrollToView so that nothing is published again. Page turns go through the document
 * when there is one and otherwise shift the whiteboard by a page's share. resetViewFromModel must
 * run before anything that asks hasFile(), as it sets the file model and builds both layers.
 */
#include "view/courseware/standard/kivo_standard_course_view.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <cmath>

#include "log/kivo_whiteboard_log.h"
#include "model/kivo_file_model.h"
#include "model/kivo_file_model_p.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"
#include "view/courseware/kivo_courseware_base_ui_data.h"
#include "view/courseware/kivo_courseware_scale_area.h"
#include "view/docs/kivo_docs_view.h"
#include "view/kivo_fixed_ratio_layout.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

constexpr int kImageDocument = 16;
constexpr int kPresentationDocument = 1;

// A fraction from the engine, made safe to scale a bar by.
float boundedFraction(float fraction) {
    // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 as
    // negative values do. 1.4 becomes 1.
    if (!(fraction >= 0.0f))
        return 0.0f;
    return fraction > 1.0f ? 1.0f : fraction;
}

}  // namespace

KivoStandardCourseView::KivoStandardCourseView(QWidget* parent)
    : KivoCoursewareView(parent), m_ui(new KivoCoursewareBaseUIData(this)) {}

KivoStandardCourseView::~KivoStandardCourseView() {
    if (m_docsView)
        m_docsView->clearCache();
    // The layers go first: their signals reach this view's slots.
    if (KivoWhiteboardCanvasView* view = canvasView()) {
        view->removeEventFilter(this);
        m_ui->removeCanvasView();
    }
    delete m_docsView;
    m_docsView = nullptr;
    // Goes last, because canvasView() reads it and the document view was created inside its
    // stackFrame.
    delete m_ui;
}

bool KivoStandardCourseView::modelValid() const {
    return !m_model.isNull();
}

bool KivoStandardCourseView::hasFile() const {
    return !m_fileModel.isNull();
}

KivoWhiteboardCanvasView* KivoStandardCourseView::canvasView() const {
    return m_ui->canvasView;
}

KivoFileModel* KivoStandardCourseView::fileModel() {
    return m_fileModel.data();
}

// Gives the bar of the paging axis, the one along which pages follow each other. A null area gives
// null, so callers may pass canvasView() unchecked.
QScrollBar* KivoStandardCourseView::getScrollBar(QAbstractScrollArea* area) {
    if (!modelValid() || !area)
        return nullptr;
    return whiteboardIsHorizontal() ? area->horizontalScrollBar() : area->verticalScrollBar();
}

// Tells whether the whiteboard's pages lie side by side, by checking which arrangement of
// view-sized pages comes closer to the board's aspect. With a 1600 by 900 view, 3 pages and a 48:9
// board, the ratio is 5.33, side by side gives 5.33 and stacked 0.59, so it is horizontal. A tie,
// as with a single page, counts as vertical, and so does any document.
bool KivoStandardCourseView::whiteboardIsHorizontal() {
    KivoWhiteboard* board = whiteboard();
    if (!board || hasFile())
        return false;
    const float width = float(this->width());
    const float height = float(this->height());
    const float pages = float(KivoCoursewareView::pageCount());
    // Without a size, an aspect or pages there is nothing to compare.
    if (board->aspectHeight == 0 || height <= 0 || pages <= 0)
        return false;
    const float ratio = float(board->aspectWidth) / float(board->aspectHeight);
    const float sideBySide = width * pages / height;
    const float stacked = width / (height * pages);
    return std::fabs(stacked - ratio) > std::fabs(sideBySide - ratio);
}

unsigned KivoStandardCourseView::pageCount() {
    if (hasFile()) {
        // A negative count would turn into a huge number as unsigned, so it is reported as 0.
        const int pages = m_fileModel->d_func()->pageCount(QString());
        return pages > 0 ? unsigned(pages) : 0u;
    }
    return KivoCoursewareView::pageCount();
}

int KivoStandardCourseView::currentPage() {
    return int(m_currentPage);
}

void KivoStandardCourseView::onCurrentPageChanged(int page) {
    if (page == int(m_currentPage))
        return;
    m_currentPage = quint32(page);
    emit currentPageChanged(page);
}

// Gives the top of a page as a fraction of the whole document length. The length is maximum plus
// pageStep, because a scroll bar's maximum leaves out the last viewport: with maximum 8100 and
// pageStep 900, a page starting at 1800 gives 1800 / 9000 = 0.2. Without a document view, a bar or
// a length it gives 0.
float KivoStandardCourseView::fileViewScrollValueFromPage(int page) {
    if (!m_docsView)
        return 0.0f;
    QScrollBar* bar = getScrollBar(m_docsView);
    if (!bar)
        return 0.0f;
    const int y = int(m_docsView->yPositionForPage(page));
    const int range = bar->maximum() + bar->pageStep();
    if (range <= 0)
        return 0.0f;
    return float(y) / float(range);
}

void KivoStandardCourseView::nextPage() {
    turnPage(+1);
}

void KivoStandardCourseView::prevPage() {
    turnPage(-1);
}

// Moves one page on (+1) or back (-1) and does nothing at either end. With a document the document
// turns its own page and the whiteboard is then scrolled to it; without one the whiteboard
// position alone decides the page.
void KivoStandardCourseView::turnPage(int direction) {
    if (!modelValid())
        return;
    if (hasFile()) {
        KivoFileModelPrivate* file = m_fileModel->d_func();
        if (direction > 0 ? !file->canGoToNextPage() : !file->canGoToPreviousPage())
            return;
        // Read before the move, so that page + direction names the target whether or not the
        // document has updated its current page by the time scroll runs.
        const int page = file->currentPage();
        if (direction > 0)
            file->goToNextPage();
        else
            file->goToPreviousPage();
        scroll(horizontalScrollValue(), fileViewScrollValueFromPage(page + direction));
        return;
    }
    const unsigned pages = pageCount();
    const int target = currentPage() + direction;
    if (pages == 0 || target < 1 || unsigned(target) > pages)
        return;
    // One page is an equal share of the whiteboard: with 4 pages a step is 0.25, so going on from
    // 0.25 leads to 0.5.
    const float step = float(direction) / float(pages);
    scrollWhiteboardToModel([step](float x) { return x + step; });
}

void KivoStandardCourseView::flipPage(unsigned page) {
    // Pages count from 1. Page 0 is refused here, as page - 1 below would wrap around in unsigned
    // arithmetic.
    if (!modelValid() || page == 0)
        return;
    if (hasFile()) {
        KivoFileModelPrivate* file = m_fileModel->d_func();
        if (file->pageCount(QString()) < int(page))
            return;
        file->setCurrentPage(int(page), false);
        // Asks the document for its page again instead of using the argument, so the whiteboard
        // follows the page the document really took.
        scroll(horizontalScrollValue(), fileViewScrollValueFromPage(file->currentPage()));
        return;
    }
    const unsigned pages = pageCount();
    if (pages < page)
        return;
    // The current fraction is ignored, since the target is absolute: page 3 of 4 starts at 2 / 4 =
    // 0.5.
    scrollWhiteboardToModel(
        [page, pages](float) { return float(page - 1) / float(pages); });
}

void KivoStandardCourseView::setScaleFactor(double factor) {
    KivoCoursewareView::setScaleFactor(factor);
}

void KivoStandardCourseView::initFromModel(KivoWhiteboardModel* model) {
    // Must come first: it cuts the old connections and sets m_fileModel, on which hasFile() below
    // depends.
    resetViewFromModel(model);
    if (!model)
        return;
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(model);
    if (KivoWhiteboard* board = d ? d->getWhiteboard(QString()) : nullptr) {
        m_whiteboard = board;
        connect(board, &KivoWhiteboard::scrolledNotify, this,
                &KivoCoursewareView::onWhiteboardScrollValueChanged, Qt::UniqueConnection);
    }
    if (hasFile()) {
        KivoFileModelPrivate* file = m_fileModel->d_func();
        // Seeded without emitting currentPageChanged; later changes arrive through
        // onCurrentPageChanged. The lower bound keeps a negative page from wrapping in the
        // unsigned field.
        m_currentPage = quint32(std::max(0, file->currentPage()));
        connect(file, &KivoFileModelPrivate::currentPageChanged_doc, this,
                &KivoStandardCourseView::onCurrentPageChanged, Qt::UniqueConnection);
    } else {
        m_currentPage = quint32(std::max(0, KivoCoursewareView::currentPage()));
    }
}

void KivoStandardCourseView::resetViewFromModel(KivoWhiteboardModel* model) {
    // The previous whiteboard and document must no longer drive this view.
    if (m_fileModel)
        disconnect(m_fileModel->d_func(), nullptr, this, nullptr);
    if (m_whiteboard)
        disconnect(m_whiteboard.data(), nullptr, this, nullptr);
    if (!model) {
        m_ui->removeCanvasView();
        delete m_docsView;
        m_docsView = nullptr;
        return;
    }
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(model);
    // currentExcelSheet() is virtual, so a spreadsheet view gets the canvas of its own sheet here.
    m_canvas = d ? d->getWhiteboardCanvas(currentExcelSheet()) : nullptr;
    // Assigned before the direction is worked out and the layers are built, because
    // whiteboardIsHorizontal, getScrollBar and initDocsView all depend on whether there is a file.
    m_fileModel = model->fileModel();
    if (m_canvas)
        m_canvas->setContentDirection(whiteboardIsHorizontal() ? Qt::Horizontal : Qt::Vertical);
    initCanvas();
    initDocsView();
}

void KivoStandardCourseView::initCanvas() {
    KivoWhiteboardCanvasView* view = m_ui->replaceCanvasView(m_canvas, this);
    if (!view)
        return;
    if (QScrollBar* bar = getScrollBar(view)) {
        connect(bar, &QScrollBar::valueChanged, this,
                &KivoStandardCourseView::onCanvasLocalScrollValueChangedByMouseEvent);
    }
}

void KivoStandardCourseView::initDocsView() {
    if (m_docsView) {
        m_docsView->clearCache();
        delete m_docsView;
        m_docsView = nullptr;
    }
    if (!hasFile()) {
        KIVO_WB_INFO(Log::WhiteboardView()) << "nullptr";
        return;
    }
    auto* docs = new KivoDocsView(m_ui->stackFrame);
    m_docsView = docs;
    docs->setObjectName(QStringLiteral("pdfview"));
    docs->enableLoading(false);
    // The document's own bars stay hidden but still hold its range and position.
    // updateScrollBarStatus copies that range to the canvas view, which shows a bar in their
    // place.
    docs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    docs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    docs->setZoomMode(KivoDocsView::FitToWidth);
    docs->setPageMode(KivoDocsView::MultiPage);
    // Without margins and page spacing no gaps add to the document's length, which the scroll
    // fractions are measured against.
    docs->setDocumentMargins(QMargins(0, 0, 0, 0));
    docs->setPageSpacing(0);
    docs->setFileModel(m_fileModel->d_func());
    docs->setBackgroundBrush(QBrush(Qt::white, Qt::SolidPattern));
    m_ui->stackedLayout->addWidget(docs);

    // The bar is also the context of the connection, so the lambda goes away together with the
    // document view.
    if (QScrollBar* documentBar = getScrollBar(docs)) {
        // A new document range keeps the canvas layer's relative position.
        connect(documentBar, &QScrollBar::rangeChanged, documentBar,
                [this, documentBar](int, int max) {
                    if (!modelValid())
                        return;
                    QScrollBar* canvasBar = getScrollBar(canvasView());
                    if (!canvasBar)
                        return;
                    // Uses the new maximum from the signal: a canvas bar at 300 of 1200 puts a
                    // document with maximum 4000 at 1000. A canvas that cannot scroll puts the
                    // document at its top.
                    documentBar->setValue(
                        canvasBar->maximum() <= 0
                            ? 0
                            : int(double(canvasBar->value()) / canvasBar->maximum() * max));
                });
    }
    connect(docs, &KivoDocsView::renderReady_doc, this, &KivoStandardCourseView::onPdfRenderReady);
    connect(docs, &KivoDocsView::sizeChanged_doc, this, &KivoStandardCourseView::onPdfSizeChanged);
    adjustSize();
}

bool KivoStandardCourseView::scrollBarEnabled(Qt::Orientation) {
    return false;
}

void KivoStandardCourseView::setScrollBarEnabled(Qt::Orientation orientation, bool enabled) {
    if (orientation != Qt::Vertical || !hasFile())
        return;
    // The flag is stored first, because updateScrollBarStatus reads it to decide whether the bar
    // is shown.
    KivoCoursewareView::setScrollBarEnabled(orientation, enabled);
    updateScrollBarStatus(orientation);
}

// Hands the document bar's range to the canvas view and decides whether a bar is shown there. It
// stays hidden for an image that fits the view and for kPresentationDocument, whatever the flag
// says.
void KivoStandardCourseView::updateScrollBarStatus(Qt::Orientation orientation) {
    KivoWhiteboardCanvasView* view = canvasView();
    if (!m_docsView || !view || !hasFile())
        return;
    QScrollBar* documentBar = m_docsView->verticalScrollBar();
    KivoFileModelPrivate* file = m_fileModel->d_func();
    const int type = file->documentType();
    const bool fittingImage =
        type == kImageDocument && !file->isImageNeedScroll(1, m_docsView->size());
    const bool enabled = orientation == Qt::Vertical ? m_verticalScrollBarEnabled
                                                      : m_horizontalScrollBarEnabled;
    const bool shown = !fittingImage && type != kPresentationDocument && enabled;
    view->enableScrollBar(orientation, shown, documentBar->minimum(), documentBar->maximum(),
                          documentBar->pageStep());
    view->syncScrollValue(orientation, false);
}

// Moves the document to the same relative place as the canvas. It scales by the two maxima, not by
// full lengths, so both layers reach their ends together even if their lengths differ: 300 of 1200
// becomes 1000 of 4000, and 1200 becomes 4000.
void KivoStandardCourseView::setPdfScrollBarValue(int canvasValue) {
    QScrollBar* canvasBar = getScrollBar(canvasView());
    if (!modelValid() || !m_docsView || !canvasBar)
        return;
    QScrollBar* documentBar = getScrollBar(m_docsView);
    if (!documentBar)
        return;
    const int canvasMaximum = canvasBar->maximum();
    // Avoids dividing by zero when the canvas content fits its view.
    if (canvasMaximum <= 0) {
        documentBar->setValue(0);
        return;
    }
    documentBar->setValue(
        qRound(double(canvasValue) / canvasMaximum * documentBar->maximum()));
}

// Gives the fixed-ratio layout the shape of the content. An image that needs no scrolling uses its
// scaled size, a document laid out like slides uses its first page, and other documents leave the
// layout as it is.
void KivoStandardCourseView::updatePdfViewAspectRatio() {
    if (!modelValid() || !m_docsView || !fileModel())
        return;
    KivoFileModelPrivate* file = m_fileModel->d_func();
    KivoFixedAspectRatioLayout* layout = m_ui->aspectLayout;
    if (file->isLoadImage() && !file->isImageNeedScroll(1, QSize())) {
        // The sizer reads m_scaleFactor each time it is called, so a later zoom counts without
        // registering it again.
        m_docsView->registerSmallImageSizer([this](QSizeF size) { return size * m_scaleFactor; });
        const QSizeF scaled = m_docsView->scaledDocumentSize();
        const QSize rounded(qRound(scaled.width()), qRound(scaled.height()));
        // A size that rounds to zero has no usable ratio, so the layout keeps the one it had.
        if (rounded.width() <= 0 || rounded.height() <= 0)
            return;
        // A small image no wider than the view is kept from being stretched to fill it. The layout
        // gets the image's share of the fitted size: 400 by 300 against a fit of 1200 by 900 gives
        // one third on each axis.
        if (file->isSmallImage(1) && width() >= rounded.width()) {
            const QSize fit =
                KivoFixedAspectRatioLayout::calcuAspectSize(size(), rounded, QMargins());
            if (fit.width() > 0 && fit.height() > 0) {
                layout->enableFixedSizeRatio(
                    true, QSizeF(double(rounded.width()) / fit.width(),
                                 double(rounded.height()) / fit.height()));
            }
        }
        layout->setAspectRatio(rounded);
    } else if (file->isLikePPT()) {
        const QSizeF page = file->realPageSize(1, QString());
        layout->setAspectRatio(QSize(qRound(page.width()), qRound(page.height())));
    }
}

void KivoStandardCourseView::onPdfRenderReady() {
    if (hasFile())
        updatePdfViewAspectRatio();
}

void KivoStandardCourseView::onPdfSizeChanged(QRect viewRect, QSize contentSize, int scrollMin,
                                              int scrollMax, int scrollStep) {
    KIVO_WB_INFO(Log::Course())
        << QStringLiteral("[%1] view size: (%2 * %3), content size: (%4 * %5), scroll range: "
                          "[%6 - %7], scroll step: %8")
               .arg(QStringLiteral("onPdfSizeChanged"))
               .arg(viewRect.width())
               .arg(viewRect.height())
               .arg(contentSize.width())
               .arg(contentSize.height())
               .arg(scrollMin)
               .arg(scrollMax)
               .arg(scrollStep);
    // A new document size brings a new range, which the bar on the canvas view must take over.
    if (canvasView() && hasFile())
        updateScrollBarStatus(Qt::Vertical);
}

bool KivoStandardCourseView::syncWhiteboardScrollValueToView(float horizontal, float vertical,
                                                             bool /*changedByRemote*/) {
    KivoWhiteboardCanvasView* view = canvasView();
    if (!view || !modelValid())
        return false;
    QScrollBar* bar = getScrollBar(view);
    if (!bar)
        return false;
    const float fraction = boundedFraction(whiteboardIsHorizontal() ? horizontal : vertical);
    // setValue emits valueChanged before it returns, which runs
    // onCanvasLocalScrollValueChangedByMouseEvent. That still moves the document layer, but with
    // the flag set scroll() does not publish the position back to the whiteboard.
    m_syncingScrollToView = true;
    // Turns the fraction of the whole length into a bar value: maximum 2700 and pageStep 900 at
    // 0.5 give 1800. A fraction of 1 gives 3600, which the bar itself limits to 2700.
    bar->setValue(int(float(bar->maximum() + bar->pageStep()) * fraction));
    m_syncingScrollToView = false;
    // With a document, page changes come from its own signal through onCurrentPageChanged, not
    // from the scroll position.
    if (hasFile())
        return true;
    const int page = KivoCoursewareView::currentPage();
    if (page != int(m_currentPage)) {
        m_currentPage = quint32(std::max(0, page));
        emit currentPageChanged(page);
    }
    return true;
}

void KivoStandardCourseView::onCanvasLocalScrollValueChangedByMouseEvent(int value) {
    KivoWhiteboardCanvasView* view = canvasView();
    // While the content is being resized the bar moves without a scroll by the user, and such
    // values must not reach the whiteboard.
    if (!modelValid() || !view || view->isResizingContent())
        return;
    QScrollBar* bar = getScrollBar(view);
    if (!bar)
        return;
    const int maximum = bar->maximum();
    setPdfScrollBarValue(value);
    const int range = maximum + bar->pageStep();
    if (range <= 0)
        return;
    // The reverse of the sum in syncWhiteboardScrollValueToView: value 900 with maximum 2700 and
    // pageStep 900 gives 0.25.
    const float fraction = float(double(value) / double(range));
    scrollWhiteboardToModel([fraction](float) { return fraction; });
}

bool KivoStandardCourseView::eventFilter(QObject* watched, QEvent* event) {
    KivoWhiteboardCanvasView* view = canvasView();
    // A new size can change the paging axis, so the direction is settled before graphics are
    // loaded for the position. Resizes of a hidden canvas are skipped here; showEvent catches up
    // on them.
    if (view && watched == view && event->type() == QEvent::Resize && view->isVisible()) {
        resetCanvasDirection();
        loadGraphicsWithCurrentScroll();
    }
    // Returns false, so the canvas view still handles its own event.
    return QObject::eventFilter(watched, event);
}

void KivoStandardCourseView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
}

void KivoStandardCourseView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The aspect ratio depends on this view's new size when a small image is shown, so it is
    // renewed before the scale is applied.
    updatePdfViewAspectRatio();
    m_ui->updateScale();
}

void KivoStandardCourseView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Direction and graphics may be out of date, because the event filter ignores resizes while
    // the canvas is hidden.
    resetCanvasDirection();
    loadGraphicsWithCurrentScroll();
}

void KivoStandardCourseView::resetCanvasDirection() {
    if (!m_canvas)
        return;
    m_canvas->setContentDirection(whiteboardIsHorizontal() ? Qt::Horizontal : Qt::Vertical);
    m_ui->adjustCanvasViewSize();
}

// Shows the canvas that canvas() now names, for instance after a sheet switch. The scene is set
// first, since the content size and the graphics loaded afterwards belong to it.
void KivoStandardCourseView::updateCanvas() {
    KivoWhiteboardCanvasView* view = canvasView();
    if (!view)
        return;
    view->setScene(canvas());
    view->adjustContentSize();
    loadGraphicsWithCurrentScroll();
}

}  // namespace KIVOWHITEBOARDVIEW
