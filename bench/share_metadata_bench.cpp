// Share metadata: a media record written to compact JSON and read back, against
// the same round trip written directly with QJsonObject and QJsonDocument.
#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "common/log/log_channels.h"
#include "common/models/share_metadata.h"

namespace {

TVideoMetaData sampleRecord() {
    TVideoMetaData record;
    record.fileId = "5f3c2a9e-7d41-4b8e-9c0f-1a2b3c4d5e6f";
    record.docsFileId = "docs-20261221-000123";
    record.localFilePath = "/home/user/Videos/lesson 12 - fractions.mp4";
    record.duration = 2735;
    record.isAudioFile = false;
    record.streamId = "aux_100234_main";
    record.width = 1920;
    record.height = 1080;
    return record;
}

void BM_ShareMetadata_Kivo(benchmark::State& state) {
    Log::setChannels(Log::Channels());
    const TVideoMetaData record = sampleRecord();
    for (auto _ : state) {
        TVideoMetaData back;
        const bool ok = back.fromJson(record.toJson());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(back.width);
    }
}
BENCHMARK(BM_ShareMetadata_Kivo);

void BM_ShareMetadata_Ref(benchmark::State& state) {
    const TVideoMetaData record = sampleRecord();
    for (auto _ : state) {
        QJsonObject object;
        object.insert("fileId", record.fileId);
        object.insert("docsFileId", record.docsFileId);
        object.insert("localFilePath", record.localFilePath);
        object.insert("duration", record.duration);
        object.insert("isAudioFile", record.isAudioFile);
        object.insert("streamId", record.streamId);
        object.insert("width", record.width);
        object.insert("height", record.height);
        const QString text =
            QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));

        const QJsonObject parsed = QJsonDocument::fromJson(text.toUtf8()).object();
        TVideoMetaData back;
        back.fileId = parsed.value("fileId").toString();
        back.docsFileId = parsed.value("docsFileId").toString();
        back.localFilePath = parsed.value("localFilePath").toString();
        back.duration = static_cast<qint64>(parsed.value("duration").toDouble());
        back.isAudioFile = parsed.value("isAudioFile").toBool();
        back.streamId = parsed.value("streamId").toString();
        back.width = parsed.value("width").toInt();
        back.height = parsed.value("height").toInt();
        benchmark::DoNotOptimize(back.width);
    }
}
BENCHMARK(BM_ShareMetadata_Ref);

}  // namespace

BENCHMARK_MAIN();
