// The document page view on a real file model: where pages go, which
// images it keeps, what it asks for and how it follows and drives the
// model's current page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/kivo_file_model.h"
#include "model/kivo_file_model_p.h"
#include "service/docs/kivo_docs_service.h"
#include "support/recording_docs_api.h"
#include "testing/qt_wait.h"
#include "view/docs/kivo_docs_view.h"
#include "view/docs/kivo_docs_view_p.h"

using namespace KIVOWHITEBOARDVIEW;

namespace {

// Page image requests as they reached the document library.
struct PageRequest {
    QString fileId;
    uint virtualPage;
    double rate;
};

// Keeps the recorded order, so back() is the latest request. A call counts when it splits into
// five fields of which the first is "page": "page doc-1 2 1.5 x" becomes {doc-1, 2, 1.5}, and the
// fifth field is ignored. A file id with a space in it would change the field count and drop the
// call.
std::vector<PageRequest> pageRequests(const kivo_whiteboard_testing::RecordingDocsApi& docs) {
    std::vector<PageRequest> requests;
    for (const QString& call : docs.calls()) {
        const QStringList parts = call.split(' ');
        // The size is tested first, so the indexing that follows stays within the list.
        if (parts.size() == 5 && parts[0] == "page")
            requests.push_back({parts[1], parts[2].toUInt(), parts[3].toDouble()});
    }
    return requests;
}

// One page for documentOf(). With splitOrientation 0 the parts are expected under each other, with
// 1 side by side.
struct PageSpec {
    QSize size;
    // Virtual page sizes; empty: one of the page's size.
    QVector<QSize> parts = {};
    int splitOrientation = 0;
};

// Builds a document with a single sub-file. Page numbers start at 1, and virtual numbers run on
// across pages: two pages of two parts each get 1 and 2, then 3 and 4.
KivoDocumentFileDetailInfo documentOf(int type, const QVector<PageSpec>& pages) {
    KivoDocumentFileDetailInfo info;
    info.fileName = "lesson.pdf";
    info.docsType = type;
    KivoDocumentSubFileInfo sub;
    int virtualNumber = 0;
    for (int i = 0; i < pages.size(); ++i) {
        KivoDocumentPageInfo page;
        page.pageNumber = i + 1;
        page.width = pages[i].size.width();
        page.height = pages[i].size.height();
        page.splitOrientation = pages[i].splitOrientation;
        // Only an empty list falls back to the page's own size. A list holding one part of size 0
        // x 0 is kept as it is, which the test of pages without a size relies on.
        const QVector<QSize> parts =
            pages[i].parts.isEmpty() ? QVector<QSize>{pages[i].size} : pages[i].parts;
        for (const QSize& part : parts)
            page.virtualPages.push_back({++virtualNumber, part.width(), part.height()});
        sub.pages.push_back(page);
    }
    // The sub-file is copied in, so its pages have to be complete by now.
    info.subFiles.push_back(sub);
    return info;
}

// The default of 50 x 50 differs from the page sizes used below, so an image's own width cannot be
// mistaken for the width of its page.
QPixmap solid(QColor color, QSize size = {50, 50}) {
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

constexpr int kPagedType = 2;  // neither slides, sheets, images nor dynamic

// Members are destroyed in reverse order: the view goes first, then the file model it is bound to,
// and the recording library last. A model created inside a test dies before the view does, so the
// view must cope with losing it.
class DocsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        model->setDocsId("doc-1");
        // With the scale pinned, a page unit is one pixel at zoom 1, and the expected rectangles
        // do not depend on the screen.
        view.d_func()->m_dpiScale = 1.0;  // a screen of 72 dots per inch
        // Hidden scroll bars take no room, so the viewport is the full 400 x 300 that the expected
        // numbers assume. Their ranges and values still work.
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(400, 300);
        view.show();
    }

    // The document is set last, so the view is already bound when it becomes ready and has to
    // react to the change.
    void bind(const KivoDocumentFileDetailInfo& document, KivoDocsView::PageMode mode =
                                                              KivoDocsView::MultiPage) {
        view.setPageMode(mode);
        view.setFileModel(model);
        model->setDocument(document);
    }

