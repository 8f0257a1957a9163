// The standard courseware view on real models: pages of a plain whiteboard
// through its shared scroll position, and a document whose page layer and
// canvas layer follow a remote scroll without writing it back.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <memory>

#include "model/kivo_file_model.h"
#include "model/kivo_file_model_p.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "support/courseware_models.h"
#include "testing/qt_wait.h"
#include "view/courseware/kivo_courseware_base_ui_data.h"
#include "view/courseware/standard/kivo_standard_course_view.h"
#include "view/docs/kivo_docs_view.h"
#include "view/kivo_fixed_ratio_layout.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

using namespace KIVOWHITEBOARDVIEW;

namespace {

constexpr quint64 kBoardId = 4242;

// The whiteboard's aspect is that of all its pages together; the canvas
// stretches the view by it.
void setAspect(KivoWhiteboardModel* model, QSize aspect, float vertical = 0.0f) {
    // Board and canvas each hold the aspect, so both are set here to the same size. Call this
    // before the view gets the model, so that the first layout already sees the final proportions
    // and scroll position.
    KivoWhiteboard* board = courseware_testing::whiteboardOf(model);
    board->aspectWidth = quint32(aspect.width());
    board->aspectHeight = quint32(aspect.height());
    board->vertical = vertical;
    KivoWhiteboardCanvas* canvas = courseware_testing::canvasOf(model);
    canvas->d_func()->init(board->id, QString());
    canvas->setAspectRatio(aspect);
}

// The aspect is that of the whole board, not of one page: five 16:9 pages in a column are 1280 x
// 3600.
std::unique_ptr<KivoWhiteboardModel> plainBoard(int pages, QSize aspect, float vertical) {
    auto model = courseware_testing::plainModel(kBoardId, pages);
    setAspect(model.get(), aspect, vertical);
    return model;
}

// Pages of 400 x 600 (taller than wide, so not shown like slides).
std::unique_ptr<KivoWhiteboardModel> documentBoard(int pages) {
    courseware_testing::DocumentSpec spec;
    spec.sheets = {courseware_testing::Sheet{QString(), pages}};
    spec.pageWidth = 400;
    spec.pageHeight = 600;
    auto model = courseware_testing::documentModel(kBoardId, spec);
    // The board is as wide as one page and as tall as all of them, so three pages make 400 x 1800.
    setAspect(model.get(), QSize(400, 600 * pages));
    return model;
}

// The view as the view widget holds it: laid out in a shown host.
class StandardViewTest : public ::testing::Test {
protected:
    // The model is set only after the host is shown, and the layers get their size through the
    // event loop, hence the wait for a canvas wider than 100. Draining afterwards lets queued work
    // finish, so that spies and call counts started later see only what the test itself causes. A
    // failed ASSERT here leaves this helper, not the calling test.
    void show(KivoWhiteboardModel* model, QSize size = {640, 360}) {
        auto* layout = new QHBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.resize(size);
        host.show();
        view->setModel(model);
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            return view->canvasView() && view->canvasView()->width() > 100;
        }));
        kivo_testing::drainEvents();
    }

    QWidget host;
    // The host owns the view and must be declared before it, since the view is built with the host
    // as parent. Models are locals of the tests and so are destroyed before the view.
    KivoStandardCourseView* view = new KivoStandardCourseView(&host);
};

