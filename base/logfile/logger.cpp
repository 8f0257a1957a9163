#include "base/logfile/logger.h"

namespace klogger {
namespace {

template <typename Sink>
std::shared_ptr<logger> make_sync(const std::string& logger_name,
                                  const std::string& filename,
                                  std::size_t max_size,
                                  std::size_t max_files,
                                  bool rotate_on_open) {
    auto sink = std::make_shared<Sink>(filename, max_size, max_files, rotate_on_open);
    return std::make_shared<logger>(logger_name, std::move(sink));
}

template <typename Sink>
std::shared_ptr<spdlog::async_logger> make_async(const std::string& logger_name,
                                                 const std::string& filename,
                                                 std::size_t max_size,
                                                 std::size_t max_files,
                                                 bool rotate_on_open) {
    auto sink = std::make_shared<Sink>(filename, max_size, max_files, rotate_on_open);
    return make_async_logger_with_pool(logger_name, std::move(sink), kAsyncQueueSize);
}

}  // namespace

std::shared_ptr<sinks::rotating_file_sink_mt> make_rotating_file_sink(const std::string& filename,
                                                                      std::size_t max_size,
                                                                      std::size_t max_files,
                                                                      bool rotate_on_open) {
    return std::make_shared<sinks::rotating_file_sink_mt>(filename, max_size, max_files,
                                                          rotate_on_open);
}

std::shared_ptr<sinks::rotating_file_sink_st> make_rotating_file_sink_st(
    const std::string& filename,
    std::size_t max_size,
    std::size_t max_files,
    bool rotate_on_open) {
    return std::make_shared<sinks::rotating_file_sink_st>(filename, max_size, max_files,
                                                          rotate_on_open);
}

std::shared_ptr<logger> make_rotating_logger(const std::string& logger_name,
                                             const std::string& filename,
                                             std::size_t max_size,
                                             std::size_t max_files,
                                             bool rotate_on_open) {
    return make_sync<sinks::rotating_file_sink_mt>(logger_name, filename, max_size, max_files,
                                                   rotate_on_open);
}

std::shared_ptr<logger> make_rotating_logger_st(const std::string& logger_name,
                                                const std::string& filename,
                                                std::size_t max_size,
                                                std::size_t max_files,
                                                bool rotate_on_open) {
    return make_sync<sinks::rotating_file_sink_st>(logger_name, filename, max_size, max_files,
                                                   rotate_on_open);
}

std::shared_ptr<spdlog::async_logger> make_async_rotating_logger(const std::string& logger_name,
                                                                 const std::string& filename,
                                                                 std::size_t max_size,
                                                                 std::size_t max_files,
                                                                 bool rotate_on_open) {
    return make_async<sinks::rotating_file_sink_mt>(logger_name, filename, max_size, max_files,
                                                    rotate_on_open);
}

std::shared_ptr<spdlog::async_logger> make_async_rotating_logger_st(const std::string& logger_name,
                                                                    const std::string& filename,
                                                                    std::size_t max_size,
                                                                    std::size_t max_files,
                                                                    bool rotate_on_open) {
    return make_async<sinks::rotating_file_sink_st>(logger_name, filename, max_size, max_files,
                                                    rotate_on_open);
}

}  // namespace klogger
