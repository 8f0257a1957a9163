// KIVO::KivoHallaDCImpl: the one object of the data-centre library.
//
// Built once, before any exported function runs, and never destroyed while
// the process runs; reached through g_pImpl (null only while it is being
// built). It owns the router with the twelve API modules, the callback
// bridge, the loggers, the event reporter handle, the three task threads and
// the queue runner. Members set during construction are read without a lock;
// the logger pointers and the reporter handle are published atomically, so a
// replacement never lets a thread write to a destroyed logger. The recursive
// lock guards the inited flag and the four 64-bit values.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <spdlog/logger.h>

#include "base/string/kivo_strutf8.h"
#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/bridge/kivo_halla_callback_bridge.h"
#include "datacenter/kernel/log/kivo_logger_type.h"

class CKIVOTaskBase;
class CKIVOTaskIO;

namespace kreporter {
class Reporter;
}

namespace KIVO {

class KivoApiRoute;
class KivoHallaCloudDisk;
class KivoHallaConference;
class KivoHallaDCBase;
class KivoHallaDCRoute;
class KivoHallaEdu1v1Room;
class KivoHallaLargeRoom;
class KivoHallaLive;
class KivoHallaLogger;
class KivoHallaMeetingIM;
class KivoHallaMisc;
class KivoHallaPlugin;
class KivoHallaRecord;
class KivoHallaShare;
class KivoHallaZizizuvAzer;

class KivoHallaDCImpl {
  public:
    // The singleton, built on first use (the library also builds it at load).
    static KivoHallaDCImpl& Instance();

    KivoHallaDCImpl(const KivoHallaDCImpl&) = delete;
    KivoHallaDCImpl& operator=(const KivoHallaDCImpl&) = delete;

    // Starts each of the three tasks that is not running.
    void StartThreadIfNeeded();
    bool IsInited() const;
    // Sets the inited flag (the start-up and shutdown jobs own it).
    void SetInited(bool inited);
    static const char* GetSDKVersion();
    void SetFirstAppInstance(bool first) { first_instance_.store(first); }
    bool IsFirstAppInstance() const { return first_instance_.load(); }

    uint64_t GetShareFileSeq() const;
    void SetShareFileSeq(uint64_t value);
    uint64_t GetHierarchySeq() const;
    void SetHierarchySeq(uint64_t value);
    uint64_t GetMembersSeq() const;
    void SetMembersSeq(uint64_t value);
    uint64_t GetCompanyID() const;
    void SetCompanyID(uint64_t value);

    // Creates the four log files in `folder` (empty: the default log folder)
    // with a size limit clamped to 5 MiB..100 MiB. Refused once initialised.
    // Returns 0, or -1 when a file cannot be created.
    int SetLogFolder(const kivo::strutf8& folder, unsigned size, bool verbose);
    // The console echo of the app and gateway logs.
    bool IsVerboseEnabled() const { return verbose_.load(std::memory_order_relaxed); }
    void EnableVerbose(bool verbose) { verbose_.store(verbose, std::memory_order_relaxed); }
    // The folder the last SetLogFolder used (without the appended separator).
    std::string GetLogFolder() const;

    std::shared_ptr<spdlog::logger> GetLogger(LoggerType type) const;
    void SetLogger(LoggerType type, std::shared_ptr<spdlog::logger> logger);

    std::shared_ptr<kreporter::Reporter> GetReporter() const;
    void SetReporter(std::shared_ptr<kreporter::Reporter> reporter);
    // Takes the reporter "halla_native" (replacing the one held) and gives it
    // the status function that logs non-zero codes.
    void AttachReporter();

    // Queues job on "halladc_mt", starting that task first when it does not
    // run, so answers are delivered before Init and after UnInit too.
    bool PostToMainTask(const std::function<void()>& job, int64_t delay_ms = 0);

    std::shared_ptr<KivoHallaDCRoute> GetRouter() const { return router_; }
    KivoHallaCallbackBridge& GetBridge() { return bridge_; }
    UTILS::CKivoQueueRunner* GetRunner() { return runner_.get(); }
    CKIVOTaskBase* GetMainTask() const;
    CKIVOTaskBase* GetLogTask() const { return log_task_; }
    CKIVOTaskBase* GetDnsTask() const;

    std::shared_ptr<KivoHallaDCBase> GetBaseModule() const { return base_; }
    std::shared_ptr<KivoHallaConference> GetRoomModule() const { return room_; }
    std::shared_ptr<KivoHallaZizizuvAzer> GetMeetingRoomModule() const { return meeting_room_; }
    std::shared_ptr<KivoHallaEdu1v1Room> GetEdu1v1RoomModule() const { return edu_1v1_room_; }
    std::shared_ptr<KivoHallaLargeRoom> GetLargeRoomModule() const { return large_room_; }
    std::shared_ptr<KivoHallaLive> GetLiveRoomModule() const { return live_room_; }

  private:
    KivoHallaDCImpl();
    ~KivoHallaDCImpl();
    void RegisterModules();

    mutable std::recursive_mutex lock_;
    bool inited_ = false;
    std::atomic<bool> first_instance_{true};
    KivoHallaCallbackBridge bridge_;

    std::shared_ptr<KivoHallaMeetingIM> im_;
    std::shared_ptr<KivoHallaLive> live_room_;
    std::shared_ptr<KivoHallaZizizuvAzer> meeting_room_;
    std::shared_ptr<KivoHallaEdu1v1Room> edu_1v1_room_;
    std::shared_ptr<KivoHallaShare> share_;
    std::shared_ptr<KivoHallaDCBase> base_;
    std::shared_ptr<KivoHallaCloudDisk> cloud_disk_;
    std::shared_ptr<KivoHallaPlugin> plugin_;
    std::shared_ptr<KivoHallaLargeRoom> large_room_;
    std::shared_ptr<KivoHallaMisc> misc_;
    std::shared_ptr<KivoHallaRecord> record_;
    std::shared_ptr<KivoHallaConference> room_;
    std::shared_ptr<KivoHallaDCRoute> router_;

    // Holders in LoggerType order.
    std::array<std::shared_ptr<KivoHallaLogger>, kLoggerTypeCount> logger_holders_;
    std::shared_ptr<kreporter::Reporter> reporter_;                          // atomic access only
    std::array<std::shared_ptr<spdlog::logger>, kLoggerTypeCount> loggers_;  // atomic access only
    // Cheap "nothing set" tests ahead of the atomic shared-pointer loads.
    std::array<std::atomic<bool>, kLoggerTypeCount> logger_set_{};
    std::atomic<bool> reporter_set_{false};

    std::unique_ptr<UTILS::CKivoQueueRunner> runner_;
    CKIVOTaskIO* main_task_ = nullptr;
    CKIVOTaskBase* log_task_ = nullptr;
    CKIVOTaskIO* dns_task_ = nullptr;
    std::mutex start_mutex_;

    std::atomic<bool> verbose_{false};
    mutable std::mutex log_folder_mutex_;
    std::string log_folder_;

    uint64_t share_file_seq_ = 0;
    uint64_t hierarchy_seq_ = 0;
    uint64_t members_seq_ = 0;
    uint64_t company_id_ = 0;
};

extern std::atomic<KivoHallaDCImpl*> g_pImpl;

}  // namespace KIVO
