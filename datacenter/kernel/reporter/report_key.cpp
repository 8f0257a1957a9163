#include "datacenter/kernel/reporter/report_key.h"

#include <cinttypes>
#include <cstdio>
#include <regex>

namespace kreporter {

std::string MakeItemKey(uint32_t priority, uint64_t now_ms, uint32_t sequence) {
    char key[64];
    std::snprintf(key, sizeof(key), "%u-%" PRIu64 "-%u", priority, now_ms, sequence);
    return key;
}

uint32_t PriorityFromKey(const std::string& key) {
    static const std::regex pattern("(.*)-(.*)-(.*)");
    std::smatch match;
    if (!std::regex_match(key, match, pattern))
        return 0;
    const std::string first = match[1].str();
    if (first.empty() || first.size() > 10)
        return 0;
    uint64_t value = 0;
    for (char c : first) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(value);
}

}  // namespace kreporter
