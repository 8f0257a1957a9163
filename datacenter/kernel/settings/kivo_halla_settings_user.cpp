#include <random>

#include <rapidjson/document.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/settings/dc_settings_log.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/hex_md5_text.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"

namespace KIVO {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

bool IsKnownRole(int role) {
    return role == 1 || role == 2 || role == 32;
}

char RandomDigit() {
    static thread_local std::mt19937 engine{std::random_device{}()};
    return static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(engine));
}

rapidjson::Value Text(const std::string& s, rapidjson::Document::AllocatorType& a) {
    return rapidjson::Value(s.data(), static_cast<rapidjson::SizeType>(s.size()), a);
}

}  // namespace

void KivoHallaSettings::SetUserID(uint64_t userId) {
    Lock lock(mutex_);
    if (userId == user_id_)
        return;
    user_id_ = userId;
    user_id_text_ = std::to_string(userId);
    SaveUserDetail();
}

std::string KivoHallaSettings::GetUserID() {
    Lock lock(mutex_);
    return user_id_ != 0 ? user_id_text_ : default_user_id_;
}

std::string KivoHallaSettings::GetDefUserID() {
    Lock lock(mutex_);
    return default_user_id_;
}

uint64_t KivoHallaSettings::GetUintUserID() {
    Lock lock(mutex_);
    return user_id_;
}

