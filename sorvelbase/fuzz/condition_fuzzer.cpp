// libFuzzer target of the feature-condition evaluator: the first bytes fill
// the record's fields (without terminators where they run full), the rest is
// the condition. Any input must answer 0 or 1, within bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/utils/kivo_edu_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eval_arguments arguments;
    std::memset(&arguments, 0, sizeof(arguments));
    size_t used = 0;
    if (size > 0) {
        // One length byte per field, the field text after it.
        char* fields = reinterpret_cast<char*>(&arguments);
        const size_t fieldCount = sizeof(arguments) / KIVO_EVAL_FIELD_SIZE;
        for (size_t i = 0; i < fieldCount && used < size; ++i) {
            size_t length = data[used++] % (KIVO_EVAL_FIELD_SIZE + 1);
            if (length > size - used)
                length = size - used;
            std::memcpy(fields + i * KIVO_EVAL_FIELD_SIZE, data + used, length);
            used += length;
        }
    }
    const std::string condition(reinterpret_cast<const char*>(data) + used, size - used);
    const int result = kivo_edu_interpreter_eval(condition.c_str(), &arguments);
    if (result != 0 && result != 1)
        std::abort();
    return 0;
}
