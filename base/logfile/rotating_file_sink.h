// Rotating log file sink.
//
// The file of index n (0 = current) is the base name's stem, the number
// n + 1 and its extension: app.log gives app1.log, then backups app2.log,
// app3.log, ... A record that would take the current file past the size
// limit first rotates the set; every file begun by a rotation starts with a
// "headinfo" record (even when no head info was set) followed by that
// record. Records are scrambled with the key when one is set.
//
// Errors: construction and writes throw klogger_ex ("Failed opening file ...
// for writing", "Failed writing to file ...", "rotating_file_sink: failed
// renaming ..."). The _mt form serialises every operation with its own
// mutex; the _st form must be used from one thread.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include <spdlog/details/file_helper.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>

#include "base/base_export.h"
#include "base/logfile/file_sink_control.h"
#include "base/logfile/klogger_namespace.h"

namespace klogger {
namespace sinks {

template <typename Mutex>
class KIVO_BASE_API rotating_file_sink final : public spdlog::sinks::base_sink<Mutex>,
                                               public file_sink_control {
  public:
    rotating_file_sink(spdlog::filename_t base_filename,
                       std::size_t max_size,
                       std::size_t max_files,
                       bool rotate_on_open = false);

    static spdlog::filename_t calc_filename(const spdlog::filename_t& base_filename,
                                            std::size_t index);
    spdlog::filename_t filename();

    void set_scramble_key(const std::string& key) override;
    void set_headinfo(const std::string& text) override;

  protected:
    void sink_it_(const spdlog::details::log_msg& record) override;
    void flush_() override;

  private:
    void rotate_();
    void write_headinfo_();

    spdlog::filename_t base_filename_;
    std::size_t max_size_;
    std::size_t max_files_;
    std::size_t current_size_ = 0;
    spdlog::details::file_helper file_helper_;
    std::string headinfo_;
    std::string scramble_key_;
};

using rotating_file_sink_mt = rotating_file_sink<std::mutex>;
using rotating_file_sink_st = rotating_file_sink<spdlog::details::null_mutex>;

}  // namespace sinks
}  // namespace klogger
