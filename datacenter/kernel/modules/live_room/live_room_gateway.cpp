// The list changes the gateway feeds the live room from custom commands and
// room broadcasts: each updates one list, notifies the change and takes the
// list's new sequence number. Every call is answered once, "succeed".
#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/kernel/result/kivo_result_codes.h"

namespace KIVO {
namespace {

uint64_t U64(const UTILS::KivoJsonParser& json, const char* key) {
    return static_cast<unsigned long long>(json[key]);
}

std::string Str(const UTILS::KivoJsonParser& json, const char* key) {
    return static_cast<std::string>(json[key]);
}

int Int(const UTILS::KivoJsonParser& json, const char* key) {
    return static_cast<int>(json[key]);
}

uint32_t U32(const UTILS::KivoJsonParser& json, const char* key) {
    return static_cast<unsigned int>(json[key]);
}

// Camera, mic and share of a change, each only when given (not 0).
void TakeMedia(KivoHallaLiveUser& user, const UTILS::KivoJsonParser& json) {
    user.EnableCamera(Int(json, "camera"));
    user.EnableMic(Int(json, "mic"));
    user.EnableShare(Int(json, "enable_share"));
}

}  // namespace

uint32_t KivoHallaLive::GatewayExecute(const char* function,
                                       const std::string& api,
                                       const std::string& params,
                                       ParamsJob job) {
    return Execute(function, api, params, [job, params](uint32_t seq) {
        const UTILS::KivoJsonParser json(params.c_str());
        job(seq, json);
    });
}

std::shared_ptr<KivoHallaLiveUser> KivoHallaLive::KeyRoleRecordFor(uint64_t uid,
                                                                   const char* warning) {
    auto found = m_keyRoleList.find(uid);
    if (found != m_keyRoleList.end())
        return found->second;
    std::shared_ptr<KivoHallaLiveUser> user = RecordFor(uid);
    m_keyRoleList[uid] = user;
    HALLADC_WARN("%s", warning);
    return user;
}

uint32_t KivoHallaLive::SetRaisedHandListChange(const std::string& api, const std::string& params) {
    return GatewayExecute(
        __func__, api, params, [this, api](uint32_t seq, const UTILS::KivoJsonParser& json) {
            const int delta = Int(json, "delta");
            const uint64_t target = U64(json, "target_uid");
            VariantMap item;
            item["uid"] = static_cast<unsigned long long>(U64(json, "uid"));
            item["nick_name"] = Str(json, "nick_name");
            item["target_uid"] = static_cast<unsigned long long>(target);
            item["target_name"] = Str(json, "target_name");
            item["raise_hand_time"] = static_cast<unsigned long long>(U64(json, "raise_hand_time"));
            item["reason"] = Int(json, "type");
            if (delta == 1) {
                m_raiseHandList.emplace(target, Str(json, "target_name"));
            } else {
                m_raiseHandList.erase(target);
                if (m_currentUser && m_currentUser->uid() == target &&
                    !m_currentUser->IsKeyRole()) {
                    VariantMap down;
                    down["uid"] = static_cast<unsigned long long>(U64(json, "uid"));
                    down["nick_name"] = Str(json, "nick_name");
                    NotifyMap("/live_room/notify_hand_down", down);
                    Answer(seq, api, BuildRetJsonStr(0));
                    return;
                }
            }
            HALLADC_INFO("NotifyRaisedHandListChange from SetRaisedHandListChange");
            NotifyRaisedHandListChange(delta, {item});
            HALLADC_INFO("UpdateRaisedHangListSeq from SetRaisedHandListChange");
            UpdateRaisedHangListSeq(U32(json, "raised_hand_list_seq"), false, true);
            Answer(seq, api, BuildRetJsonStr(0));
        });
}

uint32_t KivoHallaLive::SetRequestJoinLiveListChange(const std::string& api,
                                                     const std::string& params) {
    return GatewayExecute(
        __func__, api, params, [this, api](uint32_t seq, const UTILS::KivoJsonParser& json) {
            const int delta = Int(json, "delta");
            const uint64_t target = U64(json, "target_uid");
            std::shared_ptr<KivoHallaLiveUser> user;
            auto listed = m_requestJoinLiveList.find(target);
            if (delta == 1) {
                if (listed != m_requestJoinLiveList.end()) {
                    user = listed->second;
                } else {
                    user = KeyRoleRecordFor(target,
                                            "[SetRequestJoinLiveListChange] key role user add");
                    m_requestJoinLiveList[target] = user;
                }
            } else if (listed != m_requestJoinLiveList.end()) {
                user = listed->second;
                m_requestJoinLiveList.erase(listed);
            }
            VariantMap item;
            if (user) {
                user->SetJoinLiveState(delta == 1 ? 1 : 0);
                item = user->GetUserInfoMap(false);
            } else {
                HALLADC_WARN("[SetRequestJoinLiveListChange] empty user.");
            }
            item["target_uid"] = static_cast<unsigned long long>(target);
            item["target_name"] = Str(json, "target_name");
            item["uid"] = static_cast<unsigned long long>(U64(json, "uid"));
            item["nick_name"] = Str(json, "nick_name");
            item["reason"] = Int(json, "type");
            HALLADC_INFO("NotifyRequestJoinLiveListChange from SetRequestJoinLiveListChange");
            NotifyRequestJoinLiveListChange(delta, {item});
            HALLADC_INFO("UpdateRequestJoinLiveListSeq from SetRequestJoinLiveListChange");
            UpdateRequestJoinLiveListSeq(U32(json, "request_join_live_list_seq"), true, false);
            Answer(seq, api, BuildRetJsonStr(0));
        });
}

uint32_t KivoHallaLive::SetKeyRoleStatusChange(const std::string& api, const std::string& params) {
    return GatewayExecute(
        __func__, api, params, [this, api](uint32_t seq, const UTILS::KivoJsonParser& json) {
            const uint64_t uid = U64(json, "uid");
            auto found = m_keyRoleList.find(uid);
            if (found == m_keyRoleList.end()) {
                HALLADC_ERROR("[SetKeyRoleStatusChange] can not find the id:%llu in key role list",
                              static_cast<unsigned long long>(uid));
            } else {
                KivoHallaLiveUser& user = *found->second;
                user.SetNickname(Str(json, "nick_name"));
                TakeMedia(user, json);
                if (json.HasMember("join_live_state"))
                    user.SetJoinLiveState(Int(json, "join_live_state"));
                VariantMap item = user.GetUserInfoMap(false);
                item["uid"] = static_cast<unsigned long long>(uid);
                item["nick_name"] = Str(json, "nick_name");
                HALLADC_INFO("NotifyKeyRoleStatusChange from SetKeyRoleStatusChange");
                NotifyKeyRoleStatusChange({item});
            }
            Answer(seq, api, BuildRetJsonStr(0));
        });
}

uint32_t KivoHallaLive::SetAddGuest(const std::string& api, const std::string& params) {
    return GatewayExecute(
        __func__, api, params, [this, api](uint32_t seq, const UTILS::KivoJsonParser& json) {
            const uint64_t target = U64(json, "target_uid");
            const std::string name = Str(json, "target_name");
            if (m_raiseHandList.erase(target) > 0) {
                VariantMap item;
                item["target_uid"] = static_cast<unsigned long long>(target);
                item["target_name"] = name;
                NotifyRaisedHandListChange(2, {item});
            }
            if (m_keyRoleList.count(target) == 0) {
                std::shared_ptr<KivoHallaLiveUser> user = RecordFor(target);
                user->SetUpgradeGuestTime(U64(json, "upgrade_to_guest_time"));
                user->SetNickname(name);
                user->ChangeRole(8);
                m_keyRoleList[target] = user;
                VariantMap item = user->GetUserInfoMap(false);
                item["uid"] = static_cast<unsigned long long>(target);
                item["nick_name"] = name;
                item["reason"] = 101;
                NotifyKeyRoleListChange(1, {item});
            }
            HALLADC_INFO("UpdateKeyRoleListSeq from SetAddGuest");
            UpdateKeyRoleListSeq(U32(json, "key_role_list_seq"), false, true);
            HALLADC_INFO("UpdateRaisedHangListSeq from SetAddGuest");
            UpdateRaisedHangListSeq(U32(json, "raise_hand_list_seq"), false, true);
            Answer(seq, api, BuildRetJsonStr(0));
        });
}

uint32_t KivoHallaLive::SetJoinLiveListChange(const std::string& api, const std::string& params) {
    return GatewayExecute(
        __func__, api, params, [this, api](uint32_t seq, const UTILS::KivoJsonParser& json) {
            const int delta = Int(json, "delta");
            const int type = Int(json, "type");
            const uint64_t target = U64(json, "target_uid");
            std::shared_ptr<KivoHallaLiveUser> user;
            auto listed = m_joinLiveList.find(target);
            if (delta == 1) {
                if (listed != m_joinLiveList.end()) {
                    user = listed->second;
                } else {
                    user = KeyRoleRecordFor(target, "[SetJoinLiveListChange] key role user add");
                    m_joinLiveList[target] = user;
                }
            } else if (listed != m_joinLiveList.end()) {
                user = listed->second;
                m_joinLiveList.erase(listed);
            }
            if (user) {
                if (user->role() == 0) {
                    int role = 8;
                    if (type == 1 || type == 4 || type == 8)
                        role = 1;
                    else if (type == 2 || type == 5 || type == 9)
                        role = 32;
                    user->ChangeRole(role);
                }
                user->SetNickname(Str(json, "target_name"));
                TakeMedia(*user, json);
                user->SetJoinLiveState(delta == 1 ? 2 : 0);
                user->SetJoinLiveTime(U64(json, "join_live_time"));
                VariantMap item = user->GetUserInfoMap(false);
                item["uid"] = static_cast<unsigned long long>(U64(json, "uid"));
                item["nick_name"] = Str(json, "nick_name");
                item["reason"] = type;
                HALLADC_INFO("NotifyJoinLiveListChange from SetJoinLiveListChange");
                NotifyJoinLiveListChange(delta, {item});
            } else {
                HALLADC_WARN("[SetJoinLiveListChange] empty user.");
            }
            HALLADC_INFO("UpdateJoinLiveListSeq from SetJoinLiveListChange");
            UpdateJoinLiveListSeq(U32(json, "join_live_list_seq"), true, false);
            Answer(seq, api, BuildRetJsonStr(0));
        });
}

uint32_t KivoHallaLive::SetAudienceJoinLiveListChange(const std::string& api,
                                                      const std::string& params) {
    return GatewayExecute(
        __func__, api, params, [this, api](uint32_t seq, const UTILS::KivoJsonParser& json) {
            // Every call is answered; the paths that change nothing answer too.
            const std::string done = BuildRetJsonStr(0);
            if (m_currentUser && m_currentUser->IsKeyRole()) {
                Answer(seq, api, done);
                return;
            }
            const int type = Int(json, "type");
            const UTILS::KivoJsonParser given = json["user"];
            const uint64_t uid = U64(given, "uid");
            if (uid == 0) {
                HALLADC_ERROR("SetAudienceJoinLiveListChange zero target_uid");
                Answer(seq, api, done);
                return;
            }
            const std::string name = Str(given, "nick_name");
            const int role = Int(given, "role");
            std::shared_ptr<KivoHallaLiveUser> user;
            auto listed = m_joinLiveList.find(uid);
            if (listed != m_joinLiveList.end()) {
                user = listed->second;
                const int state = type == 1 ? 2 : type == 2 ? 0 : user->join_live_state();
                user->SetValue(name, role, Int(given, "camera"), Int(given, "mic"),
                               Int(given, "enable_share"), state, 0, U64(given, "join_live_time"));
            } else if (type != 2) {
                user = std::make_shared<KivoHallaLiveUser>(uid);
                user->SetValue(name, role, Int(given, "camera"), Int(given, "mic"),
                               Int(given, "enable_share"), type == 1 ? 2 : 0, 0,
                               U64(given, "join_live_time"));
                m_joinLiveList[uid] = user;
            }
            VariantMap item;
            if (user) {
                item = user->GetUserInfoMap(false);
            } else {
                HALLADC_WARN("SetAudienceJoinLiveListChange empty user");
                item["target_uid"] = static_cast<unsigned long long>(uid);
                item["target_name"] = name;
                item["role"] = role;
                item["join_live_state"] = 0;
                item["camera"] = Int(given, "camera");
                item["mic"] = Int(given, "mic");
                item["enable_share"] = Int(given, "enable_share");
                item["upgrade_to_guest_time"] = 0ull;
            }
            if (type != 1 && type != 2) {
                HALLADC_INFO("NotifyKeyRoleStatusChange from SetAudienceJoinLiveListChange");
                NotifyKeyRoleStatusChange({item});
                Answer(seq, api, done);
                return;
            }
            if (type == 2)
                m_joinLiveList.erase(uid);
            HALLADC_INFO("NotifyJoinLiveListChange from SetAudienceJoinLiveListChange");
            NotifyJoinLiveListChange(type, {item});
            HALLADC_INFO("UpdateJoinLiveListSeq from SetAudienceJoinLiveListChange");
            UpdateJoinLiveListSeq(U32(json, "join_live_list_seq"), true, false);
            Answer(seq, api, done);
        });
}

uint32_t KivoHallaLive::SetAdminAgreeRequestJoinLive(const std::string& api,
                                                     const std::string& params) {
    return GatewayExecute(
        __func__, api, params, [this, api](uint32_t seq, const UTILS::KivoJsonParser& json) {
            HALLADC_INFO("UpdateJoinLiveListSeq from SetAdminAgreeRequestJoinLive");
            const bool join_fetch =
                UpdateJoinLiveListSeq(U32(json, "join_live_list_seq"), false, true);
            HALLADC_INFO("UpdateRequestJoinLiveListSeq from SetAdminAgreeRequestJoinLive");
            const bool request_fetch =
                UpdateRequestJoinLiveListSeq(U32(json, "request_join_live_list_seq"), false, true);
            const uint64_t target = U64(json, "target_uid");
            std::shared_ptr<KivoHallaLiveUser> user;
            auto found = m_keyRoleList.find(target);
            if (found != m_keyRoleList.end()) {
                user = found->second;
                user->SetJoinLiveState(2);
                TakeMedia(*user, json);
                user->SetJoinLiveTime(U64(json, "join_live_time"));
            }
            if (user) {
                if (m_requestJoinLiveList.count(target) > 0 && !request_fetch) {
                    m_requestJoinLiveList.erase(target);
                    HALLADC_INFO(
                        "NotifyRequestJoinLiveListChange from SetAdminAgreeRequestJoinLive");
                    NotifyRequestJoinLiveListChange(2, {user->GetUserInfoMap(false)});
                }
                if (m_joinLiveList.count(target) == 0 && !join_fetch) {
                    m_joinLiveList[target] = user;
                    HALLADC_INFO("NotifyJoinLiveListChange from SetAdminAgreeRequestJoinLive");
                    NotifyJoinLiveListChange(1, {user->GetUserInfoMap(false)});
                }
                VariantMap item = user->GetUserInfoMap(false);
                item["uid"] = static_cast<unsigned long long>(U64(json, "uid"));
                item["nick_name"] = Str(json, "nick_name");
                NotifyAdminAgreeRequestJoinLive(item);
                HALLADC_INFO("NotifyKeyRoleStatusChange from SetAdminAgreeRequestJoinLive");
                NotifyKeyRoleStatusChange({item});
            }
            Answer(seq, api, BuildRetJsonStr(0));
        });
}

}  // namespace KIVO
