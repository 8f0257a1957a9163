#include "datacenter/kernel/settings/app_version.h"

#include <vector>

namespace KIVO {

namespace {

// The leading decimal digits of a part; 0 when there are none. Wraps on
// overflow, like the masking that follows.
uint64_t LeadingNumber(const std::string& part) {
    uint64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

}  // namespace

bool PackAppVersion(const std::string& text, uint64_t& packed, std::string& normalised) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        if (dot == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    if (parts.size() < 3 || parts.size() > 4)
        return false;
    const uint64_t a = LeadingNumber(parts[0]);
    const uint64_t b = LeadingNumber(parts[1]);
    const uint64_t c = LeadingNumber(parts[2]);
    const uint64_t d = parts.size() == 4 ? LeadingNumber(parts[3]) : 0;
    normalised = parts.size() == 3 ? text + ".0" : text;
    packed = (a & 0xFF) << 40 | (b & 0xFF) << 32 | (c & 0xFF) << 24 | (d & 0xFFFFFF);
    return true;
}

}  // namespace KIVO
