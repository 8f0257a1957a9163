#include "datacenter/kernel/log/kivo_halla_logger.h"

#include <cstdio>

#include "base/logfile/logger.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/log/kivo_log_utils.h"
#include "datacenter/kernel/log/kivo_pending_lines.h"

namespace KIVO {

const char KivoHallaLogger::kKivoLogPass[] = "k9v";

namespace {

struct WriterState {
    PendingLines pending;
    std::atomic<unsigned> count{0};
};

WriterState& AppState() {
    static auto* state = new WriterState();
    return *state;
}

WriterState& GatewayState() {
    static auto* state = new WriterState();
    return *state;
}

std::shared_ptr<spdlog::logger> CurrentLogger(LoggerType type) {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    return impl ? impl->GetLogger(type) : nullptr;
}

void WriteLine(spdlog::logger& logger, const PendingLine& line) {
    const auto level = static_cast<spdlog::level::level_enum>(line.level);
    if (line.file.empty() && line.line == 0)
        logger.log(level, "{}", line.text);
    else
        logger.log(level, "[{}:{}] {}", line.file, line.line, line.text);
}

// Every line counts; level 4 flushes at once, any other line that brings the
// count to a multiple of 4 sets the flush level to its own.
void ApplyFlushRule(spdlog::logger& logger, unsigned count, int level) {
    const auto spd_level = static_cast<spdlog::level::level_enum>(level);
    if (level == 4)
        logger.flush_on(spd_level);
    else if (count % 4 == 0)
        logger.flush_on(spd_level);
}

void WriteOrKeep(LoggerType type, WriterState& state, PendingLine line) {
    std::shared_ptr<spdlog::logger> logger = CurrentLogger(type);
    if (logger && !state.pending.MaybeNonEmpty()) {
        WriteLine(*logger, line);
        ApplyFlushRule(*logger, state.count.fetch_add(1, std::memory_order_relaxed) + 1,
                       line.level);
        return;
    }
    const int level = line.level;
    state.pending.KeepOrFlush(
        std::move(line),
        [&] {
            if (!logger)
                logger = CurrentLogger(type);
            return logger != nullptr;
        },
        [&](const PendingLine& kept) {
            WriteLine(*logger, kept);
            state.count.fetch_add(1, std::memory_order_relaxed);
        },
        [&](size_t dropped) { logger->log(spdlog::level::warn, "{} lines dropped", dropped); });
    if (logger)
        ApplyFlushRule(*logger, state.count.load(std::memory_order_relaxed), level);
}

}  // namespace

KivoHallaLogger::~KivoHallaLogger() {
    StopLog();
}

const char* KivoHallaLogger::LoggerName(LoggerType type) {
    switch (type) {
        case LoggerType::Library:
            return "halladc";
        case LoggerType::App:
            return "app";
        case LoggerType::Gateway:
            return "gateway";
        case LoggerType::Connection:
            return "connection";
    }
    return "halladc";
}

int KivoHallaLogger::Init(LoggerType type,
                          const std::string& folder,
                          const std::string& file_name,
                          uint32_t max_size) {
    type_ = type;
    const std::string path = folder + file_name;
    std::shared_ptr<klogger::sinks::rotating_file_sink_mt> sink;
    try {
        sink = klogger::make_rotating_file_sink(path, max_size, 3, false);
    } catch (const std::exception& error) {
        HALLADC_ERROR("create log file failed: %s", error.what());
        return -1;
    }
    sink_ = sink;
    auto logger = std::make_shared<klogger::logger>(LoggerName(type), sink);
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::off);
    logger->set_scramble_key(kKivoLogPass);
    if (KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire))
        impl->SetLogger(type, logger);

    // Kind 1 carries the connection layer's lines, the plain hook the base
    // runtime's own; both belong in the connection log. Later installs fail
    // harmlessly (EEXIST) and keep the first.
    syslog_hook_ex(1, &kivo_log_hook);
    syslog_hook(&kivo_log_hook);
    syslog_setlevel(3);
    syslog_setlevel_ex(1, 3);

    if (auto library = CurrentLogger(LoggerType::Library)) {
        if (auto* front = dynamic_cast<klogger::logger*>(library.get()))
            front->set_headinfo(KivoHallaDCImpl::GetSDKVersion());
    }
    return 0;
}

void KivoHallaLogger::Uninit() {
    StopLog();
}

void KivoHallaLogger::writeAppLog(int level, const char* text) {
    if (!text)
        return;
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    if (impl && impl->IsVerboseEnabled())
        std::printf("%s%s\n", LocalTimeStamp().c_str(), text);
    PendingLine line;
    line.level = level;
    line.text = text;
    WriteOrKeep(LoggerType::App, AppState(), std::move(line));
}

void KivoHallaLogger::writeGatewayLog(int level,
                                      const char* text,
                                      const char* source_file,
                                      int source_line) {
    if (!text)
        return;
    if (!source_file)
        source_file = "";
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    if (impl && impl->IsVerboseEnabled())
        std::printf("%s[%s:%d]%s\n", LocalTimeStamp().c_str(), source_file, source_line, text);
    PendingLine line;
    line.level = level;
    line.text = text;
    line.file = source_file;
    line.line = source_line;
    WriteOrKeep(LoggerType::Gateway, GatewayState(), std::move(line));
}

spdlog::level::level_enum BaseLevelToLoggerLevel(int base_level) {
    switch (base_level) {
        case kivolog_error:
            return spdlog::level::err;
        case kivolog_warn:
            return spdlog::level::warn;
        case kivolog_debug:
            return spdlog::level::debug;
        case kivolog_import:
        case kivolog_notice:
        default:
            return spdlog::level::info;
    }
}

int kivo_log_hook(esyslog_type level,
                  const char* tag,
                  int line,
                  const char* text,
                  int prefix_length) {
    (void)tag;
    (void)line;
    (void)prefix_length;
    if (!text)
        return 0;
    if (auto logger = CurrentLogger(LoggerType::Connection))
        logger->log(BaseLevelToLoggerLevel(level), "{}", text);
    return 0;
}

int kivo_log_hook_xp(esyslog_type level,
                     const char* tag,
                     int line,
                     const char* text,
                     int prefix_length) {
    (void)level;
    (void)tag;
    (void)line;
    (void)prefix_length;
    if (text)
        std::printf("%s\n", text);
    return 0;
}

}  // namespace KIVO
