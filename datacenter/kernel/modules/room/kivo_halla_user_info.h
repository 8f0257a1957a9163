// KivoHallaUserInfo: the member record of the older member operations of the
// "/room" module (a person or directory entry with its selection state).
//
// A plain record of fixed size without owned pointers, so arrays of it are
// copied byte-wise and handed to C callbacks. Arrays travel as `new[]`
// arrays; whoever receives one owns it and frees it with `delete[]`. A null
// array with count 0 means "no members". Text fields hold NUL-terminated
// UTF-8 of at most 127 bytes. Pure data and functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

// The four status enumerations are 32 bits wide; every value but the
// selected status 2 passes through as the service gives it.
enum KivoHallaDCUserSelectedStatus : int32_t {
    // A member whose status a list does not state, or one taken out of the
    // selection.
    kKivoHallaDCUserUnselected = 2,
};
enum KivoHallaDCUserBindStatus : int32_t {};
enum KivoHallaDCUserVersion : int32_t {};
enum KivoHallaDCUserServiceMode : int32_t {};

constexpr unsigned kKivoHallaUserTextSize = 128;

struct KivoHallaUserInfo {
    uint64_t uid;
    char nick_name[kKivoHallaUserTextSize];
    char wechat_name[kKivoHallaUserTextSize];
    bool is_user;
    uint64_t department_id;
    char department_name[kKivoHallaUserTextSize];
    uint32_t company_id;
    char company_name[kKivoHallaUserTextSize];
    char country_code[kKivoHallaUserTextSize];
    char cellphone[kKivoHallaUserTextSize];
    char email[kKivoHallaUserTextSize];
    char short_name[kKivoHallaUserTextSize];
    bool is_admin;
    bool can_modify;
    KivoHallaDCUserSelectedStatus selected_status;
    KivoHallaDCUserBindStatus bind_status;
    KivoHallaDCUserVersion version;
    KivoHallaDCUserServiceMode service_mode;
    uint32_t remaining_time;
};

namespace KIVO {

// All zero: empty texts, every number 0, both flags and user flag false.
KivoHallaUserInfo ZeroUserInfo();
// The record of a member object: absent keys take their defaults (user flag
// true, selected status 2, everything else 0 or empty). Numbers are also
// read from decimal text. Texts longer than 127 bytes are cut at the last
// whole UTF-8 character that fits.
KivoHallaUserInfo ReadUserInfo(const UTILS::KivoJsonParser& member);
// Copies `text` into a 128-byte field by the rule above.
void CopyUserText(char (&field)[kKivoHallaUserTextSize], const std::string& text);
// The nineteen members of one record for a JSON result.
VariantMap UserInfoToVariantMap(const KivoHallaUserInfo& info);
// Exact comparison of an e-mail field with a text (same length, same bytes).
bool UserEmailEquals(const KivoHallaUserInfo& info, const std::string& email);

}  // namespace KIVO
