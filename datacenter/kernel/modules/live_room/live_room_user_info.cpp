// One user's information: answered from the key-role list when listed, else
// asked of the service; and the key-role list changes fed by the gateway,
// which learn a new key role that way.
#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/common/room_family_request.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/result/kivo_result_map.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

constexpr int kAudienceRole = 2;
// The service does not know the audience member asked for.
constexpr int kUnknownUserCode = 31061;

}  // namespace

std::string KivoHallaLive::UserAnswer(const KivoHallaLiveUser& user) const {
    VariantMap result = BuildRetJson(0);
    result["data"] = user.GetUserInfoMap(true);
    const kivo::strutf8 text = BuildReqFromVariantMap(result, false, 0);
    return std::string(text.c_str(), text.size());
}

uint32_t KivoHallaLive::GetUserInfo(const std::string& api,
                                    const std::string& params,
                                    bool answer,
                                    bool update,
                                    const VariantMap& extra) {
    // The key-role change handling calls this on the main task and relies on
    // the request being under way when it returns.
    return RoomFamilyRun(__func__, api, params,
                         [this, api, params, answer, update, extra](uint32_t seq) {
                             UserInfoRequest(seq, api, params, answer, update, extra);
                         });
}

void KivoHallaLive::UserInfoRequest(uint32_t seq,
                                    const std::string& api,
                                    const std::string& params,
                                    bool answer,
                                    bool update,
                                    const VariantMap& extra) {
    const UTILS::KivoJsonParser json(params.c_str());
    uint64_t target = 0;
    if (json.HasMember("target_uid"))
        target = static_cast<unsigned long long>(json["target_uid"]);
    else if (m_currentUser)
        target = m_currentUser->uid();
    auto listed = m_keyRoleList.find(target);
    if (listed != m_keyRoleList.end()) {
        if (answer)
            Answer(seq, api, UserAnswer(*listed->second));
        return;
    }
    VariantMap fields = CommonFields();
    fields["target_uid"] = static_cast<unsigned long long>(target);
    // The caller's text is not sent: only the target and the room identity.
    SendRequest(seq, api, api, "", fields, "GetUserInfo", "\"GetUserInfo\"", answer,
                [=](uint32_t, RoomReplyOutcome& outcome) {
                    UserInfoReply(seq, api, target, answer, update, extra, outcome);
                });
}

void KivoHallaLive::UserInfoReply(uint32_t seq,
                                  const std::string& api,
                                  uint64_t target,
                                  bool answer,
                                  bool update,
                                  const VariantMap& extra,
                                  RoomReplyOutcome& outcome) {
    const bool own_audience =
        m_currentUser && m_currentUser->uid() == target && m_currentUser->role() == kAudienceRole;
    if (!outcome.success) {
        if (!answer)
            return;
        if (!outcome.transport_failed && outcome.code == kUnknownUserCode && own_audience)
            Answer(seq, api, UserAnswer(*m_currentUser));
        else
            Answer(seq, api, BuildRetJsonStr(outcome.code, "error"));
        return;
    }
    UTILS::KivoJsonParser data = outcome.reply["data"];
    const uint64_t reply_uid =
        outcome.reply.HasMember("data") ? static_cast<unsigned long long>(data["uid"]) : 0;
    if (reply_uid == 0 && own_audience) {
        if (answer)
            Answer(seq, api, UserAnswer(*m_currentUser));
        return;
    }
    if (update && outcome.reply.HasMember("data")) {
        std::shared_ptr<KivoHallaLiveUser> user = RecordFor(target);
        user->SetValue(static_cast<std::string>(data["nick_name"]), data["role"], data["camera"],
                       data["mic"], data["enable_share"], data["join_live_state"],
                       static_cast<unsigned long long>(data["upgrade_to_guest_time"]),
                       static_cast<unsigned long long>(data["join_live_time"]));
        auto listed = m_keyRoleList.find(target);
        if (listed != m_keyRoleList.end()) {
            listed->second = user;
        } else {
            if (user->role() != 2 && user->role() != 4)
                m_keyRoleList[target] = user;
            VariantMap entry = user->GetUserInfoMap(false);
            for (const auto& value : extra)
                entry.insert(value);
            HALLADC_INFO("NotifyKeyRoleListChange from getUserInfo");
            NotifyKeyRoleListChange(1, {entry});
        }
    }
    if (answer)
        Answer(seq, api, outcome.reply.GetContent());
}

uint32_t KivoHallaLive::SetKeyRoleListChange(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, [this, api, params](uint32_t seq) {
        const UTILS::KivoJsonParser json(params.c_str());
        const uint64_t uid = static_cast<unsigned long long>(json["uid"]);
        const uint64_t target = static_cast<unsigned long long>(json["target_uid"]);
        const int type = json["type"];
        const int delta = json["delta"];
        const std::string nick_name = json["nick_name"];
        std::shared_ptr<KivoHallaLiveUser> user;
        auto listed = m_keyRoleList.find(target);
        if (delta == 1 && listed == m_keyRoleList.end()) {
            VariantMap extra;
            extra["uid"] = static_cast<unsigned long long>(uid);
            extra["nick_name"] = nick_name;
            extra["reason"] = type;
            GetUserInfo("/live_room/get_user_info",
                        "{\"target_uid\":" + std::to_string(target) + "}", false, true, extra);
            // Answered now; the user is announced when the service has told.
            Answer(seq, api, BuildRetJsonStr(0));
            return;
        }
        if (delta == 1) {
            user = listed->second;
        } else if (listed != m_keyRoleList.end()) {
            user = listed->second;
            m_keyRoleList.erase(listed);
            user->ChangeRole(2);
        }
        if (user) {
            VariantMap item = user->GetUserInfoMap(false);
            item["uid"] = static_cast<unsigned long long>(uid);
            item["nick_name"] = nick_name;
            item["reason"] = type;
            HALLADC_INFO("NotifyKeyRoleListChange from SetKeyRoleListChange");
            NotifyKeyRoleListChange(delta, {item});
        }
        HALLADC_INFO("UpdateKeyRoleListSeq from SetKeyRoleListChange");
        const unsigned seq_number = json["key_role_list_seq"];
        UpdateKeyRoleListSeq(seq_number, false, true);
        Answer(seq, api, BuildRetJsonStr(0));
    });
}

}  // namespace KIVO
