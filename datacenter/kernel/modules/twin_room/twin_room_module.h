// KIVO::TwinRoomModule: the one design of the meeting-room and one-to-one
// class API modules, which differ only by their TwinRoomNames.
//
// A module logs the user into a room at the service, keeps the room record,
// the own record and the attendee map (TwinRoomCache), runs a room heartbeat
// with a watchdog that leaves the room after three failures, orders the
// room's pushed changes with three sequence serializers and turns them into
// "<prefix>/notify_*" notifications, and relays room settings and
// invitations.
//
// Threads: handlers run on the caller's thread and only check, take a seq
// and post a job. Every job, reply, serializer hook and cache access runs on
// the library's main task "halladc_mt"; login, Reset and
// SetNetworkTypeChange are called there too. The heartbeat timer, watchdog
// and start/stop jobs run on the module's own heartbeat task. Every handler
// call is answered at most once (the status names as their operations say)
// through the router's RouteCallbck.
//
// Lifetime: one instance per module, held by the library singleton for the
// process's life; jobs hold the module by plain pointer.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_queue_runner.h"
#include "base/timer/kivo_timer.h"
#include "datacenter/kernel/modules/room/room_request_reply.h"
#include "datacenter/kernel/modules/twin_room/twin_room_cache.h"
#include "datacenter/kernel/modules/twin_room/twin_room_names.h"
#include "datacenter/kernel/request/kivo_variant_map.h"
#include "datacenter/kernel/route/kivo_api_route.h"
#include "datacenter/kernel/serializer/kivo_halla_sequence_serializer.h"

class CKIVOTaskBase;

namespace KIVO {

class TwinRoomModule : public KivoApiRoute, public CKIVOTimer {
  public:
    enum RoomStatus : int32_t { LoginNone = 0, LoginWaiting = 1, LoginSuccess = 2 };

    ~TwinRoomModule() override;

    void RegisterRouterFunctions() override;
    // The heartbeat timer (any id): one heartbeat.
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
    uint32_t invite_open(const std::string& api, const std::string& params);
    uint32_t respond_invite(const std::string& api, const std::string& params);

    // ---- Room login and state ("halladc_mt") ----
    // `json` is {"data":{"room":...,"user":...}} of a successful attend.
    void login(std::string json);
    void LoginRoom(uint32_t seq, int reconnect, int tries);
    void SetTrans(RoomStatus from, RoomStatus to);
    void CleanCache(bool with_user);
    void Reset();
    RoomStatus GetRoomStatus() const { return m_roomStatus.load(); }

    // ---- Room state ----
    // Post a fetch (any thread); seq 0: nobody waits for a success.
    // `announce_members`: a fetch whose statuses come silently still tells
    // who came or went meanwhile (the reload after the room's membership was
    // re-based: nothing else would tell the application of them).
    void GetAttendeeList(uint32_t seq, bool catch_up, bool announce_members = false);
    void GetRoomInfo(uint32_t seq, bool catch_up);
    void ReportRoomInfo(uint32_t seq);
    void ReportUserInfo(uint32_t seq);
    void ReportAttendeeList(uint32_t seq);
    void ReportLoginInfo(uint32_t seq);
    void TransRoomInfoToMap(VariantMap& map);
    void TransAttendeeListToMap(VariantMap& map);
    std::shared_ptr<TwinRoomCache> GetRoomCache() const { return m_roomCache; }

    // ---- Heartbeat and watchdog ----
    void HeartBeat(unsigned int unused = 0);
    void HeartBeatStart();
    void HeartBeatStop();
    void HeartbeatWatchDogFeed();
    void HeartbeatWatchDogBark();
    void HeartbeatTimeOut(int reason);
    void SetNetworkTypeChange(int type);
    bool IsHeartbeatStarted() const { return m_heartbeatStarted.load(); }
    unsigned HeartbeatInterval() const { return m_heartbeatInterval.load(); }

    KivoHallaSequenceSerializer& UserListSerializer() { return *m_userListSerializer; }
    KivoHallaSequenceSerializer& UserStatusSerializer() { return *m_userStatusSerializer; }
    KivoHallaSequenceSerializer& RoomStatusSerializer() { return *m_roomStatusSerializer; }
    const TwinRoomNames& Names() const { return names_; }

  protected:
    explicit TwinRoomModule(const TwinRoomNames& names);
    // The module that serves the three status names instead of this one
    // right now; null: this one.
    virtual std::shared_ptr<TwinRoomModule> StatusHandOver() { return nullptr; }

