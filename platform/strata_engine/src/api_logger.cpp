// Exported: kivo_api_logger_set_folder and kivo_api_logger_write.
#include "platform/strata_engine/src/api_logger.h"

#include <sys/stat.h>

#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/strata_engine/kivo_whiteboard.h"
#include "platform/strata_engine/src/call_log.h"
#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {
namespace {

constexpr size_t kKeptLines = 2000;
constexpr int kMaxFiles = 16;

struct ApiLogger {
    std::mutex mutex;
    std::string folder;
    int max_files = 3;
    long long max_size = 512 * 1024;
    std::FILE* file = nullptr;
    long long size = 0;
    std::deque<std::pair<int, std::string>> lines;
};

ApiLogger& Logger() {
    static ApiLogger* logger = new ApiLogger();
    return *logger;
}

std::string FileName(const std::string& folder, int index) {
    return folder + "/" + kApiLogBaseName + (index > 0 ? std::to_string(index) : "") + ".txt";
}

void CloseLocked(ApiLogger* logger) {
    if (logger->file) {
        std::fclose(logger->file);
        logger->file = nullptr;
    }
}

void OpenLocked(ApiLogger* logger) {
    logger->file = std::fopen(FileName(logger->folder, 0).c_str(), "ab");
    logger->size = logger->file ? std::ftell(logger->file) : 0;
}

// The current file becomes ...1.txt, the older ones move up, the oldest goes.
void RotateLocked(ApiLogger* logger) {
    CloseLocked(logger);
    std::remove(FileName(logger->folder, logger->max_files).c_str());
    for (int index = logger->max_files - 1; index >= 0; --index) {
        std::rename(FileName(logger->folder, index).c_str(),
                    FileName(logger->folder, index + 1).c_str());
    }
    OpenLocked(logger);
}

}  // namespace

int CountApiLogLines(int level, const std::string& needle) {
    std::lock_guard<std::mutex> lock(Logger().mutex);
    int count = 0;
    for (const auto& line : Logger().lines) {
        count +=
            (level == 0 || line.first == level) && line.second.find(needle) != std::string::npos
                ? 1
                : 0;
    }
    return count;
}

void ResetApiLogger() {
    std::lock_guard<std::mutex> lock(Logger().mutex);
    CloseLocked(&Logger());
    Logger().folder.clear();
    Logger().lines.clear();
}

}  // namespace strata
}  // namespace kivo

using namespace kivo::strata;

extern "C" int kivo_api_logger_set_folder(const char* folder, int max_files, int max_size) {
    CallLog::Get().Record(__func__, ArgList().Text(folder).Int(max_files).Int(max_size));
    const std::string path = Text(folder);
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || max_files < 1 ||
        max_files > kMaxFiles || max_size < 1024) {
        return KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER;
    }
    ApiLogger& logger = Logger();
    std::lock_guard<std::mutex> lock(logger.mutex);
    CloseLocked(&logger);
    logger.folder = path;
    logger.max_files = max_files;
    logger.max_size = max_size;
    OpenLocked(&logger);
    return logger.file ? 0 : KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER;
}

extern "C" void kivo_api_logger_write(int level, const char* text) {
    std::string line = Text(text);
    ApiLogger& logger = Logger();
    std::lock_guard<std::mutex> lock(logger.mutex);
    logger.lines.emplace_back(level, line);
    if (logger.lines.size() > kKeptLines) {
        logger.lines.pop_front();
    }
    if (!logger.file) {
        return;
    }
    if (line.empty() || line.back() != '\n') {
        line += '\n';
    }
    const long long length = static_cast<long long>(line.size());
    if (logger.size > 0 && logger.size + length > logger.max_size) {
        RotateLocked(&logger);
        if (!logger.file) {
            return;
        }
    }
    std::fwrite(line.data(), 1, line.size(), logger.file);
    std::fflush(logger.file);
    logger.size += length;
}
