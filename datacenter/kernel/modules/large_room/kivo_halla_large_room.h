// KIVO::KivoHallaLargeRoom: the "/large_room" API module (large classes,
// meeting type 5).
//
// It relays the room requests of the large class to the room service, keeps
// a large room logged in with a room heartbeat whose watchdog leaves the
// room after three failed beats, orders the room data that the gateway
// pushes with three sequence serializers, caches the room, its attendees and
// its online users (searchable by name) and answers reads from that cache.
//
// Threads: handlers run on the caller's thread and only check, take a seq
// and post a job. Jobs, replies, serializer hooks and the cache run on the
// library's main task "halladc_mt"; login, Reset and SetNetworkTypeChange
// are called there too. The heartbeat timer and its start/stop/watchdog jobs
// run on the module's own task "LargeRoomHeartBeat". Every handler call is
// answered at most once through the router's RouteCallbck (the pushed-data
// handlers "set_user_list_status" and "set_user_status" only when their
// parameters are invalid).
//
// Lifetime: one instance, held by the library singleton for the process's
// life; jobs hold the module by plain pointer.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_queue_runner.h"
#include "base/timer/kivo_timer.h"
#include "datacenter/kernel/modules/large_room/large_room_cache.h"
#include "datacenter/kernel/modules/room/room_request_reply.h"
#include "datacenter/kernel/request/kivo_variant_map.h"
#include "datacenter/kernel/route/kivo_api_route.h"
#include "datacenter/kernel/serializer/kivo_halla_sequence_serializer.h"

class CKIVOTaskBase;

namespace KIVO {

class KivoHallaLargeRoom : public KivoApiRoute, public CKIVOTimer {
  public:
    enum RoomStatus : int32_t { LoginIdle = 0, LoginWaiting = 1, LoginSuccess = 2 };
    enum OnlineListState : int32_t {
        OnlineCacheError = -1,
        OnlineCacheReady = 0,
        OnlineCacheRequesting = 1,
        OnlineCacheFinished = 2,
    };

    KivoHallaLargeRoom();
    ~KivoHallaLargeRoom() override;

    void RegisterRouterFunctions() override;
    // The heartbeat timer (any id): one beat.
    void OnTimer(unsigned int id) override;

    // ---- Handlers (caller's thread) ----
    uint32_t login_room(const std::string& api, const std::string& params);
    uint32_t set_room_info(const std::string& api, const std::string& params);
    uint32_t get_room_info(const std::string& api, const std::string& params);
    uint32_t get_user_info(const std::string& api, const std::string& params);
    uint32_t get_attendee_list(const std::string& api, const std::string& params);
    uint32_t set_user_info(const std::string& api, const std::string& params);
    uint32_t set_user_list_status(const std::string& api, const std::string& params);
    uint32_t set_user_status(const std::string& api, const std::string& params);
    uint32_t set_room_status(const std::string& api, const std::string& params);
    uint32_t set_login_room(const std::string& api, const std::string& params);
    uint32_t set_logout_room(const std::string& api, const std::string& params);
    uint32_t get_search_list(const std::string& api, const std::string& params);
    // The relayed requests: the caller's object with the common fields, the
    // service's reply passed back.
    uint32_t invite_onstage(const std::string& api, const std::string& params) {
        return Relay(api, params, __func__);
    }
    uint32_t response_onstage_invite(const std::string& api, const std::string& params) {
        return Relay(api, params, __func__);
    }
    uint32_t ask_leave_stage(const std::string& api, const std::string& params) {
        return Relay(api, params, __func__);
    }
    uint32_t get_stateful_list(const std::string& api, const std::string& params) {
        return Relay(api, params, __func__);
    }
    uint32_t raise_hand(const std::string& api, const std::string& params) {
        return Relay(api, params, __func__);
    }
    uint32_t put_hand_down(const std::string& api, const std::string& params) {
        return Relay(api, params, __func__);
    }
    uint32_t update_stream(const std::string& api, const std::string& params) {
        return Relay(api, params, __func__);
    }
    uint32_t onstage(const std::string& api, const std::string& params) {
        return Relay(api, params, __func__);
    }
    uint32_t disable_chat(const std::string& api, const std::string& params) {
        return Relay(api, params, __func__);
    }
    uint32_t enable_chat(const std::string& api, const std::string& params) {
        return Relay(api, params, __func__);
    }
    uint32_t withdraw(const std::string& api, const std::string& params) {
        return Relay(api, params, __func__);
    }
    uint32_t kickout(const std::string& api, const std::string& params) {
        return Relay(api, params, __func__);
    }
    uint32_t Relay(const std::string& api, const std::string& params, const char* function);

