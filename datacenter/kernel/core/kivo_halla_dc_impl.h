// KIVO::KivoHallaDCImpl: the one object of the data-centre library.
//
// Built once, before any exported function runs, and never destroyed while
// the process runs; reached through g_pImpl (null only while it is being
// built). It owns the router with the twelve API modules, the callback
// bridge, the loggers, the event reporter handle, the three task threads and
// the queue runner, the settings store, the local database, the connection
// centre, the preference fetch and the push client (created by the first init
// job, with the push settings given before it). Members set during
// construction are read without a lock;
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
#include <vector>

#include <spdlog/logger.h>

#include "base/string/kivo_strutf8.h"
#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/bridge/kivo_halla_callback_bridge.h"
#include "datacenter/kernel/log/kivo_logger_type.h"
#include "datacenter/kernel/modules/push/push_environment.h"
#include "datacenter/kernel/modules/push/push_settings.h"
#include "datacenter/kernel/settings/kivo_init_param.h"

class CKIVOTaskBase;
class CKIVOTaskIO;

namespace kreporter {
class Reporter;
}

namespace KIVO {

namespace CONNECTION {
class KivoConnectionMonitor;
}
class HallaConnectionCenter;
class KivoApiRoute;
class KivoHallaDCDataOperation;
class KivoHallaPreferenceFetch;
class KivoHallaUpdateCheck;
class KivoHallaPush;
class KivoHallaSettings;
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

class KivoHallaDCImpl : public IPushEnvironment {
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

    // ---- Start-up, shutdown and network watch ----
    // Answers "/base/init" for seq at once when initialised, else from the
    // init job it posts to "halladc_mt".
    void Init(uint32_t seq, const tagInitParam& param);
    // When initialised: runs the uninit job on "halladc_mt" and waits for it.
    void UnInit();
    void InitNetMonitor();
    void UnInitNetMonitor();
    // The network-change job (on "halladc_mt").
    void NetStateChanged(int type);
    // Calls the application's network callback (slot 17), if any.
    void NotifyNetworkTypeChanged(int type);
    // The push channel's values; used by the first init job only (tests
    // shorten the heartbeat and pick ports here).
    void SetPushSettings(const PushSettings& settings);

    // ---- Local data ----
    // Returns when the write ran; false when it failed.
    bool SetLocalData(const std::string& key, const std::string& value);
    // Calls reader(found, value) on the database task before returning; the
    // result is a seq of its own.
    uint32_t GetLocalData(const std::string& key,
                          const std::function<void(bool, std::string)>& reader);
    std::string GetDataBaseFile();

    // ---- Application errors and configuration request ----
    // Resets the room module of the current meeting type; returns the type.
    int ResetRoomService();
    // The application-error rule: a stale session error becomes -101 and is
    // dropped; any other resets the room service and sends "/base/notify_error".
    void NotifyAppErrorCallback(unsigned seq, int& code, const char* message);
    // Sends one application report (a JSON object) to "misc/client_report";
    // one-way. Returns its seq, 0 before Init. Any thread.
    uint32_t ClientReport(const std::string& content);
    // Sends "config/getv2" for the "/room/get_config" call seq; returns seq.
    unsigned GetConfig(unsigned seq);
    void NotifyGetConfigCallback(unsigned seq, int code, const std::string& json);
    bool HandleHttpRequestError(const std::string& url,
                                const std::string& ip,
                                unsigned short port,
                                unsigned seq,
                                unsigned error,
                                int retry_count);
    // Seconds since 1970 (UTC) of the "Date: " line; 0 on failure.
    int64_t GetTimeFromHttpHeader(std::shared_ptr<std::string> header);
    // Starts a preference fetch; its seq, or 0 when none started.
    uint32_t FetchPreferenceData();
    // Starts an update check from `source`; its seq, or 0 when not inited.
    uint32_t CheckUpdate(int source);

    std::shared_ptr<KivoHallaSettings> GetSettings() const { return settings_; }
    std::shared_ptr<KivoHallaDCDataOperation> GetDataOperation() const { return db_; }
    std::shared_ptr<HallaConnectionCenter> GetConnectionCenter() const { return connection_; }
    // Null before the first init job.
    KivoHallaPush* GetPush() const { return push_.load(std::memory_order_acquire); }
    std::string GetDeviceIdText() const;
    std::string GetPlatformText() const;

    // ---- IPushEnvironment ----
    uint64_t GetUintUserID() override;
    std::string GetDefUserID() override;
    unsigned GetPlatformType() override;
    bool IsSorvelSDK() override;
    std::string GetDeviceId() override;
    std::string GetAppInfo(const std::string& key) override;
    uint64_t GetAppVersion() override;
    std::string GetAppVersionString() override;
    unsigned GetDistributionNumber() override;
    std::string GetPushHost() override;
    std::vector<std::string> GetPushHostIPS() override;
    std::string GetBaseUrl(const std::string& url) override;
    std::vector<std::string> LocalDNSResolve(const std::string& host, unsigned timeout_ms) override;
    void RouteNotify(const std::string& name, const std::string& json) override;
    std::function<void(const std::string&)> GetPushMessageCallback() override;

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
    std::shared_ptr<KivoHallaShare> GetShareModule() const { return share_; }
    // Chat.
    std::shared_ptr<KivoHallaMeetingIM> GetImModule() const { return im_; }
    std::shared_ptr<KivoHallaCloudDisk> GetCloudDiskModule() const { return cloud_disk_; }
    std::shared_ptr<KivoHallaRecord> GetRecordModule() const { return record_; }

  private:
    KivoHallaDCImpl();
    ~KivoHallaDCImpl() override;
    void RegisterModules();
    void WireServices();
    void InitJob(uint32_t seq, const tagInitParam& param);
    void UnInitJob();
    void ComputeDeviceIdentity();
    void AnswerInit(uint32_t seq, const std::string& json);
    void SendConfigRequest(uint32_t seq, const std::string& body, const std::string& url);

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
    std::shared_ptr<KivoHallaSettings> settings_;
    std::shared_ptr<KivoHallaDCDataOperation> db_;
    std::shared_ptr<KivoHallaCloudDisk> cloud_disk_;
    std::shared_ptr<KivoHallaPlugin> plugin_;
    std::shared_ptr<KivoHallaLargeRoom> large_room_;
    std::shared_ptr<KivoHallaMisc> misc_;
    std::shared_ptr<KivoHallaRecord> record_;
    std::shared_ptr<KivoHallaConference> room_;
    // The log uploader is the process-wide LibraryUploader(); the push client
    // is created by the first init job on "halladc_mt" and never destroyed.
    std::atomic<KivoHallaPush*> push_{nullptr};
    PushSettings push_settings_;  // main task only
    std::shared_ptr<KivoHallaDCRoute> router_;
    std::shared_ptr<HallaConnectionCenter> connection_;
    std::unique_ptr<KivoHallaPreferenceFetch> preference_;
    std::unique_ptr<KivoHallaUpdateCheck> update_check_;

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

    // Written once by the init jobs on "halladc_mt"; read anywhere.
    mutable std::mutex identity_mutex_;
    std::string device_id_;
    std::string platform_text_;
    bool platform_known_ = false;
    // Network watch, main task only.
    std::shared_ptr<CONNECTION::KivoConnectionMonitor> monitor_;
    uint32_t monitor_delegate_id_ = 0;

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
