// One of the library's four rotating log files, and the app and gateway
// log writers fed by the exported log calls.
//
// Init creates the file sink and the logger of its type and publishes the
// logger in the library singleton (replacing the one there); it returns 0,
// or -1 when the file cannot be created (the previous logger stays). Lines of
// writeAppLog / writeGatewayLog that arrive before their logger exists wait
// in a bounded list and are written first, in order, once it does.
// Threads: the writers from any thread; Init where the log folder is set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <spdlog/logger.h>

#include "base/log/kivo_log.h"
#include "datacenter/kernel/log/kivo_logger_type.h"

namespace klogger {
namespace sinks {
template <typename Mutex>
class rotating_file_sink;
}
}  // namespace klogger

namespace KIVO {

class KivoHallaLogger {
  public:
    // Key the log files' lines are scrambled with.
    static const char kKivoLogPass[];

    KivoHallaLogger() = default;
    KivoHallaLogger(const KivoHallaLogger&) = delete;
    KivoHallaLogger& operator=(const KivoHallaLogger&) = delete;
    ~KivoHallaLogger();

    // `folder` ends in a separator.
    int Init(LoggerType type,
             const std::string& folder,
             const std::string& file_name,
             uint32_t max_size);
    void Uninit();

    static const char* LoggerName(LoggerType type);

    static void writeAppLog(int level, const char* text);
    static void writeGatewayLog(int level,
                                const char* text,
                                const char* source_file,
                                int source_line);

  private:
    LoggerType type_ = LoggerType::Library;
    std::shared_ptr<spdlog::sinks::sink> sink_;
};

// Base-runtime log hook: the formatted line to the connection log.
int kivo_log_hook(esyslog_type level,
                  const char* tag,
                  int line,
                  const char* text,
                  int prefix_length);
// Prints the formatted line to standard output.
int kivo_log_hook_xp(esyslog_type level,
                     const char* tag,
                     int line,
                     const char* text,
                     int prefix_length);
// The logger level of a base-runtime level (0 import and 3 notice: info,
// 1 error, 2 warning, 4 debug).
spdlog::level::level_enum BaseLevelToLoggerLevel(int base_level);

}  // namespace KIVO
