// What a user sees of a document whiteboard: the standard view grabbed as a
// picture over the real document library. A two-page PDF (page 1 green,
// page 2 blue) scrolled so that the pages meet mid-view, and a red stroke
// drawn along that seam: the pages' colours are on screen, the stroke is
// red along its length and lies on the seam, at zoom 1 and at zoom 2.
#include <gtest/gtest.h>

#include <algorithm>

#include <QHBoxLayout>
#include <QImage>
#include <QScrollBar>

#include "docsview/tests/shared/generated_pdf.h"
#include "model/kivo_file_model_p.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "platform/strata_engine/kivo_whiteboard.h"
#include "support/courseware_models.h"
#include "support/real_docs_library.h"
#include "testing/qt_wait.h"
#include "view/courseware/kivo_courseware_scale_area.h"
#include "view/courseware/standard/kivo_standard_course_view.h"
#include "view/docs/kivo_docs_view.h"
#include "view/docs/kivo_docs_view_p.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

using namespace KIVOWHITEBOARDVIEW;

namespace {

constexpr quint64 kBoardId = 7001;
constexpr QSize kPage(200, 300);

enum class Ink { Other, Green, Blue, Red };

Ink inkOf(QColor c) {
    if (c.red() > 170 && c.green() < 90 && c.blue() < 90)
        return Ink::Red;
    if (c.green() > 110 && c.red() < 60 && c.blue() < 60)
        return Ink::Green;
    if (c.blue() > 130 && c.red() < 60 && c.green() < 60)
        return Ink::Blue;
    return Ink::Other;
}

// One column of the picture: the rows the stroke covers and where green
// (page 1) gives way to blue (page 2).
struct Column {
    int firstRed = -1, lastRed = -1;
    int lastGreen = -1, firstBlue = -1;
};

Column readColumn(const QImage& picture, int x) {
    Column column;
    for (int y = 0; y < picture.height(); ++y) {
        switch (inkOf(picture.pixelColor(x, y))) {
        case Ink::Red:
            if (column.firstRed < 0)
                column.firstRed = y;
            column.lastRed = y;
            break;
        case Ink::Green:
            if (column.firstBlue < 0)
                column.lastGreen = y;
            break;
        case Ink::Blue:
            if (column.firstBlue < 0)
                column.firstBlue = y;
            break;
        case Ink::Other:
            break;
        }
    }
    return column;
}

int count(const QImage& picture, Ink ink) {
    int n = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            n += inkOf(picture.pixelColor(x, y)) == ink;
    return n;
}

class StandardViewPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.error().empty()) << library.error();
        const std::string pdf = docs_testing::FilledPagesPdf({{0, 0.6, 0}, {0, 0, 0.8}}, 1200,
                                                             kPage.width(), kPage.height());
        library.serve("f-picture", "two.pdf", pdf, {kPage, kPage});

        courseware_testing::DocumentSpec spec;
        spec.sheets = {courseware_testing::Sheet{QString(), 2}};
        spec.pageWidth = kPage.width();
        spec.pageHeight = kPage.height();
        spec.loaded = false;
        model = courseware_testing::documentModel(kBoardId, spec);
        // The whiteboard of a document is as tall as its pages.
        KivoWhiteboard* board = courseware_testing::whiteboardOf(model.get());
        board->aspectWidth = quint32(kPage.width());
        board->aspectHeight = quint32(kPage.height() * 2);
        KivoWhiteboardCanvas* canvas = courseware_testing::canvasOf(model.get());
        canvas->d_func()->init(kBoardId, QString());
        canvas->setAspectRatio(QSize(kPage.width(), kPage.height() * 2));

        // Loaded by the real library.
        KivoFileModelPrivate* file = courseware_testing::fileOf(model.get());
        file->setStatus(KivoFileModelPrivate::Null);
        file->setDocsId("f-picture");
        file->load();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return file->status() == KivoFileModelPrivate::Ready; },
            kivo_testing::kPhaseDeadlineMs))
            << library.fake().Requests();
        ASSERT_EQ(file->pageCount(), 2);

        auto* layout = new QHBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.resize(400, 300);
        host.show();
        view->setModel(model.get());
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            return view->canvasView() && view->docsView() && view->canvasView()->width() > 100;
        }));
    }

    // Waits until every part of a page in sight has its image for the width
    // it is shown at (the library splits tall pages in parts).
    bool pagesRendered() {
        return kivo_testing::waitUntil(
            [&] {
                KivoDocsViewPrivate* d = view->docsView()->d_func();
                QMutexLocker locker(&d->m_lock);
                int shown = 0;
                for (auto it = d->m_virtualPageRects.cbegin(); it != d->m_virtualPageRects.cend();
                     ++it) {
                    if (!it->intersects(d->m_viewport))
                        continue;
                    ++shown;
                    const auto cached = d->m_pageImages.constFind(it.key());
                    if (cached == d->m_pageImages.constEnd() || cached->width != it->width())
                        return false;
                }
                return shown > 0;
            },
            kivo_testing::kPhaseDeadlineMs);
    }

    // The stroke and the seam in the columns the stroke crosses.
    void expectStrokeOnTheSeam(const QImage& picture, const char* zoom) {
        ASSERT_GT(count(picture, Ink::Green), 200) << zoom << ": page 1's pixels";
        ASSERT_GT(count(picture, Ink::Blue), 200) << zoom << ": page 2's pixels";
        int columns = 0;
        const int step = picture.width() / 20;
        for (int x = picture.width() / 5; x < picture.width() * 4 / 5; x += step) {
            const Column c = readColumn(picture, x);
            ASSERT_GE(c.firstRed, 0) << zoom << ": no red in column " << x;
            EXPECT_LE(c.lastRed - c.firstRed, 12) << zoom << ": a stroke, not a block";
            EXPECT_GE(c.lastGreen, 0) << zoom << ": page 1 above, column " << x;
            EXPECT_GE(c.firstBlue, 0) << zoom << ": page 2 below, column " << x;
            EXPECT_NEAR(c.lastGreen, c.firstRed - 1, 2) << zoom << ": column " << x;
            EXPECT_NEAR(c.firstBlue, c.lastRed + 1, 2) << zoom << ": column " << x;
            ++columns;
        }
        EXPECT_GE(columns, 10);
    }

    kivo_whiteboard_testing::RealDocsLibrary library;
    std::unique_ptr<KivoWhiteboardModel> model;
    QWidget host;
    KivoStandardCourseView* view = new KivoStandardCourseView(&host);
};

