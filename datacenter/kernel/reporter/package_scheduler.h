// Moves a reporter's queued records to the report endpoint: gathers them into
// packages of about `package_bytes`, keeps at most ten packages, gates each
// attempt through the speed limiter, posts it through the HTTP sender and
// handles the reply: acknowledgement, or a retry after 1.5 s (3 s after the
// connection layer's "request too many") with the body rebuilt on the second
// failure and the package requeued and refilled from the fourth on. Packages
// are retried until acknowledged.
//
// Threads: everything runs on the reporter's task (Schedule may be called
// from anywhere and hops there); HTTP completions arrive on the connection
// layer's task and are posted to the reporter's task. Destroy the scheduler on
// the reporter's task or once it has stopped; completions and retries that
// come later are dropped.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "datacenter/kernel/reporter/http_sender.h"
#include "datacenter/kernel/reporter/report_package.h"
#include "datacenter/kernel/reporter/speed_limiter.h"

namespace KIVO {
namespace CONNECTION {
struct HttpContext;
}
}  // namespace KIVO

namespace kreporter {

class ReporterHost;
class ReporterLog;

class PackageScheduler {
  public:
    static constexpr size_t kMaxPackages = 10;
    static constexpr uint32_t kRequeueBudget = 3000;
    static constexpr uint32_t kCodesBeforeUnready = 5;
    static constexpr int64_t kRetryDelayMs = 1500;
    static constexpr int64_t kBusyRetryDelayMs = 3000;

    // Both must outlive the scheduler.
    PackageScheduler(ReporterHost& host, ReporterLog& log);
    ~PackageScheduler();
    PackageScheduler(const PackageScheduler&) = delete;
    PackageScheduler& operator=(const PackageScheduler&) = delete;

    // Drops every completion and retry that comes from now on. The reporter
    // calls it first in its destructor, before its task goes away. Any thread.
    void Detach();

    // Run by the Init job: the limiter takes the configured rate and the
    // HTTP sender starts the connection layer.
    void Init(int speed_kbps);
    SpeedLimiter& Limiter() { return limiter_; }

    // Loads from the store while fewer than `package_bytes` are queued (after
    // giving deferred packages their turn), else starts packages; nothing
    // while the reporter is not ready or paused.
    void Schedule();

    // Views for the reporter and its tests (on the task).
    size_t PackageCount() const { return packages_.size(); }
    size_t WaitingCount() const { return waiting_.size(); }
    size_t AttemptCount() const { return http_table_.size(); }
    uint32_t RefusedCount() const { return refused_count_; }
    uint64_t PackagedRawBytes() const;

  private:
    struct Life {
        std::mutex mutex;  // completions against destruction
        std::atomic<PackageScheduler*> scheduler{nullptr};
    };

    void RunSchedule();
    void SendLoop();
    void ServeWaiting();
    uint32_t NextPackage();
    void FillPackage(ReportPackage& package, uint32_t budget);
    void BuildBody(ReportPackage& package);
    uint32_t Request(uint32_t request_number);
    void OnResponse(const std::shared_ptr<KIVO::CONNECTION::HttpContext>& context);
    void OnFailure(ReportPackage& package, uint32_t error);
    void PostRetry(uint32_t request_number, int64_t delay_ms);
    void RetryPackage(uint32_t request_number);
    void RequeuePackage(ReportPackage& package);
    // A job that runs `fn` on the task unless the scheduler is gone by then.
    std::function<void()> Guarded(std::function<void(PackageScheduler&)> fn) const;

    ReporterHost& host_;
    ReporterLog& log_;
    SpeedLimiter limiter_;
    HttpSender sender_;
    std::map<uint32_t, ReportPackage> packages_;
    std::deque<uint32_t> waiting_;
    std::map<uint32_t, uint32_t> http_table_;  // HTTP sequence number -> request number
    uint32_t refused_count_ = 0;
    std::shared_ptr<Life> life_;
};

}  // namespace kreporter
