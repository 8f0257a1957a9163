// One upload of a reporter: records taken from its queues and the body built
// from them, with the state of its current attempt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datacenter/kernel/reporter/report_item.h"

namespace kreporter {

struct ReportPackage {
    uint32_t request_number = 0;  // key of the package table; never 0
    uint32_t http_seq = 0;        // of the outstanding attempt; 0 while none
    std::vector<ReportItem> records;
    uint32_t raw_bytes = 0;  // sum of the records' text lengths
    std::string body;        // compressed and enciphered
    uint32_t body_length = 0;
    uint32_t retry_count = 0;  // attempts after the first
};

// The next request number of the process-wide counter; never 0.
uint32_t NextRequestNumber();

}  // namespace kreporter
