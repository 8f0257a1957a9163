#include "docsview/sdk/kivo_settings.h"

#include <cstring>

#include "base/crypto/kivo_md5.h"
#include "base/io/kivo_directory.h"
#include "base/io/kivo_file.h"
#include "base/json/kivo_json_parser.h"
#include "base/rsa/rsa_pkcs1.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {
namespace {

constexpr char kTag[] = "KEY_LOCAL";
constexpr size_t kSignBytes = 32;
constexpr size_t kTokenBlockBytes = 128;

std::string LowerHex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;  // not a digit: counts as 0
}

std::string FromHex(const std::string& hex) {
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(HexDigit(hex[i]) << 4 | HexDigit(hex[i + 1])));
    return out;
}

bool IsHttps(const std::string& url) {
    return url.compare(0, 8, "https://") == 0 && url.size() > 8;
}

}  // namespace

KivoSettings::KivoSettings() = default;
KivoSettings::~KivoSettings() = default;

void KivoSettings::CalculateMD5(const std::string& text, std::string& out) {
    unsigned char digest[16];
    kivo::Md5HashBuffer(digest, text.data(), static_cast<unsigned>(text.size()));
    out = LowerHex(std::string(reinterpret_cast<const char*>(digest), sizeof(digest)));
}

std::string KivoSettings::StorageKeyText(uint32_t appID, const std::string& sign) {
    return std::to_string(appID) + LowerHex(sign);
}

bool KivoSettings::Init(uint32_t appID,
                        const uint8_t* sign,
                        uint32_t signLength,
                        const std::string& folder) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    app_id_ = appID;
    if (sign && signLength >= kSignBytes)
        app_sign_.assign(reinterpret_cast<const char*>(sign), signLength);
    if (!folder.empty() && !kivo::io::CDirectory::IsExisted(folder.c_str()))
        kivo::io::CDirectory::Create(folder.c_str());
    folder_ = folder;
    if (!folder_.empty() && (folder_.back() == '/' || folder_.back() == '\\'))
        folder_.pop_back();
    KIVO_DOCS_LOG(3, kTag, "appfolder path:%s", folder_.c_str());
    if (!storage_) {
        storage_ = std::make_shared<KivoLocalStorage>(
            StorageKeyText(GetEncryptAppID(), GetEncryptAppSign()).c_str());
    }

    const std::string path = GetPreferencePath();
    if (!path.empty() && kivo::io::CFile::IsExisted(path.c_str())) {
        kivo::strutf8 out;
        if (storage_->LoadContent(path.c_str(), out, true))
            preference_loaded_ = ParsePreference(std::string(out.c_str(), out.size()));
        else
            KIVO_DOCS_LOG(1, kTag, "load preference content failed, path: %s", path.c_str());
    } else {
        KIVO_DOCS_LOG(2, kTag, "preference file is NOT exists, path: %s", path.c_str());
    }

    const auto builtins = DocsBuiltins();
    if (main_host_.empty()) {
        main_host_ = MainHostDefault();
        KIVO_DOCS_LOG(3, kTag, "use default docs main host: %s", main_host_.c_str());
    }
    if (storage_host_.empty() && test_env_)
        storage_host_ = builtins->storage_host_test;
    if (root_cert_host_.size() <= 4)
        root_cert_host_ = builtins->root_cert_url;
    if (preference_host_.size() <= 4) {
        preference_host_ = PreferenceDefault();
        KIVO_DOCS_LOG(3, kTag, "use default preference host: %s", preference_host_.c_str());
    }
    return true;
}

std::string KivoSettings::MainHostDefault() {
    const auto builtins = DocsBuiltins();
    return test_env_ ? builtins->main_host_test
                     : ConvertUrlFromTemplate(builtins->main_host_release, "");
}

std::string KivoSettings::PreferenceDefault() {
    const auto builtins = DocsBuiltins();
    return test_env_ ? builtins->preference_url_test
                     : ConvertUrlFromTemplate(builtins->preference_url_release, "");
}

void KivoSettings::Uninit() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    app_id_ = 0;
    app_sign_.clear();
    custom_config_.clear();
    main_host_.clear();
    storage_host_.clear();
    root_cert_host_.clear();
    preference_host_.clear();
    network_type_ = 32;
}

void KivoSettings::SetTestEnv(bool test) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    test_env_ = test;
}

bool KivoSettings::IsTestEnv() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return test_env_;
}

uint32_t KivoSettings::GetAppID(bool configured) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return test_env_ && !configured ? DocsBuiltins()->test_app_id : app_id_;
}

std::string KivoSettings::GetAppSign(bool configured) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return test_env_ && !configured ? DocsBuiltins()->test_app_sign : app_sign_;
}

uint32_t KivoSettings::GetEncryptAppID() {
    return GetAppID(false);
}

std::string KivoSettings::GetEncryptAppSign() {
    return GetAppSign(false);
}

void KivoSettings::SetDeviceID(const std::string& id) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    device_id_ = id;
}

