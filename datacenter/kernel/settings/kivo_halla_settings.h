// KIVO::KivoHallaSettings: the data-centre library's settings store. It holds
// the application, the signed-in user, the current conference, the
// environment and its hosts, the service-side preference document and the
// network state, and owns the encrypted local storage of its data folder.
//
// Threads: every operation takes one recursive mutex for all of its work and
// returns copies, so callers never hold references into the store;
// IsVerboseEnabled reads an atomic without the mutex. File writes run later
// on the write task given to SetFileWriteTask (see KivoHallaLocalStorage).
// Errors: operations report failure by their result; nothing throws.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "datacenter/kernel/settings/kivo_init_param.h"

class CKIVOTaskBase;

namespace KIVO {
namespace UTILS {
class CKivoQueueRunner;
class KivoJsonParser;
}  // namespace UTILS
class KivoHallaLocalStorage;

using KivoHallaDCUserBindStatus = int;
using KivoHallaDCUserServiceMode = int;
using KivoHallaDCUserVersion = int;

class KivoHallaSettings {
  public:
    KivoHallaSettings();
    ~KivoHallaSettings();
    KivoHallaSettings(const KivoHallaSettings&) = delete;
    KivoHallaSettings& operator=(const KivoHallaSettings&) = delete;

    // ---- Lifecycle ----
    // The queue runner and task of the encrypted file writes ("halladc_log");
    // without them files are written at once on the caller's thread.
    void SetFileWriteTask(UTILS::CKivoQueueRunner* runner, CKIVOTaskBase* task);
    bool Init(const tagInitParam& param);
    void Uninit();
    void Reset();
    void InitDefAppSign();
    bool IsInitialised();

    // What Init computed (only the store writes these).
    std::string GetAppName();
    uint64_t GetAppVersion();
    std::string GetAppVersionString();
    std::string GetAppDataFolder();
    std::string GetLogFolder();
    int GetClientMode();
    std::string GetStorageKey();
    // Present exactly while the store is initialised.
    std::shared_ptr<KivoHallaLocalStorage> GetLocalStorage();
    std::vector<std::string> GetUploadableLogNames();

    // ---- Application and company ----
    void SetCompanyInfo(uint32_t companyId, const std::string& companyName, uint64_t appId);
    uint32_t GetCompanyID();
    std::string GetCompanyName();
    void SetAppID(uint64_t appId);
    uint64_t GetAppID();
    // Written by the room attend request, read by the request builders.
    void SetSecretID(uint64_t secretId);
    uint64_t GetSecretID();
    void SetPID(uint64_t pid);
    uint64_t GetPID();
    void SetVerifyType(uint32_t verifyType);
    uint32_t GetVerifyType();
    // An empty token leaves the stored one.
    void SetSDKToken(const std::string& token);
    std::string GetSDKToken();
    void SetLogFolder(const std::string& folder);
    bool SetAppSign(const std::string& sign);
    std::string GetAppSign();
    bool SetAppSignEx(const std::string& encryptedBody);
    // The "app_signature" of the decrypted app sign Ex as bytes; empty when
    // it does not decrypt or has none.
    std::string GetAppSignEx();
    void SetCollectorToken1(const std::string& token);
    void SetCollectorToken2(const std::string& token);
    std::string GetCollectorToken1();
    std::string GetCollectorToken2();
    void SetAccount(const std::string& account);
    std::string GetAccount();
    void SetDistributionNumber(int number);
    int GetDistributionNumber();
    void SetUploadMaxSize(uint32_t megabytes);
    uint32_t GetUploadMaxSize();
    bool IsPedalyx();
    bool IsSorvelSDK();

    // ---- User ----
    void SetUserID(uint64_t userId);
    // The user id text when signed in, else the default user id.
    std::string GetUserID();
    std::string GetDefUserID();
    uint64_t GetUintUserID();
    // The default user id read as a decimal number when not signed in (0
    // when it is not one).
    uint64_t GetUintUserIDNew();
    void SetUserName(const std::string& name);
    std::string GetUserName();
    void SetUserRole(int role);
    int GetUserRole();
    void SetDefaultUserName(const std::string& name);
    void GetDefaultUserInfo(std::string& id, std::string& name, int& role);
    void SetUserBindStatus(KivoHallaDCUserBindStatus status);
    KivoHallaDCUserBindStatus GetUserBindStatus();
    void SetUserServiceMode(KivoHallaDCUserServiceMode mode);
    KivoHallaDCUserServiceMode GetUserServiceMode();
    void SetUserServiceEdition(KivoHallaDCUserVersion edition);
    KivoHallaDCUserVersion GetUserServiceEdition();
    void SetUserServicesString(const std::string& services);
    std::string GetUserServicesString();
    void SetUserConferenceTime(uint32_t time);
    uint32_t GetUserConferenceTime();

