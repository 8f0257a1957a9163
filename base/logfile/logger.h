// Log file front-end: factories for the front-end's file sinks and loggers.
//
// Every factory opens its file at once (appending, creating missing
// folders, 5 attempts 10 ms apart) and throws klogger_ex with "Failed
// opening file <path> for writing" when it cannot; callers catch it where
// they create their logs. Loggers are not entered in spdlog's registry.
// Asynchronous loggers each own a worker pool of one thread and a queue of
// 8192 records; a full queue blocks the caller. Their head info, scramble
// key and raw records go through the free functions of front_logger.h.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "base/base_export.h"
#include "base/logfile/async_pool.h"
#include "base/logfile/file_sink.h"
#include "base/logfile/front_logger.h"
#include "base/logfile/klogger_namespace.h"
#include "base/logfile/rotating_file_sink.h"
#include "base/logfile/scramble.h"

namespace klogger {

constexpr std::size_t kAsyncQueueSize = 8192;

KIVO_BASE_API std::shared_ptr<sinks::rotating_file_sink_mt> make_rotating_file_sink(
    const std::string& filename,
    std::size_t max_size,
    std::size_t max_files,
    bool rotate_on_open = false);
KIVO_BASE_API std::shared_ptr<sinks::rotating_file_sink_st> make_rotating_file_sink_st(
    const std::string& filename,
    std::size_t max_size,
    std::size_t max_files,
    bool rotate_on_open = false);

KIVO_BASE_API std::shared_ptr<logger> make_rotating_logger(const std::string& logger_name,
                                                           const std::string& filename,
                                                           std::size_t max_size,
                                                           std::size_t max_files,
                                                           bool rotate_on_open = false);
KIVO_BASE_API std::shared_ptr<logger> make_rotating_logger_st(const std::string& logger_name,
                                                              const std::string& filename,
                                                              std::size_t max_size,
                                                              std::size_t max_files,
                                                              bool rotate_on_open = false);

KIVO_BASE_API std::shared_ptr<spdlog::async_logger> make_async_rotating_logger(
    const std::string& logger_name,
    const std::string& filename,
    std::size_t max_size,
    std::size_t max_files,
    bool rotate_on_open = false);
KIVO_BASE_API std::shared_ptr<spdlog::async_logger> make_async_rotating_logger_st(
    const std::string& logger_name,
    const std::string& filename,
    std::size_t max_size,
    std::size_t max_files,
    bool rotate_on_open = false);

}  // namespace klogger
