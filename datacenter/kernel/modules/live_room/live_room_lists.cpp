// The live room's four member lists: when a sequence number asks for a
// fetch, the whole-list requests, the merge of a fetched list and the list
// notifications.
#include <set>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"

namespace KIVO {
namespace {

struct ListNames {
    const char* operation;  // the fetch's log name
    const char* api;
    const char* seq_line;
};

ListNames NamesOf(int list) {
    static const ListNames names[] = {
        {"GetKeyRoleList", "/live_room/get_key_role_list",
         "GetKeyRoleList from UpdateKeyRoleListSeq seq:%u  current:%u"},
        {"GetRaisedHandList", "/live_room/get_raised_hand_list",
         "GetRaisedHandList from UpdateRaisedHangListSeq seq:%u  current:%u"},
        {"GetJoinLiveList", "/live_room/get_join_live_list",
         "GetJoinLiveList from UpdateJoinLiveListSeq seq:%u  current:%u"},
        {"GetRequestJoinLiveList", "/live_room/get_request_join_live_list",
         "GetRequestJoinLiveList from UpdateRequestJoinLiveListSeq seq:%u  current:%u"},
    };
    return names[list];
}

// The fetched reply's "data" when it is a success with data.
bool ReadListData(const std::string& answer, UTILS::KivoJsonParser& data) {
    UTILS::KivoJsonParser reply(answer.c_str());
    if (!reply.IsValid() || !reply.HasMember("ret") || !reply.HasMember("data"))
        return false;
    const int code = reply["ret"]["code"];
    if (code != 0)
        return false;
    data = reply["data"];
    return true;
}

// An element's values set on `user`; true when name, role or a state changed.
bool SetElementValues(KivoHallaLiveUser& user, const UTILS::KivoJsonParser& item) {
    return user.SetValue(static_cast<std::string>(item["nick_name"]), item["role"], item["camera"],
                         item["mic"], item["enable_share"], item["join_live_state"],
                         static_cast<unsigned long long>(item["upgrade_to_guest_time"]),
                         static_cast<unsigned long long>(item["join_live_time"]));
}

}  // namespace

// ---- Sequence numbers ----

bool KivoHallaLive::UpdateListSeq(List list,
                                  uint32_t& stored,
                                  uint32_t seq,
                                  bool when_newer,
                                  bool on_gap) {
    bool fetch = false;
    if (when_newer) {
        fetch = stored < seq;
    } else if (on_gap) {
        fetch = static_cast<uint32_t>(seq - stored) >= 2u;
    }
    if (!fetch) {
        stored = seq;
        return false;
    }
    const ListNames names = NamesOf(static_cast<int>(list));
    HALLADC_INFO(names.seq_line, seq, stored);
    stored = seq;
    FetchList(list, names.api, "", false, false, false);
    return true;
}

bool KivoHallaLive::UpdateKeyRoleListSeq(uint32_t seq, bool when_newer, bool on_gap) {
    return UpdateListSeq(List::KeyRole, m_keyRoleListSeq, seq, when_newer, on_gap);
}

bool KivoHallaLive::UpdateRaisedHangListSeq(uint32_t seq, bool when_newer, bool on_gap) {
    return UpdateListSeq(List::RaisedHand, m_raisedHandListSeq, seq, when_newer, on_gap);
}

bool KivoHallaLive::UpdateJoinLiveListSeq(uint32_t seq, bool when_newer, bool on_gap) {
    return UpdateListSeq(List::JoinLive, m_joinLiveListSeq, seq, when_newer, on_gap);
}

bool KivoHallaLive::UpdateRequestJoinLiveListSeq(uint32_t seq, bool when_newer, bool on_gap) {
    return UpdateListSeq(List::RequestJoinLive, m_requestJoinLiveListSeq, seq, when_newer, on_gap);
}

// ---- Fetches ----

uint32_t KivoHallaLive::GetKeyRoleList(const std::string& api,
                                       const std::string& params,
                                       bool report,
                                       bool then_join_live,
                                       bool then_request_join_live) {
    return FetchList(List::KeyRole, api, params, report, then_join_live, then_request_join_live);
}

uint32_t KivoHallaLive::GetRaisedHandList(const std::string& api,
                                          const std::string& params,
                                          bool report) {
    return FetchList(List::RaisedHand, api, params, report, false, false);
}

uint32_t KivoHallaLive::GetJoinLiveList(const std::string& api,
                                        const std::string& params,
                                        bool report) {
    return FetchList(List::JoinLive, api, params, report, false, false);
}

uint32_t KivoHallaLive::GetRequestJoinLiveList(const std::string& api,
                                               const std::string& params,
                                               bool report) {
    return FetchList(List::RequestJoinLive, api, params, report, false, false);
}

uint32_t KivoHallaLive::FetchList(List list,
                                  const std::string& api,
                                  const std::string& params,
                                  bool report,
                                  bool then_join_live,
                                  bool then_request_join_live) {
    const ListNames names = NamesOf(static_cast<int>(list));
    return Execute(names.operation, api, params,
                   [this, list, names, api, params, report, then_join_live,
                    then_request_join_live](uint32_t seq) {
                       SendRequest(seq, api, api, params, CommonFields(), names.operation,
                                   std::string("\"") + names.operation + "\"", report,
                                   [=](uint32_t, RoomReplyOutcome& outcome) {
                                       ListReply(list, seq, api, report, then_join_live,
                                                 then_request_join_live, outcome);
                                   });
                   });
}

void KivoHallaLive::ListReply(List list,
                              uint32_t seq,
                              const std::string& api,
                              bool report,
                              bool then_join_live,
                              bool then_request_join_live,
                              RoomReplyOutcome& outcome) {
    const std::string answer =
        outcome.success ? outcome.reply.GetContent() : BuildRetJsonStr(outcome.code, "error");
    if (report)
        Answer(seq, api, answer);
    switch (list) {
        case List::KeyRole:
            UpdateKeyRoleList(answer);
            break;
        case List::RaisedHand:
            UpdateRaiseHandList(answer);
            break;
        case List::JoinLive:
            UpdateJoinLiveList(answer);
            break;
        case List::RequestJoinLive:
            UpdateRequestJoinLiveList(answer);
            break;
    }
    if (then_join_live) {
        HALLADC_INFO("GetJoinLiveList from GetKeyRoleList");
        GetJoinLiveList("/live_room/get_join_live_list", "", false);
    }
    if (then_request_join_live) {
        HALLADC_INFO("GetRequestJoinLiveList from GetKeyRoleList");
        GetRequestJoinLiveList("/live_room/get_request_join_live_list", "", false);
    }
}

// ---- Merges ----

std::shared_ptr<KivoHallaLiveUser> KivoHallaLive::RecordFor(uint64_t uid) {
    if (m_currentUser && m_currentUser->uid() == uid)
        return m_currentUser;
    return std::make_shared<KivoHallaLiveUser>(uid);
}

void KivoHallaLive::UpdateKeyRoleList(const std::string& answer) {
    UTILS::KivoJsonParser data;
    if (!m_currentUser || !ReadListData(answer, data))
        return;
    const uint32_t seq = data["seq"];
    m_keyRoleListSeq = seq;
    HALLADC_INFO("[%s] m_keyRoleList size:%u", __func__,
                 static_cast<unsigned>(m_keyRoleList.size()));
    if (seq == 0)
        HALLADC_ERROR("[%s] wrong keyRoleListSeq", __func__);
    std::vector<VariantMap> added, removed, changed;
    std::set<uint64_t> unseen;
    UTILS::KivoJsonParser items = data["key_role_list"];
    if (items.GetSize() > 0) {
        for (const auto& entry : m_keyRoleList)
            unseen.insert(entry.first);
        for (unsigned i = 0; i < items.GetSize(); ++i) {
            UTILS::KivoJsonParser item = items[i];
            const uint64_t uid = static_cast<unsigned long long>(item["uid"]);
            if (uid == 0) {
                HALLADC_ERROR("[%s], zero id, data wrong", __func__);
                continue;
            }
            auto found = m_keyRoleList.find(uid);
            if (found == m_keyRoleList.end()) {
                std::shared_ptr<KivoHallaLiveUser> user = RecordFor(uid);
                SetElementValues(*user, item);
                m_keyRoleList[uid] = user;
                added.push_back(user->GetUserInfoMap(false));
                HALLADC_INFO("[%s] have not find id:%llu", __func__,
                             static_cast<unsigned long long>(uid));
            } else {
                std::shared_ptr<KivoHallaLiveUser> user = found->second;
                if (SetElementValues(*user, item))
                    changed.push_back(user->GetUserInfoMap(false));
                unseen.erase(uid);
                HALLADC_INFO("[%s] have find id:%llu", __func__,
                             static_cast<unsigned long long>(uid));
            }
        }
    }
    HALLADC_INFO("NotifyKeyRoleListChange from UpdateKeyRoleList add");
    NotifyKeyRoleListChange(1, added);
    for (uint64_t uid : unseen) {
        std::shared_ptr<KivoHallaLiveUser> user = m_keyRoleList[uid];
        user->ChangeRole(2);
        user->SetJoinLiveState(0);
        removed.push_back(user->GetUserInfoMap(false));
        m_keyRoleList.erase(uid);
    }
    NotifyKeyRoleListChange(2, removed);
    NotifyKeyRoleStatusChange(changed);
}

void KivoHallaLive::UpdateRaiseHandList(const std::string& answer) {
    UTILS::KivoJsonParser data;
    if (!m_currentUser || !ReadListData(answer, data))
        return;
    const uint32_t seq = data["seq"];
    m_raisedHandListSeq = seq;
    HALLADC_INFO("[%s] m_raiseHandList size:%u", __func__,
                 static_cast<unsigned>(m_raiseHandList.size()));
    if (seq == 0)
        HALLADC_ERROR("[%s] wrong raisedHandListSeq", __func__);
    std::vector<VariantMap> added, removed;
    std::set<uint64_t> unseen;
    UTILS::KivoJsonParser items = data["raised_hand_list"];
    if (items.GetSize() > 0) {
        for (const auto& entry : m_raiseHandList)
            unseen.insert(entry.first);
        for (unsigned i = 0; i < items.GetSize(); ++i) {
            UTILS::KivoJsonParser item = items[i];
            const uint64_t uid = static_cast<unsigned long long>(item["uid"]);
            if (uid == 0) {
                HALLADC_ERROR("[%s], zero id, data wrong", __func__);
                continue;
            }
            if (m_raiseHandList.count(uid) == 0) {
                const std::string name = item["nick_name"];
                VariantMap entry;
                entry["target_uid"] = static_cast<unsigned long long>(uid);
                entry["target_name"] = name;
                added.push_back(entry);
                m_raiseHandList[uid] = name;
                HALLADC_INFO("[%s] have not find id:%llu", __func__,
                             static_cast<unsigned long long>(uid));
            } else {
                unseen.erase(uid);
                HALLADC_INFO("[%s] have find id:%llu", __func__,
                             static_cast<unsigned long long>(uid));
            }
        }
    }
    for (uint64_t uid : unseen) {
        VariantMap entry;
        entry["target_uid"] = static_cast<unsigned long long>(uid);
        entry["target_name"] = m_raiseHandList[uid];
        removed.push_back(entry);
        m_raiseHandList.erase(uid);
    }
    HALLADC_INFO("NotifyRaisedHandListChange from UpdateRaiseHandList");
    NotifyRaisedHandListChange(1, added);
    NotifyRaisedHandListChange(2, removed);
}

void KivoHallaLive::UpdateJoinLiveList(const std::string& answer) {
    UTILS::KivoJsonParser data;
    if (!m_currentUser || !ReadListData(answer, data))
        return;
    const uint32_t seq = data["seq"];
    m_joinLiveListSeq = seq;
    HALLADC_INFO("[%s] m_joinLiveList size:%u", __func__,
                 static_cast<unsigned>(m_joinLiveList.size()));
    if (seq == 0)
        HALLADC_ERROR("[%s] wrong joinLiveListSeq", __func__);
    std::vector<VariantMap> added, removed, changed;
    std::set<uint64_t> unseen;
    UTILS::KivoJsonParser items = data["join_live_list"];
    if (items.GetSize() > 0) {
        for (const auto& entry : m_joinLiveList)
            unseen.insert(entry.first);
        for (unsigned i = 0; i < items.GetSize(); ++i) {
            UTILS::KivoJsonParser item = items[i];
            const uint64_t uid = static_cast<unsigned long long>(item["uid"]);
            if (uid == 0) {
                HALLADC_ERROR("[%s], zero id, data wrong", __func__);
                continue;
            }
            auto found = m_joinLiveList.find(uid);
            if (found == m_joinLiveList.end()) {
                std::shared_ptr<KivoHallaLiveUser> user = RecordFor(uid);
                SetElementValues(*user, item);
                if (m_currentUser && m_currentUser->IsKeyRole() && m_keyRoleList.count(uid) == 0)
                    m_keyRoleList[uid] = user;
                added.push_back(user->GetUserInfoMap(false));
                m_joinLiveList[uid] = user;
                HALLADC_INFO("[%s] have not find id:%llu", __func__,
                             static_cast<unsigned long long>(uid));
            } else {
                if (SetElementValues(*found->second, item))
                    changed.push_back(found->second->GetUserInfoMap(false));
                unseen.erase(uid);
                HALLADC_INFO("[%s] have find id:%llu", __func__,
                             static_cast<unsigned long long>(uid));
            }
        }
    }
    for (uint64_t uid : unseen) {
        std::shared_ptr<KivoHallaLiveUser> user = m_joinLiveList[uid];
        user->SetJoinLiveState(0);
        removed.push_back(user->GetUserInfoMap(false));
        m_joinLiveList.erase(uid);
    }
    HALLADC_INFO("NotifyJoinLiveListChange from UpdateJoinLiveList");
    NotifyJoinLiveListChange(1, added);
    NotifyJoinLiveListChange(2, removed);
    HALLADC_INFO("NotifyKeyRoleStatusChange from UpdateJoinLiveList");
    NotifyKeyRoleStatusChange(changed);
}

void KivoHallaLive::UpdateRequestJoinLiveList(const std::string& answer) {
    UTILS::KivoJsonParser data;
    if (!m_currentUser || !ReadListData(answer, data))
        return;
    const uint32_t seq = data["seq"];
    m_requestJoinLiveListSeq = seq;
    HALLADC_INFO("[%s] m_requestJoinLiveList size:%u", __func__,
                 static_cast<unsigned>(m_requestJoinLiveList.size()));
    if (seq == 0)
        HALLADC_ERROR("[%s] wrong requestJoinLiveListSeq", __func__);
    std::vector<VariantMap> added, removed;
    std::set<uint64_t> unseen;
    UTILS::KivoJsonParser items = data["request_join_live_list"];
    if (items.GetSize() > 0) {
        for (const auto& entry : m_requestJoinLiveList)
            unseen.insert(entry.first);
        for (unsigned i = 0; i < items.GetSize(); ++i) {
            const uint64_t uid = static_cast<unsigned long long>(items[i]);
            if (m_requestJoinLiveList.count(uid) == 0) {
                std::shared_ptr<KivoHallaLiveUser> user;
                auto key_role = m_keyRoleList.find(uid);
                if (key_role != m_keyRoleList.end()) {
                    user = key_role->second;
                } else if (m_currentUser->uid() == uid) {
                    user = m_currentUser;
                } else {
                    user = std::make_shared<KivoHallaLiveUser>(uid);
                    m_keyRoleList[uid] = user;
                    HALLADC_WARN("[%s] cannot find id:%llu", __func__,
                                 static_cast<unsigned long long>(uid));
                }
                added.push_back(user->GetUserInfoMap(false));
                m_requestJoinLiveList[uid] = user;
            } else {
                unseen.erase(uid);
                HALLADC_INFO("[%s] have find id:%llu", __func__,
                             static_cast<unsigned long long>(uid));
            }
        }
    }
    for (uint64_t uid : unseen) {
        removed.push_back(m_requestJoinLiveList[uid]->GetUserInfoMap(false));
        m_requestJoinLiveList.erase(uid);
    }
    HALLADC_INFO("NotifyRequestJoinLiveListChange from UpdateRequestJoinLiveList");
    NotifyRequestJoinLiveListChange(1, added);
    NotifyRequestJoinLiveListChange(2, removed);
}

// ---- Notifications ----

void KivoHallaLive::NotifyList(const char* name,
                               const char* key,
                               int type,
                               const std::vector<VariantMap>& list) {
    if (list.empty())
        return;
    VariantMap data;
    if (type != 0)
        data["type"] = type;
    data[key] = list;
    NotifyMap(name, data);
}

void KivoHallaLive::NotifyKeyRoleListChange(int type, const std::vector<VariantMap>& list) {
    NotifyList("/live_room/notify_key_role_list", "key_role_list", type, list);
}

void KivoHallaLive::NotifyRaisedHandListChange(int type, const std::vector<VariantMap>& list) {
    NotifyList("/live_room/notify_raised_hand_list", "raised_hand_list", type, list);
}

void KivoHallaLive::NotifyJoinLiveListChange(int type, const std::vector<VariantMap>& list) {
    NotifyList("/live_room/notify_join_live_list", "join_live_list", type, list);
}

void KivoHallaLive::NotifyRequestJoinLiveListChange(int type, const std::vector<VariantMap>& list) {
    NotifyList("/live_room/notify_request_join_live_list", "request_join_live_list", type, list);
}

void KivoHallaLive::NotifyKeyRoleStatusChange(const std::vector<VariantMap>& list) {
    NotifyList("/live_room/notify_key_role_status", "key_role_list", 0, list);
}

void KivoHallaLive::NotifyAdminAgreeRequestJoinLive(const VariantMap& data) {
    NotifyMap("/live_room/notify_respond_request_join_live", data);
}

}  // namespace KIVO
