// Byte counters of a reporter by kind, with a two-second rate, and the
// one-second tick that hands their snapshot to the reporter.
//
// Add may come from any thread (one recursive mutex guards the counters).
// Start binds the timer to the reporter's task; the handler then runs there
// every 1000 ms, outside the mutex. Destroying the object (or Stop) ends the
// tick; no handler call follows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "base/timer/kivo_timer.h"
#include "datacenter/kernel/reporter/reporter_trace_types.h"

class CKIVOTaskBase;

namespace kreporter {

// The name printed for a kind ("" for one outside the table).
const char* TraceTypeName(int kind);

struct TrafficFigures {
    uint64_t rate = 0;   // bytes per second over the last two seconds
    uint64_t total = 0;  // bytes
    uint64_t count = 0;  // additions
};

using TrafficSnapshot = std::map<int, TrafficFigures>;

class TrafficStats : public CKIVOTimer {
  public:
    static constexpr unsigned int kTickTimerId = 0;
    static constexpr unsigned int kTickMs = 1000;

    using Handler = std::function<void(const TrafficSnapshot&)>;

    TrafficStats();
    ~TrafficStats() override;

    void Add(int kind, uint64_t bytes);
    // The same at a given wall-clock time (milliseconds since 1970).
    void AddAt(int kind, uint64_t bytes, int64_t now_ms);
    TrafficSnapshot Snapshot() const;
    TrafficSnapshot SnapshotAt(int64_t now_ms) const;

    // Starts (or restarts) the tick on `task`; replaces the handler.
    void Start(CKIVOTaskBase* task, Handler handler);
    void Stop();

    void OnTimer(unsigned int id) override;

  private:
    static constexpr int kSlots = 20;
    static constexpr int64_t kSlotMs = 100;
    static constexpr int64_t kRateWindowMs = 2000;

    struct Slot {
        uint64_t bytes = 0;
        int64_t time_ms = 0;
    };
    struct Counter {
        uint64_t total = 0;
        uint64_t count = 0;
        std::array<Slot, kSlots> slots{};
    };

    mutable std::recursive_mutex mutex_;
    std::map<int, Counter> counters_;
    Handler handler_;  // guarded by mutex_
};

}  // namespace kreporter
