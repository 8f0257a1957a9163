#include "datacenter/kernel/reporter/report_value_scramble.h"

namespace kreporter {

std::string ScrambleValue(const std::string& text, const std::string& key) {
    std::string out = text;
    if (key.empty())
        return out;
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(out[i]);
        const unsigned char k = static_cast<unsigned char>(key[i % key.size()]);
        const unsigned char mixed = byte ^ k;
        if (byte == 0 || byte == '\n' || mixed == 0 || mixed == '\n')
            continue;
        out[i] = static_cast<char>(mixed);
    }
    return out;
}

}  // namespace kreporter