TEST_F(StandardViewTest, APlainWhiteboardPagesThroughItsScrollPosition) {
    // Five 16:9 pages one under the other.
    auto model = plainBoard(5, {1280, 720 * 5}, 0.4f);
    KivoWhiteboard* board = courseware_testing::whiteboardOf(model.get());
    show(model.get());
    EXPECT_FALSE(view->whiteboardIsHorizontal());
    EXPECT_EQ(view->pageCount(), 5u);
    // The page follows from the scroll position: 0.4 of five pages is two pages above the view, so
    // the third is current.
    EXPECT_EQ(view->currentPage(), 3);
    EXPECT_EQ(view->docsView(), nullptr) << "no document, no page layer";

    QSignalSpy pages(view, &KivoCoursewareView::currentPageChanged);
    view->nextPage();
    // A page starts at the share of pages before it, so page 4 of 5 is at 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(board->vertical, 0.6f);
    EXPECT_EQ(view->currentPage(), 4);
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.first().at(0).toInt(), 4);

    // Page numbers run from 1 to the page count. Numbers outside are ignored rather than clamped,
    // or the position would now be 0.8 or 0.
    view->flipPage(6);
    view->flipPage(0);
    EXPECT_FLOAT_EQ(board->vertical, 0.6f) << "no page 6 nor page 0";
    view->flipPage(1);
    EXPECT_FLOAT_EQ(board->vertical, 0.0f);
    EXPECT_EQ(view->currentPage(), 1);
    view->prevPage();
    EXPECT_FLOAT_EQ(board->vertical, 0.0f) << "nothing before page 1";
    // The last page starts at 4 / 5 = 0.8, and another step forward leaves it there.
    view->flipPage(5);
    view->nextPage();
    EXPECT_FLOAT_EQ(board->vertical, 0.8f) << "nothing after the last page";
}

// The canvas is measured again on its resize alone.
TEST_F(StandardViewTest, TheCanvasIsMeasuredOnItsResizeOnly) {
    auto model = plainBoard(5, {1280, 720 * 5}, 0.0f);
    show(model.get());
    // Showing the view has already measured the canvas, so the log is cleared to count from here.
    kivo_strata_fake_clear_call_log();
    view->canvasView()->repaint();
    kivo_testing::drainEvents();
    EXPECT_EQ(kivo_strata_fake_call_count("kivo_whiteboard_set_viewport_size"), 0);
    // The counterpart of the check above: without it, a canvas that was never measured at all
    // would pass.
    host.resize(800, 450);
    EXPECT_TRUE(kivo_testing::waitUntil(
        [] { return kivo_strata_fake_call_count("kivo_whiteboard_set_viewport_size") > 0; }));
}

TEST_F(StandardViewTest, PagesSideBySideWhenTheWhiteboardIsWide) {
    // Four pages in a row make 5120 x 720. A board wider than tall pages sideways, so page 3 of 4
    // lies at 2 / 4 = 0.5 of the horizontal position and the vertical one stays 0.
    auto model = plainBoard(4, {1280 * 4, 720}, 0.0f);
    KivoWhiteboard* board = courseware_testing::whiteboardOf(model.get());
    show(model.get());
    EXPECT_TRUE(view->whiteboardIsHorizontal());
    EXPECT_EQ(courseware_testing::canvasOf(model.get())->contentDirection(), Qt::Horizontal);
    view->flipPage(3);
    EXPECT_FLOAT_EQ(board->horizontal, 0.5f);
    EXPECT_FLOAT_EQ(board->vertical, 0.0f);
}

TEST_F(StandardViewTest, ARemoteScrollMovesBothLayersAndWritesNothing) {
    auto model = documentBoard(3);
    KivoWhiteboard* board = courseware_testing::whiteboardOf(model.get());
    show(model.get());
    ASSERT_NE(view->docsView(), nullptr);
    EXPECT_FALSE(view->whiteboardIsHorizontal()) << "documents page vertically";
    QScrollBar* canvasBar = view->canvasView()->verticalScrollBar();
    QScrollBar* pageBar = view->docsView()->verticalScrollBar();
    // Both layers need room to scroll. With a maximum of 0 the comparison below would divide by
    // zero.
    ASSERT_GT(canvasBar->maximum(), 0);
    ASSERT_GT(pageBar->maximum(), 0);

    QSignalSpy notices(board, &KivoWhiteboard::scrolledNotify);
    board->onScrolledNotify(kBoardId, 0.0f, 0.5f, 1, true);
    // The position is a share of the whole content, which is the bar's maximum plus one page step.
    // With a maximum of 1640 and a step of 360, 0.5 gives 1000, not 820. The page layer then
    // follows by the share of its own maximum, 1000 / 1640 of it, give or take one for rounding.
    const int expectedCanvas = int((canvasBar->maximum() + canvasBar->pageStep()) * 0.5f);
    EXPECT_EQ(canvasBar->value(), expectedCanvas);
    EXPECT_NEAR(pageBar->value(),
                double(expectedCanvas) / canvasBar->maximum() * pageBar->maximum(), 1.0);
    EXPECT_FLOAT_EQ(board->vertical, 0.5f);
    // A running timer would mean a local scroll waiting to be sent. Moving the two bars for a
    // remote scroll must not start it, or members would scroll each other in turn.
    EXPECT_FALSE(board->scrollTimer->isActive()) << "nothing goes back to the engine";
    for (const QList<QVariant>& notice : notices)
        EXPECT_TRUE(notice.at(2).toBool()) << "no local scroll followed the remote one";
}

