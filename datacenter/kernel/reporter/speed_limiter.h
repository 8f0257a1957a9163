// Token-bucket limiter of a reporter's uploads.
//
// The bucket holds at most one second of the rate; a refill thread of its own
// adds tokens every 50 ms once a positive rate has been set, and runs until
// the limiter is destroyed. Before any rate is set every size is allowed;
// rate 0 means no limit. Threads: any thread; rate and tokens are atomics.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace kreporter {

class SpeedLimiter {
  public:
    static constexpr int kNoRateYet = -1;

    SpeedLimiter() = default;
    SpeedLimiter(const SpeedLimiter&) = delete;
    SpeedLimiter& operator=(const SpeedLimiter&) = delete;
    ~SpeedLimiter();

    // The rate becomes kbps * 1024 bytes per second (a negative kbps refuses
    // every size).
    void SetRateKbps(int kbps);
    // Whether `size` bytes may go now; when allowed the size is taken from the
    // tokens. `allowance` (may be null) receives bytes per second.
    bool Acquire(int size, int* allowance);

    int rate() const { return rate_.load(); }
    int tokens() const { return tokens_.load(); }

  private:
    void Refill();
    void AddTokens(int64_t elapsed_ms);

    std::atomic<bool> running_{false};
    std::atomic<int> rate_{kNoRateYet};
    std::atomic<int> tokens_{0};
    std::mutex wake_mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    std::mutex thread_mutex_;  // starting the thread
};

}  // namespace kreporter