    // ---- Conference, room and versions ----
    void SetCurrentConferenceTokenID(const std::string& id);
    std::string GetCurrentConferenceTokenID();
    void SetCurrentConferenceID(const std::string& id);
    std::string GetCurrentConferenceID();
    void SetCurrentMeetingType(int type);
    int GetCurrentMeetingType();
    void SetRoomID(const std::string& id);
    std::string GetRoomID();
    void SetLoginSeq(uint32_t seq);
    uint32_t GetLoginSeq();
    void SetRoomSDKVersion(const std::string& version);
    void SetRoomEngineVersion(const std::string& version);
    void SetExternVersion(const std::string& version);
    std::string GetRoomSDKVersion();
    std::string GetRoomEngineVersion();
    std::string GetExternVersion();

    // ---- Network, logging and utilities ----
    bool SetNetworkType(int type);
    int GetNetworkType();
    void SetNetworkConnected(bool connected);
    bool IsNetworkConnected();
    void EnableVerbose(bool enabled);
    bool IsVerboseEnabled() const { return verbose_.load(std::memory_order_relaxed); }
    void SetDisableAgentMode(bool disabled);
    bool IsDisableAgentMode();
    int64_t GetTimestampMS();
    std::string GetCurrentTimeString();
    std::string CalculateMD5(const std::string& text);
    // No MAC address on this platform: always 0, nothing written.
    int GetMacAddress(unsigned char* buffer);
    void DecryptContent(const std::string& in, std::string& out, const std::string& key, bool hex);
    std::string GetLastUserDetailPath();
    void SaveUserDetail();
    void LoadLastUserDetail();

    // ---- Preference document ----
    void InitConfigList();
    std::string GetPreferencePath();
    // Keeps the document read from the text, printed compact (anything after
    // its first value or a NUL byte is not kept). False only for text that is
    // not valid JSON (nothing changes then).
    bool ParsePreference(const std::string& text);
    bool SavePreference(const std::shared_ptr<std::string>& body);
    std::string GetPreferenceCont();
    std::string GetConfig(const std::string& key);
    void SetRequestFrequence(uint32_t frequency);
    uint32_t GetRequestFrequence();
    bool TestControlBit(uint32_t mask);
    int GetLogSettingsEnabled();
    bool IsMicToggleEnabled();
    bool IsCamToggleEnabled();
    void GetCamEncodeResolution(int* width, int* height);
    bool IsCamApplyMultilayer();
    int GetAudioDeviceMode();
    void GetDesktopEncodeResolution(int* width, int* height);
    void GetMediaMaxEncodeResolution(int* width, int* height);
    bool IsMediaApplyMultilayer();
    uint32_t GetUploadInterval();
    // "unifydispatch2"."enable": agent mode only when 2.
    int GetUnifyDispatch();
    std::string GetDispatchQuicHost();
    std::string GetDispatchHttpHost();

    // ---- Hosts, environments, certificates, application information ----
    void SetHostConfig(int envType,
                       const std::string& domainUrl,
                       const std::string& updateUrl,
                       const std::string& feedbackUrl,
                       const std::string& pushUrl);
    int GetEnvType();
    bool IsTestEnv();
    bool IsAlphaEnv();
    std::string ConvertUrlFromTemplate(const std::string& urlTemplate, const std::string& name);
    // Appends the ';'-separated pieces (empty ones included) to `list`.
    void IPParser(const std::string& text, std::vector<std::string>& list);
    std::string GetMainDomainHost(const std::string& path);
    std::string GetFeedBackDomainHost(const std::string& path);
    std::string GetUpdateHost();
    std::string GetReportHost();
    std::string GetPreferenceHost();
    std::string GetPushHost();
    std::vector<std::string> GetPushHostIPS();
    std::string GetInviteDomain();
    std::string GetRootDomain();
    std::string GetRootUrl();
    bool SaveRootCert(const std::shared_ptr<std::string>& body);
    bool LoadRootCert(std::string& out);
    bool SaveDefaultRootCert(const std::string& body);
    bool LoadDefaultRootCert(std::string& out);
    std::string GetDefNetAgentDomain();
    std::vector<std::string> GetNetAgentBackupInfo();
    uint32_t GetQUICAppID();
    std::string GetProductHost();
    bool IsRuvo();
    void SetAppInfo(const std::string& json);
    std::string GetAppInfo(const std::string& key);
    int GetPlatformType();
    std::string GetPlatformTypeString();
    std::string GetPlatformName();

