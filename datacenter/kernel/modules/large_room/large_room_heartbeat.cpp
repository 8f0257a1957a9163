// The room heartbeat of the large-room module: timer and watchdog on
// "LargeRoomHeartBeat", request and reply on "halladc_mt", the room's end
// after three failures or a room-ending code, and the beat and online-list
// catch-up when the network comes back.
#include "base/task/kivo_task.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/common/room_heartbeat_reply.h"
#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"
#include "datacenter/kernel/modules/share/kivo_halla_share.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

constexpr unsigned kHeartbeatTimerId = 0;
constexpr unsigned kDefaultIntervalS = 3;
// Failed beats in a row that end the room. The log text in HeartbeatWatchDogBark spells out the 3
// by itself, so a new limit needs that text changed too.
constexpr unsigned kWatchdogLimit = 3;
constexpr int kLargeRoomMeetingType = 5;

KivoHallaDCImpl* Impl() {
    return g_pImpl.load(std::memory_order_acquire);
}

}  // namespace

void KivoHallaLargeRoom::OnTimer(unsigned int id) {
    HeartBeat(id);
}

void KivoHallaLargeRoom::HeartBeat(unsigned int) {
    const uint32_t seq = GetNextSeq();
    // Taken at the call, before the post, so that a stop job running at any later point, even
    // ahead of the send, makes the numbers differ.
    const uint32_t stops = m_heartbeatStops.load();
    PostMain([this, seq, stops] {
        SendRequest(seq, "/large_room/heartbeat", "", RequestFields(false), "LargeRoomHeartBeat",
                    [this, stops](uint32_t, RoomReplyOutcome& outcome) {
                        // With 2 stops counted at the call and a logout raising that to 3, the
                        // late reply is dropped: it can neither bark for nor end a room entered
                        // since.
                        if (m_heartbeatStops.load() != stops) {
                            HALLADC_INFO("[RoomHeartBeat] reply after a stop, dropped");
                            return;
                        }
                        HeartBeatReply(outcome);
                    });
    });
}

void KivoHallaLargeRoom::HeartBeatReply(RoomReplyOutcome& outcome) {
    if (outcome.success) {
        HeartBeatSuccess(outcome.reply);
        return;
    }
    HALLADC_WARN("LargeRoom HeartBeat HTTP Faild with %s", RoomErrorResult(outcome).c_str());
    // A transport failure and a refusal by the service both count here. EndOnRoomCode then looks
    // at the code, which can end the room without waiting for the third failure.
    HeartbeatWatchDogBark();
    EndOnRoomCode(outcome);
}

void KivoHallaLargeRoom::HeartBeatSuccess(const UTILS::KivoJsonParser& reply) {
    UTILS::KivoJsonParser data = reply["data"];
    // HeartBeatStartJob is where the timer reads m_heartbeatInterval, so a newly taken interval
    // has no effect until the timer is set again.
    if (TakeHeartbeatInterval(data, m_heartbeatInterval))
        HeartBeatStart();
    const unsigned attendee_seq = static_cast<unsigned>(data["attendee_list_seq"]);
    const unsigned long long attendee_local = m_seqSerializerAttendList->LocalSeq();
    const bool attendees_behind = m_seqSerializerAttendList->RemoteHeartBeat(attendee_seq);
    if (attendees_behind) {
        HALLADC_INFO("[RoomHeartBeat] attendee_list_seq changed from %llu to %u", attendee_local,
                     attendee_seq);
    }
    // The first successful beat after the network returns uses up this state, whatever the role;
    // after a failed beat it stays 1 for a later success. attendees_behind decides whether the
    // online list restarts or resumes.
    if (m_reconnectState == 1) {
        if (shouldCacheOnlineUsers())
            reconnectGetOnlineUser(attendees_behind);
        m_reconnectState = 0;
    }
    KivoHallaDCImpl* impl = Impl();
    std::shared_ptr<KivoHallaShare> share = impl ? impl->GetShareModule() : nullptr;
    // attendee_list_seq is not in this table because its result was needed above. The two share
    // entries are null while there is no impl or share module.
    const RoomSequenceStream streams[] = {
        {"room_state_seq", m_seqSerializerRoomStatus},
        {"gb_personal_state_seq", m_seqSerializerUserStatus},
        {"share_list_seq", share ? share->GetListSerializer() : nullptr},
        {"room_cur_share_seq", share ? share->GetCurrentSerializer() : nullptr},
    };
    BeatSequenceStreams(data, streams);
    HALLADC_INFO("LargeRoom HeartBeat");
    HeartbeatWatchDogFeed();
}

