#include "datacenter/kernel/reporter/reporter_impl.h"

#include <utility>

#include "base/crypto/kivo_hex.h"
#include "base/crypto/kivo_md5.h"
#include "base/socket/kivo_task_io.h"
#include "base/thread/kivo_thread.h"
#include "datacenter/kernel/reporter/reporter_tick.h"
#include "datacenter/kernel/reporter/reporter_version.h"

namespace kreporter {
namespace {

bool HasValue(const std::map<std::string, std::string>& fields, const char* name) {
    auto it = fields.find(name);
    return it != fields.end() && !it->second.empty();
}

}  // namespace

ReporterImpl::ReporterImpl(const std::string& name)
    : ReporterNamed(name),
      task_(new CKIVOTaskIO(("kreporter" + name).c_str(), 10, 1)),
      speed_kbps_(ReporterConfig().speed_kbps),
      buffer_(&store_),
      scheduler_(*this, log_) {
    buffer_.SetTrafficCounter(
        [this](TraceType kind, uint64_t bytes) { traffic_.Add(kind, bytes); });
    callback_ = [this](kreporterContext) {
        log_.Write(kLogDebug, "operator()", __LINE__, "user have not setCallback!");
    };
}

ReporterImpl::~ReporterImpl() {
    // Completions and ticks that come from now on find nothing to post to.
    scheduler_.Detach();
    traffic_.Stop();
    if (task_->IsStarted())
        task_->Stop();
    task_->Release();
}

std::string ReporterImpl::StorePath(const std::string& base_dir,
                                    uint32_t app_id,
                                    const std::string& name) {
    const std::string seed = "kreporter" + std::to_string(app_id) + name;
    unsigned char digest[16];
    kivo::Md5HashBuffer(digest, seed.data(), static_cast<unsigned>(seed.size()));
    kivo::strutf8 hex = KIVO::UTILS::KivoBinToHexString(reinterpret_cast<const char*>(digest), 16);
    return base_dir + "/kreporter/" + std::string(hex.c_str(), hex.size());
}

void ReporterImpl::Post(const std::function<void()>& job) {
    runner_.post_job(job, task_);
}

CKIVOTaskBase* ReporterImpl::Task() const {
    return task_;
}

bool ReporterImpl::OnTask() const {
    const uint32_t id = task_->GetThreadId();
    return id != 0 && id == static_cast<uint32_t>(kivothread_selfid()) && task_->IsStarted();
}

void ReporterImpl::RunOnTask(const std::function<void()>& job) {
    if (OnTask())
        job();
    else
        Post(job);
}

void ReporterImpl::PostToTask(const std::function<void()>& job, int64_t delay_ms) {
    runner_.post_job(job, task_, delay_ms);
}

void ReporterImpl::SyncOnTask(const std::function<void()>& job) {
    runner_.sync_job(job, task_);
}

ReporterConfig ReporterImpl::Config() const {
    std::lock_guard<std::mutex> lock(config_mutex_);
    ReporterConfig copy = config_;
    copy.speed_kbps = speed_kbps_.load();
    return copy;
}

uint32_t ReporterImpl::Init(const ReporterConfig& config) {
    const uint32_t seq = NextSequence();
    {
        std::lock_guard<std::mutex> lock(start_mutex_);
        if (!task_->IsStarted())
            task_->Start();
    }
    Post([this, config, seq] { InitJob(config, seq); });
    return seq;
}

void ReporterImpl::InitJob(const ReporterConfig& config, uint32_t seq) {
    if (inited_.load()) {
        CallBack(kCallbackInit, kErrorAlreadyInited, seq);
        return;
    }
    inited_.store(true);
    ready_.store(false);
    paused_.store(false);
    speed_limited_.store(false);
    {
        std::lock_guard<std::mutex> lock(config_mutex_);
        config_ = config;
        speed_kbps_.store(config.speed_kbps);
    }
    buffer_.Configure(static_cast<uint64_t>(config.dump_threshold_mb) << 20,
                      static_cast<uint64_t>(config.store_limit_mb) << 20, config.backup_priority);
    versions_ = {{kVersionFieldName, kReporterVersion}};
    scheduler_.Init(config.speed_kbps);  // the limiter's rate, then the HTTP sender
    store_.Open(StorePath(config.base_dir, config.app_id, Name()));
    log_.Open(config.base_dir);
    buffer_.ReadStoreEstimate();
    LoadFromStore();
    StartReporterTick(traffic_, *this, log_, [this] {
        Schedule();
        CheckDump();
        CheckStoreLimit();
    });
    CallBack(kCallbackInit, 0, seq);
    Schedule();
}

uint32_t ReporterImpl::Uninit() {
    const uint32_t seq = NextSequence();
    Post([this, seq] { UninitJob(seq); });
    return seq;
}

void ReporterImpl::UninitJob(uint32_t seq) {
    if (!inited_.load()) {
        CallBack(kCallbackUninit, kErrorNotInited, seq);
        return;
    }
    ready_.store(false);
    paused_.store(false);
    speed_limited_.store(false);
    inited_.store(false);
    log_.Flush();
    CallBack(kCallbackUninit, 0, seq);
}

int ReporterImpl::SetCommonInfo(const std::map<std::string, std::string>& common) {
    {
        std::lock_guard<std::mutex> lock(config_mutex_);
        if (!HasValue(common, "id_name") && !HasValue(common, "deviceid") &&
            !HasValue(config_.extra_fields, "deviceid")) {
            if (config_.device_id.empty()) {
                Post([this] {
                    if (!inited_.load())
                        CallBack(kCallbackCommonInfo, kErrorNotInited, 0);
                    CallBack(kCallbackCommonInfo, kErrorNoDeviceIdentity, 0);
                });
                return static_cast<int>(kErrorNoDeviceIdentity);
            }
            config_.extra_fields["deviceid"] = config_.device_id;
        }
    }
    Post([this, common] { CommonInfoJob(common); });
    return 0;
}

void ReporterImpl::CommonInfoJob(const std::map<std::string, std::string>& common) {
    if (!inited_.load()) {
        CallBack(kCallbackCommonInfo, kErrorNotInited, 0);
        return;
    }
    common_ = common;
    ready_.store(true);
    Schedule();
}

uint32_t ReporterImpl::Report(std::shared_ptr<std::string> record, int priority) {
    const uint32_t seq = NextSequence();
    if (!record)
        record = std::make_shared<std::string>();
    const uint32_t level = static_cast<uint32_t>(priority);
    Post([this, record, level, seq] { ReportJob(record, level, seq); });
    return seq;
}

uint32_t ReporterImpl::Report(std::string&& record, int priority) {
    return Report(std::make_shared<std::string>(std::move(record)), priority);
}

uint32_t ReporterImpl::Report(const std::string& record, int priority) {
    return Report(std::make_shared<std::string>(record), priority);
}

void ReporterImpl::ReportJob(const std::shared_ptr<std::string>& record,
                             uint32_t priority,
                             uint32_t seq) {
    buffer_.Add(record, seq, priority);
    Schedule();
    CheckDump();
    CheckStoreLimit();
}

int ReporterImpl::Pause() {
    Post([this] { paused_.store(true); });
    return 0;
}

int ReporterImpl::Resume() {
    Post([this] {
        paused_.store(false);
        Schedule();
    });
    return 0;
}

int ReporterImpl::SetSpeedLimit(int kbps) {
    Post([this, kbps] {
        ApplySpeed(kbps);
        speed_limited_.store(true);
    });
    return 0;
}

int ReporterImpl::ResetSpeedLimit() {
    RunOnTask([this] { ResetSpeedLimitNow(); });
    return 0;
}

void ReporterImpl::ResetSpeedLimitNow() {
    ApplySpeed(speed_kbps_.load());
    speed_limited_.store(false);
}

void ReporterImpl::SetDefaultSpeed(int kbps) {
    speed_kbps_.store(kbps);
    ApplySpeed(kbps);
}

int ReporterImpl::SetCallback(ReporterCallback callback) {
    std::lock_guard<std::mutex> lock(callback_mutex_);
    callback_ = std::move(callback);
    return 0;
}

void ReporterImpl::CallBack(uint32_t cbid, uint32_t ec, uint32_t seq) {
    ReporterCallback callback;
    {
        std::lock_guard<std::mutex> lock(callback_mutex_);
        callback = callback_;
    }
    log_.Write(ec != 0 ? kLogError : kLogDebug, "CallBack", __LINE__, "cbid=%u,ec=%u,seq=%u", cbid,
               ec, seq);
    kreporterContext context;
    context.ec = ec;
    context.seq = seq;
    context.cbid = cbid;
    if (callback)
        callback(context);
}

void ReporterImpl::LoadFromStore() {
    const bool limited = speed_limited_.load();
    const LoadOutcome outcome = buffer_.LoadFromStore(limited);
    if (outcome.queued > 0) {
        Schedule();
    } else if (outcome.entries == 0 && limited) {
        CallBack(kCallbackStoreEmpty, 0, 0);
        buffer_.ClearStoreEstimate();
        ResetSpeedLimitNow();
    }
}

void ReporterImpl::CheckDump() {
    const DumpOutcome dumped = buffer_.CheckDump(ready_.load() && !paused_.load());
    if (dumped.items > 0)
        log_.Write(kLogDebug, "CheckDump", __LINE__, "[dump] dumped %u bytes (%u items)",
                   dumped.bytes, dumped.items);
}

void ReporterImpl::CheckStoreLimit() {
    if (buffer_.CheckStoreLimit() > 0)
        CallBack(kCallbackStoreLimit, kErrorStoreDropped, 0);
}

void ReporterImpl::Schedule() {
    scheduler_.Schedule();
}

void ReporterImpl::ApplySpeed(int kbps) {
    scheduler_.Limiter().SetRateKbps(kbps);
}

}  // namespace kreporter
