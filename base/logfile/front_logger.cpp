#include "base/logfile/front_logger.h"

#include <spdlog/sinks/sink.h>

#include "base/logfile/file_sink_control.h"
#include "base/logfile/raw_record.h"

namespace klogger {
namespace {

template <typename Operation>
void for_each_file_sink(spdlog::logger& target, Operation operation) {
    for (const spdlog::sink_ptr& sink : target.sinks()) {
        if (auto* control = dynamic_cast<sinks::file_sink_control*>(sink.get())) {
            operation(*control);
        }
    }
}

}  // namespace

void set_headinfo(spdlog::logger& target, const std::string& text) {
    for_each_file_sink(target, [&](sinks::file_sink_control& sink) { sink.set_headinfo(text); });
}

void set_scramble_key(spdlog::logger& target, const std::string& key) {
    for_each_file_sink(target, [&](sinks::file_sink_control& sink) { sink.set_scramble_key(key); });
}

void log_raw(spdlog::logger& target, spdlog::level::level_enum level, spdlog::string_view_t text) {
    target.log(raw_record_location(), level, text);
}

std::shared_ptr<spdlog::logger> logger::clone(std::string logger_name) {
    auto cloned = std::make_shared<logger>(*this);
    cloned->name_ = std::move(logger_name);
    return cloned;
}

}  // namespace klogger
