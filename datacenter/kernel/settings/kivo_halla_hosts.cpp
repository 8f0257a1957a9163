#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/settings/dc_settings_log.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/hex_md5_text.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"

namespace KIVO {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr size_t kUnsetLength = 4;  // a host text this short counts as unset

size_t FindIgnoringCase(const std::string& text, const std::string& pattern) {
    auto it =
        std::search(text.begin(), text.end(), pattern.begin(), pattern.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        });
    return it == text.end() ? std::string::npos : static_cast<size_t>(it - text.begin());
}

// The first occurrence only, and only behind position 0.
void ReplacePlaceholder(std::string& text,
                        const std::string& placeholder,
                        const std::string& with) {
    const size_t pos = FindIgnoringCase(text, placeholder);
    if (pos != std::string::npos && pos > 0)
        text.replace(pos, placeholder.size(), with);
}

int EnvIndex(int env) {
    return env >= 0 && env <= 2 ? env : -1;
}

}  // namespace

void KivoHallaSettings::SetHostConfig(int envType,
                                      const std::string& domainUrl,
                                      const std::string& updateUrl,
                                      const std::string& feedbackUrl,
                                      const std::string& pushUrl) {
    Lock lock(mutex_);
    DCS_INFO(
        "%s host config content is valid: env_type:%d, domain_url:%s, update_url:%s, "
        "feedback_url:%s",
        "SetHostConfig", envType, domainUrl.c_str(), updateUrl.c_str(), feedbackUrl.c_str());
    env_type_ = envType;
    main_domain_ = domainUrl;
    update_host_ = updateUrl;
    feedback_domain_ = feedbackUrl;
    push_host_ = pushUrl;
}

int KivoHallaSettings::GetEnvType() {
    Lock lock(mutex_);
    return env_type_;
}

bool KivoHallaSettings::IsTestEnv() {
    Lock lock(mutex_);
    return env_type_ == 1;
}

bool KivoHallaSettings::IsAlphaEnv() {
    Lock lock(mutex_);
    return env_type_ == 2;
}

std::string KivoHallaSettings::ConvertUrlFromTemplate(const std::string& urlTemplate,
                                                      const std::string& name) {
    Lock lock(mutex_);
    if (urlTemplate.size() <= kUnsetLength)
        return std::string();
    std::string url = urlTemplate;
    ReplacePlaceholder(url, "{APPNAME}", Md5Hex(name.empty() ? app_name_ : name));
    ReplacePlaceholder(url, "{PLATFORM}", GetPlatformTypeString());
    ReplacePlaceholder(url, "{CLIENT_MODE}", Md5Hex(storage_key_ + (env_type_ == 1 ? "test" : "")));
    return url;
}

void KivoHallaSettings::IPParser(const std::string& text, std::vector<std::string>& list) {
    if (text.find(';') == std::string::npos) {
        if (text.size() != 1)
            list.push_back(text);
        return;
    }
    size_t start = 0;
    for (size_t sep = text.find(';'); sep != std::string::npos; sep = text.find(';', start)) {
        list.push_back(text.substr(start, sep - start));
        start = sep + 1;
    }
    if (start < text.size())
        list.push_back(text.substr(start));
}

std::string KivoHallaSettings::JoinHost(const std::string& domain, const std::string& path) {
    std::string base = domain;
    if (base.empty() || base.back() != '/')
        base += "/";
    if (!path.empty() && path[0] == '/')
        return base + path.substr(1);
    return base + path;
}

std::string KivoHallaSettings::GetMainDomainHost(const std::string& path) {
    Lock lock(mutex_);
    return JoinHost(main_domain_, path);
}

std::string KivoHallaSettings::GetFeedBackDomainHost(const std::string& path) {
    Lock lock(mutex_);
    return JoinHost(feedback_domain_, path);
}

std::string KivoHallaSettings::GetUpdateHost() {
    Lock lock(mutex_);
    return update_host_;
}

std::string KivoHallaSettings::GetReportHost() {
    Lock lock(mutex_);
    return report_host_;
}

std::string KivoHallaSettings::GetPreferenceHost() {
    Lock lock(mutex_);
    return preference_host_;
}

