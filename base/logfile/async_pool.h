// Asynchronous loggers that own their worker pool.
//
// spdlog's asynchronous logger refers to its pool weakly; the logger made
// here keeps its own pool (one worker thread, a queue of `queue_size`
// records, blocking when full) alive for as long as the logger lives. Queued
// records hold references to the logger, so the last reference may drop on
// the worker itself; the pool is then released from another thread, never
// making the worker join itself. Clones share the pool only weakly.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <spdlog/async_logger.h>

#include "base/base_export.h"
#include "base/logfile/klogger_namespace.h"

namespace klogger {

KIVO_BASE_API std::shared_ptr<spdlog::async_logger>
make_async_logger_with_pool(std::string logger_name, spdlog::sink_ptr sink, std::size_t queue_size);

}  // namespace klogger