    // A page that is not laid out gives a null rectangle.
    QRect pageRect(int page) const { return view.d_func()->m_layout.pageRects.value(page); }
    // Grabbing paints the viewport before it returns, so the page requests made by painting can be
    // read straight afterwards.
    QImage picture() { return view.viewport()->grab().toImage(); }

    std::vector<PageRequest> requests() const { return pageRequests(docs); }

    kivo_whiteboard_testing::RecordingDocsApi docs;
    KivoFileModel file;
    KivoFileModelPrivate* model = file.d_func();
    KivoDocsView view;
};

// Margins are 6 on each side. The width is 150 + 12 = 162 and the height 200 + 100 + 12 = 312.
// Page 1 starts at (400 - 100) / 2 = 150, page 2 at (400 - 150) / 2 = 125, and page 2's top is 6 +
// 200.
TEST_F(DocsViewTest, LaysPagesOutCentredUnderEachOtherAtTheZoom) {
    // Created before bind(), since the size is reported while the document is being bound.
    QSignalSpy sizes(&view, &KivoDocsView::sizeChanged_doc);
    bind(documentOf(kPagedType, {{{100, 200}}, {{150, 100}}}));
    EXPECT_EQ(view.viewport()->size(), QSize(400, 300));
    EXPECT_EQ(pageRect(1), QRect(150, 6, 100, 200));
    EXPECT_EQ(pageRect(2), QRect(125, 206, 150, 100));
    EXPECT_EQ(view.d_func()->m_layout.size, QSize(162, 312));
    EXPECT_EQ(view.yPositionForPage(2), 206);
    // A page the document does not have gives position 0.
    EXPECT_EQ(view.yPositionForPage(9), 0);
    ASSERT_FALSE(sizes.isEmpty()) << "a ready document reports its size";
    EXPECT_EQ(sizes.last().at(1).toSize(), QSize(162, 312));
    EXPECT_EQ(sizes.last().at(3).toInt(), 12) << "vertical maximum 312 - 300";
    EXPECT_EQ(view.verticalScrollBar()->pageStep(), 300);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.scaledDocumentSize(), QSizeF(162, 312));
    // The raw size leaves the margins out: the widest page by the sum of the heights.
    EXPECT_EQ(view.rawDocumentSize(), QSizeF(150, 300));

    // The zoom scales the pages but not the margins, so the height becomes 2 * 300 + 12 = 612.
    view.setZoomFactor(2.0);
    EXPECT_EQ(pageRect(1), QRect(100, 6, 200, 400));
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 612 - 300);
}

TEST_F(DocsViewTest, AOnePageDocumentShorterThanTheViewIsCentredVertically) {
    bind(documentOf(kPagedType, {{{300, 100}}}));
    // The offset is (300 - 100) / 2 = 100, and the top margin of 6 is added to it.
    EXPECT_EQ(pageRect(1).top(), 106);
}

// A small first image is pre-fitted to 640 wide (or 400 high), sized by the
// registered sizer and centred in the viewport; what follows starts after
// twice the centring offset.
TEST_F(DocsViewTest, ASmallImageIsPreFittedSizedAndCentred) {
    std::vector<QSizeF> preFits;
    view.registerSmallImageSizer([&](QSizeF size) {
        preFits.push_back(size);
        return size * 0.5;
    });
    // 320 x 100 is pre-fitted to 640 x 200 and halved by the sizer to 320 x 100. Its left is (400
    // - 320) / 2 = 40 and its top 100 + 6. The layout's height is twice the offset of 100, plus
    // 100 for the image and 12 for the margins.
    bind(documentOf(16, {{{320, 100}}}));
    ASSERT_FALSE(preFits.empty());
    EXPECT_EQ(preFits.back(), QSizeF(640, 200)) << "wider than 1.6: 640 wide";
    EXPECT_EQ(pageRect(1), QRect(40, 106, 320, 100));
    EXPECT_EQ(view.d_func()->m_layout.size, QSize(332, 312));

    KivoFileModel square;
    // Unlike in bind(), the document is set before the view gets the model, so the view must also
    // pick up one that is ready already.
    square.d_func()->setDocument(documentOf(16, {{{200, 200}}}));
    view.setFileModel(square.d_func());
    EXPECT_EQ(preFits.back(), QSizeF(400, 400)) << "otherwise 400 high";
}

