#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/settings/dc_settings_log.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/hex_md5_text.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"

namespace KIVO {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using UTILS::KivoJsonParser;

// A non-empty JSON string member.
bool ReadText(const KivoJsonParser& node, const char* name, std::string& out) {
    if (!node.HasMember(name))
        return false;
    out = static_cast<std::string>(node[name]);
    return !out.empty();
}

struct PairLimits {
    int min_width, min_height, low_width, low_height;
};

// Lower limit first, then the upper limit 1920 x 1080.
void ClampPair(int& width, int& height, const PairLimits& limits) {
    if (width < limits.min_width || height < limits.min_height) {
        width = limits.low_width;
        height = limits.low_height;
    }
    if (width > 1920 || height > 1080) {
        width = 1920;
        height = 1080;
    }
}

bool ReadPair(const KivoJsonParser& pref,
              const char* w,
              const char* h,
              int& width,
              int& height,
              const PairLimits& limits) {
    if (!pref.HasMember(w) || !pref.HasMember(h))
        return false;
    width = pref[w];
    height = pref[h];
    ClampPair(width, height, limits);
    return true;
}

}  // namespace

void KivoHallaSettings::InitConfigList() {
    Lock lock(mutex_);
    DCS_INFO("%s", "InitConfigList");
    const auto b = Builtins();
    config_list_ = {
        {"limited_courseware_count", "10"},
        {"limited_courseware_filesize", "20971520"},
        {"limited_whiteboard_count", "10"},
        {"copyright_en_string", b->copyright_en},
        {"copyright_ch_string", b->copyright_ch},
        {"service_protocol_link", b->service_terms_link},
        {"privacy_policy_link", b->privacy_policy_link},
        {"app_offical_website", b->web_site_link},
        {"invite_domain", b->web_site_link},
        {"pricing_link", b->pricing_link},
        {"purchase_question_link", b->purchase_question_link},
        {"apply_enterprise_trial_version_link", b->enterprise_trial_link},
        {"ios_jump_link_value", "0"},
    };
    app_info_["product_id"] = "10000";
}

void KivoHallaSettings::ResetPreferenceValuesLocked() {
    control_bits_ = 0;
    log_settings_ = 3;
    mic_toggle_ = true;
    cam_toggle_ = true;
    cam_encode_ = {1280, 720};
    cam_multilayer_ = true;
    audio_device_mode_ = 1;
    desktop_encode_ = {1280, 614};
    media_max_encode_ = {1280, 720};
    media_multilayer_ = true;
}

std::string KivoHallaSettings::GetPreferencePath() {
    Lock lock(mutex_);
    if (app_name_.empty() || app_data_folder_.empty())
        return std::string();
    return app_data_folder_ + Md5Hex(app_name_ + "preference2");
}

void KivoHallaSettings::ApplyHostMembersLocked(const KivoJsonParser& host) {
    static const char kName[] = "ParsePreference";
    std::string value;
    if (ReadText(host, "main", value) && env_type_ == 0 && main_domain_.empty()) {
        main_domain_ = ConvertUrlFromTemplate(value, "");
        DCS_INFO("%s, main domain: %s", kName, main_domain_.c_str());
    }
    if (ReadText(host, "upd", value)) {
        update_host_ = ConvertUrlFromTemplate(value, "");
        DCS_INFO("%s, update host: %s", kName, update_host_.c_str());
    }
    if (ReadText(host, "rpt", value)) {
        report_host_ = ConvertUrlFromTemplate(value, "");
        DCS_INFO("%s, report host: %s", kName, report_host_.c_str());
    }
    if (ReadText(host, "pref", value)) {
        preference_host_ = ConvertUrlFromTemplate(value, "");
        DCS_INFO("%s, preference host: %s", kName, preference_host_.c_str());
    }
    if (ReadText(host, "push", value)) {
        push_host_ = ConvertUrlFromTemplate(value, "");
        DCS_INFO("%s, push host: %s", kName, push_host_.c_str());
    }
    if (ReadText(host, "push_ips", value)) {
        std::vector<std::string> parsed;
        IPParser(value, parsed);
        // Empty pieces are no address; an all-empty list keeps the stored one.
        std::vector<std::string> addresses;
        for (const std::string& address : parsed) {
            if (!address.empty())
                addresses.push_back(address);
        }
        if (!addresses.empty())
            push_host_ips_ = addresses;
        std::string stored;
        for (const std::string& address : push_host_ips_)
            stored += "|" + address;
        DCS_INFO("%s, push_ips:\"%s\", Parser Got %d,use %s :%s|", kName, value.c_str(),
                 static_cast<int>(addresses.size()), addresses.empty() ? "defalut" : "it",
                 stored.c_str());
    }
}

