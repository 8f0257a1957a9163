// KIVO::KivoSettings: the document library's settings. Identities every
// document-service request carries, the environment and its addresses, the
// published preference document (hosts, the page-image bound, upload size
// limits), custom configuration, the RGBA-revert flag and the network state.
// It turns a room token into an application ID and sign and keeps the
// fetched preference in an encrypted file of the data folder.
//
// Every address it hands out is HTTPS: a preference that names another
// scheme is ignored and logged. Signs, tokens and keys are never logged.
//
// Threads: one recursive mutex guards every field; any thread may call;
// returned values are copies.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace KIVO {

class KivoHallaLocalStorage;
using KivoLocalStorage = KivoHallaLocalStorage;

// Default page-image byte bound (36 MiB).
constexpr uint64_t kKivoDefaultVirtualPageBytes = 37748736;

class KivoSettings {
  public:
    KivoSettings();
    ~KivoSettings();
    KivoSettings(const KivoSettings&) = delete;
    KivoSettings& operator=(const KivoSettings&) = delete;

    // A sign shorter than 32 bytes is not stored. Always true.
    bool Init(uint32_t appID, const uint8_t* sign, uint32_t signLength, const std::string& folder);
    void Uninit();
    void SetTestEnv(bool test);
    bool IsTestEnv();

    // In the test environment and with `configured` false: the built-in
    // test identity.
    uint32_t GetAppID(bool configured);
    std::string GetAppSign(bool configured);
    uint32_t GetEncryptAppID();
    std::string GetEncryptAppSign();
    void SetDeviceID(const std::string& id);
    std::string GetDeviceID();
    void SetUserID(const std::string& id);
    std::string GetUserID();
    int GetPlatformType() const { return 2; }

    // The main host, "/" and the path.
    std::string GetDocDomainHost(const std::string& path);
    std::string GetDocStorageHost();
    std::string GetPreferenceHost();
    std::string GetRootCertHost();
    std::string GetPreferencePath();
    // False, nothing changed, for an address that is not HTTPS.
    bool SetPreferenceHost(const std::string& url);
    // Without a trailing separator; empty before Init.
    std::string GetDataFolder();
    uint64_t GetMaxVirtualPageSize();
    bool IsPreferenceLoaded();

    bool ParsePreference(const std::string& json);
    // Decrypts a fetched preference (the local store's file form) and stores
    // it; the hosts change only when none was loaded at Init.
    bool SavePreference(const std::shared_ptr<std::string>& content);
    std::string ConvertUrlFromTemplate(const std::string& templ, const std::string& idText);
    // Hex of RSA-1024 blocks whose plain text is {"app_id":N,"app_signature":hex}.
    bool DecryptAppInfo(const std::string& token, uint32_t& appID, std::string& sign);
    static void CalculateMD5(const std::string& text, std::string& out);
    // The key text of the local store's application-key files: the decimal
    // application ID followed by the sign's lower-case hex.
    static std::string StorageKeyText(uint32_t appID, const std::string& sign);

    bool SetCustomConfig(const std::string& key, const std::string& value);
    std::string GetCustomConfig(const std::string& key);
    void SetRGBARevert(bool revert);
    bool GetRGBARevert();
    uint64_t GetFileUploadSizeLimit(int type);
    bool SetNetworkType(int type);
    int GetNetworkType();
    void SetNetworkConnected(bool connected);
    bool GetNetworkConnected();

  private:
    std::string MainHostDefault();
    std::string PreferenceDefault();

    std::recursive_mutex mutex_;
    std::string folder_;
    uint32_t app_id_ = 0;
    std::string device_id_;
    std::string user_id_;
    std::string main_host_;
    std::string root_cert_host_;
    std::string storage_host_;
    std::string preference_host_;
    std::string app_sign_;
    uint64_t max_virtual_page_size_ = kKivoDefaultVirtualPageBytes;
    bool preference_loaded_ = false;
    bool test_env_ = false;
    bool rgba_revert_ = true;
    bool network_connected_ = true;
    int network_type_ = 0;
    std::shared_ptr<KivoLocalStorage> storage_;
    std::map<int, uint64_t> upload_limits_;
    std::map<std::string, std::string> custom_config_;
};

}  // namespace KIVO