TEST_F(DocsViewTest, FitToWidthAndFitInViewScaleToTheViewport) {
    view.setDocumentMargins({0, 0, 0, 0});
    bind(documentOf(kPagedType, {{{200, 100}}, {{100, 300}}}));
    // The widest page, 200, sets one scale of 400 / 200 = 2 for both pages, so page 2 becomes 200
    // x 600.
    view.setZoomMode(KivoDocsView::FitToWidth);
    EXPECT_EQ(pageRect(1), QRect(0, 0, 400, 200)) << "the widest page fills the width";
    EXPECT_EQ(pageRect(2), QRect(100, 200, 200, 600));
    view.setPageSpacing(20);
    // Page 2 is limited by its height: 300 - 20 = 280 leaves a scale of 280 / 300, and 100 * 0.933
    // is cut to 93.
    view.setZoomMode(KivoDocsView::FitInView);
    EXPECT_EQ(pageRect(2).size(), QSize(93, 280)) << "room left for the spacing only";
}

TEST_F(DocsViewTest, SplitPagesGetOneRectanglePerPart) {
    view.setDocumentMargins({0, 0, 0, 0});
    // Page 1 is 100 wide and starts at 150, page 2 is 200 wide and starts at 100. The parts of
    // page 2 are numbered 3 and 4, and both lie at its top of 300.
    bind(documentOf(kPagedType, {{{100, 300}, {{100, 100}, {100, 200}}, 0},
                                 {{200, 100}, {{100, 100}, {100, 100}}, 1}}));
    const auto& parts = view.d_func()->m_virtualPageRects;
    EXPECT_EQ(parts.value(1), QRect(150, 0, 100, 100));
    EXPECT_EQ(parts.value(2), QRect(150, 100, 100, 200));
    EXPECT_EQ(parts.value(3), QRect(100, 300, 100, 100));
    EXPECT_EQ(parts.value(4), QRect(200, 300, 100, 100));
    // A black rule across the view at the bottom of each real page.
    view.setBackgroundBrush(Qt::darkGray);
    // Column 10 lies left of both pages, so nothing but the background and the rule can show
    // there. Page 1 covers rows 0 to 299, which puts the rule on row 299.
    const QImage shot = picture();
    EXPECT_EQ(shot.pixelColor(10, 299), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(10, 298), QColor(Qt::darkGray));
}

// The cache is sized for three pages and holds one more; the oldest goes.
TEST_F(DocsViewTest, DeliveriesBeyondTheCacheDropTheOldestPage) {
    bind(documentOf(kPagedType, {{{100, 30}}, {{100, 30}}, {{100, 30}}, {{100, 30}},
                                 {{100, 30}}}));
    // Created after bind(), so it counts the deliveries alone.
    QSignalSpy updates(&view, &KivoDocsView::viewUpdate);
    for (uint page = 1; page <= 5; ++page)
        view.setPageImageCache("doc-1", page, solid(Qt::red));
    const auto* d = view.d_func();
    EXPECT_EQ(d->m_pageImageOrder, (QVector<int>{2, 3, 4, 5}));
    EXPECT_FALSE(d->m_pageImages.contains(1));
    EXPECT_EQ(d->m_pageImages.value(5).width, 100) << "the width it was delivered for";
    EXPECT_EQ(updates.count(), 5);

    // The order is that of first arrival: a new image for page 3 does not make it the youngest.
    view.setPageImageCache("doc-1", 3, solid(Qt::blue));
    EXPECT_EQ(d->m_pageImageOrder, (QVector<int>{2, 3, 4, 5})) << "a listed page keeps its place";

    // Listing page 1 again pushes out page 2, the oldest, even though the null image itself is not
    // stored.
    view.setPageImageCache("doc-1", 1, QPixmap());
    EXPECT_EQ(d->m_pageImageOrder, (QVector<int>{3, 4, 5, 1}));
    EXPECT_FALSE(d->m_pageImages.contains(1)) << "a null image is listed, not kept";
    // Five deliveries, the replacement and the null image: each of them asks for an update.
    EXPECT_EQ(updates.count(), 7);
}

