#include "base/task/kivo_task_queues.h"

#include <algorithm>
#include <utility>

CKIVOTaskQueues::CKIVOTaskQueues() {
    ids_.reserve(1024);
    ids_.emplace(0, kNone);  // id 0 is never handed out
}

bool CKIVOTaskQueues::InUse(uint32_t id) const {
    if (ids_.count(id) != 0)
        return true;
    if (immediate_ids_below_counter_)
        return false;
    auto has_id = [id](const CKIVOQueuedCall& c) { return c.id == id; };
    return std::any_of(normal_.begin(), normal_.end(), has_id) ||
           std::any_of(low_.begin(), low_.end(), has_id);
}

uint32_t CKIVOTaskQueues::NextId() {
    if (normal_.empty() && low_.empty())
        immediate_ids_below_counter_ = true;
    uint32_t candidate = next_id_;
    while (InUse(candidate))
        ++candidate;
    next_id_ = candidate + 1;
    if (next_id_ == 0)
        immediate_ids_below_counter_ = false;  // wrapped: the next ids are below queued ones
    return candidate;
}

void CKIVOTaskQueues::PushImmediate(CKIVOQueuedCall&& call, bool low) {
    (low ? low_ : normal_).push_back(std::move(call));
    UpdateCounts();
}

void CKIVOTaskQueues::PushDelayed(CKIVOQueuedCall&& call) {
    ids_[call.id] = kDelayed;
    Reinsert(std::move(call));
}

void CKIVOTaskQueues::Reinsert(CKIVOQueuedCall&& call) {
    const uint64_t due = call.due;
    delayed_.emplace(due, std::move(call));
    UpdateCounts();
}

void CKIVOTaskQueues::ApplyCancels(std::vector<CKIVOQueuedCall>* removed) {
    for (uint32_t id : cancels_) {
        if (id == 0)
            continue;
        auto entry = ids_.find(id);
        if (entry != ids_.end()) {
            auto it = std::find_if(delayed_.begin(), delayed_.end(),
                                   [id](const auto& item) { return item.second.id == id; });
            if (it != delayed_.end()) {
                removed->push_back(std::move(it->second));
                delayed_.erase(it);
            }
            ids_.erase(entry);
            continue;
        }
        auto has_id = [id](const CKIVOQueuedCall& c) { return c.id == id; };
        for (auto* queue : {&normal_, &low_}) {
            auto it = std::find_if(queue->begin(), queue->end(), has_id);
            if (it != queue->end()) {
                removed->push_back(std::move(*it));
                queue->erase(it);
                break;
            }
        }
    }
    cancels_.clear();
    cancel_count_.store(0, std::memory_order_release);
    UpdateCounts();
}

bool CKIVOTaskQueues::TakeImmediate(CKIVOQueuedCall* out) {
    auto& queue = !normal_.empty() ? normal_ : low_;
    if (queue.empty())
        return false;
    *out = std::move(queue.front());
    queue.pop_front();
    UpdateCounts();
    return true;
}

bool CKIVOTaskQueues::NextDue(uint64_t* due) const {
    if (delayed_.empty())
        return false;
    *due = delayed_.begin()->first;
    return true;
}

bool CKIVOTaskQueues::TakeDueDelayed(uint64_t now, CKIVOQueuedCall* out) {
    if (delayed_.empty() || delayed_.begin()->first > now)
        return false;
    *out = std::move(delayed_.begin()->second);
    delayed_.erase(delayed_.begin());
    if (out->mode != 1)
        ids_.erase(out->id);
    UpdateCounts();
    return true;
}

void CKIVOTaskQueues::UpdateCounts() {
    normal_count_.store(normal_.size(), std::memory_order_release);
    low_count_.store(low_.size(), std::memory_order_release);
    delayed_count_.store(delayed_.size(), std::memory_order_release);
}