void KivoHallaSettings::ApplyPrefMembersLocked(const KivoJsonParser& pref) {
    static const char kName[] = "ParsePreference";
    std::string value;
    if (ReadText(pref, "jump_domain", value)) {
        invite_domain_ = value;
        config_list_["invite_domain"] = value;
        DCS_INFO("%s, jump domain: %s", kName, value.c_str());
    }
    if (pref.HasMember("control_bit")) {
        control_bits_ = pref["control_bit"];
        DCS_INFO("%s, control bit: %u", kName, control_bits_);
    }
    if (pref.HasMember("enable_log_settings")) {
        log_settings_ = pref["enable_log_settings"];
        DCS_INFO("%s, enable log settings: %d", kName, log_settings_);
    }
    if (pref.HasMember("enable_mic_settings")) {
        mic_toggle_ = pref["enable_mic_settings"];
        DCS_INFO("%s, mic toggle enabled: %d", kName, mic_toggle_ ? 1 : 0);
    }
    if (pref.HasMember("enable_cam_settings")) {
        cam_toggle_ = pref["enable_cam_settings"];
        DCS_INFO("%s, camera toggle enabled: %d", kName, cam_toggle_ ? 1 : 0);
    }
    if (ReadPair(pref, "cam_encode_w", "cam_encode_h", cam_encode_.width, cam_encode_.height,
                 {180, 100, 180, 100}))
        DCS_INFO("%s, camera encode resolution: (%d * %d)", kName, cam_encode_.width,
                 cam_encode_.height);
    if (pref.HasMember("cam_apply_multilayer")) {
        cam_multilayer_ = pref["cam_apply_multilayer"];
        DCS_INFO("%s, cam apply multilayer: %d", kName, cam_multilayer_ ? 1 : 0);
    }
    if (pref.HasMember("audio_device_mode")) {
        const int mode = pref["audio_device_mode"];
        audio_device_mode_ = mode >= 1 && mode <= 3 ? mode : 1;
        DCS_INFO("%s, audio device mode: %d", kName, audio_device_mode_);
    }
    if (ReadPair(pref, "desktop_encode_w", "desktop_encode_h", desktop_encode_.width,
                 desktop_encode_.height, {320, 180, 320, 180}))
        DCS_INFO("%s, desktop encode resolution: (%d * %d)", kName, desktop_encode_.width,
                 desktop_encode_.height);
    if (ReadPair(pref, "media_max_encode_w", "media_max_encode_h", media_max_encode_.width,
                 media_max_encode_.height, {180, 100, 320, 180}))
        DCS_INFO("%s, media play max encode resolution: (%d * %d)", kName, media_max_encode_.width,
                 media_max_encode_.height);
    if (pref.HasMember("media_apply_multilayer")) {
        media_multilayer_ = pref["media_apply_multilayer"];
        DCS_INFO("%s, media apply multilayer: %d", kName, media_multilayer_ ? 1 : 0);
    }
    if (pref.HasMember("upload_interval")) {
        upload_interval_ = pref["upload_interval"];
        DCS_INFO("%s, upload interval: %d", kName, static_cast<int>(upload_interval_));
    }
    if (pref.HasMember("limited_courseware_count")) {
        const unsigned count = pref["limited_courseware_count"];
        config_list_["limited_courseware_count"] = count == 0 ? "10" : std::to_string(count);
        DCS_INFO("%s, limited courseware count: %s", kName,
                 config_list_["limited_courseware_count"].c_str());
    }
    if (pref.HasMember("limited_courseware_filesize")) {
        const unsigned size = pref["limited_courseware_filesize"];
        config_list_["limited_courseware_filesize"] =
            size < 1024 ? "20971520" : std::to_string(size);
        DCS_INFO("%s, limited courseware filesize: %s", kName,
                 config_list_["limited_courseware_filesize"].c_str());
    }
    if (pref.HasMember("limited_whiteboard_count")) {
        const unsigned count = pref["limited_whiteboard_count"];
        config_list_["limited_whiteboard_count"] = count == 0 ? "10" : std::to_string(count);
        DCS_INFO("%s, limited whiteboard count: %s", kName,
                 config_list_["limited_whiteboard_count"].c_str());
    }
    static const char* const kLinks[] = {"app_offical_website",
                                         "copyright_en_string",
                                         "copyright_ch_string",
                                         "service_protocol_link",
                                         "privacy_policy_link",
                                         "pricing_link",
                                         "purchase_question_link",
                                         "questionnaire_link",
                                         "informant_center_link",
                                         "apply_enterprise_trial_version_link",
                                         "crash_report_keys_android",
                                         "crash_report_min_version_code_android",
                                         "device_max_channels_map_android_v1",
                                         "ios_jump_link_value"};
    for (const char* key : kLinks) {
        if (ReadText(pref, key, value))
            config_list_[key] = value;
    }
}

