/*
 * Builds the library's singleton, starts its tasks on demand and guards the state that threads
 * share through it. The constructor creates the three tasks without starting them, then the queue
 * runner and the services, and last gives the API modules to the router. Only then does g_pImpl
 * become non-null. Work for the main task goes through PostToMainTask, which starts that task if
 * it is stopped. SetLogFolder has to come before init. Loggers and the reporter are each published
 * as an atomic pointer with a flag in front, while the inited flag and the 64-bit values sit
 * behind lock_.
 */
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_task.h"
#include "datacenter/kernel/connection/kivo_halla_connection_center.h"
#include "datacenter/kernel/core/kivo_ends_with.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/log/kivo_halla_logger.h"
#include "datacenter/kernel/modules/base/kivo_halla_dc_base.h"
#include "datacenter/kernel/modules/cloud_disk/kivo_halla_cloud_disk.h"
#include "datacenter/kernel/modules/edu_1v1_room/kivo_halla_edu1v1_room.h"
#include "datacenter/kernel/modules/im/kivo_halla_meeting_im.h"
#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/kernel/modules/meeting_room/kivo_halla_zizizuv_azer.h"
#include "datacenter/kernel/modules/misc/kivo_halla_misc.h"
#include "datacenter/kernel/modules/plugin/kivo_halla_plugin.h"
#include "datacenter/kernel/modules/record/kivo_halla_record.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/modules/share/kivo_halla_share.h"
#include "datacenter/kernel/platform/kivo_platform_info.h"
#include "datacenter/kernel/preference/kivo_halla_preference_fetch.h"
#include "datacenter/kernel/preference/kivo_halla_update_check.h"
#include "datacenter/kernel/reporter/kreporter.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"

namespace KIVO {

// Constant-initialised, so a static initialiser elsewhere that logs before the singleton exists
// reads null, not an indeterminate value.
std::atomic<KivoHallaDCImpl*> g_pImpl{nullptr};

namespace {

constexpr int kTaskIdleSleepMs = 10;
constexpr int kTaskPriorityMiddle = 1;
// The two limits are 5 and 100 times 1048576.
constexpr unsigned kMinLogSize = 5242880;
constexpr unsigned kMaxLogSize = 104857600;

// The first start of a library task arranges for all tasks to stop at exit,
// before the static objects built so far (and everything after them that is
// never destroyed) go away.
bool StartIfStopped(CKIVOTaskBase* task) {
    // False means that this call started nothing: the task is null, already runs, or its Start()
    // failed. Both callers hold start_mutex_, so they cannot both pass this test for the same
    // stopped task.
    if (!task || task->IsStarted())
        return false;
    static std::once_flag exit_stop;
    std::call_once(exit_stop, [] { CKIVOTaskBase::StopAllAtExit(); });
    return task->Start();
}

// Built at load time, so the library is ready before its first call.
[[maybe_unused]] const bool g_built_at_load = (KivoHallaDCImpl::Instance(), true);

}  // namespace

KivoHallaDCImpl& KivoHallaDCImpl::Instance() {
    // Threads that arrive together wait here while one of them builds the object. Code run by the
    // constructor must not call Instance(), because re-entering the initialisation of a static
    // local is undefined.
    static KivoHallaDCImpl* impl = [] {
        auto* created = new KivoHallaDCImpl();
        // The release store pairs with the acquire load in LibraryLogger(), so a thread that sees
        // the pointer also sees the finished object. Until then log statements find no logger and
        // write nothing, including those reached from the constructor.
        g_pImpl.store(created, std::memory_order_release);
        return created;
    }();
    return *impl;
}

KivoHallaDCImpl::KivoHallaDCImpl() {
    main_task_ = new CKIVOTaskIO("halladc_mt", kTaskIdleSleepMs, kTaskPriorityMiddle);
    log_task_ = new CKIVOTaskBase("halladc_log", kTaskIdleSleepMs, kTaskPriorityMiddle);
    dns_task_ = new CKIVOTaskIO("halladc_dns", kTaskIdleSleepMs, kTaskPriorityMiddle);
    runner_ = std::make_unique<UTILS::CKivoQueueRunner>();

    // Construction order of the owned services (the uploader is process-wide
    // and the push client comes with the first init job).
    base_ = std::make_shared<KivoHallaDCBase>();
    settings_ = std::make_shared<KivoHallaSettings>();
    db_ = std::make_shared<KivoHallaDCDataOperation>();
    room_ = std::make_shared<KivoHallaConference>();
    router_ = std::make_shared<KivoHallaDCRoute>();
    connection_ = std::make_shared<HallaConnectionCenter>();
    live_room_ = std::make_shared<KivoHallaLive>();
    im_ = std::make_shared<KivoHallaMeetingIM>();
    meeting_room_ = std::make_shared<KivoHallaZizizuvAzer>();
    share_ = std::make_shared<KivoHallaShare>();
    edu_1v1_room_ = std::make_shared<KivoHallaEdu1v1Room>();
    cloud_disk_ = std::make_shared<KivoHallaCloudDisk>();
    large_room_ = std::make_shared<KivoHallaLargeRoom>();
    plugin_ = std::make_shared<KivoHallaPlugin>();
    misc_ = std::make_shared<KivoHallaMisc>();
    record_ = std::make_shared<KivoHallaRecord>();
    for (auto& holder : logger_holders_)
        holder = std::make_shared<KivoHallaLogger>();

    for (auto& logger : loggers_)
        std::atomic_store(&logger, std::shared_ptr<spdlog::logger>());
    // Has to follow every make_shared above, since the routes are given the module pointers as
    // they are now; a module created later would be registered as null.
    RegisterModules();
    WireServices();
}

// Defined here because the unique_ptr members need the complete types of what they own, which the
// header only forward-declares. The services are still alive while this body runs, as members are
// destroyed after it.
KivoHallaDCImpl::~KivoHallaDCImpl() {
    HALLADC_INFO("%s", "[KivoHallaDCImpl::~KivoHallaDCImpl] enter");
    runner_.reset();
    // The casts give the braced list a single element type; two of the tasks are CKIVOTaskIO
    // pointers and one is already a base pointer.
    for (CKIVOTaskBase* task : {static_cast<CKIVOTaskBase*>(main_task_), log_task_,
                                static_cast<CKIVOTaskBase*>(dns_task_)}) {
        if (task)
            task->Release();
    }
}

// The key is the leading part of a call name, so "/base/init" belongs to base_ and
// "/room/get_config" to room_. Settings, database and connection centre are internal services and
// get no route.
void KivoHallaDCImpl::RegisterModules() {
    router_->RegisterRoute("/live_room", live_room_);
    router_->RegisterRoute("/im", im_);
    router_->RegisterRoute("/base", base_);
    router_->RegisterRoute("/room", room_);
    router_->RegisterRoute("/meeting_room", meeting_room_);
    router_->RegisterRoute("/share", share_);
    router_->RegisterRoute("/edu_1v1_room", edu_1v1_room_);
    router_->RegisterRoute("/cloud_disk", cloud_disk_);
    router_->RegisterRoute("/large_room", large_room_);
    router_->RegisterRoute("/plugin", plugin_);
    router_->RegisterRoute("/misc", misc_);
    router_->RegisterRoute("/record", record_);
}

void KivoHallaDCImpl::StartThreadIfNeeded() {
    HALLADC_INFO("%s, enter", __func__);
    // PostToMainTask takes the same mutex, so a job posted during start-up cannot start the main
    // task a second time.
    std::lock_guard<std::mutex> lock(start_mutex_);
    if (!main_task_->IsStarted()) {
        HALLADC_INFO("%s, main thread not start yeah", __func__);
        StartIfStopped(main_task_);
    }
    StartIfStopped(log_task_);
    StartIfStopped(dns_task_);
}

bool KivoHallaDCImpl::IsInited() const {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return inited_;
}

void KivoHallaDCImpl::SetInited(bool inited) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    inited_ = inited;
}

