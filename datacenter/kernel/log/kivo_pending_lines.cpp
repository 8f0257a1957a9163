#include "datacenter/kernel/log/kivo_pending_lines.h"

namespace KIVO {

bool PendingLines::KeepOrFlush(PendingLine line,
                               const std::function<bool()>& logger_ready,
                               const std::function<void(const PendingLine&)>& write,
                               const std::function<void(size_t)>& write_dropped) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!logger_ready()) {
        if (lines_.size() >= cap_) {
            lines_.pop_front();
            ++dropped_;
        }
        lines_.push_back(std::move(line));
        non_empty_.store(true, std::memory_order_release);
        return false;
    }
    if (dropped_ != 0)
        write_dropped(dropped_);
    for (const PendingLine& kept : lines_)
        write(kept);
    lines_.clear();
    dropped_ = 0;
    non_empty_.store(false, std::memory_order_release);
    write(line);
    return true;
}

size_t PendingLines::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.size();
}

}  // namespace KIVO