  private:
    using Job = std::function<void(uint32_t seq)>;
    using ReplyHandler = std::function<void(uint32_t net_seq, RoomReplyOutcome& outcome)>;

    // The handler shape: a seq, the parameter check (with `object_only` JSON
    // that is not an object is refused too) and the job on the main task.
    uint32_t Execute(const char* function,
                     const std::string& api,
                     const std::string& params,
                     bool object_only,
                     Job job);
    std::string Api(const char* name) const;
    // Common fields (or the slim three) read now, for a request job.
    VariantMap RequestFields(bool slim, bool nick_name) const;
    // Builds the body, sends it to `path` and runs `handler` on the main task
    // with the read reply (application-error step already taken).
    void SendRequest(uint32_t seq,
                     const std::string& path,
                     const std::string& params,
                     VariantMap fields,
                     const std::string& tag,
                     ReplyHandler handler);
    // The relays' answer: the reply on success, else the error, then the
    // room-ending codes.
    void AnswerRelay(uint32_t seq, const std::string& api, RoomReplyOutcome& outcome);
    void RelayRequest(uint32_t seq,
                      const std::string& api,
                      const std::string& params,
                      bool nick_name,
                      const std::string& tag);
    // 20075 ends the room, 20043 takes the user offline.
    void EndOnRoomCode(const RoomReplyOutcome& outcome);
    void Answer(uint32_t seq, const std::string& api, const std::string& json);
    void Notify(const std::string& name, const std::string& json);
    // False (logged) when the main task refused the job.
    bool PostMain(std::function<void()> job);
    void PostHeartbeatTask(std::function<void()> job);
    void LogLoginLine();

    void LoginRoomReply(uint32_t seq, int reconnect, int tries, RoomReplyOutcome& outcome);
    void FetchReply(uint32_t seq,
                    bool catch_up,
                    bool attendees,
                    RoomReplyOutcome& outcome,
                    bool announce_members = false);
    void HeartBeatReply(uint32_t seq, uint32_t net_seq, RoomReplyOutcome& outcome);
    void HeartBeatSuccess(const UTILS::KivoJsonParser& reply);
    void SendHeartBeat(uint32_t seq);
    void HeartBeatStartJob();
    void HeartBeatStopJob();
    void TimeOutJob(int reason);
    uint32_t HandStatus(uint32_t (TwinRoomModule::*handler)(const std::string&, const std::string&),
                        const std::string& api,
                        const std::string& params,
                        bool* handed);

    // Serializer hooks.
    void InitSerializer();
    void SetOwnRole();
    void PassOn(const char* subject, const std::string& notification);
    void Announce(const char* subject, VariantMap data);
    void OnRoomStatus(const std::string& text);
    void OnRoomFetched(const std::string& text, bool catch_up);
    void OnUserList(const std::string& text);
    void OnUserListFetched(const std::string& text, bool catch_up);
    void AnnounceGone(const TwinRoomCache::Attendee& attendee);
    void OnUserStatus(const std::string& text);
    void OnUserStatusFetched(const std::string& text, bool catch_up);

    const TwinRoomNames names_;
    std::atomic<RoomStatus> m_roomStatus{LoginNone};
    std::atomic<bool> m_heartbeatStarted{false};
    // Set and cleared with the start and stop calls (main task), before their
    // jobs run: the reads fetch from the service once a start was asked, not
    // only once the heartbeat task has got to it.
    std::atomic<bool> m_heartbeatAsked{false};
    bool HeartbeatForReads() const { return m_heartbeatStarted.load() || m_heartbeatAsked.load(); }
    std::atomic<unsigned> m_heartbeatInterval{3};
    unsigned m_heartbeatTimeoutCount = 0;  // heartbeat task only
    CKIVOTaskBase* m_heartbeatTask;
    std::shared_ptr<TwinRoomCache> m_roomCache;
    std::shared_ptr<KivoHallaSequenceSerializer> m_userListSerializer;
    std::shared_ptr<KivoHallaSequenceSerializer> m_userStatusSerializer;
    std::shared_ptr<KivoHallaSequenceSerializer> m_roomStatusSerializer;
    int m_networkType = 1;  // main task only
    // Jobs for the heartbeat task; cut loose first when the module goes.
    std::unique_ptr<UTILS::CKivoQueueRunner> m_runner;
};

}  // namespace KIVO
