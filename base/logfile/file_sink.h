// Plain log file sink: one file, no size limit.
//
// Records are written raw or by pattern and scrambled when a key is set.
// set_headinfo writes one "headinfo" record and keeps nothing.
// Errors: construction and writes throw klogger_ex. The _mt form serialises
// every operation with its own mutex; the _st form must be used from one
// thread.
#pragma once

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
class KIVO_BASE_API file_sink final : public spdlog::sinks::base_sink<Mutex>,
                                      public file_sink_control {
  public:
    explicit file_sink(const spdlog::filename_t& filename, bool truncate = false);

    const spdlog::filename_t& filename() const;

    void set_scramble_key(const std::string& key) override;
    void set_headinfo(const std::string& text) override;

  protected:
    void sink_it_(const spdlog::details::log_msg& record) override;
    void flush_() override;

  private:
    spdlog::details::file_helper file_helper_;
    std::string scramble_key_;
};

using file_sink_mt = file_sink<std::mutex>;
using file_sink_st = file_sink<spdlog::details::null_mutex>;

}  // namespace sinks
}  // namespace klogger
