// The open-shares list: the title rule on 10,000 titles (half too wide for
// the 220-px column) against QFontMetrics::elidedText in the middle, and a
// refresh of the list model with 200 shares against a QStandardItemModel
// under a QSortFilterProxyModel sorting by creation time.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include "common/models/share_model.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_model.h"
#include "qt_widget_benchmark_main.h"

namespace {

// One pair of benchmarks shortens titles and the other refreshes a list. The title pair passes the
// same strings, font and width to both functions. The refresh pair loads the same shares again in
// each pass, so replacing the old rows is part of the cost. Test data is made before the timed
// loops.
constexpr int kTitles = 10000;
constexpr int kTitleWidth = 220;
constexpr int kShares = 200;
constexpr int kCreateTimeRole = Qt::UserRole + 1;

QFont listFont() {
    QFont font;
    // A pixel size, unlike a point size, does not scale with screen resolution, so text widths
    // stay comparable with the limit in kTitleWidth.
    font.setPixelSize(14);
    return font;
}

QStringList titles() {
    QStringList out;
    for (int i = 0; i < kTitles; ++i) {
        // Even numbers take the short form and odd ones the long form, so the two cases alternate
        // through the loop.
        out << (i % 2 == 0 ? QStringLiteral("Lesson %1.pptx").arg(i)
                           : QStringLiteral("Quarterly review of the northern sales region %1.xlsx")
                                 .arg(i));
    }
    return out;
}

void BM_ShortTitle_Kivo(benchmark::State& state) {
    const QStringList names = titles();
    const QFontMetrics metrics(listFont());
    for (auto _ : state) {
        for (const QString& name : names)
            benchmark::DoNotOptimize(
                KivoCurrentSharingModuleListModel::toShortTitle(metrics, kTitleWidth, name));
    }
    state.SetItemsProcessed(state.iterations() * kTitles);
}
BENCHMARK(BM_ShortTitle_Kivo)->Unit(benchmark::kMillisecond);

void BM_ShortTitle_Ref(benchmark::State& state) {
    const QStringList names = titles();
    const QFontMetrics metrics(listFont());
    for (auto _ : state) {
        for (const QString& name : names)
            benchmark::DoNotOptimize(metrics.elidedText(name, Qt::ElideMiddle, kTitleWidth));
    }
    state.SetItemsProcessed(state.iterations() * kTitles);
}
BENCHMARK(BM_ShortTitle_Ref)->Unit(benchmark::kMillisecond);

// Creation times in a scattered order, as a share list arrives.
QVector<QSharedPointer<TShareModel>> shares() {
    QVector<QSharedPointer<TShareModel>> out;
    for (int i = 0; i < kShares; ++i) {
        QSharedPointer<TShareModel> share(new TShareModel);
        share->setID(QString::number(100000 + i));
        share->setTitle(QStringLiteral("Shared item %1").arg(i));
        share->setContentType(static_cast<ShareContentType>(1 + i % 3));
        // The remainder is taken before the addition. 7919 and 200 share no factor, so all 200
        // times differ and lie within 200 seconds: i = 0, 1, 2 gives offsets 0, 119 and 38.
        share->setCreateTime(QDateTime::fromSecsSinceEpoch(1800000000 + (i * 7919) % kShares));
        out << share;
    }
    return out;
}

void BM_OpenSharesRefresh_Kivo(benchmark::State& state) {
    const QVector<QSharedPointer<TShareModel>> list = shares();
    KivoCurrentSharingModuleListModel model;
    for (auto _ : state) {
        model.updateModules(list);
        benchmark::DoNotOptimize(model.at(0));
    }
}
BENCHMARK(BM_OpenSharesRefresh_Kivo)->Unit(benchmark::kMicrosecond);

void BM_OpenSharesRefresh_Ref(benchmark::State& state) {
    const QVector<QSharedPointer<TShareModel>> list = shares();
    QStandardItemModel source;
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    proxy.setSortRole(kCreateTimeRole);
    // Set once: the proxy keeps its sort column and, with dynamic sorting on by default, orders
    // the rows that arrive later. Descending puts the newest share first.
    proxy.sort(0, Qt::DescendingOrder);
    for (auto _ : state) {
        // Deletes the items of the previous pass, which the model has owned since appendRow().
        source.clear();
        for (const QSharedPointer<TShareModel>& share : list) {
            auto* item = new QStandardItem(share->getTitle());
            item->setData(share->getCreateTime(), kCreateTimeRole);
            source.appendRow(item);
        }
        benchmark::DoNotOptimize(proxy.index(0, 0));
    }
}
BENCHMARK(BM_OpenSharesRefresh_Ref)->Unit(benchmark::kMicrosecond);

}  // namespace

// Font metrics need a GUI application object, so the benchmarks start through the widget runner.
int main(int argc, char** argv) {
    return RunQtWidgetBenchmarks(argc, argv);
}
