// One statistics tick of the stream table: the rows of 64 published and 256
// played quality records (createStreamInfosStringData) put into the table's
// model (updateData) under an offscreen QTableView, against filling a
// QStandardItemModel with the same rows under the same kind of view.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_stream_info_model.h"
#include "support/in_room_doubles.h"

namespace {

constexpr int kPublished = 64;
constexpr int kPlayed = 256;

TStreamQualityHash qualities(int count, const char* prefix) {
    TStreamQualityHash hash;
    for (int i = 0; i < count; ++i) {
        TStreamQuality quality;
        quality.width = 1280;
        quality.height = 720;
        quality.videoFps = 15 + i % 10;
        quality.videoKbps = 600.5 + i;
        quality.audioFps = 50;
        quality.audioKbps = 32;
        quality.rtt = 30 + i % 20;
        quality.packetLostRate = i % 3;
        hash.insert(QStringLiteral("mac_%1_u%2_room").arg(prefix).arg(i), quality);
    }
    return hash;
}

struct World {
    World() {
        for (int i = 0; i < kPlayed; ++i)
            members.addMember(QStringLiteral("u%1").arg(i), true, true, i == 0);
        services.addInterface("Sorvel.ITMemberListService", &members);
        TContextEngine::addContext(TContextEngine::kContextTypeServices, &services);
    }
    ~World() { TContextEngine::removeContext(TContextEngine::kContextTypeServices); }
    sorvel_test::FakeMemberListService members;
    TApplicationContext services;
    const TStreamQualityHash published = qualities(kPublished, "aux");
    const TStreamQualityHash played = qualities(kPlayed, "main");
};

World* g_world = nullptr;

void BM_SettingsStreamTable_Kivo(benchmark::State& state) {
    KivoSettingsController controller(nullptr);
    KivoStreamInfoModel model(nullptr);
    model.clear();
    QTableView view;
    view.setModel(&model);
    view.resize(318, 182);
    view.show();
    for (auto _ : state) {
        const QVector<QStringList> rows = controller.createStreamInfosStringData(g_world->published) +
                                          controller.createStreamInfosStringData(g_world->played);
        model.updateData(rows);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_SettingsStreamTable_Kivo);

void BM_SettingsStreamTable_Ref(benchmark::State& state) {
    KivoSettingsController controller(nullptr);
    const QVector<QStringList> rows = controller.createStreamInfosStringData(g_world->published) +
                                      controller.createStreamInfosStringData(g_world->played);
    QStandardItemModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(318, 182);
    view.show();
    for (auto _ : state) {
        model.clear();
        model.setColumnCount(KivoStreamInfoModel::kColumnCount);
        for (const QStringList& row : rows) {
            QList<QStandardItem*> items;
            for (const QString& text : row)
                items << new QStandardItem(text);
            model.appendRow(items);
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_SettingsStreamTable_Ref);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    World world;
    g_world = &world;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
