// Raw records: log records written as their payload plus one line feed,
// without the sink's pattern.
//
// spdlog's record has no spare flag, so a raw record is marked by a source
// location of its own (line 0, so stock sinks print no location for it).
// The mark travels by value, so it survives the asynchronous logger's queue.
#pragma once

#include "base/base_export.h"
#include "base/logfile/klogger_namespace.h"

namespace klogger {

KIVO_BASE_API spdlog::source_loc raw_record_location();
KIVO_BASE_API bool is_raw_record(const spdlog::details::log_msg& record);

}  // namespace klogger