std::string KivoSettings::GetDeviceID() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return device_id_;
}

void KivoSettings::SetUserID(const std::string& id) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    user_id_ = id;
}

std::string KivoSettings::GetUserID() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return user_id_;
}

std::string KivoSettings::GetDocDomainHost(const std::string& path) {
    std::string host;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        host = main_host_;
    }
    if (host.empty() || host.back() != '/')
        host += "/";
    host += path;
    KIVO_DOCS_LOG(3, kTag, "domain:%s", host.c_str());
    return host;
}

std::string KivoSettings::GetDocStorageHost() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return storage_host_;
}

std::string KivoSettings::GetPreferenceHost() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return preference_host_;
}

std::string KivoSettings::GetRootCertHost() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return root_cert_host_;
}

bool KivoSettings::SetPreferenceHost(const std::string& url) {
    if (!IsHttps(url))
        return false;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    preference_host_ = url;
    return true;
}

std::string KivoSettings::GetDataFolder() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return folder_;
}

std::string KivoSettings::GetPreferencePath() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (folder_.empty())
        return std::string();
    const std::string name =
        test_env_ ? std::string("docspreference") : std::to_string(app_id_) + "docspreference";
    std::string md5;
    CalculateMD5(name, md5);
    return folder_ + "/" + md5;
}

uint64_t KivoSettings::GetMaxVirtualPageSize() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return max_virtual_page_size_;
}

bool KivoSettings::IsPreferenceLoaded() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return preference_loaded_;
}

bool KivoSettings::ParsePreference(const std::string& json) {
    UTILS::KivoJsonParser doc(json.c_str());
    if (!doc.IsValid() || !doc.GetDoc() || !doc.GetDoc()->IsObject()) {
        KIVO_DOCS_LOG(1, kTag, "pref content is invalid, length: %zu", json.size());
        return false;
    }
    KIVO_DOCS_LOG(3, kTag, "pref content is valid, length: %zu", json.size());
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const auto builtins = DocsBuiltins();
    if (doc.HasMember("host") && doc["host"].HasMember("main")) {
        const std::string main = doc["host"]["main"];
        if (main.find("http") != std::string::npos) {
            // A whole address: only HTTPS, never a downgrade.
            if (IsHttps(main)) {
                main_host_ = main;
                storage_host_ = test_env_ ? builtins->storage_host_prefix_test
                                          : builtins->storage_host_prefix_release;
            } else {
                KIVO_DOCS_LOG(1, kTag, "main host refused, not https: %s", main.c_str());
            }
        } else if (!main.empty()) {
            main_host_ = (test_env_ ? builtins->main_host_prefix_test
                                    : builtins->main_host_prefix_release) +
                         main;
            storage_host_ = (test_env_ ? builtins->storage_host_prefix_test
                                       : builtins->storage_host_prefix_release) +
                            main;
        }
        KIVO_DOCS_LOG(3, kTag, "main domain: %s", main_host_.c_str());
        KIVO_DOCS_LOG(3, kTag, "storage domain: %s", storage_host_.c_str());
    }
    if (doc.HasMember("ca_root")) {
        const std::string root = doc["ca_root"];
        if (IsHttps(root)) {
            root_cert_host_ = root;
            KIVO_DOCS_LOG(3, kTag, "root domain: %s", root_cert_host_.c_str());
        } else if (!root.empty()) {
            KIVO_DOCS_LOG(1, kTag, "root domain refused, not https: %s", root.c_str());
        }
    }
    if (doc.HasMember("max_virtual_page_size")) {
        max_virtual_page_size_ = static_cast<unsigned long long>(doc["max_virtual_page_size"]);
        KIVO_DOCS_LOG(3, kTag, "max virtual page size: %u",
                      static_cast<unsigned>(max_virtual_page_size_));
    }
    if (doc.HasMember("file_type_size_limit")) {
        UTILS::KivoJsonParser limits = doc["file_type_size_limit"];
        for (unsigned i = 0; i < limits.GetSize(); ++i) {
            UTILS::KivoJsonParser pair = limits[i];
            if (pair.GetSize() < 2)
                continue;
            upload_limits_[static_cast<int>(pair[0u])] =
                static_cast<unsigned long long>(pair[1u]);
        }
    }
    return true;
}

bool KivoSettings::SavePreference(const std::shared_ptr<std::string>& content) {
    if (!content || content->empty())
        return false;
    std::shared_ptr<KivoLocalStorage> storage;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        storage = storage_;
    }
    if (!storage)
        return false;
    kivo::strutf8 out;
    storage->DecryptContent(kivo::strutf8(content->c_str(), static_cast<unsigned>(content->size())),
                            out, true);
    if (out.size() == 0) {
        KIVO_DOCS_LOG(1, kTag, "decrypt preference failed");
        return false;
    }
    KIVO_DOCS_LOG(3, kTag, "length: %u", static_cast<unsigned>(out.size()));
    if (!IsPreferenceLoaded() && !ParsePreference(std::string(out.c_str(), out.size()))) {
        KIVO_DOCS_LOG(1, kTag, "parse preference is failed");
        return false;
    }
    return storage->SaveContent(out, GetPreferencePath().c_str(), true);
}