  private:
    struct Resolution {
        int width;
        int height;
    };

    bool SetVersionLocked(const std::string& version);
    void ResetPreferenceValuesLocked();
    void FillBuiltinHostsLocked();
    bool SaveCertLocked(const std::string& body, const std::string& path, const char* name);
    bool LoadCertLocked(const std::string& path, std::string& out);
    void ApplyHostMembersLocked(const UTILS::KivoJsonParser& host);
    void ApplyPrefMembersLocked(const UTILS::KivoJsonParser& pref);
    void ApplyDispatchMembersLocked(const UTILS::KivoJsonParser& dispatch);
    static std::string JoinHost(const std::string& domain, const std::string& path);

    std::recursive_mutex mutex_;
    std::atomic<bool> verbose_{false};

    // Application.
    bool initialised_ = false;
    int env_type_ = 0;
    std::string app_name_;
    uint64_t app_version_ = 0;
    std::string app_version_text_;
    std::string app_data_folder_;
    std::string log_folder_;
    int client_mode_ = 0;
    std::string storage_key_;
    std::shared_ptr<KivoHallaLocalStorage> local_storage_;
    UTILS::CKivoQueueRunner* write_runner_ = nullptr;
    CKIVOTaskBase* write_task_ = nullptr;
    uint64_t app_id_ = 0;
    uint64_t secret_id_ = 0;
    uint64_t pid_ = 0;
    uint32_t verify_type_ = 0;
    std::string sdk_token_;
    uint32_t company_id_ = 0;
    std::string company_name_;
    std::string collector_token1_;
    std::string collector_token2_;
    std::string app_sign_;
    std::string app_sign_ex_;
    std::string account_;
    int distribution_number_ = 0;
    std::map<std::string, std::string> app_info_;
    uint32_t upload_max_size_ = 200;
    std::vector<std::string> uploadable_log_names_;

    // User and conference.
    uint64_t user_id_ = 0;
    std::string user_id_text_ = "0";
    std::string user_name_;
    int user_role_ = 1;
    std::string default_user_id_;
    std::string default_user_name_;
    int default_user_role_ = 0;
    KivoHallaDCUserBindStatus user_bind_status_ = 0;
    KivoHallaDCUserServiceMode user_service_mode_ = 1;
    KivoHallaDCUserVersion user_service_edition_ = 0;
    std::string user_services_;
    uint32_t user_conference_time_ = 0;
    std::string conference_token_id_;
    std::string conference_id_;
    int meeting_type_ = 0;
    std::string room_id_;
    uint32_t login_seq_ = 0;
    std::string room_sdk_version_ = "unknown";
    std::string room_engine_version_ = "unknown";
    std::string extern_version_ = "unknown";

    // Network.
    int network_type_ = 0;
    bool network_connected_ = true;
    bool agent_mode_disabled_ = false;

    // Preference values.
    std::string preference_content_;
    std::map<std::string, std::string> config_list_;
    uint32_t control_bits_ = 0;
    uint32_t request_frequency_ = 60;
    int log_settings_ = 3;
    bool mic_toggle_ = true;
    bool cam_toggle_ = true;
    Resolution cam_encode_{1280, 720};
    bool cam_multilayer_ = true;
    int audio_device_mode_ = 1;
    Resolution desktop_encode_{1280, 614};
    Resolution media_max_encode_{1280, 720};
    bool media_multilayer_ = true;
    uint32_t upload_interval_ = 180;
    int unify_dispatch_ = 1;
    std::string dispatch_quic_host_;
    std::string dispatch_http_host_;

    // Hosts and certificates.
    std::string main_domain_;
    std::string feedback_domain_;
    std::string update_host_;
    std::string report_host_;
    std::string preference_host_;
    std::string invite_domain_;
    std::string root_domain_;
    std::string root_url_;
    std::string push_host_;
    std::vector<std::string> push_host_ips_;
    std::string root_cert_path_;
    std::string default_root_cert_path_;
};

}  // namespace KIVO
