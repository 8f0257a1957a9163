// Waiting for the library's main task "halladc_mt" in the targets that
// drive the library through it.
#pragma once

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"

namespace kivo_fuzz {

// Returns once the main task has run every job queued before this call,
// with what `counts` (if given) gave there and then.
inline int DrainMainTask(const std::function<int()>& counts = nullptr) {
    std::mutex mutex;
    std::condition_variable ran;
    bool done = false;
    int seen = 0;
    if (!KIVO::KivoHallaDCImpl::Instance().PostToMainTask([&] {
            std::lock_guard<std::mutex> lock(mutex);
            seen = counts ? counts() : 0;
            done = true;
            ran.notify_one();
        }))
        std::abort();
    std::unique_lock<std::mutex> lock(mutex);
    ran.wait(lock, [&] { return done; });
    return seen;
}

}  // namespace kivo_fuzz