// Points to a string literal: valid for the life of the process and not to be freed by the caller.
const char* KivoHallaDCImpl::GetSDKVersion() {
    return "210628_171116-heads_master-0-gba5a49aeb5-bn185";
}

// This accessor and the seven after it lock for their own call only. A Get followed by a Set is
// therefore two steps, and another thread may write in between.
uint64_t KivoHallaDCImpl::GetShareFileSeq() const {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return share_file_seq_;
}
void KivoHallaDCImpl::SetShareFileSeq(uint64_t value) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    share_file_seq_ = value;
}
uint64_t KivoHallaDCImpl::GetHierarchySeq() const {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return hierarchy_seq_;
}
void KivoHallaDCImpl::SetHierarchySeq(uint64_t value) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    hierarchy_seq_ = value;
}
uint64_t KivoHallaDCImpl::GetMembersSeq() const {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return members_seq_;
}
void KivoHallaDCImpl::SetMembersSeq(uint64_t value) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    members_seq_ = value;
}
uint64_t KivoHallaDCImpl::GetCompanyID() const {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return company_id_;
}
void KivoHallaDCImpl::SetCompanyID(uint64_t value) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    company_id_ = value;
}

int KivoHallaDCImpl::SetLogFolder(const kivo::strutf8& folder, unsigned size, bool verbose) {
    // A refused call returns 0, the same as success; only the warning tells them apart.
    if (IsInited()) {
        HALLADC_WARN("[KIVO] must set log folder before init");
        return 0;
    }
    std::string chosen(folder.c_str(), folder.size());
    if (chosen.empty())
        chosen = FS::GetDefaultLogFolder();
    kivo::strutf8 with_separator(chosen.c_str());
    // Either separator counts as present: "/tmp/logs" becomes "/tmp/logs/", while "C:\logs\" stays
    // as it is. The variable chosen keeps the form without the addition, and that form is stored
    // and passed to the settings.
    if (!EndsWith(with_separator, "/") && !EndsWith(with_separator, "\\"))
        with_separator += "/";
    // A size of 0 gives 5242880, 20000000 is kept, and 200000000 is cut to 104857600.
    unsigned limit = std::min(size, kMaxLogSize);
    if (limit <= kMinLogSize)
        limit = kMinLogSize;

    const std::string base(with_separator.c_str(), with_separator.size());
    const struct {
        LoggerType type;
        const char* file;
    } kFiles[] = {
        {LoggerType::App, "kivoapplog.txt"},
        {LoggerType::Library, "kivohalladclog.txt"},
        {LoggerType::Gateway, "kivogatewaylog.txt"},
        {LoggerType::Connection, "kivoconnection.txt"},
    };
    for (const auto& entry : kFiles) {
        // The first failure ends the call. Holders initialised earlier in the loop are not undone,
        // and the stored folder, the verbose flag and the settings keep their previous values.
        if (logger_holders_[static_cast<int>(entry.type)]->Init(entry.type, base, entry.file,
                                                                limit) != 0) {
            return -1;
        }
    }
    HALLADC_INFO("%s, folder: %s, limit size: %u", __func__, chosen.c_str(), limit);
    {
        std::lock_guard<std::mutex> lock(log_folder_mutex_);
        log_folder_ = chosen;
    }
    EnableVerbose(verbose);
    settings_->SetLogFolder(chosen);
    settings_->EnableVerbose(verbose);
    return 0;
}

