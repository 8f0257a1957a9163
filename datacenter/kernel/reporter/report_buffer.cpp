#include "datacenter/kernel/reporter/report_buffer.h"

#include <utility>

#include "base/thread/kivo_time.h"
#include "datacenter/kernel/reporter/report_key.h"
#include "datacenter/kernel/reporter/report_store.h"

namespace kreporter {
namespace {

constexpr uint32_t kDumpFloorBytes = 1000;
constexpr uint64_t kLoadBudget = 15000;
constexpr uint64_t kLoadBudgetSpeedLimited = 30000;

}  // namespace

ReportBuffer::ReportBuffer(ReportStore* store) : store_(store) {}

void ReportBuffer::SetTrafficCounter(TrafficCounter counter) {
    counter_ = std::move(counter);
}

void ReportBuffer::Configure(uint64_t dump_threshold_bytes,
                             uint64_t store_limit_bytes,
                             uint32_t backup_priority) {
    dump_threshold_ = dump_threshold_bytes;
    store_limit_ = store_limit_bytes;
    backup_priority_ = backup_priority;
}

void ReportBuffer::ReadStoreEstimate() {
    store_estimate_ = store_->Size();
}

void ReportBuffer::Count(TraceType kind, uint64_t bytes) {
    if (counter_)
        counter_(kind, bytes);
}

void ReportBuffer::GrowEstimate(uint64_t bytes) {
    store_estimate_ += static_cast<uint64_t>(static_cast<double>(store_->Ratio()) * bytes);
}

bool ReportBuffer::Store(ReportItem* item) {
    if (!item->HasKey()) {
        const uint64_t now = static_cast<uint64_t>(kivo_gettimeofday_millisecond());
        item->key = std::make_shared<std::string>(MakeItemKey(item->priority, now, item->sequence));
    }
    return store_->Put(*item->key, *item->value);
}

void ReportBuffer::Add(std::shared_ptr<std::string> text, uint32_t sequence, uint32_t priority) {
    ReportItem item;
    item.value = std::move(text);
    item.sequence = sequence;
    item.priority = priority;
    const uint32_t bytes = item.Bytes();
    Count(TRACE_TYPE_MEM_I_API, bytes);
    if (priority == 0 || priority <= backup_priority_) {
        if (Store(&item)) {
            keys_in_memory_.insert(*item.key);
            GrowEstimate(bytes);
            Count(TRACE_TYPE_DB_I_BACKUP, bytes);
        } else {
            item.key.reset();  // a later dump writes it again under a fresh key
        }
    }
    queues_.Push(std::move(item));
}

DumpOutcome ReportBuffer::CheckDump(bool can_upload) {
    DumpOutcome outcome;
    // Without a store (before the first Init, or when it failed to open) a
    // dump would only destroy records: they stay in memory.
    if (!store_->IsOpen() || queues_.Bytes() <= kDumpFloorBytes)
        return outcome;
    if (can_upload && queues_.Bytes() < dump_threshold_)
        return outcome;
    const uint64_t budget = dump_threshold_ >> 4;
    ReportItem item;
    while (outcome.bytes < budget && queues_.TakeOldestOfHighest(&item)) {
        Store(&item);
        if (item.HasKey())
            keys_in_memory_.erase(*item.key);
        outcome.bytes += item.Bytes();
        ++outcome.items;
    }
    if (outcome.items == 0)
        return outcome;
    GrowEstimate(outcome.bytes);
    Count(TRACE_TYPE_MEM_O_DUMP, outcome.bytes);
    return outcome;
}

LoadOutcome ReportBuffer::LoadFromStore(bool speed_limited) {
    LoadOutcome outcome;
    if (queues_.Bytes() >= dump_threshold_ / 2)
        return outcome;
    uint64_t taken = 0;
    StoreEntries entries =
        store_->Load(speed_limited ? kLoadBudgetSpeedLimited : kLoadBudget, &taken);
    outcome.entries = entries.size();
    outcome.bytes = static_cast<uint32_t>(taken);
    if (entries.empty())
        return outcome;
    for (auto& entry : entries) {
        if (!keys_in_memory_.insert(entry.first).second)
            continue;  // still queued or in flight since it was stored
        ReportItem item;
        item.priority = PriorityFromKey(entry.first);
        item.key = std::make_shared<std::string>(std::move(entry.first));
        item.value = std::make_shared<std::string>(std::move(entry.second));
        queues_.Push(std::move(item));
        ++outcome.queued;
    }
    Count(TRACE_TYPE_MEM_I_LOAD, taken);
    return outcome;
}

uint64_t ReportBuffer::CheckStoreLimit() {
    if (store_estimate_ <= store_limit_)
        return 0;
    uint64_t dropped = 0;
    store_estimate_ = store_->Trim(store_limit_ - (store_limit_ >> 4), &dropped);
    Count(TRACE_TYPE_DB_O_DROP, dropped);
    return dropped;
}

uint32_t ReportBuffer::TakeForPackage(uint32_t budget, std::vector<ReportItem>* records) {
    const uint32_t taken = queues_.TakeUpTo(budget, records);
    in_flight_ += static_cast<int32_t>(taken);
    return taken;
}

void ReportBuffer::Requeue(std::vector<ReportItem>* records, uint32_t raw_bytes) {
    for (ReportItem& item : *records)
        queues_.Push(std::move(item));
    records->clear();
    in_flight_ -= static_cast<int32_t>(raw_bytes);
}

void ReportBuffer::Acknowledge(const std::vector<ReportItem>& records, uint32_t raw_bytes) {
    Count(TRACE_TYPE_MEM_O_DONE, raw_bytes);
    in_flight_ -= static_cast<int32_t>(raw_bytes);
    std::vector<std::string> keys;
    uint64_t stored_bytes = 0;
    for (const ReportItem& item : records) {
        if (!item.HasKey())
            continue;
        keys.push_back(*item.key);
        keys_in_memory_.erase(*item.key);
        stored_bytes += item.Bytes();
    }
    if (keys.empty())
        return;
    Count(TRACE_TYPE_DB_O_DONE, stored_bytes);
    const uint64_t freed = store_->DeleteKeys(keys);
    store_estimate_ = freed > store_estimate_ ? 0 : store_estimate_ - freed;
}

}  // namespace kreporter
