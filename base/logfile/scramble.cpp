#include "base/logfile/scramble.h"

namespace klogger {

void scramble(char* data, std::size_t length, const std::string& key) {
    const std::size_t key_length = key.size();
    if (key_length == 0 || data == nullptr) {
        return;
    }
    // The key position walks with the byte: no division per byte.
    for (std::size_t i = 0, k = 0; i < length; ++i, k = k + 1 == key_length ? 0 : k + 1) {
        const char original = data[i];
        if (original == '\0' || original == '\n') {
            continue;
        }
        const char mixed = static_cast<char>(original ^ key[k]);
        if (mixed == '\0' || mixed == '\n') {
            continue;
        }
        data[i] = mixed;
    }
}

}  // namespace klogger
