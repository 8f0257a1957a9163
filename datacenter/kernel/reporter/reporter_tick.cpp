#include "datacenter/kernel/reporter/reporter_tick.h"

#include "datacenter/kernel/reporter/report_buffer.h"
#include "datacenter/kernel/reporter/reporter_host.h"
#include "datacenter/kernel/reporter/traffic_stats.h"
#include "datacenter/kernel/reporter/traffic_summary.h"

namespace kreporter {

void StartReporterTick(TrafficStats& traffic,
                       ReporterHost& host,
                       ReporterLog& log,
                       std::function<void()> checks) {
    ReporterHost* target = &host;
    ReporterLog* out = &log;
    traffic.Start(host.Task(), [target, out, checks](const TrafficSnapshot& snapshot) {
        ReportBuffer& buffer = target->Buffer();
        const int64_t in_flight = buffer.InFlightBytes();
        const uint64_t memory =
            static_cast<uint64_t>(in_flight > 0 ? in_flight : 0) + buffer.QueuedBytes();
        WriteTrafficSummary(*out, snapshot, memory, buffer.EstimatedStoreBytes());
        if (checks)
            target->PostToTask(checks, 0);
    });
}

}  // namespace kreporter