TEST_F(StandardViewTest, ADocumentsPagesComeFromItsFileModel) {
    auto model = documentBoard(3);
    KivoWhiteboard* board = courseware_testing::whiteboardOf(model.get());
    show(model.get());
    KivoFileModelPrivate* file = courseware_testing::fileOf(model.get());
    EXPECT_EQ(view->pageCount(), 3u);
    EXPECT_EQ(view->currentPage(), 1);

    // Flipping moves the file model's page and the board's position together: page 3 of 3 starts
    // at 2 / 3, and page 2 at 1 / 3. Page 4 does not exist and changes neither.
    view->flipPage(3);
    EXPECT_EQ(file->currentPage(), 3);
    EXPECT_EQ(view->currentPage(), 3);
    EXPECT_NEAR(board->vertical, 2.0f / 3.0f, 0.01f);
    view->flipPage(4);
    EXPECT_EQ(file->currentPage(), 3);
    view->prevPage();
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_NEAR(board->vertical, 1.0f / 3.0f, 0.01f);

    EXPECT_FALSE(view->scrollBarEnabled(Qt::Vertical));
    view->setScrollBarEnabled(Qt::Vertical, true);
    EXPECT_FALSE(view->scrollBarEnabled(Qt::Vertical)) << "always answers false";
    EXPECT_TRUE(view->canvasView()->isScrollBarEnable(Qt::Vertical));
}

TEST_F(StandardViewTest, ANewModelRebuildsTheLayersAndNullRemovesThem) {
    auto first = documentBoard(3);
    show(first.get());
    // These pointers turn null when their object is deleted. No events are processed between
    // setModel and the checks, so the old layers must be gone by the time it returns.
    QPointer<KivoDocsView> oldPages = view->docsView();
    QPointer<KivoWhiteboardCanvasView> oldCanvas = view->canvasView();

    auto second = plainBoard(2, {1280, 720 * 2}, 0.5f);
    view->setModel(second.get());
    EXPECT_TRUE(oldPages.isNull());
    EXPECT_TRUE(oldCanvas.isNull());
    EXPECT_EQ(view->docsView(), nullptr);
    ASSERT_NE(view->canvasView(), nullptr);
    EXPECT_EQ(view->canvasView()->scene(), courseware_testing::canvasOf(second.get()));

    // The first whiteboard no longer drives this view.
    QSignalSpy pages(view, &KivoCoursewareView::currentPageChanged);
    // The first model is still alive and its board has the same id as the second, so only a
    // dropped connection keeps this scroll from reaching the view.
    courseware_testing::whiteboardOf(first.get())->onScrolledNotify(kBoardId, 0.0f, 0.9f, 1, true);
    EXPECT_EQ(pages.count(), 0);

    view->setModel(nullptr);
    EXPECT_EQ(view->canvasView(), nullptr);
}

}  // namespace

