// The logging library's names as this code base spells them.
//
// `klogger` holds everything of spdlog (through a using-directive) plus the
// front-end's own additions: the file sinks, the loggers that forward head
// info and scramble keys to them, and the factory functions. `kfmt` is fmt.
// Our own names declared in `klogger` hide spdlog's names of the same
// spelling (`klogger::logger` is the front-end logger, not spdlog's;
// `klogger::sinks::rotating_file_sink` is ours, spdlog's stock sinks remain
// reachable as `klogger::sinks::...` where no sink of ours has the name).
#pragma once

#include <spdlog/spdlog.h>

namespace klogger {
using namespace spdlog;

// Our sinks live here; spdlog's own stay reachable through it.
namespace sinks {
using namespace spdlog::sinks;
}  // namespace sinks

// Thrown by sinks and factories when a file cannot be opened, written or
// rotated; carries the platform's error number in its text.
using klogger_ex = spdlog::spdlog_ex;
}  // namespace klogger

namespace kfmt = fmt;
