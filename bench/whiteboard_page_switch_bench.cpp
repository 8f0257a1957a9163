// Whiteboard page switch: a document whiteboard of 50 pages, every page's
// image already in the page view's cache, shown by the standard courseware
// view at 640 x 480. One iteration turns to each page in order (flipPage)
// and paints the whole view once per page into an offscreen image, against
// QPainter::drawPixmap of 50 page images of the shown size into a QImage of
// the view's size, one per page.
#include <benchmark/benchmark.h>

#include "qt_widget_benchmark_main.h"

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "model/kivo_file_model_p.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "support/courseware_models.h"
#include "support/recording_docs_api.h"
#include "view/courseware/standard/kivo_standard_course_view.h"
#include "view/docs/kivo_docs_view.h"
#include "view/docs/kivo_docs_view_p.h"

namespace {

using namespace KIVOWHITEBOARDVIEW;

constexpr int kPages = 50;
constexpr QSize kView(640, 480);
constexpr QSize kPage(400, 600);

QPixmap pageImage(int page, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(QColor::fromHsv((page * 37) % 360, 180, 220));
    QPainter painter(&pixmap);
    painter.fillRect(QRect(QPoint(20, 20 + page * 8), QSize(size.width() - 40, 12)), Qt::black);
    return pixmap;
}

void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The standard view over a 50-page document whose images are all cached at
// the width they are drawn at, so a page switch asks for nothing.
struct CachedDocumentView {
    CachedDocumentView() {
        courseware_testing::DocumentSpec spec;
        spec.sheets = {courseware_testing::Sheet{QString(), kPages}};
        spec.pageWidth = kPage.width();
        spec.pageHeight = kPage.height();
        model = courseware_testing::documentModel(1, spec);
        KivoWhiteboard* board = courseware_testing::whiteboardOf(model.get());
        board->aspectWidth = quint32(kPage.width());
        board->aspectHeight = quint32(kPage.height() * kPages);
        auto* layout = new QHBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new KivoStandardCourseView(&host);
        layout->addWidget(view);
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.resize(kView);
        host.show();
        view->setModel(model.get());
        settle();
        KivoDocsView* docs = view->docsView();
        KivoDocsViewPrivate* d = docs->d_func();
        d->setCacheCount(kPages);
        for (int page = 1; page <= kPages; ++page) {
            const QRect rect = d->m_virtualPageRects.value(page);
            pixmaps.push_back(pageImage(page, rect.size()));
            docs->setPageImageCache(QString(), uint(page), pixmaps.back());
        }
        settle();
        library.clearCalls();
    }

    // Page requests land here instead of the document library.
    kivo_whiteboard_testing::RecordingDocsApi library;
    std::unique_ptr<KivoWhiteboardModel> model;
    QWidget host;
    KivoStandardCourseView* view = nullptr;
    std::vector<QPixmap> pixmaps;
};

void BM_PageSwitch_Kivo(benchmark::State& state) {
    CachedDocumentView shown;
    QImage target(shown.view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (unsigned page = 1; page <= unsigned(kPages); ++page) {
            shown.view->flipPage(page);
            shown.view->render(&target);
        }
        benchmark::DoNotOptimize(target.constBits());
    }
    if (!shown.library.calls().filter(QStringLiteral("page ")).isEmpty())
        state.SkipWithError("a page was asked for: the cache did not hold every page");
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_PageSwitch_Kivo)->Unit(benchmark::kMillisecond);

void BM_PageSwitch_Ref(benchmark::State& state) {
    std::vector<QPixmap> pixmaps;
    for (int page = 1; page <= kPages; ++page)
        pixmaps.push_back(pageImage(page, QSize(kView.width(), kView.width() * 3 / 2)));
    QImage target(kView, QImage::Format_ARGB32_Premultiplied);
    const QRectF shownPart(0, 0, kView.width(), kView.width() * 3 / 2);
    for (auto _ : state) {
        for (const QPixmap& pixmap : pixmaps) {
            QPainter painter(&target);
            painter.fillRect(target.rect(), Qt::white);
            painter.drawPixmap(shownPart, pixmap, QRectF(pixmap.rect()));
        }
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_PageSwitch_Ref)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunQtWidgetBenchmarks(argc, argv);
}
