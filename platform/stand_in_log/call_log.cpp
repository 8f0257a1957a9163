/*
 * Keeps the latest calls in a bounded queue, beside totals per name and queues of forced results
 * per name, all guarded by one mutex. Both ways of recording go through one helper that stores the
 * call, counts it and wakes the waiters. Counting and waiting use the totals, while looking up
 * arguments and dumping use the kept calls only, so a total can be higher than the number of calls
 * whose arguments can still be found.
 */
#include "platform/stand_in_log/call_log.h"

#include <chrono>

namespace kivo {
namespace stand_in {

// The caller must hold the mutex. Taking it here would deadlock, because both callers already own
// it and a std::mutex cannot be locked twice by one thread.
void CallLog::AppendLocked(const char* name, const std::string& args_json) {
    // Dropping the oldest before adding keeps the size at or below the limit: at 512 kept calls
    // one goes and one comes. The total is not lowered for the dropped call.
    if (calls_.size() == kKeptCalls) {
        calls_.pop_front();
    }
    calls_.emplace_back(name, args_json);
    ++counts_[name];
    changed_.notify_all();
}

bool CallLog::Record(const char* name, const std::string& args_json, int* forced) {
    std::lock_guard<std::mutex> lock(mutex_);
    AppendLocked(name, args_json);
    // Recording and taking the forced result happen under one lock, so two threads calling the
    // same function cannot take the same result. With nothing queued, *forced is left untouched.
    auto queued = forced_.find(name);
    if (queued == forced_.end() || queued->second.empty()) {
        return false;
    }
    *forced = queued->second.front();
    // Results are used up in the order they were queued, one per call: after queueing 5 and 7, the
    // first call gets 5, the second 7 and the third runs normally. The emptied queue stays in the
    // map, hence the empty check above.
    queued->second.pop_front();
    return true;
}

void CallLog::Record(const char* name, const std::string& args_json) {
    std::lock_guard<std::mutex> lock(mutex_);
    AppendLocked(name, args_json);
}

int CallLog::Count(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = counts_.find(name);
    return found == counts_.end() ? 0 : found->second;
}

bool CallLog::Args(const std::string& name, int back, std::string* args) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto call = calls_.rbegin(); call != calls_.rend(); ++call) {
        // The name is tested first, so back goes down on matching calls only. For kept calls a, b,
        // a and back 1, the newest a lowers it to 0, b is passed over and the oldest a matches.
        if (call->first == name && back-- == 0) {
            *args = call->second;
            return true;
        }
    }
    return false;
}

bool CallLog::WaitCount(const std::string& name, int count, int timeout_ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait releases the mutex, so other threads can record meanwhile. The total is checked
    // before sleeping, after each wake-up and at the timeout, so a count already reached returns
    // at once and a stray wake-up does no harm.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
        auto found = counts_.find(name);
        return found != counts_.end() && found->second >= count;
    });
}

std::string CallLog::Dump() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    for (const auto& call : calls_) {
        out += call.first + " " + call.second + "\n";
    }
    return out;
}

// Queues only; the result is taken by the Record overload that has the forced parameter, while the
// other overload leaves the queue alone.
void CallLog::QueueResult(const std::string& name, int result) {
    std::lock_guard<std::mutex> lock(mutex_);
    forced_[name].push_back(result);
}

// Forced results not yet used go as well, so queue them after clearing, not before. Totals start
// again from zero, and a waiter is not woken by this.
void CallLog::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    counts_.clear();
    forced_.clear();
}

}  // namespace stand_in
}  // namespace kivo
