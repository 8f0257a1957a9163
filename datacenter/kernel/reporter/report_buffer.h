// Moves a reporter's records between its memory queues and its store, so that
// memory stays bounded and records survive failures: records of low priority
// numbers are stored on arrival, records are dumped to the store when memory
// grows or nothing can be sent, loaded back when memory runs low, and the
// store is trimmed when its estimated size passes the limit. The package
// scheduler takes records out through TakeForPackage and gives them back
// through Requeue or Acknowledge.
//
// A record whose key is in memory (queued or in a package) is not queued a
// second time by a load; the key leaves memory when its package is
// acknowledged or the record is dumped.
//
// Not thread-safe: used only on the reporter's task. Does not own the store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "datacenter/kernel/reporter/report_item.h"
#include "datacenter/kernel/reporter/report_queues.h"
#include "datacenter/kernel/reporter/reporter_trace_types.h"

namespace kreporter {

class ReportStore;

struct DumpOutcome {
    uint32_t bytes = 0;
    uint32_t items = 0;
};

struct LoadOutcome {
    size_t entries = 0;  // entries the store gave back
    uint32_t bytes = 0;  // their value bytes
    size_t queued = 0;   // of them, records that were not in memory already
};

class ReportBuffer {
  public:
    using TrafficCounter = std::function<void(TraceType kind, uint64_t bytes)>;

    explicit ReportBuffer(ReportStore* store);

    void SetTrafficCounter(TrafficCounter counter);
    void Configure(uint64_t dump_threshold_bytes,
                   uint64_t store_limit_bytes,
                   uint32_t backup_priority);
    // The estimate becomes the store's approximate size.
    void ReadStoreEstimate();
    void ClearStoreEstimate() { store_estimate_ = 0; }

    // Queues a reported record and stores it at once when its priority is 0
    // or not above the backup priority.
    void Add(std::shared_ptr<std::string> text, uint32_t sequence, uint32_t priority);
    // Dumps up to a sixteenth of the dump threshold, highest priority number
    // first, oldest first, when more than 1000 bytes are queued and the
    // reporter cannot upload or the threshold is reached. Nothing while the
    // store is not open.
    DumpOutcome CheckDump(bool can_upload);
    // Queues records from the store's first key on (30000 bytes when speed
    // limited, else 15000) unless half the dump threshold is queued already.
    LoadOutcome LoadFromStore(bool speed_limited);
    // Trims the store to fifteen sixteenths of the limit when the estimate
    // passes it; returns the bytes dropped.
    uint64_t CheckStoreLimit();

    // For the package scheduler: takes records for one package (lowest
    // priority number first, oldest first) until their bytes reach the budget,
    // moving those bytes from queued to in flight. Returns the bytes taken.
    uint32_t TakeForPackage(uint32_t budget, std::vector<ReportItem>* records);
    // Returns a package's records to the backs of their queues (they keep
    // their keys) and their bytes from in flight to queued; empties `records`.
    void Requeue(std::vector<ReportItem>* records, uint32_t raw_bytes);
    // The endpoint accepted a package: its bytes leave flight, its stored
    // records are deleted from the store.
    void Acknowledge(const std::vector<ReportItem>& records, uint32_t raw_bytes);

    uint32_t QueuedBytes() const { return queues_.Bytes(); }
    int32_t InFlightBytes() const { return in_flight_; }
    uint64_t EstimatedStoreBytes() const { return store_estimate_; }
    uint64_t DumpThresholdBytes() const { return dump_threshold_; }
    uint64_t StoreLimitBytes() const { return store_limit_; }
    size_t QueuedCount() const { return queues_.Count(); }

  private:
    void Count(TraceType kind, uint64_t bytes);
    // Makes the key when the record has none; true when the store took it.
    bool Store(ReportItem* item);
    void GrowEstimate(uint64_t bytes);

    ReportStore* store_;
    TrafficCounter counter_;
    ReportQueues queues_;
    std::set<std::string> keys_in_memory_;
    int32_t in_flight_ = 0;
    uint64_t store_estimate_ = 0;
    uint64_t dump_threshold_ = 100ull << 20;
    uint64_t store_limit_ = 100ull << 20;
    uint32_t backup_priority_ = 0;
};

}  // namespace kreporter
