/*
 * Formats each message into one line and, under a single mutex, keeps it in memory, appends it to
 * the log file if one is open and copies warnings to standard error. The file can be changed or
 * closed at any time through SetLogFolder, while the kept lines stay until they are pushed out or
 * cleared.
 */
#include "platform/strata_engine/src/engine_log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

namespace kivo {
namespace strata {
namespace {

constexpr size_t kKeptLines = 512;

struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    FILE* file = nullptr;
};

LogState& State() {
    static LogState* state = new LogState();  // used by threads until exit
    return *state;
}

void Write(const char* level, bool to_stderr, const char* format, va_list args) {
    // Messages longer than 1023 characters are cut here; vsnprintf still ends them with a zero.
    char text[1024];
    vsnprintf(text, sizeof(text), format, args);
    std::string line = std::string("[strata][") + level + "] " + text;
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // At 512 lines the oldest makes room, so counts cover only recent lines.
    if (state.lines.size() == kKeptLines) {
        state.lines.pop_front();
    }
    state.lines.push_back(line);
    if (state.file) {
        fprintf(state.file, "%s\n", line.c_str());
        // Flushed per line so that the file is complete even if the process dies right after.
        fflush(state.file);
    }
    if (to_stderr) {
        fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace

void LogInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write("info", false, format, args);
    va_end(args);
}

void LogWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write("warn", true, format, args);
    va_end(args);
}

void SetLogFolder(const std::string& folder) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.file) {
        fclose(state.file);
        state.file = nullptr;
    }
    if (!folder.empty()) {
        const std::string path = folder + "/kivo_strata_engine.log";
        // Appends to an existing file. If it cannot be opened, `file` stays null and lines still
        // reach memory.
        state.file = fopen(path.c_str(), "ae");
    }
}

int CountLogLines(const std::string& needle) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    int count = 0;
    // A line counts once however often it contains the needle. The "[strata][warn] " prefix is
    // part of the searched text, and an empty needle matches every line.
    for (const auto& line : state.lines) {
        count += line.find(needle) != std::string::npos ? 1 : 0;
    }
    return count;
}

void ClearLogLines() {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.lines.clear();
}

std::string MaskSecret(const std::string& secret) {
    return secret.substr(0, 2) + "***(" + std::to_string(secret.size()) + ")";
}

}  // namespace strata
}  // namespace kivo