TEST_F(DocsViewTest, AFileDeliveryReplacesTheImageUnlessItIsTheSmallOne) {
    QTemporaryDir dir;
    const QString green = dir.filePath("green.png");
    const QString blue = dir.filePath("blue.jpg");
    {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::green);
        image.save(green, "PNG");
        image.fill(Qt::blue);
        image.save(blue, "JPG");
    }
    // PNG data under a .txt name, so a loader going by the extension would fail.
    const QString named = dir.filePath("not-an-extension.txt");
    QFile::copy(green, named);
    bind(documentOf(kPagedType, {{{100, 30}}, {{100, 30}}}));
    const auto* d = view.d_func();

    view.setImageCache("doc-1", 1, 0, 0, named, false);
    ASSERT_TRUE(d->m_pageImages.contains(1)) << "the format comes from the content";
    // With no entry for the page yet, a file delivery is recorded with width 1, not with the
    // laid-out width of 100.
    EXPECT_EQ(d->m_pageImages.value(1).width, 1);
    EXPECT_EQ(d->m_pageImages.value(1).pixmap.toImage().pixelColor(5, 5), QColor(Qt::green));

    view.setImageCache("doc-1", 1, 0, 0, blue, true);
    EXPECT_EQ(d->m_pageImages.value(1).pixmap.toImage().pixelColor(5, 5), QColor(Qt::green))
        << "the small image does not replace a cached one";
    view.setPageImageCache("doc-1", 2, solid(Qt::red));
    view.setImageCache("doc-1", 2, 0, 0, blue, false);
    EXPECT_EQ(d->m_pageImages.value(2).width, 100) << "the delivered width stays";
    // JPG is lossy, so the blue image is told from the red one by a limit, not by an exact colour.
    EXPECT_LT(d->m_pageImages.value(2).pixmap.toImage().pixelColor(5, 5).red(), 40);

    // A file that cannot be read is treated like a null image: the page is listed without a
    // picture.
    view.setImageCache("doc-1", 3, 0, 0, dir.filePath("missing.png"), false);
    EXPECT_TRUE(d->m_pageImageOrder.contains(3));
    EXPECT_FALSE(d->m_pageImages.contains(3));
}

TEST_F(DocsViewTest, ClearingOrBindingAnotherDocumentDropsTheImages) {
    bind(documentOf(kPagedType, {{{100, 30}}}));
    view.setPageImageCache("doc-1", 1, solid(Qt::red));
    view.clearCache();
    EXPECT_TRUE(view.d_func()->m_pageImages.isEmpty());
    EXPECT_TRUE(view.d_func()->m_pageImageOrder.isEmpty());

    // Fills the cache again, so the rebinding below has something to drop.
    view.setPageImageCache("doc-1", 1, solid(Qt::red));
    KivoFileModel other;
    other.d_func()->setDocument(documentOf(kPagedType, {{{100, 30}}}));
    // The images are keyed by page number alone, so page 1 of the old document would otherwise be
    // shown as page 1 of the new one.
    view.setFileModel(other.d_func());
    EXPECT_TRUE(view.d_func()->m_pageImages.isEmpty()) << "page 1 of another document";
    EXPECT_EQ(view.document(), other.d_func());
}