std::string KivoHallaSettings::GetPushHost() {
    Lock lock(mutex_);
    return push_host_;
}

std::vector<std::string> KivoHallaSettings::GetPushHostIPS() {
    Lock lock(mutex_);
    return push_host_ips_;
}

std::string KivoHallaSettings::GetInviteDomain() {
    Lock lock(mutex_);
    return invite_domain_;
}

std::string KivoHallaSettings::GetRootDomain() {
    Lock lock(mutex_);
    return root_domain_;
}

std::string KivoHallaSettings::GetRootUrl() {
    Lock lock(mutex_);
    // Certificate bodies never travel over plain HTTP.
    root_url_ = "https://" + root_domain_ + "/root/cert.2017";
    return root_url_;
}

void KivoHallaSettings::FillBuiltinHostsLocked() {
    static const char kName[] = "Init";
    const auto b = Builtins();
    const int env = EnvIndex(env_type_);
    DCS_INFO("%s, main host: %s", kName, b->main_api_url[0].c_str());
    if (root_domain_.size() <= kUnsetLength)
        root_domain_ = b->root_cert_domain;
    if (main_domain_.size() <= kUnsetLength) {
        main_domain_ = ConvertUrlFromTemplate(b->main_api_url[env < 0 ? 0 : env], "");
        DCS_INFO("%s, use default main domain: %s", kName, main_domain_.c_str());
    }
    if (feedback_domain_.size() <= kUnsetLength) {
        feedback_domain_ =
            ConvertUrlFromTemplate(env == 0 ? b->feedback_release_url : b->feedback_test_url, "");
        DCS_INFO("%s, use default feedback domain: %s", kName, feedback_domain_.c_str());
    }
    if (update_host_.size() <= kUnsetLength) {
        update_host_ = ConvertUrlFromTemplate(b->update_url[env < 0 ? 0 : env], "");
        DCS_INFO("%s, use default update host: %s", kName, update_host_.c_str());
    }
    if (report_host_.size() <= kUnsetLength) {
        report_host_ = ConvertUrlFromTemplate(b->report_url, "");
        DCS_INFO("%s, use default report host: %s", kName, report_host_.c_str());
    }
    if (preference_host_.size() <= kUnsetLength) {
        preference_host_ = ConvertUrlFromTemplate(
            b->storage_host_url + "/apppref_v2/{CLIENT_MODE}/{PLATFORM}/pref", "");
        DCS_INFO("%s, use default preference host: %s", kName, preference_host_.c_str());
    }
    if (invite_domain_.size() <= kUnsetLength) {
        invite_domain_ = ConvertUrlFromTemplate(b->web_site_link, "");
        DCS_INFO("%s, use default jumpDomain host: %s", kName, invite_domain_.c_str());
    }
    if (push_host_.size() <= kUnsetLength && env >= 0)
        push_host_ = b->push_access_url[env];
    if (push_host_ips_.empty() || push_host_ips_.front().size() <= kUnsetLength) {
        std::vector<std::string> parsed;
        IPParser(env >= 0 ? b->push_addresses[env] : std::string(), parsed);
        std::vector<std::string> addresses;
        for (const std::string& address : parsed) {
            if (!address.empty())
                addresses.push_back(address);
        }
        if (!addresses.empty())
            push_host_ips_ = addresses;
    }
}

bool KivoHallaSettings::SaveCertLocked(const std::string& body,
                                       const std::string& path,
                                       const char* name) {
    if (body.empty() || !local_storage_)
        return false;
    kivo::strutf8 plain;
    local_storage_->DecryptContent(kivo::strutf8(body.data(), static_cast<unsigned>(body.size())),
                                   plain, false);
    if (plain.empty()) {
        DCS_ERROR("%s, decrypt root cert failed", name);
        return false;
    }
    DCS_INFO("%s, length: %u", name, plain.size());
    return local_storage_->SaveContent(plain, kivo::strutf8(path.c_str()), false);
}

bool KivoHallaSettings::LoadCertLocked(const std::string& path, std::string& out) {
    out.clear();
    if (!local_storage_)
        return false;
    kivo::strutf8 content;
    local_storage_->LoadContent(kivo::strutf8(path.c_str()), content, false);
    out.assign(content.c_str(), content.size());
    return !out.empty();
}

