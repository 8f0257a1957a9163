#include "datacenter/kernel/reporter/traffic_stats.h"

#include "base/thread/kivo_time.h"

namespace kreporter {

const char* TraceTypeName(int kind) {
    static const char* const kNames[] = {
        "TRACE_TYPE_MEM_I_API",  "TRACE_TYPE_MEM_I_LOAD",  "TRACE_TYPE_MEM_O_DONE",
        "TRACE_TYPE_MEM_O_DUMP", "TRACE_TYPE_DB_I_BACKUP", "TRACE_TYPE_DB_I_EXIT",
        "TRACE_TYPE_DB_O_DROP",  "TRACE_TYPE_DB_O_DONE",
    };
    if (kind < 0 || kind >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0])))
        return "";
    return kNames[kind];
}

TrafficStats::TrafficStats() : CKIVOTimer(1) {}

TrafficStats::~TrafficStats() {
    KillTimer(kKivoAllTimers);
}

void TrafficStats::Add(int kind, uint64_t bytes) {
    AddAt(kind, bytes, kivo_gettimeofday_millisecond());
}

void TrafficStats::AddAt(int kind, uint64_t bytes, int64_t now_ms) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Counter& counter = counters_[kind];
    counter.total += bytes;
    counter.count += 1;
    Slot& slot = counter.slots[static_cast<size_t>((now_ms / kSlotMs) % kSlots)];
    if (slot.time_ms / kSlotMs == now_ms / kSlotMs && slot.time_ms != 0)
        slot.bytes += bytes;
    else
        slot.bytes = bytes;
    slot.time_ms = now_ms;
}

TrafficSnapshot TrafficStats::Snapshot() const {
    return SnapshotAt(kivo_gettimeofday_millisecond());
}

TrafficSnapshot TrafficStats::SnapshotAt(int64_t now_ms) const {
    TrafficSnapshot snapshot;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const auto& entry : counters_) {
        TrafficFigures figures;
        uint64_t recent = 0;
        for (const Slot& slot : entry.second.slots) {
            if (slot.time_ms != 0 && slot.time_ms >= now_ms - kRateWindowMs)
                recent += slot.bytes;
        }
        figures.rate = recent / 2;
        figures.total = entry.second.total;
        figures.count = entry.second.count;
        snapshot[entry.first] = figures;
    }
    return snapshot;
}

void TrafficStats::Start(CKIVOTaskBase* task, Handler handler) {
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        handler_ = std::move(handler);
    }
    SetTimerTask(task);
    SetTimer(kTickMs, kTickTimerId, 0);
}

void TrafficStats::Stop() {
    KillTimer(kTickTimerId);
}

void TrafficStats::OnTimer(unsigned int id) {
    if (id != kTickTimerId)
        return;
    TrafficSnapshot snapshot = Snapshot();
    Handler handler;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        handler = handler_;
    }
    if (handler)
        handler(snapshot);
}

}  // namespace kreporter