std::string KivoHallaDCImpl::GetLogFolder() const {
    std::lock_guard<std::mutex> lock(log_folder_mutex_);
    return log_folder_;
}

// The flag spares callers the costlier atomic shared_ptr load while no logger is set. The result
// can still be null if the logger is cleared between the two reads, so callers must test it. A
// returned pointer keeps its logger alive after a replacement.
std::shared_ptr<spdlog::logger> KivoHallaDCImpl::GetLogger(LoggerType type) const {
    const int index = static_cast<int>(type);
    if (!logger_set_[index].load(std::memory_order_acquire))
        return nullptr;
    return std::atomic_load(&loggers_[index]);
}

void KivoHallaDCImpl::SetLogger(LoggerType type, std::shared_ptr<spdlog::logger> logger) {
    const int index = static_cast<int>(type);
    // Taken before the move below, which leaves the parameter empty.
    const bool set = logger != nullptr;
    // When clearing, the flag drops before the pointer; when setting, it rises after the pointer.
    // A reader that sees the flag raised by a first set therefore also sees that logger.
    if (!set)
        logger_set_[index].store(false, std::memory_order_release);
    std::atomic_store(&loggers_[index], std::move(logger));
    if (set)
        logger_set_[index].store(true, std::memory_order_release);
}

std::shared_ptr<kreporter::Reporter> KivoHallaDCImpl::GetReporter() const {
    if (!reporter_set_.load(std::memory_order_acquire))
        return nullptr;
    return std::atomic_load(&reporter_);
}

// Follows the same flag and pointer order as SetLogger.
void KivoHallaDCImpl::SetReporter(std::shared_ptr<kreporter::Reporter> reporter) {
    const bool set = reporter != nullptr;
    if (!set)
        reporter_set_.store(false, std::memory_order_release);
    std::atomic_store(&reporter_, std::move(reporter));
    if (set)
        reporter_set_.store(true, std::memory_order_release);
}

void KivoHallaDCImpl::AttachReporter() {
    std::shared_ptr<kreporter::Reporter> reporter = kreporter::GetReporter("halla_native");
    // Installed before SetReporter publishes the object, so a thread that obtains it from
    // GetReporter() finds the callback in place.
    reporter->SetCallback([](kreporter::kreporterContext context) {
        if (context.ec != 0)
            HALLADC_WARN("reporter error: %d", static_cast<int>(context.ec));
    });
    SetReporter(std::move(reporter));
}

bool KivoHallaDCImpl::PostToMainTask(const std::function<void()>& job, int64_t delay_ms) {
    // The unlocked test keeps the usual path free of the mutex; StartIfStopped repeats it under
    // the lock.
    if (!main_task_->IsStarted()) {
        std::lock_guard<std::mutex> lock(start_mutex_);
        StartIfStopped(main_task_);
    }
    return UTILS::CKivoQueueRunner::post_job(runner_.get(), job, main_task_, delay_ms) != 0;
}

// Not inline in the header, because converting CKIVOTaskIO to its base needs the complete class;
// GetDnsTask is here for the same reason.
CKIVOTaskBase* KivoHallaDCImpl::GetMainTask() const {
    return main_task_;
}

CKIVOTaskBase* KivoHallaDCImpl::GetDnsTask() const {
    return dns_task_;
}

}  // namespace KIVO
