#include "base/task/kivo_task_queues.h"

#include <algorithm>
#include <utility>

CKIVOTaskQueues::CKIVOTaskQueues() {
    ids_.reserve(1024);
    ids_.emplace(0, kNone);  // id 0 is never handed out
}

uint32_t CKIVOTaskQueues::NextId() {
    uint32_t candidate = next_id_;
    while (ids_.count(candidate) != 0) {
        ++candidate;
        next_id_ = candidate;
    }
    next_id_ = candidate + 1;
    return candidate;
}

void CKIVOTaskQueues::PushImmediate(CKIVOQueuedCall&& call, bool low) {
    ids_[call.id] = low ? kLow : kNormal;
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
        auto entry = ids_.find(id);
        if (entry == ids_.end() || id == 0)
            continue;
        auto has_id = [id](const CKIVOQueuedCall& c) { return c.id == id; };
        switch (entry->second) {
            case kNormal:
            case kLow: {
                auto& queue = entry->second == kNormal ? normal_ : low_;
                auto it = std::find_if(queue.begin(), queue.end(), has_id);
                if (it != queue.end()) {
                    removed->push_back(std::move(*it));
                    queue.erase(it);
                }
                break;
            }
            case kDelayed: {
                auto it = std::find_if(delayed_.begin(), delayed_.end(),
                                       [id](const auto& item) { return item.second.id == id; });
                if (it != delayed_.end()) {
                    removed->push_back(std::move(it->second));
                    delayed_.erase(it);
                }
                break;
            }
            case kNone:
                break;
        }
        ids_.erase(entry);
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
    ids_.erase(out->id);
    UpdateCounts();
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
