// Milliseconds for the engine: steady for intervals, wall clock for the
// times carried in messages.
#pragma once

#include <chrono>
#include <cstdint>

namespace kivo {
namespace strata {

inline int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline unsigned long long WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace strata
}  // namespace kivo
