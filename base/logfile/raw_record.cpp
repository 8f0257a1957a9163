#include "base/logfile/raw_record.h"

namespace klogger {
namespace {
const char kRawRecordTag[] = "";
}  // namespace

spdlog::source_loc raw_record_location() {
    return spdlog::source_loc{kRawRecordTag, 0, kRawRecordTag};
}

bool is_raw_record(const spdlog::details::log_msg& record) {
    return record.source.filename == kRawRecordTag && record.source.funcname == kRawRecordTag;
}

}  // namespace klogger
