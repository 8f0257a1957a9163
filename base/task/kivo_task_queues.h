// The queue state of one task: immediate, low-priority and delayed calls, the
// cancel set and the ids in use. Not locked: the task's lock guards it.
//
// Only delayed calls (repeating ones also while they run) are kept in the id
// map: immediate calls come and go at a high rate, and while the counter
// has neither wrapped nor been set since their queues were last empty, every
// queued immediate id is below the counter, so none can be handed out twice.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "base/task/kivo_scope_call.h"

struct CKIVOQueuedCall {
    CKIVOQueuedCall() = default;
    // The call copied in place: a push is made at a high rate.
    explicit CKIVOQueuedCall(const CScopeCall& queued) : call(queued) {}

    CScopeCall call;
    int32_t mode = 0;
    int64_t delay = 0;
    uint64_t due = 0;
    uint32_t id = 0;
    int64_t push_time = 0;
};

class CKIVOTaskQueues {
  public:
    enum Queue : uint8_t { kNone = 0, kNormal, kLow, kDelayed };

    // Ids in use at which pushes are refused.
    static constexpr size_t kIdCapacity = 0x7FFFFFFF;

    CKIVOTaskQueues();

    bool IsFull() const { return ids_.size() + normal_.size() + low_.size() >= kIdCapacity; }
    // The first id from the counter on that is not in use (never 0).
    uint32_t NextId();
    void SetNextId(uint32_t id) {
        next_id_ = id;
        immediate_ids_below_counter_ = false;
    }

    void PushImmediate(CKIVOQueuedCall&& call, bool low);
    // Inserted after the calls due at or before it, so equal due times keep push order.
    void PushDelayed(CKIVOQueuedCall&& call);
    void Cancel(uint32_t id) {
        cancels_.insert(id);
        cancel_count_.store(cancels_.size(), std::memory_order_release);
    }
    // Removed calls go to `removed`, to be destroyed once the lock is released.
    void ApplyCancels(std::vector<CKIVOQueuedCall>* removed);
    bool TakeImmediate(CKIVOQueuedCall* out);
    // Takes the head of the delayed queue when it is due at `now`; a repeating
    // call keeps its id.
    bool TakeDueDelayed(uint64_t now, CKIVOQueuedCall* out);
    // The due time of the delayed queue's head; false when it is empty.
    bool NextDue(uint64_t* due) const;
    void ReleaseId(uint32_t id) { ids_.erase(id); }
    void Reinsert(CKIVOQueuedCall&& call);

    bool ImmediateEmpty() const { return normal_count_.load() == 0 && low_count_.load() == 0; }
    bool AllEmpty() const { return ImmediateEmpty() && delayed_count_.load() == 0; }
    // Hints read without the lock to skip a locked step that has nothing to do.
    bool HasCancels() const { return cancel_count_.load(std::memory_order_acquire) != 0; }
    bool HasDelayed() const { return delayed_count_.load(std::memory_order_acquire) != 0; }

  private:
    void UpdateCounts();
    bool InUse(uint32_t id) const;

    std::deque<CKIVOQueuedCall> normal_;
    std::deque<CKIVOQueuedCall> low_;
    std::multimap<uint64_t, CKIVOQueuedCall> delayed_;
    std::set<uint32_t> cancels_;
    // Ids of delayed calls, and 0.
    std::unordered_map<uint32_t, Queue> ids_;
    uint32_t next_id_ = 1;
    bool immediate_ids_below_counter_ = true;
    // Read without the lock by IsIdle and the loop's leave test.
    std::atomic<size_t> normal_count_{0};
    std::atomic<size_t> low_count_{0};
    std::atomic<size_t> delayed_count_{0};
    std::atomic<size_t> cancel_count_{0};
};
