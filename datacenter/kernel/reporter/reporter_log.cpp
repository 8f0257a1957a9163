#include "datacenter/kernel/reporter/reporter_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "base/logfile/logger.h"

namespace kreporter {
namespace {

constexpr size_t kMaxFileBytes = 5242880;
constexpr size_t kFilesKept = 3;
constexpr char kLoggerName[] = "reporter";

std::mutex& SharedMutex() {
    static std::mutex mutex;
    return mutex;
}

// Path -> logger, kept for the life of the process: dropping the last
// reference of an asynchronous logger right after a write can free its pool
// while the writer is still signalling it.
std::map<std::string, std::shared_ptr<spdlog::logger>>& SharedLoggers() {
    static auto* loggers = new std::map<std::string, std::shared_ptr<spdlog::logger>>();
    return *loggers;
}

std::shared_ptr<spdlog::logger> LoggerFor(const std::string& path) {
    std::lock_guard<std::mutex> lock(SharedMutex());
    std::shared_ptr<spdlog::logger>& slot = SharedLoggers()[path];
    if (slot)
        return slot;
    std::shared_ptr<spdlog::logger> created;
    try {
        created = klogger::make_async_rotating_logger(kLoggerName, path, kMaxFileBytes, kFilesKept,
                                                      false);
    } catch (const std::exception&) {
        return nullptr;
    }
    created->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] [%t] [%!:%#] %v");
    created->set_level(spdlog::level::trace);
    created->flush_on(spdlog::level::err);
    slot = created;
    return created;
}

spdlog::level::level_enum LevelOf(int level) {
    switch (level) {
        case kLogDebug:
            return spdlog::level::debug;
        case kLogInfo:
            return spdlog::level::info;
        case kLogWarn:
            return spdlog::level::warn;
        case kLogError:
            return spdlog::level::err;
        default:
            return spdlog::level::trace;
    }
}

}  // namespace

ReporterLog::~ReporterLog() {
    if (std::shared_ptr<spdlog::logger> logger = std::atomic_load(&logger_))
        logger->flush();
}

bool ReporterLog::Open(const std::string& base_dir) {
    const std::string path = base_dir + "/kreporter/logs/kreporter.log";
    std::shared_ptr<spdlog::logger> logger = LoggerFor(path);
    if (!logger)
        return false;
    std::atomic_store(&path_, std::make_shared<const std::string>(
                                  klogger::sinks::rotating_file_sink_mt::calc_filename(path, 0)));
    std::atomic_store(&logger_, logger);
    Write(kLogDebug, "operator()", __LINE__, "init");
    return true;
}

void ReporterLog::Flush() {
    if (std::shared_ptr<spdlog::logger> logger = std::atomic_load(&logger_))
        logger->flush();
}

bool ReporterLog::IsOpen() const {
    return std::atomic_load(&logger_) != nullptr;
}

std::string ReporterLog::FilePath() const {
    std::shared_ptr<const std::string> path = std::atomic_load(&path_);
    return path ? *path : std::string();
}

void ReporterLog::Write(int level, const char* routine, int line, const char* format, ...) {
    std::shared_ptr<spdlog::logger> logger = std::atomic_load(&logger_);
    if (!logger)
        return;
    char stack_text[1024];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = vsnprintf(stack_text, sizeof(stack_text), format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return;
    }
    std::string text;
    if (static_cast<size_t>(length) < sizeof(stack_text)) {
        text.assign(stack_text, static_cast<size_t>(length));
    } else {
        std::vector<char> heap_text(static_cast<size_t>(length) + 1);
        vsnprintf(heap_text.data(), heap_text.size(), format, again);
        text.assign(heap_text.data(), static_cast<size_t>(length));
    }
    va_end(again);
    try {
        logger->log(spdlog::source_loc{__FILE__, line, routine}, LevelOf(level), "{}", text);
    } catch (const std::exception&) {
    }
}

}  // namespace kreporter
