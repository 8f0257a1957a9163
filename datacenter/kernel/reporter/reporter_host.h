// What the reporter object offers the parts that work for it on its task:
// the package scheduler, the package builder and the statistics tick.
//
// Every call is made on the reporter's task unless its comment says
// otherwise; nothing here blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "datacenter/kernel/reporter/reporter_config.h"

class CKIVOTaskBase;

namespace kreporter {

class ReportBuffer;
class ReporterLog;

class ReporterHost {
  public:
    virtual ~ReporterHost() = default;

    virtual bool IsReady() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsSpeedLimited() const = 0;
    // The endpoint refused the reporter: uploads stop until SetCommonInfo succeeds.
    virtual void ClearReady() = 0;

    // A copy of the configuration installed by the last Init (any thread).
    virtual ReporterConfig Config() const = 0;
    // The fields every record of a package receives, in this order: common
    // fields, the configuration's extra_fields, then the version fields.
    virtual const std::map<std::string, std::string>& CommonFields() const = 0;
    virtual const std::map<std::string, std::string>& VersionFields() const = 0;

    // Queues, counters and store traffic.
    virtual ReportBuffer& Buffer() = 0;
    // Loads records from the store; runs Schedule again when any were queued,
    // makes the callback (5, 0) and resets the speed limit when the store is
    // empty while speed-limited.
    virtual void LoadFromStore() = 0;
    // Logs "cbid=%u,ec=%u,seq=%u" and invokes the status callback.
    virtual void CallBack(uint32_t cbid, uint32_t ec, uint32_t seq) = 0;

    // The reporter's task; valid for the reporter's life.
    virtual CKIVOTaskBase* Task() const = 0;
    virtual bool OnTask() const = 0;  // any thread
    // At once when called on the task, else posted (any thread).
    virtual void RunOnTask(const std::function<void()>& job) = 0;
    // Queued on the task after `delay_ms` (0: at the tail of the queue; any thread).
    virtual void PostToTask(const std::function<void()>& job, int64_t delay_ms) = 0;

    // The reporter's own log; writes nothing before the first Init.
    virtual ReporterLog& Log() = 0;
};

}  // namespace kreporter
