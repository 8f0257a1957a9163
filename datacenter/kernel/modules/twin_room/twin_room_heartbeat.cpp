// The room heartbeat of the twin room modules: timer and watchdog on the
// module's heartbeat task, request and reply on "halladc_mt", the room's end
// after three failures or a room-ending code, and the resend when the
// network comes back.
#include "base/task/kivo_task.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/common/room_heartbeat_reply.h"
#include "datacenter/kernel/modules/share/kivo_halla_share.h"
#include "datacenter/kernel/modules/twin_room/twin_room_module.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

constexpr unsigned kHeartbeatTimerId = 0;
constexpr unsigned kDefaultIntervalS = 3;
constexpr unsigned kWatchdogLimit = 3;

KivoHallaDCImpl* Impl() {
    return g_pImpl.load(std::memory_order_acquire);
}

}  // namespace

void TwinRoomModule::OnTimer(unsigned int id) {
    HeartBeat(id);
}

void TwinRoomModule::HeartBeat(unsigned int) {
    const uint32_t seq = GetNextSeq();
    PostMain([this, seq] { SendHeartBeat(seq); });
}

void TwinRoomModule::SendHeartBeat(uint32_t seq) {
    SendRequest(seq, Api("heartbeat"), "", RequestFields(names_.slim_session_requests, false),
                names_.heartbeat_task, [this, seq](uint32_t net_seq, RoomReplyOutcome& outcome) {
                    HeartBeatReply(seq, net_seq, outcome);
                });
}

void TwinRoomModule::HeartBeatReply(uint32_t seq, uint32_t net_seq, RoomReplyOutcome& outcome) {
    (void)seq;
    (void)net_seq;
    if (outcome.success) {
        HeartBeatSuccess(outcome.reply);
        return;
    }
    HALLADC_WARN("%s HeartBeat HTTP Faild with %s", names_.log_name,
                 RoomErrorResult(outcome).c_str());
    HeartbeatWatchDogBark();
    EndOnRoomCode(outcome);
}

void TwinRoomModule::HeartBeatSuccess(const UTILS::KivoJsonParser& reply) {
    UTILS::KivoJsonParser data = reply["data"];
    if (TakeHeartbeatInterval(data, m_heartbeatInterval))
        HeartBeatStart();
    KivoHallaDCImpl* impl = Impl();
    std::shared_ptr<KivoHallaShare> share = impl ? impl->GetShareModule() : nullptr;
    const RoomSequenceStream streams[] = {
        {"attendee_list_seq", m_userListSerializer},
        {"room_state_seq", m_roomStatusSerializer},
        {"gb_personal_state_seq", m_userStatusSerializer},
        {"share_list_seq", share ? share->GetListSerializer() : nullptr},
        {"room_cur_share_seq", share ? share->GetCurrentSerializer() : nullptr},
    };
    BeatSequenceStreams(data, streams);
    HALLADC_INFO("%s HeartBeat", names_.log_name);
    HeartbeatWatchDogFeed();
}

void TwinRoomModule::HeartBeatStart() {
    HALLADC_INFO("[%s] ", "HeartBeatStart");
    m_heartbeatAsked.store(true);
    if (!m_heartbeatTask->IsStarted())
        m_heartbeatTask->Start();
    PostHeartbeatTask([this] { HeartBeatStartJob(); });
}

void TwinRoomModule::HeartBeatStartJob() {
    if (m_heartbeatStarted.load())
        KillTimer(kKivoAllTimers);
    SetTimer(m_heartbeatInterval.load() * 1000u, kHeartbeatTimerId, 0);
    m_heartbeatTimeoutCount = 0;
    m_heartbeatStarted.store(true);
}

void TwinRoomModule::HeartBeatStop() {
    HALLADC_INFO("[%s] ", "HeartBeatStop");
    m_heartbeatAsked.store(false);
    PostHeartbeatTask([this] { HeartBeatStopJob(); });
}

void TwinRoomModule::HeartBeatStopJob() {
    if (!m_heartbeatStarted.load())
        return;
    KillTimer(kKivoAllTimers);
    m_heartbeatStarted.store(false);
    m_heartbeatInterval.store(kDefaultIntervalS);
    m_heartbeatTimeoutCount = 0;
}

void TwinRoomModule::HeartbeatWatchDogFeed() {
    PostHeartbeatTask([this] { m_heartbeatTimeoutCount = 0; });
}

void TwinRoomModule::HeartbeatWatchDogBark() {
    PostHeartbeatTask([this] {
        ++m_heartbeatTimeoutCount;
        HALLADC_INFO("%s HeartBeat timeout cnt=%d(max retry times 3)", names_.log_name,
                     static_cast<int>(m_heartbeatTimeoutCount));
        if (m_heartbeatTimeoutCount >= kWatchdogLimit)
            HeartbeatTimeOut(0);
    });
}

void TwinRoomModule::HeartbeatTimeOut(int reason) {
    PostMain([this, reason] { TimeOutJob(reason); });
}

void TwinRoomModule::TimeOutJob(int reason) {
    HALLADC_INFO("%s HeartBeat timeout exit room", names_.log_name);
    SetTrans(LoginSuccess, LoginNone);
    HeartBeatStop();
    const unsigned long long room_id = m_roomCache->room->room_id;
    VariantMap data;
    data["meeting_id"] = room_id;
    data["room_id"] = room_id;
    if (reason == 1)
        data["reason"] = reason;
    VariantMap wrapped;
    wrapped["data"] = data;
    const kivo::strutf8 text = BuildReqFromVariantMap(wrapped, false, 0);
    Notify(reason == 1 ? std::string("/room/notify_meeting_end") : Api("notify_user_offline"),
           std::string(text.c_str(), text.size()));
}

void TwinRoomModule::SetNetworkTypeChange(int type) {
    if (type == m_networkType)
        return;
    KivoHallaDCImpl* impl = Impl();
    std::shared_ptr<KivoHallaSettings> settings = impl ? impl->GetSettings() : nullptr;
    if (type != 0 && m_networkType == 0 && settings &&
        settings->GetCurrentMeetingType() == names_.network_heartbeat_meeting_type) {
        HALLADC_INFO("SetNetworkTypeChange, reconnect, HeartBeat !");
        HeartBeat();
    }
    m_networkType = type;
}

}  // namespace KIVO