std::string KivoSettings::ConvertUrlFromTemplate(const std::string& templ,
                                                 const std::string& idText) {
    if (templ.size() <= 4)
        return std::string();
    std::string out = templ;
    const size_t at = out.find("{appid}");
    if (at != std::string::npos && at > 0) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        out.replace(at, 7, idText.empty() ? std::to_string(app_id_) : idText);
    }
    return out;
}

bool KivoSettings::DecryptAppInfo(const std::string& token, uint32_t& appID, std::string& sign) {
    const std::string key_record = DocsBuiltins()->token_private_key;
    R_PrivateKey key;
    if (key_record.size() != sizeof(key)) {
        KIVO_DOCS_LOG(1, kTag, "no token key");
        return false;
    }
    std::memcpy(&key, key_record.data(), sizeof(key));
    KIVO_DOCS_LOG(3, kTag, "start decrypt token");
    const std::string bytes = FromHex(token);
    if (bytes.empty() || bytes.size() % kTokenBlockBytes != 0) {
        KIVO_DOCS_LOG(3, kTag, "token length %zu is not a whole number of blocks", bytes.size());
        std::memset(&key, 0, sizeof(key));
        return false;
    }
    std::string plain;
    bool ok = true;
    for (size_t at = 0; at < bytes.size() && ok; at += kTokenBlockBytes) {
        unsigned char out[256];
        unsigned int written = 0;
        ok = RSAPrivateDecrypt(out, &written,
                               reinterpret_cast<const unsigned char*>(bytes.data() + at),
                               kTokenBlockBytes, &key) == 0 &&
             written <= sizeof(out);
        if (ok)
            plain.append(reinterpret_cast<const char*>(out), written);
        std::memset(out, 0, sizeof(out));
    }
    std::memset(&key, 0, sizeof(key));
    KIVO_DOCS_LOG(3, kTag, "decrypt token end");
    if (!ok) {
        KIVO_DOCS_LOG(3, kTag, "a token block does not decrypt");
        return false;
    }
    UTILS::KivoJsonParser doc(plain.c_str());
    plain.assign(plain.size(), '\0');
    if (!doc.IsValid() || !doc.GetDoc() || !doc.GetDoc()->IsObject()) {
        KIVO_DOCS_LOG(3, kTag, "decrypted token is not valid JSON");
        return false;
    }
    if (!doc.HasMember("app_id")) {
        KIVO_DOCS_LOG(3, kTag, "decrypted token has no app_id, current app id: %u",
                      GetAppID(true));
        return false;
    }
    const uint32_t id = static_cast<unsigned int>(doc["app_id"]);
    KIVO_DOCS_LOG(3, kTag, "force app id : %u from room token", id);
    const std::string hex = doc.HasMember("app_signature") ? std::string(doc["app_signature"])
                                                           : std::string();
    if (hex.empty()) {
        KIVO_DOCS_LOG(3, kTag, "lost sign, size: %u", 0u);
        return false;
    }
    KIVO_DOCS_LOG(3, kTag, "sign size : %u", static_cast<unsigned>(hex.size()));
    appID = id;
    sign = FromHex(hex);
    return true;
}

bool KivoSettings::SetCustomConfig(const std::string& key, const std::string& value) {
    if (key.empty())
        return false;
    KIVO_DOCS_LOG(3, kTag, "key: %s, value: %s", key.c_str(), value.c_str());
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    custom_config_[key] = value;
    return true;
}

std::string KivoSettings::GetCustomConfig(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = custom_config_.find(key);
    return it == custom_config_.end() ? std::string() : it->second;
}

void KivoSettings::SetRGBARevert(bool revert) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    rgba_revert_ = revert;
}

bool KivoSettings::GetRGBARevert() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return rgba_revert_;
}

uint64_t KivoSettings::GetFileUploadSizeLimit(int type) {
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        auto it = upload_limits_.find(type);
        if (it != upload_limits_.end())
            return it->second;
    }
    switch (static_cast<unsigned>(type)) {
        case 1:
        case 2:
        case 8:
        case 16:
            return 104857600;
        case 4:
            return 10485760;
        case 32:
            return 2097152;
        default:
            return 0;
    }
}

bool KivoSettings::SetNetworkType(int type) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (type == network_type_)
        return false;
    network_type_ = type;
    KIVO_DOCS_LOG(3, kTag, "type: %d", type);
    return true;
}

int KivoSettings::GetNetworkType() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return network_type_;
}

void KivoSettings::SetNetworkConnected(bool connected) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    network_connected_ = connected;
    KIVO_DOCS_LOG(3, kTag, "connected: %d", connected ? 1 : 0);
}

bool KivoSettings::GetNetworkConnected() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return network_connected_;
}

}  // namespace KIVO
