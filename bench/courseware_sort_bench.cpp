// The cloud-disk list: 5000 rows (one in ten a folder) sorted by size,
// folders first, through the list's own table model, against a
// QStandardItemModel holding the same values under the same roles; both
// behind the list's proxy, so the comparison is the same lessThan and the
// figure is the cost of the source models.
#include <benchmark/benchmark.h>

#include "qt_benchmark_main.h"

#include <QGuiApplication>
#include <QStandardItemModel>
#include <QVector>

#include "common/log/log_channels.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"

namespace {

constexpr int kRows = 5000;

struct Row {
    bool folder;
    unsigned long long size;
    unsigned long long time;
};

// The same pseudo-random rows for both sides, made before timing.
QVector<Row> makeRows() {
    QVector<Row> rows;
    unsigned long long seed = 88172645463325252ull;
    for (int i = 0; i < kRows; ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        const bool folder = i % 10 == 0;
        rows.push_back({folder, folder ? 0 : seed % 500'000'000ull, seed % 1'700'000'000ull});
    }
    return rows;
}

// Sorts by size once per iteration; going back to the source order is not timed.
void sortBySize(benchmark::State& state, TCoursewareListProxyModel& proxy) {
    for (auto _ : state) {
        state.PauseTiming();
        proxy.sort(-1);
        state.ResumeTiming();
        proxy.sort(TCoursewareListModel::kSizeColumn, Qt::AscendingOrder);
        benchmark::DoNotOptimize(proxy.index(0, 0));
    }
}

void BM_CoursewareSortBySize_Kivo(benchmark::State& state) {
    Log::setChannels(Log::Channels());
    QVector<DocumentModel> documents;
    const QVector<Row> rows = makeRows();
    for (int i = 0; i < rows.size(); ++i) {
        DocumentModel doc(new KivoDocumentModelQt);
        doc->setId(QString::number(i));
        doc->setTitle(QStringLiteral("file %1").arg(i));
        doc->setOriginalFileType(
            KivoHallaDCDocumentType(rows[i].folder ? kDocumentTypeFolder : kDocumentTypePdf));
        doc->setFileSize(rows[i].size);
        doc->setDate(rows[i].time);
        documents.push_back(doc);
    }
    TCoursewareListModel model;
    model.addDocuments(documents);
    TCoursewareListProxyModel proxy;
    proxy.setDynamicSortFilter(false);
    proxy.setSourceModel(&model);
    sortBySize(state, proxy);
}
BENCHMARK(BM_CoursewareSortBySize_Kivo)->Unit(benchmark::kMillisecond);

void BM_CoursewareSortBySize_Ref(benchmark::State& state) {
    const QVector<Row> rows = makeRows();
    QStandardItemModel model(rows.size(), TCoursewareListModel::kColumnCount);
    for (int i = 0; i < rows.size(); ++i) {
        auto* item = new QStandardItem(QStringLiteral("file %1").arg(i));
        item->setData(rows[i].folder ? kDocumentTypeFolder : kDocumentTypePdf,
                      TCoursewareListModel::kFileTypeRole);
        item->setData(rows[i].size, TCoursewareListModel::kFileSizeRole);
        item->setData(rows[i].time, TCoursewareListModel::kUploadTimeRole);
        model.setItem(i, TCoursewareListModel::kSizeColumn, item);
    }
    TCoursewareListProxyModel proxy;
    proxy.setDynamicSortFilter(false);
    proxy.setSourceModel(&model);
    sortBySize(state, proxy);
}
BENCHMARK(BM_CoursewareSortBySize_Ref)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks<QGuiApplication>(argc, argv);
}
