#include "datacenter/kernel/settings/kivo_halla_settings.h"

#include <chrono>
#include <ctime>

#include "base/io/kivo_directory.h"
#include "base/io/kivo_file.h"
#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/settings/app_version.h"
#include "datacenter/kernel/settings/dc_settings_log.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/storage/hex_md5_text.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"

namespace KIVO {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

bool EndsWithSeparator(const std::string& text) {
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

std::vector<std::string> MakeUploadableLogNames() {
    static const char* const kBases[] = {"kivoavlog",
                                         "kivodocslog",
                                         "kivoapplog",
                                         "kivohalladclog",
                                         "kivoscreencaplog",
                                         "kivogatewaylog",
                                         "kivowhiteboardviewlog",
                                         "kivoconnection"};
    std::vector<std::string> names;
    for (const char* base : kBases) {
        for (const char* tail : {".txt", "1.txt", "2.txt", "3.txt"})
            names.push_back(std::string(base) + tail);
    }
    return names;
}

}  // namespace

KivoHallaSettings::KivoHallaSettings() = default;
KivoHallaSettings::~KivoHallaSettings() = default;

void KivoHallaSettings::SetFileWriteTask(UTILS::CKivoQueueRunner* runner, CKIVOTaskBase* task) {
    Lock lock(mutex_);
    write_runner_ = runner;
    write_task_ = task;
    if (local_storage_)
        local_storage_->SetWriteTask(runner, task);
}

bool KivoHallaSettings::SetVersionLocked(const std::string& version) {
    uint64_t packed = 0;
    std::string normalised;
    if (!PackAppVersion(version, packed, normalised))
        return false;
    app_version_ = packed;
    app_version_text_ = normalised;
    return true;
}

bool KivoHallaSettings::Init(const tagInitParam& param) {
    Lock lock(mutex_);
    if (initialised_)
        return false;
    DCS_INFO("appversion: %s, appdatafolder: %s, clientMode:%d", param.strAppVersion.c_str(),
             param.strAppDataFolder.c_str(), param.nClientMode);
    InitConfigList();
    DCS_INFO(
        "BUILD CONFIG: bit control=%s, jump url=%s, privacy policy=%s, service terms=%s, "
        "pricing=%s",
        "255", config_list_["app_offical_website"].c_str(),
        config_list_["privacy_policy_link"].c_str(), config_list_["service_protocol_link"].c_str(),
        config_list_["pricing_link"].c_str());
    InitDefAppSign();

    std::string folder = param.strAppDataFolder;
    if (!EndsWithSeparator(folder))
        folder += "/";
    if (folder.size() < 3 || param.strAppVersion.empty()) {
        DCS_ERROR("%s, create app data folder failed: %s", "Init", param.strAppDataFolder.c_str());
        return false;
    }

    app_name_ = env_type_ == 1 ? "Halla_test" : env_type_ == 2 ? "Halla_alpha" : "Halla";
    app_version_text_ = param.strAppVersion;
    client_mode_ = param.nClientMode;
    if (!SetVersionLocked(param.strAppVersion)) {
        DCS_ERROR("%s, app version %s error", "Init", param.strAppVersion.c_str());
        return false;
    }

    if (!local_storage_) {
        const auto builtins = Builtins();
        storage_key_ =
            client_mode_ == 2 ? builtins->storage_key_base_edition : builtins->storage_key_base_sdk;
        if (env_type_ == 1)
            storage_key_ += builtins->storage_key_suffix_test;
        else if (env_type_ == 2)
            storage_key_ += builtins->storage_key_suffix_alpha;
        local_storage_ = std::make_shared<KivoHallaLocalStorage>(
            kivo::strutf8(storage_key_.data(), static_cast<unsigned>(storage_key_.size())));
        local_storage_->SetWriteTask(write_runner_, write_task_);
    }

    const std::string source =
        "appName:" + app_name_ + ";ClientMode:" + std::to_string(client_mode_) +
        ";envType:" + std::to_string(env_type_) + ";storageKey:" + storage_key_;
    const std::string digest = Md5Hex(source);
    // The storage key names the folder; it is not written to the log.
    DCS_INFO("AppDataFolder use sub path %s", digest.c_str());
    const std::string full = folder + digest + (folder.back() == '\\' ? "\\" : "/");
    DCS_INFO("AppDataFolder use full path %s", full.c_str());
    if (!kivo::io::CDirectory::IsExisted(full.c_str()) &&
        !kivo::io::CDirectory::Create(full.c_str())) {
        DCS_ERROR("%s, create app data folder failed: %s", "Init", full.c_str());
        return false;
    }
    app_data_folder_ = full;
    root_cert_path_ = full + Md5Hex(app_name_ + "root_ca");
    default_root_cert_path_ = full + Md5Hex(full + "default_root_ca");

    const std::string preference_path = GetPreferencePath();
    if (kivo::io::CFile::IsExisted(preference_path.c_str())) {
        kivo::strutf8 content;
        if (local_storage_->LoadContent(kivo::strutf8(preference_path.c_str()), content, true))
            ParsePreference(std::string(content.c_str(), content.size()));
        else
            DCS_ERROR("%s, load preference content failed, path: %s", "Init",
                      preference_path.c_str());
    } else {
        DCS_ERROR("%s, preference file is NOT exists, path: %s", "Init", preference_path.c_str());
    }

    LoadLastUserDetail();
    if (default_user_id_.empty()) {
        std::string id, name;
        int role = 0;
        GetDefaultUserInfo(id, name, role);
    }
    FillBuiltinHostsLocked();
    uploadable_log_names_ = MakeUploadableLogNames();
    initialised_ = true;
    return true;
}

void KivoHallaSettings::Uninit() {
    Lock lock(mutex_);
    if (!initialised_)
        return;
    local_storage_.reset();
    Reset();
    initialised_ = false;
}

void KivoHallaSettings::Reset() {
    Lock lock(mutex_);
    room_id_.clear();
    InitConfigList();
    ResetPreferenceValuesLocked();
}

void KivoHallaSettings::InitDefAppSign() {
    Lock lock(mutex_);
    app_sign_ = Builtins()->default_app_sign;
}

bool KivoHallaSettings::IsInitialised() {
    Lock lock(mutex_);
    return initialised_;
}

std::string KivoHallaSettings::GetAppName() {
    Lock lock(mutex_);
    return app_name_;
}

uint64_t KivoHallaSettings::GetAppVersion() {
    Lock lock(mutex_);
    return app_version_;
}

std::string KivoHallaSettings::GetAppVersionString() {
    Lock lock(mutex_);
    return app_version_text_;
}

std::string KivoHallaSettings::GetAppDataFolder() {
    Lock lock(mutex_);
    return app_data_folder_;
}

std::string KivoHallaSettings::GetLogFolder() {
    Lock lock(mutex_);
    return log_folder_;
}

int KivoHallaSettings::GetClientMode() {
    Lock lock(mutex_);
    return client_mode_;
}

std::string KivoHallaSettings::GetStorageKey() {
    Lock lock(mutex_);
    return storage_key_;
}

std::shared_ptr<KivoHallaLocalStorage> KivoHallaSettings::GetLocalStorage() {
    Lock lock(mutex_);
    return local_storage_;
}

std::vector<std::string> KivoHallaSettings::GetUploadableLogNames() {
    Lock lock(mutex_);
    return uploadable_log_names_;
}

// ---- Application and company ----

void KivoHallaSettings::SetCompanyInfo(uint32_t companyId,
                                       const std::string& companyName,
                                       uint64_t appId) {
    Lock lock(mutex_);
    if (companyId == company_id_ && companyName == company_name_ && appId == app_id_) {
        DCS_INFO("SetCompanyInfo, nothing changed, ignore");
        return;
    }
    company_id_ = companyId;
    company_name_ = companyName;
    app_id_ = appId;
    SaveUserDetail();
}

uint32_t KivoHallaSettings::GetCompanyID() {
    Lock lock(mutex_);
    return company_id_;
}

std::string KivoHallaSettings::GetCompanyName() {
    Lock lock(mutex_);
    return company_name_;
}

void KivoHallaSettings::SetAppID(uint64_t appId) {
    Lock lock(mutex_);
    app_id_ = appId;
}

uint64_t KivoHallaSettings::GetAppID() {
    Lock lock(mutex_);
    return app_id_;
}

void KivoHallaSettings::SetSecretID(uint64_t secretId) {
    Lock lock(mutex_);
    secret_id_ = secretId;
}

uint64_t KivoHallaSettings::GetSecretID() {
    Lock lock(mutex_);
    return secret_id_;
}

void KivoHallaSettings::SetPID(uint64_t pid) {
    Lock lock(mutex_);
    pid_ = pid;
}

uint64_t KivoHallaSettings::GetPID() {
    Lock lock(mutex_);
    return pid_;
}

void KivoHallaSettings::SetVerifyType(uint32_t verifyType) {
    Lock lock(mutex_);
    verify_type_ = verifyType;
}

uint32_t KivoHallaSettings::GetVerifyType() {
    Lock lock(mutex_);
    return verify_type_;
}

void KivoHallaSettings::SetSDKToken(const std::string& token) {
    Lock lock(mutex_);
    if (!token.empty())
        sdk_token_ = token;
}

std::string KivoHallaSettings::GetSDKToken() {
    Lock lock(mutex_);
    return sdk_token_;
}

void KivoHallaSettings::SetLogFolder(const std::string& folder) {
    Lock lock(mutex_);
    log_folder_ = folder;
}

bool KivoHallaSettings::SetAppSign(const std::string& sign) {
    Lock lock(mutex_);
    if (!sign.empty())
        app_sign_ = sign;
    return true;
}

std::string KivoHallaSettings::GetAppSign() {
    Lock lock(mutex_);
    return app_sign_;
}

bool KivoHallaSettings::SetAppSignEx(const std::string& encryptedBody) {
    Lock lock(mutex_);
    app_sign_ex_ = encryptedBody;
    return true;
}

std::string KivoHallaSettings::GetAppSignEx() {
    Lock lock(mutex_);
    std::string plain;
    if (app_sign_ex_.empty() || !DecryptJSONBody(app_sign_ex_, plain, kSorvelGeneralCryptoIndex))
        return std::string();
    UTILS::KivoJsonParser json(plain.c_str());
    if (!json.IsValid() || !json.HasMember("app_signature"))
        return std::string();
    const std::string hex = json["app_signature"];
    return FromHexLenient(hex.data(), hex.size());
}

void KivoHallaSettings::SetCollectorToken1(const std::string& token) {
    Lock lock(mutex_);
    if (token == collector_token1_)
        return;
    collector_token1_ = token;
    SaveUserDetail();
}

void KivoHallaSettings::SetCollectorToken2(const std::string& token) {
    Lock lock(mutex_);
    if (token == collector_token2_)
        return;
    collector_token2_ = token;
    SaveUserDetail();
}

std::string KivoHallaSettings::GetCollectorToken1() {
    Lock lock(mutex_);
    return collector_token1_;
}

std::string KivoHallaSettings::GetCollectorToken2() {
    Lock lock(mutex_);
    return collector_token2_;
}

void KivoHallaSettings::SetAccount(const std::string& account) {
    Lock lock(mutex_);
    account_ = account;
}

std::string KivoHallaSettings::GetAccount() {
    Lock lock(mutex_);
    return account_;
}

void KivoHallaSettings::SetDistributionNumber(int number) {
    Lock lock(mutex_);
    distribution_number_ = number;
}

int KivoHallaSettings::GetDistributionNumber() {
    Lock lock(mutex_);
    return distribution_number_;
}

void KivoHallaSettings::SetUploadMaxSize(uint32_t megabytes) {
    Lock lock(mutex_);
    upload_max_size_ = megabytes;
}

uint32_t KivoHallaSettings::GetUploadMaxSize() {
    Lock lock(mutex_);
    return upload_max_size_;
}

bool KivoHallaSettings::IsPedalyx() {
    Lock lock(mutex_);
    return client_mode_ == 2;
}

bool KivoHallaSettings::IsSorvelSDK() {
    Lock lock(mutex_);
    return client_mode_ == 1;
}

// ---- Network, logging and utilities ----

bool KivoHallaSettings::SetNetworkType(int type) {
    Lock lock(mutex_);
    if (type == network_type_)
        return false;
    network_type_ = type;
    DCS_INFO("%s, type: %d", "SetNetworkType", type);
    return true;
}

int KivoHallaSettings::GetNetworkType() {
    Lock lock(mutex_);
    return network_type_;
}

void KivoHallaSettings::SetNetworkConnected(bool connected) {
    Lock lock(mutex_);
    network_connected_ = connected;
    DCS_INFO("%s, connected: %d", "SetNetworkConnected", connected ? 1 : 0);
}

bool KivoHallaSettings::IsNetworkConnected() {
    Lock lock(mutex_);
    return network_connected_;
}

void KivoHallaSettings::EnableVerbose(bool enabled) {
    Lock lock(mutex_);
    verbose_.store(enabled, std::memory_order_relaxed);
    DCS_INFO("%s, console Verbos eEnabled: %s", "EnableVerbose", enabled ? "true" : "false");
}

void KivoHallaSettings::SetDisableAgentMode(bool disabled) {
    Lock lock(mutex_);
    agent_mode_disabled_ = disabled;
}

bool KivoHallaSettings::IsDisableAgentMode() {
    Lock lock(mutex_);
    return agent_mode_disabled_;
}

int64_t KivoHallaSettings::GetTimestampMS() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string KivoHallaSettings::GetCurrentTimeString() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {0};
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

std::string KivoHallaSettings::CalculateMD5(const std::string& text) {
    return Md5Hex(text);
}

int KivoHallaSettings::GetMacAddress(unsigned char*) {
    return 0;
}

void KivoHallaSettings::DecryptContent(const std::string& in,
                                       std::string& out,
                                       const std::string& key,
                                       bool hex) {
    Lock lock(mutex_);
    if (!local_storage_)
        return;
    kivo::strutf8 plain(out.data(), static_cast<unsigned>(out.size()));
    local_storage_->DecryptContent(
        kivo::strutf8(in.data(), static_cast<unsigned>(in.size())), plain,
        kivo::strutf8(key.data(), static_cast<unsigned>(key.size())), hex);
    out.assign(plain.c_str(), plain.size());
}

}  // namespace KIVO