void KivoHallaSettings::ApplyDispatchMembersLocked(const KivoJsonParser& dispatch) {
    static const char kName[] = "ParsePreference";
    std::string value;
    if (dispatch.HasMember("enable"))
        unify_dispatch_ = dispatch["enable"];
    if (ReadText(dispatch, "quic", value)) {
        dispatch_quic_host_ = ConvertUrlFromTemplate(value, "");
        DCS_INFO("%s, dispatch quic host: %s", kName, dispatch_quic_host_.c_str());
    }
    if (ReadText(dispatch, "http", value)) {
        dispatch_http_host_ = ConvertUrlFromTemplate(value, "");
        DCS_INFO("%s, dispatch http host: %s", kName, dispatch_http_host_.c_str());
    }
}

bool KivoHallaSettings::ParsePreference(const std::string& text) {
    static const char kName[] = "ParsePreference";
    Lock lock(mutex_);
    KivoJsonParser doc(text.c_str());
    if (!doc.IsValid()) {
        DCS_ERROR("%s, pref content is invalid: %s", kName, text.c_str());
        return false;
    }
    // Kept as the reader read it: the reader stops at the end of the first
    // value (and at a NUL byte), and the kept document is handed on inside
    // other JSON texts, which what follows it would break.
    preference_content_ = doc.GetContent();
    DCS_INFO("%s, pref content is valid: %s", kName, text.c_str());
    if (doc.HasMember("host"))
        ApplyHostMembersLocked(doc["host"]);
    std::string value;
    if (ReadText(doc, "root_domain", value)) {
        root_domain_ = value;
        DCS_INFO("%s, root domain: %s", kName, root_domain_.c_str());
    }
    if (doc.HasMember("req_freq")) {
        unsigned frequency = doc["req_freq"];
        frequency = frequency > 300 ? 300 : frequency;
        request_frequency_ = frequency < 30 ? 30 : frequency;
        DCS_INFO("%s, req frequence: %u", kName, request_frequency_);
    }
    if (doc.HasMember("pref"))
        ApplyPrefMembersLocked(doc["pref"]);
    if (doc.HasMember("unifydispatch2"))
        ApplyDispatchMembersLocked(doc["unifydispatch2"]);
    if (doc.HasMember("advertising"))
        config_list_["advertising"] = doc["advertising"].GetContent();
    return true;
}

