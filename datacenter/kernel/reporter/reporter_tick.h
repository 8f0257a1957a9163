// A reporter's one-second tick: writes the traffic summary to the reporter's
// log, then posts `checks` (the scheduler, the dump check and the store-limit
// check) to the reporter's task. Start it from the Init job; it runs until
// the TrafficStats object is stopped or destroyed.
#pragma once

#include <functional>

namespace kreporter {

class ReporterHost;
class ReporterLog;
class TrafficStats;

void StartReporterTick(TrafficStats& traffic,
                       ReporterHost& host,
                       ReporterLog& log,
                       std::function<void()> checks);

}  // namespace kreporter
