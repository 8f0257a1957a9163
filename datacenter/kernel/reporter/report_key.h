// Store keys of records: "<priority>-<time in ms>-<sequence>".
#pragma once

#include <cstdint>
#include <string>

namespace kreporter {

std::string MakeItemKey(uint32_t priority, uint64_t now_ms, uint32_t sequence);
// The priority a key was made with; 0 for a key of any other form.
uint32_t PriorityFromKey(const std::string& key);

}  // namespace kreporter
