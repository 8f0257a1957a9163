// The lines a reporter's one-second tick writes: the eight byte counters
// (KB/s over two seconds and KB in all), then the memory and store figures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datacenter/kernel/reporter/traffic_stats.h"

namespace kreporter {

class ReporterLog;

// The ten lines, in the order they are written.
std::vector<std::string> TrafficSummaryLines(const TrafficSnapshot& snapshot,
                                             uint64_t memory_bytes,
                                             uint64_t store_bytes);
// Writes them to the log at info level.
void WriteTrafficSummary(ReporterLog& log,
                         const TrafficSnapshot& snapshot,
                         uint64_t memory_bytes,
                         uint64_t store_bytes);

}  // namespace kreporter
