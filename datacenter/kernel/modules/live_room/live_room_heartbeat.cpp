// The live room's current user and user heartbeat: timer on "userheartbeat",
// request and evaluation on "halladc_mt", the time-out that takes the user
// offline after three late replies.
#include <ctime>

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_task.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/kernel/modules/share/kivo_halla_share.h"
#include "datacenter/kernel/serializer/kivo_halla_sequence_serializer.h"

namespace KIVO {
namespace {

constexpr unsigned kHeartbeatTimerId = 10087;
constexpr uint32_t kStartPeriodMs = 3000;
constexpr int kTimeoutLimit = 3;
constexpr int kStatusTries = 3;
constexpr int kAudienceRole = 2;
constexpr int kGuestRole = 8;

KivoHallaDCImpl* Impl() {
    return g_pImpl.load(std::memory_order_acquire);
}

// The reply codes whose text the evaluation gets (the rest get "").
bool KeepsText(int code) {
    return code == 0 || code == 17 || code == 22 || code == 10010 || code == 10013;
}

}  // namespace

void KivoHallaLive::SetCurrentUserInfo(uint64_t uid, int role, const std::string& name) {
    // The hook only observes (tests, logs).
    LiveRoomSetCurrentUser(uid, role, name);
    if (m_currentUser && m_currentUser->uid() == uid) {
        HALLADC_ERROR("SetCurrentUserInfo aleady set current user");
        return;
    }
    m_currentUser = std::make_shared<KivoHallaLiveUser>(uid);
    m_currentUser->ChangeRole(role);
    m_currentUser->SetNickname(name);
    HALLADC_INFO("SetCurrentUserInfo id:%llu, role:%d, name:%s",
                 static_cast<unsigned long long>(uid), role, name.c_str());
    VariantMap data;
    data["uid"] = static_cast<unsigned long long>(uid);
    data["nick_name"] = name;
    data["role"] = role;
    NotifyMap("/live_room/notify_current_user_info", data);
}

void KivoHallaLive::OnCurrentUserRoleChange() {
    if (m_heartbeatNeverStarted.load())
        return;
    if (m_heartbeatTimerStarted.load())
        KillTimer(kKivoAllTimers);
    StartTimer();
}

void KivoHallaLive::StartHeartbeat() {
    HALLADC_INFO("[%s], startHeartbeat", "StartHeartbeat");
    if (m_heartbeatTimerStarted.load())
        KillTimer(kKivoAllTimers);
    StartTimer();
}

void KivoHallaLive::StartTimer() {
    if (m_heartbeatTask && !m_heartbeatTask->IsStarted())
        m_heartbeatTask->Start();
    HALLADC_INFO("[%s] ", "StartTimer");
    PostHeartbeatTask([this] {
        SetTimer(kStartPeriodMs, kHeartbeatTimerId, 0);
        m_heartbeatTimerStarted.store(true);
        m_heartbeatNeverStarted.store(false);
    });
}

void KivoHallaLive::StopHeartbeat() {
    HALLADC_INFO("[%s], stopHeartbeat", "StopHeartbeat");
    if (m_heartbeatTimerStarted.load())
        StopTimer();
}

void KivoHallaLive::StopTimer() {
    HALLADC_INFO("[%s]", "StopTimer");
    PostHeartbeatTask([this] {
        KillTimer(kHeartbeatTimerId);
        m_heartbeatTimerStarted.store(false);
        m_heartbeatInterval.store(kStartPeriodMs);
    });
}

void KivoHallaLive::OnTimer(unsigned int id) {
    if (id != kHeartbeatTimerId)
        return;
    UserHeartbeatDetection();
    const uint32_t next = m_nextHeartbeatInterval.load();
    if (next != m_heartbeatInterval.load()) {
        m_heartbeatInterval.store(next);
        HALLADC_INFO("heartbeat timer has changer, the new timer: %u", next);
        KillTimer(kHeartbeatTimerId);
        SetTimer(next, kHeartbeatTimerId, 0);
    }
}

void KivoHallaLive::UserHeartbeatDetection() {
    const uint32_t seq = GetNextSeq();
    KivoHallaDCImpl* impl = Impl();
    if (impl)
        UTILS::CKivoQueueRunner::run_job(
            impl->GetRunner(), [this, seq] { SendHeartbeat(seq); }, impl->GetMainTask());
}

void KivoHallaLive::SendHeartbeat(uint32_t seq) {
    if (!m_currentUser)
        return;
    const int role = m_currentUser->role();
    const std::string path =
        role == kAudienceRole ? "live_room/audience_heartbeat" : "live_room/key_role_heartbeat";
    SendRequest(seq, path, path, "", CommonFields(), "UserHeartbeatDetection",
                "UserHeartbeatDetection", false, [this, role](uint32_t, RoomReplyOutcome& outcome) {
                    int code = outcome.code;
                    if (outcome.success)
                        code = 0;
                    const std::string text = !outcome.transport_failed && KeepsText(code)
                                                 ? outcome.reply.GetContent()
                                                 : std::string();
                    OnUserHeartbeatDetection(code, text, role);
                });
}

void KivoHallaLive::OnUserHeartbeatDetection(int code, const std::string& text, int role) {
    const uint64_t now = static_cast<uint64_t>(time(nullptr));
    const uint32_t limit_s = (2u * m_nextHeartbeatInterval.load()) / 1000u;
    if (m_lastHeartbeatTime != 0 && now - m_lastHeartbeatTime > limit_s) {
        ++m_heartbeatTimeouts;
        LiveRoomStatusChange(true, kStatusTries);
        HALLADC_INFO("OnUserHeartbeatDetection,timeout");
        if (m_heartbeatTimeouts == kTimeoutLimit) {
            Notify("/live_room/notify_user_offline", "");
            m_heartbeatTimeouts = 0;
            StopHeartbeat();
        }
        return;
    }
    if (code != 0)
        return;
    UTILS::KivoJsonParser reply(text.c_str());
    if (!reply.IsValid())
        return;
    const int ret_code = reply["ret"]["code"];
    if (ret_code != 0)
        return;
    m_lastHeartbeatTime = now;
    m_heartbeatTimeouts = 0;
    if (!reply.HasMember("data"))
        return;
    UTILS::KivoJsonParser data = reply["data"];
    const unsigned interval_s = data["interval"];
    // A missing or zero period would make the timer fire without pause.
    if (interval_s != 0)
        m_nextHeartbeatInterval.store(interval_s * 1000u);
    const int online_count = data["online_count"];

    KivoHallaDCImpl* impl = Impl();
    std::shared_ptr<KivoHallaShare> share = impl ? impl->GetShareModule() : nullptr;
    const std::pair<const char*, std::shared_ptr<KivoHallaSequenceSerializer>> streams[] = {
        {"share_list_seq", share ? share->GetListSerializer() : nullptr},
        {"room_cur_share_seq", share ? share->GetCurrentSerializer() : nullptr},
    };
    for (const auto& stream : streams) {
        const unsigned remote = data[stream.first];
        if (!stream.second || remote == 0)
            continue;
        const unsigned long long local = stream.second->LocalSeq();
        if (stream.second->RemoteHeartBeat(remote))
            HALLADC_INFO("[RoomHeartBeat] %s changed from %llu to %u", stream.first, local, remote);
    }

    const uint32_t join_live = data["join_live_list_seq"];
    if (role == kAudienceRole) {
        OnHeartbeat(0, 0, join_live, 0);
    } else {
        const uint32_t key_role = data["key_role_list_seq"];
        const uint32_t raised_hand =
            role == kGuestRole ? 0u : static_cast<uint32_t>(data["raised_hand_list_seq"]);
        const uint32_t request_join_live =
            role == kGuestRole ? 0u : static_cast<uint32_t>(data["request_join_live_list_seq"]);
        OnHeartbeat(key_role, raised_hand, join_live, request_join_live);
    }
    NotifyLiveRoomUserCount(static_cast<uint32_t>(online_count));
}

bool KivoHallaLive::OnHeartbeat(uint32_t key_role_seq,
                                uint32_t raised_hand_seq,
                                uint32_t join_live_seq,
                                uint32_t request_join_live_seq) {
    if (key_role_seq == m_keyRoleListSeq) {
        HALLADC_INFO("UpdateJoinLiveListSeq from OnHeartbeat");
        UpdateJoinLiveListSeq(join_live_seq, true, true);
        HALLADC_INFO("UpdateRequestJoinLiveListSeq from OnHeartbeat");
        UpdateRequestJoinLiveListSeq(request_join_live_seq, true, true);
    } else {
        HALLADC_INFO("GetKeyRoleList from heartbeat seq:%u  current:%u", key_role_seq,
                     m_keyRoleListSeq);
        UpdateKeyRoleListSeq(key_role_seq, true, true);
    }
    return UpdateRaisedHangListSeq(raised_hand_seq, true, true);
}

void KivoHallaLive::NotifyLiveRoomUserCount(uint32_t count) {
    if (count == m_onlineCount)
        return;
    m_onlineCount = count;
    VariantMap data;
    data["online_count"] = count;
    NotifyMap("/live_room/notify_live_user_count", data);
}

}  // namespace KIVO