TEST_F(StandardViewPicture, TheStrokeLiesOnThePagesItWasDrawnOverAtEveryZoom) {
    KivoWhiteboard* board = courseware_testing::whiteboardOf(model.get());
    KivoWhiteboardCanvas* canvas = courseware_testing::canvasOf(model.get());
    // Scrolled (as by another member) so that the pages meet mid-view.
    board->onScrolledNotify(kBoardId, 0.0f, 0.375f, 1, true);
    ASSERT_TRUE(pagesRendered());

    // The seam is at the scene's half height; the stroke runs along it.
    const QRectF scene = canvas->sceneRect();
    const int seam = int(scene.height() / 2);
    QList<QVariant> points;
    for (int x = 20; x <= int(scene.width()) - 20; x += 20)
        points.append(QPoint(x, seam));
    canvas->d_func()->updateItem(
        9001, KIVO_WHITEBOARD_GRAPHIC_PATH,
        {{"color", 0xFFFF0000u}, {"size", 4u}, {"zorder", quint64(1)}, {"pos", QPointF()},
         {"operator_id", "u2"}, {"operator_name", "Peer"}},
        points);
    kivo_testing::drainEvents();
    expectStrokeOnTheSeam(view->grab().toImage(), "zoom 1");

    view->setScaleFactor(2.0);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return view->docsView()->width() >= 2 * 400 - 2; }))
        << "the layers grow with the zoom";
    // Panned down to the middle of the zoomed content, where the seam is.
    view->setScaleYOffset(0.0, true);
    view->setScaleYOffset(0.5, true);
    ASSERT_TRUE(pagesRendered());
    kivo_testing::drainEvents();
    expectStrokeOnTheSeam(view->grab().toImage(), "zoom 2");
    // The zoomed frame pans under the thin floating bars, not the platform's.
    auto* area = view->findChild<KIVOWHITEBOARDVIEW::KivoCoursewareScaleArea*>();
    ASSERT_NE(area, nullptr);
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        ASSERT_TRUE(bar->isVisible());
        EXPECT_LE(std::min(bar->width(), bar->height()), 6);
    }
}

}  // namespace
