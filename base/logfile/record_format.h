// Record formatting shared by the front-end's file sinks.
#pragma once

#include <memory>
#include <string>

#include <spdlog/formatter.h>

#include "base/logfile/klogger_namespace.h"

namespace klogger {
namespace sinks {

// A raw record becomes its payload and one line feed; any other record goes
// through the formatter. The result is scrambled when the key is not empty.
void format_record(spdlog::formatter& formatter,
                   const spdlog::details::log_msg& record,
                   const std::string& scramble_key,
                   spdlog::memory_buf_t& out);

// The record that carries the head info: logger "headinfo", level info, now.
spdlog::details::log_msg make_headinfo_record(const std::string& text);

}  // namespace sinks
}  // namespace klogger