bool KivoHallaSettings::SaveRootCert(const std::shared_ptr<std::string>& body) {
    Lock lock(mutex_);
    return body && SaveCertLocked(*body, root_cert_path_, "SaveRootCert");
}

bool KivoHallaSettings::LoadRootCert(std::string& out) {
    Lock lock(mutex_);
    return LoadCertLocked(root_cert_path_, out);
}

bool KivoHallaSettings::SaveDefaultRootCert(const std::string& body) {
    Lock lock(mutex_);
    return SaveCertLocked(body, default_root_cert_path_, "SaveDefaultRootCert");
}

bool KivoHallaSettings::LoadDefaultRootCert(std::string& out) {
    Lock lock(mutex_);
    return LoadCertLocked(default_root_cert_path_, out);
}

std::string KivoHallaSettings::GetDefNetAgentDomain() {
    return Builtins()->net_agent_domain;
}

std::vector<std::string> KivoHallaSettings::GetNetAgentBackupInfo() {
    return Builtins()->net_agent_backup_addresses;
}

uint32_t KivoHallaSettings::GetQUICAppID() {
    Lock lock(mutex_);
    const auto b = Builtins();
    return client_mode_ == 2 ? b->quic_app_id_edition : b->quic_app_id_sdk;
}

std::string KivoHallaSettings::GetProductHost() {
    Lock lock(mutex_);
    const std::string host = Builtins()->storage_host_url + "/" +
                             (env_type_ == 0 ? "qvRecharge" : "qvRechargeTest") + "/" +
                             std::to_string(2) + "/product.json";
    DCS_INFO("%s, product host: %s", "GetProductHost", host.c_str());
    return host;
}

bool KivoHallaSettings::IsRuvo() {
    return GetMainDomainHost("").find("ruvo") != std::string::npos;
}

void KivoHallaSettings::SetAppInfo(const std::string& json) {
    Lock lock(mutex_);
    UTILS::KivoJsonParser doc(json.c_str());
    if (!doc.IsValid())
        DCS_ERROR("%s, pref content is invalid", "SetAppInfo");
    auto text = [&doc](const char* name, std::string& out) {
        if (!doc.HasMember(name))
            return false;
        out = static_cast<std::string>(doc[name]);
        return !out.empty();
    };
    std::string value;
    for (const char* name :
         {"device_name", "product_id", "language", "system_version", "storage_info", "imei", "idfa",
          "androidid", "oaid", "mac", "ip", "ua"}) {
        if (!text(name, value))
            continue;
        app_info_[name] = value;
        const std::string key = name;
        if (key == "imei" || key == "androidid" || key == "oaid") {
            app_info_[key + "_md5"] = Md5Hex(value);
        } else if (key == "mac") {
            std::string upper = value;
            std::transform(upper.begin(), upper.end(), upper.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            std::string bare;
            std::copy_if(upper.begin(), upper.end(), std::back_inserter(bare),
                         [](char c) { return c != ':'; });
            app_info_["mac_md5"] = Md5Hex(bare);
            app_info_["mac1_md5"] = Md5Hex(upper);
        }
    }
    // Absent, not a string, or no leading decimal integer within int range: 0.
    distribution_number_ = 0;
    if (text("distribution_number", value)) {
        char* end = nullptr;
        errno = 0;
        const long long number = std::strtoll(value.c_str(), &end, 10);
        if (end != value.c_str() && errno == 0 && number >= INT32_MIN && number <= INT32_MAX)
            distribution_number_ = static_cast<int>(number);
    }
}

std::string KivoHallaSettings::GetAppInfo(const std::string& key) {
    Lock lock(mutex_);
    auto it = app_info_.find(key);
    return it == app_info_.end() ? std::string() : it->second;
}

int KivoHallaSettings::GetPlatformType() {
    return 2;
}

std::string KivoHallaSettings::GetPlatformTypeString() {
    return std::to_string(GetPlatformType());
}

std::string KivoHallaSettings::GetPlatformName() {
    return "mac";
}

}  // namespace KIVO
