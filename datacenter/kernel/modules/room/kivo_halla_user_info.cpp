#include "datacenter/kernel/modules/room/kivo_halla_user_info.h"

#include <cstring>

namespace KIVO {
namespace {

using UTILS::KivoJsonParser;

// Length of the longest prefix of at most `limit` bytes that ends on a
// character boundary (a following byte is no continuation byte).
size_t WholeCharacterPrefix(const std::string& text, size_t limit) {
    if (text.size() <= limit)
        return text.size();
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

void ReadText(const KivoJsonParser& member,
              const char* key,
              char (&field)[kKivoHallaUserTextSize]) {
    if (member.HasMember(key))
        CopyUserText(field, static_cast<std::string>(member[key]));
}

template <class T>
void ReadNumber(const KivoJsonParser& member, const char* key, T* out) {
    if (member.HasMember(key))
        *out = static_cast<T>(member[key]);
}

void ReadFlag(const KivoJsonParser& member, const char* key, bool* out) {
    if (member.HasMember(key))
        *out = static_cast<bool>(member[key]);
}

template <class Enum>
void ReadStatus(const KivoJsonParser& member, const char* key, Enum* out) {
    if (member.HasMember(key))
        *out = static_cast<Enum>(static_cast<int>(member[key]));
}

}  // namespace

KivoHallaUserInfo ZeroUserInfo() {
    KivoHallaUserInfo info;
    std::memset(&info, 0, sizeof(info));
    return info;
}

void CopyUserText(char (&field)[kKivoHallaUserTextSize], const std::string& text) {
    const size_t n = WholeCharacterPrefix(text, kKivoHallaUserTextSize - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

KivoHallaUserInfo ReadUserInfo(const KivoJsonParser& member) {
    KivoHallaUserInfo info = ZeroUserInfo();
    info.is_user = true;
    info.selected_status = kKivoHallaDCUserUnselected;
    if (member.HasMember("uid"))
        info.uid = static_cast<unsigned long long>(member["uid"]);
    ReadText(member, "nick_name", info.nick_name);
    ReadText(member, "wechat_name", info.wechat_name);
    ReadFlag(member, "is_user", &info.is_user);
    if (member.HasMember("department_id"))
        info.department_id = static_cast<unsigned int>(member["department_id"]);
    ReadText(member, "department_name", info.department_name);
    ReadNumber<unsigned int>(member, "company_id", &info.company_id);
    ReadText(member, "company_name", info.company_name);
    ReadText(member, "country_code", info.country_code);
    ReadText(member, "cellphone", info.cellphone);
    ReadText(member, "email", info.email);
    ReadText(member, "short_name", info.short_name);
    ReadFlag(member, "is_admin", &info.is_admin);
    ReadFlag(member, "can_modify", &info.can_modify);
    ReadStatus(member, "selected_status", &info.selected_status);
    ReadStatus(member, "bind_status", &info.bind_status);
    ReadStatus(member, "version", &info.version);
    ReadStatus(member, "service_mode", &info.service_mode);
    ReadNumber<unsigned int>(member, "remaining_time", &info.remaining_time);
    return info;
}

VariantMap UserInfoToVariantMap(const KivoHallaUserInfo& info) {
    VariantMap map;
    map["uid"] = static_cast<unsigned long long>(info.uid);
    map["nick_name"] = std::string(info.nick_name);
    map["wechat_name"] = std::string(info.wechat_name);
    map["is_user"] = info.is_user;
    map["department_id"] = static_cast<unsigned long long>(info.department_id);
    map["department_name"] = std::string(info.department_name);
    map["company_id"] = static_cast<unsigned int>(info.company_id);
    map["company_name"] = std::string(info.company_name);
    map["country_code"] = std::string(info.country_code);
    map["cellphone"] = std::string(info.cellphone);
    map["email"] = std::string(info.email);
    map["short_name"] = std::string(info.short_name);
    map["is_admin"] = info.is_admin;
    map["can_modify"] = info.can_modify;
    map["selected_status"] = static_cast<int>(info.selected_status);
    map["bind_status"] = static_cast<int>(info.bind_status);
    map["version"] = static_cast<int>(info.version);
    map["service_mode"] = static_cast<int>(info.service_mode);
    map["remaining_time"] = static_cast<unsigned int>(info.remaining_time);
    return map;
}

bool UserEmailEquals(const KivoHallaUserInfo& info, const std::string& email) {
    const size_t len = strnlen(info.email, kKivoHallaUserTextSize);
    return len == email.size() && std::memcmp(info.email, email.data(), len) == 0;
}

}  // namespace KIVO