    // ---- Login and state ("halladc_mt") ----
    // `text` is {"data":{"room":...,"user":...}} of a successful attend.
    void login(std::string text);
    void LoginRoom(uint32_t seq, int reconnect, int tries);
    void SetLargeRoomTrans(RoomStatus from, RoomStatus to);
    void CleanCache(bool refill);
    void Reset();
    void SetNetworkTypeChange(int type);
    RoomStatus GetRoomStatus() const { return m_roomStatus.load(); }

    // ---- Heartbeat and watchdog ----
    void HeartBeat(unsigned int unused = 0);
    void HeartBeatStart();
    void HeartBeatStop();
    void HeartbeatWatchDogFeed();
    void HeartbeatWatchDogBark();
    void HeartbeatTimeOut(int reason);
    bool IsHeartbeatRunning() const { return m_heartbeatRunning.load(); }
    unsigned HeartbeatInterval() const { return m_heartbeatInterval.load(); }

    // ---- Fetches and reports ("halladc_mt"; fetches post) ----
    void GetRoomInfo(uint32_t seq, bool output);
    void GetUserInfo(const std::string& params, uint32_t seq, bool output);
    // `announce_members`: a reload whose statuses come silently still tells
    // who came or went meanwhile (after the room's membership was re-based:
    // nothing else would tell the application of them).
    void GetAttendeeList(uint32_t seq, bool output, bool announce_members = false);
    void ReportRoomInfo(uint32_t seq);
    void ReportUserInfo(uint32_t seq);
    void ReportAttendeeList(uint32_t seq);
    void ReportLoginInfo(uint32_t seq);
    void ReportSearchList(const std::string& name,
                          KivoHallaRax::SearchType type,
                          uint64_t max_size,
                          uint32_t seq);
    void TransRoomInfoToMap(VariantMap& map);
    void TransAttendeeListToMap(VariantMap& map);
    void TransSearchListToMap(VariantMap& map,
                              KivoHallaRax::SearchType type,
                              const std::string& name,
                              uint64_t max_size);

    // ---- Cache and online users ("halladc_mt") ----
    void CheckAndUpdateUser(const std::shared_ptr<KivoHallaLargeRoomCache::Attendee>& attendee,
                            const UTILS::KivoJsonParser& user,
                            bool notify);
    void CheckAndUpdateUser(const UTILS::KivoJsonParser& reply);
    void NotifyUserListStatusByFetch(VariantMap user, int type, int delta);
    // False when the user was indexed already under that name.
    bool AddOnlineUser(uint64_t uid, const std::string& name);
    // Files every cached attendee in the online index: a member who came
    // while the service's online list was being read is in the one and not
    // yet in the other.
    void IndexCachedAttendees();
    void RemoveOnlineUser(int64_t uid, const std::string& name);
    void ClearOnlineUser();
    bool shouldCacheOnlineUsers() const;
    void GetOnlineListStart();
    void GetOnlineList(uint64_t page_start);
    bool ProcGetOnlineUser(const std::string& text, bool& complete);
    void reconnectGetOnlineUser(bool restart);
    std::shared_ptr<KivoHallaLargeRoomCache> GetCache() const { return m_pCache; }
    int32_t GetOnlineListState() const { return m_onlineListState; }
    unsigned GetOnlineNum() const { return m_onlineNum.load(); }

    KivoHallaSequenceSerializer& AttendListSerializer() { return *m_seqSerializerAttendList; }
    KivoHallaSequenceSerializer& UserStatusSerializer() { return *m_seqSerializerUserStatus; }
    KivoHallaSequenceSerializer& RoomStatusSerializer() { return *m_seqSerializerRoomStatus; }

  private:
    using Job = std::function<void(uint32_t seq)>;
    using ReplyHandler = std::function<void(uint32_t net_seq, RoomReplyOutcome& outcome)>;