uint64_t KivoHallaSettings::GetUintUserIDNew() {
    Lock lock(mutex_);
    if (user_id_ != 0)
        return user_id_;
    uint64_t value = 0;
    for (char c : default_user_id_) {
        if (c < '0' || c > '9')
            return 0;
        if (value > (UINT64_MAX - 9) / 10)
            return 0;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

void KivoHallaSettings::SetUserName(const std::string& name) {
    Lock lock(mutex_);
    DCS_INFO("%s, m_strUserName: %s, strUserName: %s", "SetUserName", user_name_.c_str(),
             name.c_str());
    if (name.empty() || name == user_name_)
        return;
    user_name_ = name;
    SaveUserDetail();
}

std::string KivoHallaSettings::GetUserName() {
    Lock lock(mutex_);
    return user_name_;
}

void KivoHallaSettings::SetUserRole(int role) {
    Lock lock(mutex_);
    if (role != user_role_)
        user_role_ = role;
}

int KivoHallaSettings::GetUserRole() {
    Lock lock(mutex_);
    return user_role_;
}

void KivoHallaSettings::SetDefaultUserName(const std::string& name) {
    if (name.empty()) {
        DCS_INFO("user name is empty");
        return;
    }
    Lock lock(mutex_);
    const bool changed = name != default_user_name_;
    if (changed)
        default_user_name_ = name;
    user_name_ = name;
    DCS_INFO("%s, default user name changed? %d, name: %s", "SetDefaultUserName", changed ? 1 : 0,
             name.c_str());
    if (changed)
        SaveUserDetail();
}

void KivoHallaSettings::GetDefaultUserInfo(std::string& id, std::string& name, int& role) {
    Lock lock(mutex_);
    if (default_user_id_.empty() || default_user_id_.find('_') != std::string::npos ||
        default_user_id_.size() > 18) {
        const std::string millis = std::to_string(GetTimestampMS());
        // Shape "2" + time without its first digit + one random digit; the
        // digit replaces a character of the object's address, which must
        // not reach the log.
        default_user_id_ = "2" + millis.substr(1) + RandomDigit();
        DCS_INFO("%s, defaultUserID:%s", "GetDefaultUserInfo", default_user_id_.c_str());
        if (default_user_role_ == 0)
            default_user_role_ = 2;
        SaveUserDetail();
    } else if (default_user_role_ == 0) {
        default_user_role_ = 2;
        SaveUserDetail();
    }
    id = default_user_id_;
    name = default_user_name_;
    role = default_user_role_;
}

void KivoHallaSettings::SetUserBindStatus(KivoHallaDCUserBindStatus status) {
    Lock lock(mutex_);
    user_bind_status_ = status;
}

KivoHallaDCUserBindStatus KivoHallaSettings::GetUserBindStatus() {
    Lock lock(mutex_);
    return user_bind_status_;
}

void KivoHallaSettings::SetUserServiceMode(KivoHallaDCUserServiceMode mode) {
    Lock lock(mutex_);
    user_service_mode_ = mode;
}

KivoHallaDCUserServiceMode KivoHallaSettings::GetUserServiceMode() {
    Lock lock(mutex_);
    return user_service_mode_;
}

void KivoHallaSettings::SetUserServiceEdition(KivoHallaDCUserVersion edition) {
    Lock lock(mutex_);
    user_service_edition_ = edition;
}

KivoHallaDCUserVersion KivoHallaSettings::GetUserServiceEdition() {
    Lock lock(mutex_);
    return user_service_edition_;
}

void KivoHallaSettings::SetUserServicesString(const std::string& services) {
    Lock lock(mutex_);
    user_services_ = "{\"data\":" + services + "}";
}

std::string KivoHallaSettings::GetUserServicesString() {
    Lock lock(mutex_);
    return user_services_;
}

void KivoHallaSettings::SetUserConferenceTime(uint32_t time) {
    Lock lock(mutex_);
    user_conference_time_ = time;
}

uint32_t KivoHallaSettings::GetUserConferenceTime() {
    Lock lock(mutex_);
    return user_conference_time_;
}

// ---- Conference, room and versions ----

void KivoHallaSettings::SetCurrentConferenceTokenID(const std::string& id) {
    Lock lock(mutex_);
    conference_token_id_ = id;
}

std::string KivoHallaSettings::GetCurrentConferenceTokenID() {
    Lock lock(mutex_);
    return conference_token_id_;
}

void KivoHallaSettings::SetCurrentConferenceID(const std::string& id) {
    Lock lock(mutex_);
    conference_id_ = id;
}

std::string KivoHallaSettings::GetCurrentConferenceID() {
    Lock lock(mutex_);
    return conference_id_;
}

void KivoHallaSettings::SetCurrentMeetingType(int type) {
    Lock lock(mutex_);
    meeting_type_ = type;
}

int KivoHallaSettings::GetCurrentMeetingType() {
    Lock lock(mutex_);
    return meeting_type_;
}

void KivoHallaSettings::SetRoomID(const std::string& id) {
    Lock lock(mutex_);
    room_id_ = id;
}

std::string KivoHallaSettings::GetRoomID() {
    Lock lock(mutex_);
    return room_id_;
}

void KivoHallaSettings::SetLoginSeq(uint32_t seq) {
    Lock lock(mutex_);
    login_seq_ = seq;
}

uint32_t KivoHallaSettings::GetLoginSeq() {
    Lock lock(mutex_);
    return login_seq_;
}

void KivoHallaSettings::SetRoomSDKVersion(const std::string& version) {
    Lock lock(mutex_);
    if (version == room_sdk_version_)
        return;
    room_sdk_version_ = version;
    SaveUserDetail();
}

void KivoHallaSettings::SetRoomEngineVersion(const std::string& version) {
    Lock lock(mutex_);
    if (version == room_engine_version_)
        return;
    room_engine_version_ = version;
    SaveUserDetail();
}

void KivoHallaSettings::SetExternVersion(const std::string& version) {
    Lock lock(mutex_);
    if (version == extern_version_)
        return;
    extern_version_ = version;
    SaveUserDetail();
}

std::string KivoHallaSettings::GetRoomSDKVersion() {
    Lock lock(mutex_);
    return room_sdk_version_;
}

std::string KivoHallaSettings::GetRoomEngineVersion() {
    Lock lock(mutex_);
    return room_engine_version_;
}

std::string KivoHallaSettings::GetExternVersion() {
    Lock lock(mutex_);
    return extern_version_;
}

// ---- The last user's detail file ----

std::string KivoHallaSettings::GetLastUserDetailPath() {
    Lock lock(mutex_);
    if (app_name_.empty() || app_data_folder_.empty())
        return std::string();
    return app_data_folder_ + Md5Hex(app_name_ + "last_user_detail");
}

void KivoHallaSettings::SaveUserDetail() {
    Lock lock(mutex_);
    if (!local_storage_)
        return;
    rapidjson::Document doc;
    doc.SetObject();
    auto& a = doc.GetAllocator();
    doc.AddMember("company_id", rapidjson::Value(company_id_), a);
    doc.AddMember("company_name", Text(company_name_, a), a);
    doc.AddMember("app_id", rapidjson::Value(static_cast<uint64_t>(app_id_)), a);
    doc.AddMember("ct1", Text(collector_token1_, a), a);
    doc.AddMember("ct2", Text(collector_token2_, a), a);
    doc.AddMember("user_id", Text(user_id_text_, a), a);
    doc.AddMember("user_name", Text(user_name_, a), a);
    doc.AddMember("room_ver", Text(room_sdk_version_, a), a);
    doc.AddMember("engine_ver", Text(room_engine_version_, a), a);
    doc.AddMember("extern_ver", Text(extern_version_, a), a);
    if (!default_user_id_.empty() && default_user_role_ != 0) {
        doc.AddMember("local_def_user_id", Text(default_user_id_, a), a);
        doc.AddMember("local_def_user_name", Text(default_user_name_, a), a);
        doc.AddMember("local_def_user_role", rapidjson::Value(default_user_role_), a);
    }
    const kivo::strutf8 text = BuildReqFromJson(doc, false, 0);
    const std::string path = GetLastUserDetailPath();
    local_storage_->SaveContent(text, kivo::strutf8(path.c_str()), true);
}

void KivoHallaSettings::LoadLastUserDetail() {
    Lock lock(mutex_);
    if (!local_storage_)
        return;
    const std::string path = GetLastUserDetailPath();
    kivo::strutf8 content;
    if (!local_storage_->LoadContent(kivo::strutf8(path.c_str()), content, true)) {
        DCS_ERROR("%s, load failed", "LoadLastUserDetail");
        return;
    }
    // The content holds the collector tokens: only its length is logged.
    DCS_INFO("%s, loaded %u bytes", "LoadLastUserDetail", content.size());
    UTILS::KivoJsonParser json(content.c_str());
    if (!json.IsValid())
        return;
    const std::string id = json["local_def_user_id"];
    if (!id.empty())
        default_user_id_ = id;
    const std::string name = json["local_def_user_name"];
    if (!name.empty())
        default_user_name_ = name;
    if (json.HasMember("local_def_user_role")) {
        const int role = json["local_def_user_role"];
        default_user_role_ = IsKnownRole(role) ? role : 2;
    }
}

}  // namespace KIVO
