// A reporter's records in memory: one first-in-first-out queue per priority,
// lowest priority number first, and the sum of their text lengths.
//
// Not thread-safe: used only on the reporter's task.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "datacenter/kernel/reporter/report_item.h"

namespace kreporter {

class ReportQueues {
  public:
    // Appends to the back of the item's priority queue.
    void Push(ReportItem item);
    // Removes the oldest record of the highest priority number; false when empty.
    bool TakeOldestOfHighest(ReportItem* item);
    // Takes records lowest priority number first, oldest first, until their
    // bytes reach the budget (the record that reaches it is included) or the
    // queues run empty; appends them to `out` and returns their bytes.
    uint32_t TakeUpTo(uint32_t budget, std::vector<ReportItem>* out);

    bool Empty() const { return count_ == 0; }
    size_t Count() const { return count_; }
    uint32_t Bytes() const { return bytes_; }

  private:
    void Remove(std::map<uint32_t, std::deque<ReportItem>>::iterator queue, ReportItem* item);

    std::map<uint32_t, std::deque<ReportItem>> queues_;
    uint32_t bytes_ = 0;
    size_t count_ = 0;
};

}  // namespace kreporter
