#include "datacenter/kernel/reporter/speed_limiter.h"

#include <chrono>

#include "base/thread/kivo_time.h"

namespace kreporter {
namespace {

constexpr int kRefillPeriodMs = 50;
constexpr int kReserveBytes = 1024;
constexpr int kSmallAllowance = 100;
constexpr int kUnsetAllowance = 102400;

}  // namespace

SpeedLimiter::~SpeedLimiter() {
    {
        std::lock_guard<std::mutex> lock(wake_mutex_);
        running_.store(false);
    }
    wake_.notify_all();
    std::lock_guard<std::mutex> lock(thread_mutex_);
    if (thread_.joinable())
        thread_.join();
}

void SpeedLimiter::SetRateKbps(int kbps) {
    const int64_t wanted = static_cast<int64_t>(kbps) * 1024;
    const int rate = wanted > INT32_MAX
                         ? INT32_MAX
                         : (wanted < INT32_MIN ? INT32_MIN : static_cast<int>(wanted));
    if (rate_.exchange(rate) == rate)
        return;
    if (rate <= 0)
        return;
    std::lock_guard<std::mutex> lock(thread_mutex_);
    if (!running_.load()) {
        running_.store(true);
        thread_ = std::thread(&SpeedLimiter::Refill, this);
    }
}

bool SpeedLimiter::Acquire(int size, int* allowance) {
    int unused = 0;
    int& out = allowance != nullptr ? *allowance : unused;
    const int rate = rate_.load();
    if (rate == kNoRateYet) {
        out = kUnsetAllowance;
        return true;
    }
    if (rate == 0) {
        out = 0;
        return true;
    }
    if (rate < 0)
        return false;
    int tokens = tokens_.load();
    for (;;) {
        int give;
        if (static_cast<int64_t>(tokens) - kReserveBytes >= size) {
            give = tokens >= kReserveBytes + kSmallAllowance ? tokens - kReserveBytes
                                                             : kSmallAllowance;
        } else if (tokens == rate) {
            // A full bucket lets a package larger than the bucket go.
            give = kSmallAllowance;
        } else {
            return false;
        }
        if (tokens_.compare_exchange_weak(tokens, tokens - size)) {
            out = give;
            return true;
        }
    }
}

void SpeedLimiter::AddTokens(int64_t elapsed_ms) {
    const int rate = rate_.load();
    if (rate <= 0)
        return;
    int tokens = tokens_.load();
    for (;;) {
        if (tokens == rate)
            return;
        const int64_t added = elapsed_ms > 0 ? static_cast<int64_t>(rate) * elapsed_ms / 1000
                                             : rate / kRefillPeriodMs;
        int64_t next = static_cast<int64_t>(tokens) + added;
        if (next > rate)
            next = rate;
        if (tokens_.compare_exchange_weak(tokens, static_cast<int>(next)))
            return;
    }
}

void SpeedLimiter::Refill() {
    int64_t previous = kivo_gettimeofday_millisecond();
    std::unique_lock<std::mutex> lock(wake_mutex_);
    while (running_.load()) {
        wake_.wait_for(lock, std::chrono::milliseconds(kRefillPeriodMs),
                       [this] { return !running_.load(); });
        if (!running_.load())
            break;
        const int64_t now = kivo_gettimeofday_millisecond();
        AddTokens(now - previous);
        previous = now;
    }
}

}  // namespace kreporter