void KivoHallaLargeRoom::HeartBeatStart() {
    HALLADC_INFO("[%s] ", "HeartBeatStart");
    // The wish is recorded at once, while m_heartbeatRunning changes in the posted job, which
    // keeps the timer and the failure count on the heartbeat task.
    m_heartbeatAsked.store(true);
    if (!m_heartbeatTask->IsStarted())
        m_heartbeatTask->Start();
    PostHeartbeatTask([this] { HeartBeatStartJob(); });
}

void KivoHallaLargeRoom::HeartBeatStartJob() {
    // Killing first makes a repeated start replace the timer instead of adding a second one; an
    // interval of 3 gives a period of 3000.
    if (m_heartbeatRunning.load())
        KillTimer(kKivoAllTimers);
    SetTimer(m_heartbeatInterval.load() * 1000u, kHeartbeatTimerId, 0);
    m_heartbeatTimeoutCount = 0;
    m_heartbeatRunning.store(true);
}

void KivoHallaLargeRoom::HeartBeatStop() {
    HALLADC_INFO("[%s] ", "HeartBeatStop");
    m_heartbeatAsked.store(false);
    PostHeartbeatTask([this] { HeartBeatStopJob(); });
}

void KivoHallaLargeRoom::HeartBeatStopJob() {
    // Counted before the running check, since beats are also sent outside the timer and their
    // replies must be dropped too.
    m_heartbeatStops.fetch_add(1);
    if (!m_heartbeatRunning.load())
        return;
    KillTimer(kKivoAllTimers);
    m_heartbeatRunning.store(false);
    m_heartbeatInterval.store(kDefaultIntervalS);
    m_heartbeatTimeoutCount = 0;
}

void KivoHallaLargeRoom::HeartbeatWatchDogFeed() {
    PostHeartbeatTask([this] { m_heartbeatTimeoutCount = 0; });
}

void KivoHallaLargeRoom::HeartbeatWatchDogBark() {
    PostHeartbeatTask([this] {
        // HeartBeatSuccess sets the count back to 0, so two failures, a success and two more
        // failures leave the room open.
        ++m_heartbeatTimeoutCount;
        HALLADC_INFO("LargeRoom HeartBeat timeout cnt=%d(max retry times 3)",
                     static_cast<int>(m_heartbeatTimeoutCount));
        if (m_heartbeatTimeoutCount >= kWatchdogLimit)
            HeartbeatTimeOut(0);
    });
}

void KivoHallaLargeRoom::HeartbeatTimeOut(int reason) {
    // The watchdog calls this from the heartbeat task, while the exit reads the room cache, so the
    // work is posted through PostMain.
    PostMain([this, reason] { TimeOutJob(reason); });
}

void KivoHallaLargeRoom::TimeOutJob(int reason) {
    HALLADC_INFO("LargeRoom HeartBeat timeout exit room");
    SetLargeRoomTrans(LoginSuccess, LoginIdle);
    HeartBeatStop();
    const unsigned long long room_id = m_pCache->m_pRoom->room_id;
    VariantMap data;
    data["meeting_id"] = room_id;
    data["room_id"] = room_id;
    if (reason == 1)
        data["reason"] = reason;
    VariantMap wrapped;
    wrapped["data"] = data;
    const kivo::strutf8 text = BuildReqFromVariantMap(wrapped, false, 0);
    Notify(reason == 1 ? "/room/notify_meeting_end" : "/large_room/notify_user_offline",
           std::string(text.c_str(), text.size()));
}

void KivoHallaLargeRoom::SetNetworkTypeChange(int type) {
    if (type == m_netType)
        return;
    KivoHallaDCImpl* impl = Impl();
    std::shared_ptr<KivoHallaSettings> settings = impl ? impl->GetSettings() : nullptr;
    if (settings && settings->GetCurrentMeetingType() == kLargeRoomMeetingType) {
        // Going 1, 0, 2 sets the state to 2 and then to 1, while going 1, 2 leaves it alone. State
        // 1 is set before the beat so that its reply finds it.
        if (m_netType == 0 && type != 0) {
            HALLADC_INFO("SetNetworkTypeChange, reconnect, HeartBeat !");
            m_reconnectState = 1;
            HeartBeat();
        } else if (type == 0) {
            m_reconnectState = 2;
        }
    }
    m_netType = type;
}

}  // namespace KIVO
