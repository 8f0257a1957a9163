#include "datacenter/kernel/reporter/traffic_summary.h"

#include <cstdio>

#include "datacenter/kernel/reporter/reporter_log.h"

namespace kreporter {
namespace {

constexpr int kPrintOrder[] = {
    TRACE_TYPE_MEM_I_API,   TRACE_TYPE_MEM_O_DONE, TRACE_TYPE_MEM_O_DUMP, TRACE_TYPE_MEM_I_LOAD,
    TRACE_TYPE_DB_I_BACKUP, TRACE_TYPE_DB_I_EXIT,  TRACE_TYPE_DB_O_DROP,  TRACE_TYPE_DB_O_DONE,
};

}  // namespace

std::vector<std::string> TrafficSummaryLines(const TrafficSnapshot& snapshot,
                                             uint64_t memory_bytes,
                                             uint64_t store_bytes) {
    std::vector<std::string> lines;
    char line[128];
    for (int kind : kPrintOrder) {
        TrafficFigures figures;
        auto found = snapshot.find(kind);
        if (found != snapshot.end())
            figures = found->second;
        snprintf(line, sizeof(line), "%-24s\t%llu\t%llu", TraceTypeName(kind),
                 static_cast<unsigned long long>(figures.rate / 1024),
                 static_cast<unsigned long long>(figures.total / 1024));
        lines.emplace_back(line);
    }
    snprintf(line, sizeof(line), "%-24s\t%lluKB", " current MEM(KB)",
             static_cast<unsigned long long>(memory_bytes / 1024));
    lines.emplace_back(line);
    snprintf(line, sizeof(line), "%-24s\t%lluMB\n", " current DB",
             static_cast<unsigned long long>(store_bytes / 1048576));
    lines.emplace_back(line);
    return lines;
}

void WriteTrafficSummary(ReporterLog& log,
                         const TrafficSnapshot& snapshot,
                         uint64_t memory_bytes,
                         uint64_t store_bytes) {
    for (const std::string& line : TrafficSummaryLines(snapshot, memory_bytes, store_bytes))
        log.Write(kLogInfo, "operator()", __LINE__, "%s", line.c_str());
}

}  // namespace kreporter
