// The process's variable array as getenv walks it. Adding a variable makes
// glibc's setenv move the array and free the old one, under any getenv still
// walking it on another thread; replacing a value leaves the array alone. A
// test compares two snapshots to show that a step added nothing.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <ostream>

namespace kivo {
namespace testing {

struct EnvironmentArray {
    char** array = nullptr;
    size_t count = 0;

    bool operator==(const EnvironmentArray& other) const {
        return array == other.array && count == other.count;
    }
    bool operator!=(const EnvironmentArray& other) const { return !(*this == other); }
};

inline EnvironmentArray CurrentEnvironmentArray() {
    EnvironmentArray now;
    now.array = environ;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        ++now.count;
    return now;
}

inline std::ostream& operator<<(std::ostream& out, const EnvironmentArray& environment) {
    return out << environment.count << " variables at " << static_cast<void*>(environment.array);
}

}  // namespace testing
}  // namespace kivo