namespace {

struct DocumentCase {
    const char* name;
    int docsType;
    QSize page;
    bool barShownWhenEnabled;
    QSize aspect;        // of the layers' layout; (-1, -1): left alone
    QSizeF fixedRatio;   // (-1, -1): off
};

class StandardViewDocuments : public StandardViewTest,
                              public ::testing::WithParamInterface<DocumentCase> {};

// Which documents show the canvas layer's scroll bar, and the proportions
// the layers keep.
TEST_P(StandardViewDocuments, ScrollBarAndProportionsFollowTheDocumentsKind) {
    const DocumentCase& c = GetParam();
    courseware_testing::DocumentSpec spec;
    spec.docsType = c.docsType;
    spec.sheets = {courseware_testing::Sheet{QString(), 1}};
    spec.pageWidth = c.page.width();
    spec.pageHeight = c.page.height();
    auto model = courseware_testing::documentModel(kBoardId, spec);
    // However wide the whiteboard, a document pages vertically.
    setAspect(model.get(), QSize(1280 * 8, 720));
    show(model.get(), QSize(800, 450));
    EXPECT_FALSE(view->whiteboardIsHorizontal());

    // Each new range of the canvas bar asks the host, when it listens, for its
    // value to follow the page's.
    view->canvasView()->enableScrollValueSyncSignal(true);
    QSignalSpy syncs(view->canvasView(), &KivoWhiteboardCanvasView::scrollValueSyncRequest);
    view->setScrollBarEnabled(Qt::Vertical, true);
    EXPECT_EQ(view->canvasView()->isScrollBarEnable(Qt::Vertical), c.barShownWhenEnabled);
    view->setScrollBarEnabled(Qt::Vertical, false);
    EXPECT_FALSE(view->canvasView()->isScrollBarEnable(Qt::Vertical));
    // One request for switching the bar on and one for switching it off, also for the kinds whose
    // bar stays hidden when enabled.
    ASSERT_EQ(syncs.count(), 2);
    for (const QList<QVariant>& sync : syncs)
        EXPECT_EQ(sync.at(0).value<Qt::Orientation>(), Qt::Vertical);

    KivoFixedAspectRatioLayout* layout = view->uiData()->aspectLayout;
    EXPECT_EQ(layout->aspectRatio(), c.aspect);
    // The fixed ratio is the share of the fitted area that the page fills. For the small image
    // that is 640 / 800 = 0.8 and 320 / 400 = 0.8; a pair of -1 means the page takes the whole
    // fit.
    EXPECT_NEAR(layout->fixedSizeRatio().width(), c.fixedRatio.width(), 1e-6);
    EXPECT_NEAR(layout->fixedSizeRatio().height(), c.fixedRatio.height(), 1e-6);
}

// The four cases pair each document type with a page wider than tall and one taller than wide. In
// both types it is the taller page that gets the scroll bar and leaves the layout's proportions
// alone.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StandardViewDocuments,
    ::testing::Values(
        DocumentCase{"Paged", 8, {400, 600}, true, {-1, -1}, {-1, -1}},
        DocumentCase{"Presentation", 8, {800, 600}, false, {800, 600}, {-1, -1}},
        // Pre-fitted to 640 x 320, shown at that size in the 800 x 400 fit.
        DocumentCase{"SmallImage", 16, {600, 300}, false, {640, 320}, {0.8, 0.8}},
        DocumentCase{"TallImage", 16, {500, 1200}, true, {-1, -1}, {-1, -1}}),
    [](const ::testing::TestParamInfo<DocumentCase>& info) {
        // The name becomes part of the test's name, so it has to be unique among the cases and
        // made of letters, digits or underscores.
        return std::string(info.param.name);
    });

TEST_F(StandardViewTest, UpdateCanvasPutsTheCurrentCanvasBackIntoTheCanvasLayer) {
    auto model = plainBoard(2, {1280, 720 * 2}, 0.0f);
    show(model.get());
    // This only detaches the canvas from the view. The model still holds it, which is how
    // updateCanvas can find it again.
    view->canvasView()->setScene(nullptr);
    view->updateCanvas();
    EXPECT_EQ(view->canvasView()->scene(), courseware_testing::canvasOf(model.get()));
}

}  // namespace