bool KivoHallaSettings::SavePreference(const std::shared_ptr<std::string>& body) {
    static const char kName[] = "SavePreference";
    if (!body || body->empty())
        return false;
    Lock lock(mutex_);
    if (!local_storage_)
        return false;
    kivo::strutf8 plain;
    local_storage_->DecryptContent(kivo::strutf8(body->data(), static_cast<unsigned>(body->size())),
                                   plain, true);
    if (plain.empty()) {
        DCS_ERROR("%s, decrypt preference failed", kName);
        return false;
    }
    DCS_INFO("%s, length: %u", kName, plain.size());
    if (!ParsePreference(std::string(plain.c_str(), plain.size()))) {
        DCS_ERROR("%s, parse preference is failed", kName);
        return false;
    }
    const std::string path = GetPreferencePath();
    return local_storage_->SaveContent(plain, kivo::strutf8(path.c_str()), true);
}

std::string KivoHallaSettings::GetPreferenceCont() {
    Lock lock(mutex_);
    return preference_content_;
}

std::string KivoHallaSettings::GetConfig(const std::string& key) {
    Lock lock(mutex_);
    auto it = config_list_.find(key);
    if (it == config_list_.end())
        return std::string();
    DCS_INFO("get config, key: %s = value: %s", key.c_str(), it->second.c_str());
    return it->second;
}

void KivoHallaSettings::SetRequestFrequence(uint32_t frequency) {
    Lock lock(mutex_);
    request_frequency_ = frequency;
}

uint32_t KivoHallaSettings::GetRequestFrequence() {
    Lock lock(mutex_);
    return request_frequency_;
}

bool KivoHallaSettings::TestControlBit(uint32_t mask) {
    Lock lock(mutex_);
    return (control_bits_ & mask) == mask;
}

int KivoHallaSettings::GetLogSettingsEnabled() {
    Lock lock(mutex_);
    return log_settings_;
}

bool KivoHallaSettings::IsMicToggleEnabled() {
    Lock lock(mutex_);
    return mic_toggle_;
}

bool KivoHallaSettings::IsCamToggleEnabled() {
    Lock lock(mutex_);
    return cam_toggle_;
}

void KivoHallaSettings::GetCamEncodeResolution(int* width, int* height) {
    Lock lock(mutex_);
    if (width && height) {
        *width = cam_encode_.width;
        *height = cam_encode_.height;
    }
}

bool KivoHallaSettings::IsCamApplyMultilayer() {
    Lock lock(mutex_);
    return cam_multilayer_;
}

int KivoHallaSettings::GetAudioDeviceMode() {
    Lock lock(mutex_);
    return audio_device_mode_;
}

void KivoHallaSettings::GetDesktopEncodeResolution(int* width, int* height) {
    Lock lock(mutex_);
    if (width && height) {
        *width = desktop_encode_.width;
        *height = desktop_encode_.height;
    }
}

void KivoHallaSettings::GetMediaMaxEncodeResolution(int* width, int* height) {
    Lock lock(mutex_);
    if (width && height) {
        *width = media_max_encode_.width;
        *height = media_max_encode_.height;
    }
}

bool KivoHallaSettings::IsMediaApplyMultilayer() {
    Lock lock(mutex_);
    return media_multilayer_;
}

uint32_t KivoHallaSettings::GetUploadInterval() {
    Lock lock(mutex_);
    return upload_interval_;
}

int KivoHallaSettings::GetUnifyDispatch() {
    Lock lock(mutex_);
    return unify_dispatch_;
}

std::string KivoHallaSettings::GetDispatchQuicHost() {
    Lock lock(mutex_);
    return dispatch_quic_host_;
}

std::string KivoHallaSettings::GetDispatchHttpHost() {
    Lock lock(mutex_);
    return dispatch_http_host_;
}

}  // namespace KIVO
