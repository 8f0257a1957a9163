#include "base/logfile/scramble.h"

namespace klogger {

void scramble(char* data, std::size_t length, const std::string& key) {
    const std::size_t key_length = key.size();
    if (key_length == 0 || data == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const char original = data[i];
        if (original == '\0' || original == '\n') {
            continue;
        }
        const char mixed = static_cast<char>(original ^ key[i % key_length]);
        if (mixed == '\0' || mixed == '\n') {
            continue;
        }
        data[i] = mixed;
    }
}

}  // namespace klogger
