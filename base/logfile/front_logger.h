// The front-end's loggers.
//
// `klogger::logger` is spdlog's synchronous logger with three operations of
// its own; asynchronous loggers are spdlog's own `klogger::async_logger`
// (it cannot be derived from), reached through the free functions below,
// which work on any spdlog logger.
//
// set_headinfo and set_scramble_key forward, in sink order, to every sink
// that is one of the front-end's file sinks (others are passed over).
// log_raw writes a record that file sinks store as its text plus one line
// feed, without pattern; it obeys the logger's level like any record.
// Threads: as spdlog's loggers; the forwarding calls lock each locked sink.
// They run on the caller's thread, so over an unlocked sink inside an
// asynchronous logger they must come before the first record.
#pragma once

#include <memory>
#include <string>

#include "base/base_export.h"
#include "base/logfile/klogger_namespace.h"

namespace klogger {

KIVO_BASE_API void set_headinfo(spdlog::logger& target, const std::string& text);
KIVO_BASE_API void set_scramble_key(spdlog::logger& target, const std::string& key);
KIVO_BASE_API void log_raw(spdlog::logger& target,
                           spdlog::level::level_enum level,
                           spdlog::string_view_t text);

// The named synchronous logger.
class KIVO_BASE_API logger final : public spdlog::logger {
  public:
    using spdlog::logger::logger;

    void set_headinfo(const std::string& text) { klogger::set_headinfo(*this, text); }
    void set_scramble_key(const std::string& key) { klogger::set_scramble_key(*this, key); }
    void log_raw(spdlog::level::level_enum level, spdlog::string_view_t text) {
        klogger::log_raw(*this, level, text);
    }

    std::shared_ptr<spdlog::logger> clone(std::string logger_name) override;
};

}  // namespace klogger
