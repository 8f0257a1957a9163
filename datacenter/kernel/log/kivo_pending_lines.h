// Lines written before their logger exists, kept in arrival order.
//
// Bounded: past the cap the oldest line is dropped and counted, and the drain
// reports the count once. Thread-safe; one lock per list, so lines of one
// thread keep their order.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace KIVO {

struct PendingLine {
    int level = 0;
    std::string text;
    std::string file;
    int line = 0;
};

class PendingLines {
  public:
    static constexpr size_t kDefaultCap = 10000;
    explicit PendingLines(size_t cap = kDefaultCap) : cap_(cap) {}

    bool MaybeNonEmpty() const { return non_empty_.load(std::memory_order_acquire); }

    // Under the list's lock: when `logger_ready()` is false the line is kept
    // and false returned; otherwise the kept lines go to `write` (oldest
    // first, a "N lines dropped" count first when lines were lost), then the
    // new line, and true is returned.
    bool KeepOrFlush(PendingLine line,
                     const std::function<bool()>& logger_ready,
                     const std::function<void(const PendingLine&)>& write,
                     const std::function<void(size_t)>& write_dropped);

    size_t size() const;

  private:
    const size_t cap_;
    mutable std::mutex mutex_;
    std::deque<PendingLine> lines_;
    size_t dropped_ = 0;
    std::atomic<bool> non_empty_{false};
};

}  // namespace KIVO