// What the user sees: the pages' images where the layout puts them, white
// where none arrived yet, each asked for at its rectangle's pixel width.
TEST_F(DocsViewTest, PaintsTheVisiblePagesAndAsksForTheMissingOnes) {
    view.setBackgroundBrush(Qt::darkGray);
    QSignalSpy ready(&view, &KivoDocsView::renderReady_doc);
    QSignalSpy visual(&view, &KivoDocsView::visualPageChanged_doc);
    bind(documentOf(kPagedType, {{{100, 200}}, {{150, 100}}}));
    // Delivered as the document library delivers: through the bridge.
    emit KivoDocsService::instance()->docsFilePageImageAvailable("doc-1", 1, solid(Qt::red));
    // This carries another file's id and must be ignored. If it were taken, page 2 would be blue
    // below instead of white.
    emit KivoDocsService::instance()->docsFilePageImageAvailable("doc-2", 2, solid(Qt::blue));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return view.d_func()->m_pageImages.contains(1); }));
    // The bridge's other delivery is queued behind the first.
    kivo_testing::drainEvents();
    // Forgets what was asked while binding and delivering, so the requests read below come from
    // the painting that follows.
    docs.clearCalls();

    const QImage shot = picture();
    EXPECT_EQ(shot.pixelColor(200, 100), QColor(Qt::red)) << "page 1's image";
    EXPECT_EQ(shot.pixelColor(200, 250), QColor(Qt::white)) << "page 2 waits for its own";
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::darkGray)) << "the background around pages";
    ASSERT_EQ(ready.count(), 1);
    ASSERT_GE(visual.count(), 1);
    EXPECT_EQ(visual.first().at(0).toInt(), 1);

    ASSERT_FALSE(requests().empty());
    const PageRequest asked = requests().back();
    EXPECT_EQ(asked.fileId, "doc-1");
    EXPECT_EQ(asked.virtualPage, 2u);
    // The rate is the device pixel ratio times the rectangle's width over the page's width, here
    // 150 / 150.
    EXPECT_NEAR(asked.rate, qGuiApp->devicePixelRatio() * 150 / 150.0, 1e-6);
    // Reads the record afresh on each call, so the counts add up from the last clearCalls().
    const auto askedFor = [this](uint page) {
        const auto all = requests();
        return std::count_if(all.begin(), all.end(),
                             [page](const PageRequest& r) { return r.virtualPage == page; });
    };
    EXPECT_EQ(askedFor(1), 0) << "page 1 came at its width: not asked again";

    // A zoom makes page 1's image stale: it stays drawn and is asked again.
    view.setZoomFactor(1.5);
    // At 1.5 page 1 is 300 high and ends at row 305, below the viewport. Page 2 is out of sight,
    // so the last request belongs to page 1, at 150 / 100 = 1.5.
    const QImage zoomed = picture();
    EXPECT_EQ(zoomed.pixelColor(200, 100), QColor(Qt::red));
    EXPECT_GE(askedFor(1), 1);
    EXPECT_NEAR(requests().back().rate, qGuiApp->devicePixelRatio() * 1.5, 1e-6);
    EXPECT_EQ(ready.count(), 1) << "once in the view's life";
}

TEST_F(DocsViewTest, ScrollingMovesTheCurrentPageAndTheModelsPageMovesTheView) {
    view.setDocumentMargins({0, 0, 0, 0});
    bind(documentOf(kPagedType, {{{400, 600}}, {{400, 600}}, {{400, 600}}}));
    QSignalSpy pages(model, &KivoFileModelPrivate::currentPageChanged_doc);
    EXPECT_EQ(model->currentPage(), 1);

    // The probe is 40 % down the viewport: row 500 + 120 is on page 2.
    view.verticalScrollBar()->setValue(500);
    EXPECT_EQ(model->currentPage(), 2);
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(view.verticalScrollBar()->value(), 500) << "the user's scrolling is not snapped to the page";
    // The probe is at 450 + 120 = 570, and page 1 reaches down to row 599.
    view.verticalScrollBar()->setValue(450);
    EXPECT_EQ(model->currentPage(), 1) << "row 570 is still page 1";

    // Page 3 starts at 2 * 600 = 1200, within the scroll range of 1800 - 300 = 1500.
    model->setCurrentPage(3, false);
    EXPECT_EQ(view.verticalScrollBar()->value(), 1200);
    EXPECT_EQ(model->currentPage(), 3) << "following the model does not write back";
}

