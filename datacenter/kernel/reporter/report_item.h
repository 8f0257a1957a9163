// One queued record of a reporter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kreporter {

struct ReportItem {
    // Store key, made the first time the record is written to the store; null until then.
    std::shared_ptr<std::string> key;
    std::shared_ptr<std::string> value;  // the JSON text as reported, never null
    uint32_t sequence = 0;               // the number Report returned; 0 when loaded from the store
    uint32_t priority = 0;

    uint32_t Bytes() const { return value ? static_cast<uint32_t>(value->size()) : 0; }
    bool HasKey() const { return key && !key->empty(); }
};

}  // namespace kreporter
