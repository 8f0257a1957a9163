#include "datacenter/kernel/reporter/report_queues.h"

#include <utility>

namespace kreporter {

void ReportQueues::Push(ReportItem item) {
    bytes_ += item.Bytes();
    ++count_;
    queues_[item.priority].push_back(std::move(item));
}

void ReportQueues::Remove(std::map<uint32_t, std::deque<ReportItem>>::iterator queue,
                          ReportItem* item) {
    *item = std::move(queue->second.front());
    queue->second.pop_front();
    if (queue->second.empty())
        queues_.erase(queue);
    bytes_ -= item->Bytes();
    --count_;
}

bool ReportQueues::TakeOldestOfHighest(ReportItem* item) {
    if (queues_.empty())
        return false;
    Remove(std::prev(queues_.end()), item);
    return true;
}

uint32_t ReportQueues::TakeUpTo(uint32_t budget, std::vector<ReportItem>* out) {
    uint32_t taken = 0;
    while (!queues_.empty() && taken < budget) {
        ReportItem item;
        Remove(queues_.begin(), &item);
        taken += item.Bytes();
        out->push_back(std::move(item));
    }
    return taken;
}

}  // namespace kreporter
