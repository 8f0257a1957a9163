// Member-record operations of the "/room" module: the JSON result of a
// member list, look-ups and removal in the selected-member list.
#include <cstring>

#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/result/kivo_result_map.h"

namespace KIVO {

VariantMap KivoHallaConference::TransMembersFromStructToVMAP(int code,
                                                             const KivoHallaUserInfo* members,
                                                             unsigned count) {
    VariantMap result = BuildRetJson(code);
    result["member_count"] = count;
    std::vector<VariantMap> list;
    if (members) {
        list.reserve(count);
        for (unsigned i = 0; i < count; ++i)
            list.push_back(UserInfoToVariantMap(members[i]));
    }
    result["member_list"] = list;
    return result;
}

bool KivoHallaConference::FindUserIDFromSelected(unsigned long long uid,
                                                 const std::vector<KivoHallaUserInfo>& list) {
    for (const KivoHallaUserInfo& info : list) {
        if (info.uid == uid)
            return true;
    }
    return false;
}

bool KivoHallaConference::FindUserEmailFromSelected(const std::string& email,
                                                    const std::vector<KivoHallaUserInfo>& list) {
    for (const KivoHallaUserInfo& info : list) {
        if (UserEmailEquals(info, email))
            return true;
    }
    return false;
}

bool KivoHallaConference::UnselectUnRegisterMember(std::vector<KivoHallaUserInfo>& list,
                                                   const KivoHallaUserInfo& member) {
    const std::string email(member.email, strnlen(member.email, kKivoHallaUserTextSize));
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->uid == 0 && UserEmailEquals(*it, email) && it->is_user == member.is_user) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

void KivoHallaConference::SearchUpMemberStatus(const KivoHallaUserInfo&,
                                               std::vector<KivoHallaUserInfo>&,
                                               KivoHallaDCUserSelectedStatus) {}

VariantMap KivoHallaConference::TransTimestampsFromStructToVMAP(
    int code,
    const unsigned long long* timestamps,
    unsigned count) {
    VariantMap result = BuildRetJson(code);
    std::vector<unsigned long long> values;
    if (timestamps)
        values.assign(timestamps, timestamps + count);
    result["conference_day_timestamps"] = values;
    return result;
}

}  // namespace KIVO
