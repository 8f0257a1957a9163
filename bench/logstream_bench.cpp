// One info statement of the in-room library's logging stream against spdlog
// formatting the same items into a null sink. Both format the whole line and
// discard it, so the ratio is the cost of the stream and its formatting.
// BM_LogStream_Ref_QtPattern is spdlog's formatting of the same items handed,
// as the stream must, through Qt's process-wide message pattern
// (qFormatLogMessage) and turned into UTF-8.
#include <benchmark/benchmark.h>

#include "qt_benchmark_main.h"

#include <memory>

#include <spdlog/fmt/fmt.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/null_sink.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QMessageLogContext>
#include <QString>

#include "common/log/log_channels.h"
#include "common/log/log_stream.h"

namespace {

void discardLine(const char* line) {
    benchmark::DoNotOptimize(line);
}

void BM_LogStream_Kivo(benchmark::State& state) {
    Log::Channels channels;
    channels.notice = &discardLine;
    channels.warn = &discardLine;
    channels.error = &discardLine;
    Log::setChannels(channels);
    const QString response = QStringLiteral("room-1234");
    int code = 0;
    for (auto _ : state) {
        HALLA_INFO << "errorCode:" << ++code << ", response:" << response;
    }
    Log::setChannels(Log::defaultChannels());
}
BENCHMARK(BM_LogStream_Kivo);

void BM_LogStream_Ref(benchmark::State& state) {
    auto sink = std::make_shared<spdlog::sinks::null_sink_mt>();
    spdlog::logger logger("Halla", sink);
    logger.set_pattern("%n: %v");
    logger.set_level(spdlog::level::info);
    const std::string response = "room-1234";
    int code = 0;
    for (auto _ : state) {
        logger.info("errorCode: {} , response: \"{}\"", ++code, response);
    }
}
BENCHMARK(BM_LogStream_Ref);

void BM_LogStream_Ref_QtPattern(benchmark::State& state) {
    const std::string response = "room-1234";
    const QByteArray category = QByteArrayLiteral("Halla");
    int code = 0;
    for (auto _ : state) {
        const std::string message = fmt::format("errorCode: {} , response: \"{}\"", ++code, response);
        const QMessageLogContext context(__FILE__, __LINE__, Q_FUNC_INFO, category.constData());
        const QByteArray line =
            qFormatLogMessage(QtInfoMsg, context, QString::fromUtf8(message.data(), static_cast<int>(message.size())))
                .toUtf8();
        discardLine(line.constData());
    }
}
BENCHMARK(BM_LogStream_Ref_QtPattern);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
