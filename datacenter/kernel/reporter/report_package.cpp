#include "datacenter/kernel/reporter/report_package.h"

#include <atomic>

namespace kreporter {

uint32_t NextRequestNumber() {
    static std::atomic<uint32_t> counter{0};
    uint32_t number = counter.fetch_add(1, std::memory_order_relaxed) + 1;
    while (number == 0)
        number = counter.fetch_add(1, std::memory_order_relaxed) + 1;
    return number;
}

}  // namespace kreporter