TEST_F(DocsViewTest, TheVisualPageIsTheNextOneWhenTheFirstCoversHalfTheViewOrLess) {
    view.setDocumentMargins({0, 0, 0, 0});
    bind(documentOf(kPagedType, {{{400, 100}}, {{400, 200}}, {{400, 300}}}));
    // A third of the view is not more than half, so the page after the first visible one is taken.
    EXPECT_EQ(view.visualPage(), 2) << "page 1's bottom at 99: r = 100 / 300";
    // Now page 2 is the first visible page and covers two thirds of the view, so it is the visual
    // page itself.
    view.verticalScrollBar()->setValue(100);
    EXPECT_EQ(view.visualPage(), 2) << "page 2's bottom at 299: r = 200 / 300";
}

TEST_F(DocsViewTest, SinglePageModeLaysOutTheCurrentPageOnly) {
    bind(documentOf(kPagedType, {{{100, 200}}, {{150, 100}}}), KivoDocsView::SinglePage);
    EXPECT_EQ(model->currentPage(), 1) << "a current page of 0 is corrected";
    EXPECT_EQ(view.d_func()->m_layout.pageRects.keys(), QList<int>{1});
    model->setCurrentPage(2, false);
    EXPECT_EQ(view.d_func()->m_layout.pageRects.keys(), QList<int>{2});
    // Page 2 is 100 high and would start at 106 if it were centred like a one-page document.
    EXPECT_EQ(pageRect(2).top(), 6) << "only page 1 is centred";
    EXPECT_EQ(view.visualPage(), 2);
}

TEST_F(DocsViewTest, EqualSettingsEmitNothing) {
    QSignalSpy zoom(&view, &KivoDocsView::zoomFactorChanged_doc);
    QSignalSpy spacing(&view, &KivoDocsView::pageSpacingChanged_doc);
    QSignalSpy margins(&view, &KivoDocsView::documentMarginsChanged_doc);
    QSignalSpy mode(&view, &KivoDocsView::zoomModeChanged_doc);
    // These four calls repeat the defaults, so the test also fixes what a new view starts with.
    view.setZoomFactor(1.0);
    view.setPageSpacing(0);
    view.setDocumentMargins({6, 6, 6, 6});
    view.setZoomMode(KivoDocsView::CustomZoom);
    // Zero and NaN are refused, not stored. NaN differs even from itself, so a check for an equal
    // value would not stop it.
    view.setZoomFactor(0);
    view.setZoomFactor(qQNaN());
    EXPECT_EQ(zoom.count() + spacing.count() + margins.count() + mode.count(), 0);
    // A real change shows that the spy is connected and that the silence above means something.
    view.setZoomFactor(2.0);
    ASSERT_EQ(zoom.count(), 1);
    EXPECT_EQ(zoom.first().at(0).toDouble(), 2.0);
}

// Pages and parts of no size are laid out empty and never asked for.
TEST_F(DocsViewTest, PagesOfNoSizeAreNotScaledNorAskedFor) {
    // Page 1 has no size itself, while page 2 has one but its only part has none. Neither may get
    // a virtual rectangle.
    bind(documentOf(kPagedType, {{{0, 0}}, {{100, 100}, {{0, 0}}}}));
    view.setZoomMode(KivoDocsView::FitToWidth);
    view.setZoomMode(KivoDocsView::FitInView);
    // Painting is what asks for images, so the check for no requests needs it.
    picture();
    for (const QRect& rect : view.d_func()->m_layout.pageRects)
        EXPECT_GE(rect.width(), 0);
    EXPECT_TRUE(view.d_func()->m_virtualPageRects.isEmpty());
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(std::isnan(view.scaledDocumentSize().height()));
}

TEST_F(DocsViewTest, ADestroyedDocumentUnbindsTheView) {
    // Created on the heap so that it can be destroyed while the view is still bound to it.
    auto* gone = new KivoFileModel;
    gone->d_func()->setDocument(documentOf(kPagedType, {{{100, 30}}}));
    view.setFileModel(gone->d_func());
    delete gone;
    EXPECT_EQ(view.document(), nullptr);
    EXPECT_EQ(view.visualPage(), 1);
    // (-1, -1) is Qt's invalid size, so having no document can be told from an empty one.
    EXPECT_EQ(view.rawDocumentSize(), QSizeF(-1, -1));
    picture();  // paints nothing and reads no freed model
}

}  // namespace
