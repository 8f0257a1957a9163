// The reporter object behind kreporter::Reporter.
//
// Every state change except SetCallback, SetDefaultSpeed and the device
// identity fallback of SetCommonInfo runs on the reporter's task, in the
// order of the calls; calls made before the first Init wait in the task's
// queue and run before that Init's job. Status callbacks are invoked on the
// task; the callback is copied under a lock before it is invoked, so it may be
// replaced from any thread at any time.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/reporter/kreporter.h"
#include "datacenter/kernel/reporter/package_scheduler.h"
#include "datacenter/kernel/reporter/report_buffer.h"
#include "datacenter/kernel/reporter/report_store.h"
#include "datacenter/kernel/reporter/reporter_host.h"
#include "datacenter/kernel/reporter/reporter_log.h"
#include "datacenter/kernel/reporter/reporter_named.h"
#include "datacenter/kernel/reporter/traffic_stats.h"

class CKIVOTaskIO;

namespace kreporter {

class ReporterImpl : public ReporterNamed, public Reporter, public ReporterHost {
  public:
    explicit ReporterImpl(const std::string& name);
    ~ReporterImpl() override;
    ReporterImpl(const ReporterImpl&) = delete;
    ReporterImpl& operator=(const ReporterImpl&) = delete;

    // Reporter
    uint32_t Init(const ReporterConfig& config) override;
    uint32_t Uninit() override;
    int SetCommonInfo(const std::map<std::string, std::string>& common) override;
    uint32_t Report(std::shared_ptr<std::string> record, int priority) override;
    uint32_t Report(std::string&& record, int priority) override;
    uint32_t Report(const std::string& record, int priority) override;
    int Pause() override;
    int Resume() override;
    int SetSpeedLimit(int kbps) override;
    int ResetSpeedLimit() override;
    void SetDefaultSpeed(int kbps) override;
    int SetCallback(ReporterCallback callback) override;

    // ReporterHost
    bool IsReady() const override { return ready_.load(); }
    bool IsPaused() const override { return paused_.load(); }
    bool IsSpeedLimited() const override { return speed_limited_.load(); }
    void ClearReady() override { ready_.store(false); }
    ReporterConfig Config() const override;
    const std::map<std::string, std::string>& CommonFields() const override { return common_; }
    const std::map<std::string, std::string>& VersionFields() const override { return versions_; }
    ReportBuffer& Buffer() override { return buffer_; }
    void LoadFromStore() override;
    void CallBack(uint32_t cbid, uint32_t ec, uint32_t seq) override;
    CKIVOTaskBase* Task() const override;
    bool OnTask() const override;
    void RunOnTask(const std::function<void()>& job) override;
    void PostToTask(const std::function<void()>& job, int64_t delay_ms) override;
    ReporterLog& Log() override { return log_; }

    bool IsInited() const { return inited_.load(); }
    PackageScheduler& Scheduler() { return scheduler_; }
    // Runs `job` on the task and waits for it (for tests that read the
    // task-owned state); do not call on the task before it is started.
    void SyncOnTask(const std::function<void()>& job);
    // The store folder for an application and a reporter name.
    static std::string StorePath(const std::string& base_dir,
                                 uint32_t app_id,
                                 const std::string& name);

  private:
    void Post(const std::function<void()>& job);
    void InitJob(const ReporterConfig& config, uint32_t seq);
    void UninitJob(uint32_t seq);
    void CommonInfoJob(const std::map<std::string, std::string>& common);
    void ReportJob(const std::shared_ptr<std::string>& record, uint32_t priority, uint32_t seq);
    void Schedule();
    void CheckDump();
    void CheckStoreLimit();
    void ApplySpeed(int kbps);
    void ResetSpeedLimitNow();

    CKIVOTaskIO* task_;  // referenced; created with the object, started by the first Init
    std::mutex start_mutex_;
    KIVO::UTILS::CKivoQueueRunner runner_;

    mutable std::mutex config_mutex_;  // guards config_ (its speed lives in speed_kbps_)
    ReporterConfig config_;
    std::atomic<int> speed_kbps_;

    std::atomic<bool> inited_{false};
    std::atomic<bool> ready_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> speed_limited_{false};

    // Task-owned.
    std::map<std::string, std::string> common_;
    std::map<std::string, std::string> versions_;
    ReportStore store_;
    ReportBuffer buffer_;
    ReporterLog log_;
    TrafficStats traffic_;
    PackageScheduler scheduler_;

    std::mutex callback_mutex_;
    ReporterCallback callback_;
};

}  // namespace kreporter