    // The handler step: a seq, the parameter check (with `object_only` JSON
    // that is not an object is refused too) and the job on the main task.
    uint32_t Execute(const char* function,
                     const std::string& api,
                     const std::string& params,
                     Job job,
                     bool object_only = false);
    // Common fields read now; `nick_name` adds the user name.
    VariantMap RequestFields(bool nick_name) const;
    // Builds the body (crypto index 1), sends it to `path` and runs
    // `handler` on the main task with the read reply (application-error
    // step already taken).
    void SendRequest(uint32_t seq,
                     const std::string& path,
                     const std::string& params,
                     VariantMap fields,
                     const std::string& tag,
                     ReplyHandler handler);
    void RelayRequest(uint32_t seq,
                      const std::string& api,
                      const std::string& params,
                      bool nick_name,
                      const std::string& tag);
    // 20075 ends the room, 20043 takes the user offline (`room_end` false:
    // only the latter).
    void EndOnRoomCode(const RoomReplyOutcome& outcome, bool room_end = true);
    // Delivers the result of seq; nothing for seq 0.
    void Answer(uint32_t seq, const std::string& api, const std::string& json);
    void Notify(const std::string& name, const std::string& json);
    bool PostMain(std::function<void()> job, int delay_ms = 0);
    void PostHeartbeatTask(std::function<void()> job);
    void LogLoginLine();
    void SeedLogin(const std::string& text);

    void LoginRoomReply(uint32_t seq, int reconnect, int tries, RoomReplyOutcome& outcome);
    void FetchReply(uint32_t seq,
                    bool output,
                    bool attendees,
                    RoomReplyOutcome& outcome,
                    bool announce_members = false);
    // Tells who the attendees now list beyond `before` (first) and who of
    // `before` they no longer list, and keeps the online index with them.
    void AnnounceCameAndWent(const KivoHallaLargeRoomCache::AttendeeMap& before);
    void UserInfoReply(uint32_t seq, bool output, RoomReplyOutcome& outcome);
    void OnlinePageReply(uint32_t seq, uint64_t page_start, RoomReplyOutcome& outcome);
    void HeartBeatReply(RoomReplyOutcome& outcome);
    void HeartBeatSuccess(const UTILS::KivoJsonParser& reply);
    void HeartBeatStartJob();
    void HeartBeatStopJob();
    void TimeOutJob(int reason);
    void SetSettingsRole(int role);

    // Serializer hooks.
    void InitSerializer();
    void OnRoomStatus(const std::string& text);
    void OnRoomFetched(const std::string& text, bool output);
    void OnUserList(const std::string& text);
    void OnUserListFetched(const std::string& text, bool output);
    void OnUserStatus(const std::string& text);
    void OnUserStatusFetched(const std::string& text, bool output);

    std::atomic<RoomStatus> m_roomStatus{LoginIdle};
    int32_t m_onlineListState = OnlineCacheReady;  // main task only
    std::atomic<bool> m_heartbeatRunning{false};
    // Set and cleared with the start and stop calls (main task), before their
    // jobs run: the reads fetch from the service once a start was asked, not
    // only once the heartbeat task has got to it.
    std::atomic<bool> m_heartbeatAsked{false};
    bool HeartbeatForReads() const { return m_heartbeatRunning.load() || m_heartbeatAsked.load(); }
    std::atomic<unsigned> m_heartbeatInterval{3};
    // Counts stops: a beat's reply that comes after one is not followed up.
    std::atomic<uint32_t> m_heartbeatStops{0};
    unsigned m_heartbeatTimeoutCount = 0;  // heartbeat task only
    std::atomic<unsigned> m_onlineNum{0};
    CKIVOTaskBase* m_heartbeatTask;
    std::shared_ptr<KivoHallaLargeRoomCache> m_pCache;
    std::shared_ptr<KivoHallaSequenceSerializer> m_seqSerializerAttendList;
    std::shared_ptr<KivoHallaSequenceSerializer> m_seqSerializerUserStatus;
    std::shared_ptr<KivoHallaSequenceSerializer> m_seqSerializerRoomStatus;
    int m_netType = 1;                          // main task only
    std::map<uint32_t, int> m_pendingUserInfo;  // main task only
    int m_reconnectState = 0;                   // main task only
    // Jobs for the heartbeat task; cut loose first when the module goes.
    std::unique_ptr<UTILS::CKivoQueueRunner> m_runner;
};

}  // namespace KIVO
