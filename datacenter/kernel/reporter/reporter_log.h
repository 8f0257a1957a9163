// A reporter's own diagnostics log: the asynchronous logger "reporter" on the
// rotating file <base_dir>/kreporter/logs/kreporter.log (5 MiB, 3 files, not
// rotated on open), every level passed, flushed at error level.
//
// Before Open, and when the file cannot be created, Write does nothing.
// Reporters that open the same folder share one logger, so one file never
// has two rotating writers; loggers stay open until the process ends. Threads: any thread (Open,
// Write and Flush may race; the logger is swapped atomically). Nothing throws.
#pragma once

#include <memory>
#include <string>

namespace spdlog {
class logger;
}

namespace kreporter {

// Levels of Write (the logger's own numbering).
enum ReporterLogLevel { kLogDebug = 1, kLogInfo = 2, kLogWarn = 3, kLogError = 4 };

class ReporterLog {
  public:
    ReporterLog() = default;
    ReporterLog(const ReporterLog&) = delete;
    ReporterLog& operator=(const ReporterLog&) = delete;
    ~ReporterLog();

    // Creates (or reuses) the logger of the folder and writes "init" at
    // debug level; false when the file cannot be opened.
    bool Open(const std::string& base_dir);
    void Flush();
    bool IsOpen() const;
    // The file the logger writes now (the sink numbers it: kreporter1.log;
    // empty before Open).
    std::string FilePath() const;

    // One printf-style line; `routine` names the calling routine.
    void Write(int level, const char* routine, int line, const char* format, ...)
        __attribute__((format(printf, 5, 6)));

  private:
    std::shared_ptr<spdlog::logger> logger_;   // atomic access only
    std::shared_ptr<const std::string> path_;  // atomic access only
};

}  // namespace kreporter
