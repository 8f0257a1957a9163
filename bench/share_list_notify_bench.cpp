// A share-list notification creating 1000 shares of every kind, taken in by
// the share service (the notification class's reading, the share models,
// the per-share and list signals to a connected receiver), against
// QJsonDocument::fromJson of the same text.
#include <benchmark/benchmark.h>

#include <memory>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "common/log/log_channels.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"
#include "qt_benchmark_main.h"
#include "services/share/t_share_service.h"
#include "services/share/t_share_service_p.h"

namespace {

constexpr int kShares = 1000;

// Each kind's metadata as the server sends it: JSON text inside the record.
QString metaDataOf(int kind, int index) {
    switch (kind) {
        case 1:
            return QStringLiteral(R"({"whiteboardId":"%1"})").arg(900000 + index);
        case 2:
            return QStringLiteral(
                       R"({"fileId":"file-%1","docsFileId":"docs-%1","fileType":3,)"
                       R"("sheetNameList":[],"whiteboardIdList":["%2"]})")
                .arg(index)
                .arg(800000 + index);
        case 3:
            return QStringLiteral(
                       R"({"fileId":"media-%1","localFilePath":"/home/u/lesson %1.mp4",)"
                       R"("duration":2735,"isAudioFile":false,"streamId":"mac_aux_%1_r1",)"
                       R"("width":1920,"height":1080})")
                .arg(index);
        default:
            // A screen (4) or an auxiliary camera (5).
            return QStringLiteral(R"({"streamId":"mac_aux_%1_r1","width":1280,"height":720})")
                .arg(index);
    }
}

// reason 1 (created), the records cycling through kinds 1 to 5.
QString createdNotification() {
    QJsonArray records;
    for (int i = 0; i < kShares; ++i) {
        const int kind = 1 + i % 5;
        QJsonObject record;
        record.insert("id", QStringLiteral("share-%1").arg(i));
        record.insert("title", QStringLiteral("Shared item %1").arg(i));
        record.insert("type", kind);
        record.insert("creator_id", 10000 + i % 37);
        record.insert("creator_name", QStringLiteral("member %1").arg(i % 37));
        record.insert("create_time", 1700000000123.0 + i);
        record.insert("sheet_index", 0);
        record.insert("video_play_state", kind == 3 ? 3 : 0);
        record.insert("meta_data", metaDataOf(kind, i));
        records.append(record);
    }
    QJsonObject data;
    data.insert("reason", 1);
    data.insert("delta", kShares);
    data.insert("operator_uid", 10001);
    data.insert("change_list", records);
    QJsonObject root;
    root.insert("data", data);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

void BM_ShareListNotify_Kivo(benchmark::State& state) {
    Log::setChannels(Log::Channels());
    const QString text = createdNotification();
    sorvel::services::TShareService service;
    int items = 0;
    int lists = 0;
    QObject::connect(&service, &sorvel::services::TShareService::listItemUpdated,
                     [&items](TShareModelSharedPointer, bool, quint64) { ++items; });
    QObject::connect(&service, &sorvel::services::TShareService::shareModelListUpdated,
                     [&lists] { ++lists; });
    for (auto _ : state) {
        // A fresh list each time: the same shares again would only be refused.
        state.PauseTiming();
        auto keeper = std::make_unique<sorvel::services::TShareServicePrivate>(&service);
        state.ResumeTiming();
        keeper->onGatewayNotify(KivoGateway::kNotifyShareList, text);
        benchmark::DoNotOptimize(keeper->shareList.size());
        state.PauseTiming();
        keeper.reset();
        state.ResumeTiming();
    }
    if (items != kShares * static_cast<int>(state.iterations()) ||
        lists != static_cast<int>(state.iterations()))
        state.SkipWithError("the notification did not create every share");
    state.SetItemsProcessed(state.iterations() * kShares);
}
BENCHMARK(BM_ShareListNotify_Kivo)->Unit(benchmark::kMillisecond);

void BM_ShareListNotify_Ref(benchmark::State& state) {
    const QString text = createdNotification();
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        benchmark::DoNotOptimize(document.object().size());
    }
    state.SetItemsProcessed(state.iterations() * kShares);
}
BENCHMARK(BM_ShareListNotify_Ref)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks<QCoreApplication>(argc, argv);
}
