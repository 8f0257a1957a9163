// The live room's own status requests: the room status after a login or a
// heartbeat time-out, the meeting status after the network came back, and
// the list sequence numbers the heartbeat brings.
#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

constexpr int kNetworkTimeout = -102;

KivoHallaDCImpl* Impl() {
    return g_pImpl.load(std::memory_order_acquire);
}

std::shared_ptr<KivoHallaSettings> Settings() {
    KivoHallaDCImpl* impl = Impl();
    return impl ? impl->GetSettings() : nullptr;
}

// Codes whose reply is read although they are failures.
bool ReadsContent(int code) {
    return code == 0 || code == 17 || code == 22 || code == 10010 || code == 10013;
}

}  // namespace

// ---- Room status ----

void KivoHallaLive::LiveRoomStatusChange(bool clear_heartbeat_time, int tries) {
    const uint32_t seq = GetNextSeq();
    KivoHallaDCImpl* impl = Impl();
    if (impl)
        UTILS::CKivoQueueRunner::post_job(
            impl->GetRunner(),
            [this, seq, clear_heartbeat_time, tries] {
                StatusRequest(seq, clear_heartbeat_time, tries);
            },
            impl->GetMainTask());
}

void KivoHallaLive::StatusRequest(uint32_t seq, bool clear_heartbeat_time, int tries) {
    VariantMap fields = CommonFields();
    std::shared_ptr<KivoHallaSettings> settings = Settings();
    fields["nick_name"] = settings ? settings->GetUserName() : std::string();
    const std::string api = "/live_room/get_room_info";
    SendRequest(seq, api, api, "", fields, "LiveRoomStatusChange", "LiveRoomStatusChange", false,
                [this, clear_heartbeat_time, tries](uint32_t, RoomReplyOutcome& outcome) {
                    StatusReply(clear_heartbeat_time, tries, outcome);
                });
}

void KivoHallaLive::StatusReply(bool clear_heartbeat_time, int tries, RoomReplyOutcome& outcome) {
    const int code = outcome.success ? 0 : outcome.code;
    if (code == kNetworkTimeout && outcome.transport_failed) {
        if (tries >= 2)
            LiveRoomStatusChange(false, tries - 1);
        HALLADC_ERROR("LiveRoomStatusChange, error:%u, count:%d", static_cast<unsigned>(code),
                      tries - 1);
        return;
    }
    if (code != 0) {
        HALLADC_INFO("LiveRoomStatusChange, error:%u", static_cast<unsigned>(code));
        return;
    }
    if (clear_heartbeat_time)
        m_lastHeartbeatTime = 0;
    const int live_state = outcome.reply["data"]["live_state"];
    outcome.reply.RemoveMember("ret");
    const std::string status = outcome.reply.GetContent();
    if (m_currentUser) {
        OnLiveStateChange(live_state);
        const int role = m_currentUser->role();
        if (m_currentUser->IsKeyRole()) {
            // The guest role sees neither raised hands nor join requests.
            HALLADC_INFO("GetKeyRoleList from LiveRoomStatusChange");
            GetKeyRoleList("/live_room/get_key_role_list", "", false, true, role != 8);
            if (role != 8) {
                HALLADC_INFO("GetRaisedHandList from LiveRoomStatusChange");
                GetRaisedHandList("/live_room/get_raised_hand_list", "", false);
            }
        } else {
            HALLADC_INFO("GetJoinLiveList from LiveRoomStatusChange");
            GetJoinLiveList("/live_room/get_join_live_list", "", false);
        }
    }
    Notify("/live_room/notify_live_room_status", status);
    HALLADC_INFO("LiveRoomStatusChange, error:%u", 0u);
}

void KivoHallaLive::OnLiveStateChange(int state) {
    HALLADC_INFO("OnLiveStateChange state:%d, current:%d", state, m_liveState);
    if (state != m_liveState)
        m_liveState = state;
}

// ---- Network change ----

void KivoHallaLive::SetNetworkTypeChange(int type) {
    if (type == m_networkType)
        return;
    if (type != 0 && m_networkType == 0 && m_currentUser) {
        HALLADC_INFO("%s ", "SetNetworkTypeChange");
        VariantMap fields;
        std::shared_ptr<KivoHallaSettings> settings = Settings();
        if (settings) {
            fields["tmp_uid"] = settings->GetUserID();
            fields["room_id"] = settings->GetCurrentConferenceID();
        }
        const kivo::strutf8 built =
            BuildReqFromVariantMap(0, "", fields, false, kSorvelGeneralCryptoIndex);
        const std::string body(built.c_str(), built.size());
        const std::string url =
            settings ? settings->GetMainDomainHost("meeting/query_status") : std::string();
        const uint32_t seq = GetNextSeq();
        KivoHallaDCImpl* impl = Impl();
        if (impl)
            UTILS::CKivoQueueRunner::run_job(
                impl->GetRunner(), [this, seq, body, url] { QueryStatus(seq, body, url); },
                impl->GetMainTask());
    }
    m_networkType = type;
}

void KivoHallaLive::QueryStatus(uint32_t seq, const std::string& body, const std::string& url) {
    UserHeartbeatDetection();
    if (body.empty()) {
        HALLADC_ERROR("SetNetworkTypeChange, invalid get url: %s, or lost request params: %s",
                      url.c_str(), body.c_str());
        return;
    }
    HALLADC_INFO("QueryStatus, seq: %u, content: %s", seq, RoomLoggableBody(body).c_str());
    SendBody(seq, "meeting/query_status", "meeting/query_status", body, "QueryStatus", false,
             [this](uint32_t, RoomReplyOutcome& outcome) { QueryStatusReply(outcome); });
}

void KivoHallaLive::QueryStatusReply(RoomReplyOutcome& outcome) {
    VariantMap notice;
    const int code = outcome.success ? 0 : outcome.code;
    if (!outcome.transport_failed && ReadsContent(code) && outcome.reply.IsValid() &&
        outcome.reply.HasMember("data") && outcome.reply["data"].HasMember("live_info")) {
        UTILS::KivoJsonParser info = outcome.reply["data"]["live_info"];
        VariantMap live;
        live["cid"] = static_cast<unsigned long long>(info["cid"]);
        live["host_uid"] = static_cast<unsigned long long>(info["host_uid"]);
        live["host_nick_name"] = static_cast<std::string>(info["host_nick_name"]);
        live["live_start_time"] = static_cast<unsigned long long>(info["live_start_time"]);
        live["live_duration"] = static_cast<unsigned long long>(info["live_duration"]);
        live["attendee_count"] = static_cast<int>(info["attendee_count"]);
        notice["live_info"] = live;
        notice["live_state"] = static_cast<int>(info["live_state"]);
    }
    if (notice.empty()) {
        Notify("/live_room/notify_live_state", "");
        return;
    }
    NotifyMap("/live_room/notify_live_state", notice);
}

}  // namespace KIVO
