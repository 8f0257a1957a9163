#include "base/logfile/record_format.h"

#include "base/logfile/raw_record.h"
#include "base/logfile/scramble.h"

namespace klogger {
namespace sinks {

void format_record(spdlog::formatter& formatter,
                   const spdlog::details::log_msg& record,
                   const std::string& scramble_key,
                   spdlog::memory_buf_t& out) {
    if (is_raw_record(record)) {
        out.append(record.payload.data(), record.payload.data() + record.payload.size());
        out.push_back('\n');
    } else {
        formatter.format(record, out);
    }
    scramble(out.data(), out.size(), scramble_key);
}

spdlog::details::log_msg make_headinfo_record(const std::string& text) {
    return spdlog::details::log_msg("headinfo", spdlog::level::info, text);
}

}  // namespace sinks
}  // namespace klogger
