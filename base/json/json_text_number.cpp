#include "base/json/json_text_number.h"

#include "base/thread/kivo_numconv.h"

// The base parsers leave the accumulated value in place when they report
// failure (trailing text, overflow); the reader takes it either way.
namespace KIVO {
namespace UTILS {

int32_t JsonTextToInt32(const char* text) {
    int value = 0;
    (void)kivo_str2int(text, &value);
    return value;
}

uint32_t JsonTextToUint32(const char* text) {
    uint32_t value = 0;
    (void)kivo_str2uint32(text, &value);
    return value;
}

int64_t JsonTextToInt64(const char* text) {
    int64_t value = 0;
    (void)kivo_str2int64(text, &value);
    return value;
}

uint64_t JsonTextToUint64(const char* text) {
    uint64_t value = 0;
    (void)kivo_str2uint64(text, &value);
    return value;
}

}  // namespace UTILS
}  // namespace KIVO
