// KIVO::KivoHallaLive: the "/live_room" API module (rooms of meeting type 2).
//
// It keeps the live room's state of the moment: the local user's record, the
// four member lists with their sequence numbers, the live state, the last
// online count and network type. While a current user is set and the room
// login has succeeded it runs the user heartbeat, whose replies bring the
// online count and the list sequence numbers, and whose absence takes the
// user offline after three time-outs.
//
// Threads: handlers run on the caller's thread and only check, take a seq and
// post a job. Every job, reply, SetCurrentUserInfo, Reset, CleanCache,
// SetNetworkTypeChange and the heartbeat evaluation run on "halladc_mt". The
// heartbeat timer and its start/stop jobs run on the module's task
// "userheartbeat". Every handler call is answered once through the router's
// RouteCallbck; a reply that comes back after the room was left is answered
// -101.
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
#include <vector>

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_queue_runner.h"
#include "base/timer/kivo_timer.h"
#include "datacenter/kernel/modules/live_room/live_room_user.h"
#include "datacenter/kernel/modules/room/room_request_reply.h"
#include "datacenter/kernel/request/kivo_variant_map.h"
#include "datacenter/kernel/route/kivo_api_route.h"

class CKIVOTaskBase;

namespace KIVO {

class KivoHallaLive : public KivoApiRoute, public CKIVOTimer {
  public:
    using UserMap = std::map<uint64_t, std::shared_ptr<KivoHallaLiveUser>>;

    KivoHallaLive();
    ~KivoHallaLive() override;

    void RegisterRouterFunctions() override;
    // Timer 10087: one heartbeat, then the period a reply asked for.
    void OnTimer(unsigned int id) override;

    // ---- Room state ("halladc_mt") ----
    void login(unsigned int, const std::string&) {}
    // Forgets the user, lists, counts and live state; keeps the network type
    // and leaves a running timer alone.
    void CleanCache();
    void Reset();
    // A second call for the same user ID is refused (logged).
    void SetCurrentUserInfo(uint64_t uid, int role, const std::string& name);
    void OnCurrentUserRoleChange();
    // A network regained (0 to non-zero) while in the room: one heartbeat at
    // once and the meeting status query.
    void SetNetworkTypeChange(int type);
    // The room-status request; `clear_heartbeat_time` on success lets the
    // time-out test wait for the next good heartbeat. Any thread.
    void LiveRoomStatusChange(bool clear_heartbeat_time, int tries);
    void OnLiveStateChange(int state);

    // ---- Heartbeat ----
    void StartHeartbeat();
    void StopHeartbeat();
    // One heartbeat request (any thread; runs at once on "halladc_mt").
    void UserHeartbeatDetection();
    void OnUserHeartbeatDetection(int code, const std::string& text, int role);
    bool OnHeartbeat(uint32_t key_role_seq,
                     uint32_t raised_hand_seq,
                     uint32_t join_live_seq,
                     uint32_t request_join_live_seq);
    void NotifyLiveRoomUserCount(uint32_t count);

    // ---- List sequence numbers ----
    // The service's number `seq` for a list: fetched when newer (with
    // `when_newer`) or two or more away (with `on_gap`), else stored. True
    // when a fetch was started (nobody is answered).
    bool UpdateKeyRoleListSeq(uint32_t seq, bool when_newer, bool on_gap);
    bool UpdateRaisedHangListSeq(uint32_t seq, bool when_newer, bool on_gap);
    bool UpdateJoinLiveListSeq(uint32_t seq, bool when_newer, bool on_gap);
    bool UpdateRequestJoinLiveListSeq(uint32_t seq, bool when_newer, bool on_gap);

    // ---- Lists ----
    // Whole-list fetches; `report` answers the caller. After the key roles,
    // the join-live and then the request-join-live list follow when asked.
    uint32_t GetKeyRoleList(const std::string& api,
                            const std::string& params,
                            bool report,
                            bool then_join_live,
                            bool then_request_join_live);
    uint32_t GetRaisedHandList(const std::string& api, const std::string& params, bool report);
    uint32_t GetJoinLiveList(const std::string& api, const std::string& params, bool report);
    uint32_t GetRequestJoinLiveList(const std::string& api, const std::string& params, bool report);
    // Merge a fetch's answer (an error result changes nothing) and notify
    // what was added, removed and changed.
    void UpdateKeyRoleList(const std::string& answer);
    void UpdateRaiseHandList(const std::string& answer);
    void UpdateJoinLiveList(const std::string& answer);
    void UpdateRequestJoinLiveList(const std::string& answer);
    // Empty lists are not notified.
    void NotifyKeyRoleListChange(int type, const std::vector<VariantMap>& list);
    void NotifyRaisedHandListChange(int type, const std::vector<VariantMap>& list);
    void NotifyJoinLiveListChange(int type, const std::vector<VariantMap>& list);
    void NotifyRequestJoinLiveListChange(int type, const std::vector<VariantMap>& list);
    void NotifyKeyRoleStatusChange(const std::vector<VariantMap>& list);
    void NotifyAdminAgreeRequestJoinLive(const VariantMap& data);
    const UserMap& KeyRoleList() const { return m_keyRoleList; }
    const std::map<uint64_t, std::string>& RaiseHandList() const { return m_raiseHandList; }
    const UserMap& JoinLiveList() const { return m_joinLiveList; }
    const UserMap& RequestJoinLiveList() const { return m_requestJoinLiveList; }

    // ---- Handlers (caller's thread) ----
    uint32_t SetLoginResult(const std::string& api, const std::string& params);
    uint32_t SetLogoutResult(const std::string& api, const std::string& params);
    uint32_t SetLiveStateChange(const std::string& api, const std::string& params);
    // Live state, hands and guests; join-live requests, invitations and
    // the administrator's action; shares; the user's own information.
    uint32_t StartLive(const std::string& api, const std::string& params);
    uint32_t PauseLive(const std::string& api, const std::string& params);
    uint32_t ResumeLive(const std::string& api, const std::string& params);
    uint32_t RaiseHand(const std::string& api, const std::string& params);
    uint32_t LowerHand(const std::string& api, const std::string& params);
    uint32_t SetGuest(const std::string& api, const std::string& params);
    uint32_t CancelGuest(const std::string& api, const std::string& params);
    uint32_t RequestJoinLive(const std::string& api, const std::string& params);
    uint32_t CancelRequestJoinLive(const std::string& api, const std::string& params);
    uint32_t RespondRequestJoinLive(const std::string& api, const std::string& params);
    uint32_t InviteJoinLive(const std::string& api, const std::string& params);
    uint32_t RespondInviteJoinLive(const std::string& api, const std::string& params);
    uint32_t AdminJoinLive(const std::string& api, const std::string& params);
    uint32_t CancelJoinLive(const std::string& api, const std::string& params);
    uint32_t StartShare(const std::string& api, const std::string& params);
    uint32_t StopShare(const std::string& api, const std::string& params);
    uint32_t SetUserInfo(const std::string& api, const std::string& params);
    // Room mode (the share module's room-mode operation calls it), room
    // information, the chat and hand-raising switches (on or off by the API
    // name they come under) and user information.
    uint32_t SetRoomMode(const std::string& api, const std::string& params);
    uint32_t GetRoomInfo(const std::string& api, const std::string& params);
    uint32_t SetChatPermisson(const std::string& api, const std::string& params);
    uint32_t SetRaiseHandPermisson(const std::string& api, const std::string& params);
    uint32_t NotiRoomMode(const std::string& api, const std::string& params);
    // The target ("target_uid", else the current user) from the key-role
    // list, else from the service. `update` writes the reply into the
    // records and announces a user new to the key roles with `extra` added.
    uint32_t GetUserInfo(const std::string& api,
                         const std::string& params,
                         bool answer,
                         bool update,
                         const VariantMap& extra);
    uint32_t SetKeyRoleListChange(const std::string& api, const std::string& params);
    // List changes fed by the gateway (custom commands and room broadcasts).
    uint32_t SetRaisedHandListChange(const std::string& api, const std::string& params);
    uint32_t SetRequestJoinLiveListChange(const std::string& api, const std::string& params);
    uint32_t SetKeyRoleStatusChange(const std::string& api, const std::string& params);
    uint32_t SetAddGuest(const std::string& api, const std::string& params);
    uint32_t SetJoinLiveListChange(const std::string& api, const std::string& params);
    uint32_t SetAudienceJoinLiveListChange(const std::string& api, const std::string& params);
    uint32_t SetAdminAgreeRequestJoinLive(const std::string& api, const std::string& params);

    // ---- Reads ("halladc_mt"; tests) ----
    std::shared_ptr<KivoHallaLiveUser> CurrentUser() const { return m_currentUser; }
    int NetworkType() const { return m_networkType; }
    int LiveState() const { return m_liveState; }
    uint32_t OnlineCount() const { return m_onlineCount; }
    uint32_t KeyRoleListSeq() const { return m_keyRoleListSeq; }
    uint32_t RaisedHandListSeq() const { return m_raisedHandListSeq; }
    uint32_t JoinLiveListSeq() const { return m_joinLiveListSeq; }
    uint32_t RequestJoinLiveListSeq() const { return m_requestJoinLiveListSeq; }
    bool HeartbeatTimerStarted() const { return m_heartbeatTimerStarted.load(); }
    bool HeartbeatNeverStarted() const { return m_heartbeatNeverStarted.load(); }
    uint32_t HeartbeatInterval() const { return m_heartbeatInterval.load(); }
    uint32_t NextHeartbeatInterval() const { return m_nextHeartbeatInterval.load(); }
    // Wall-clock seconds of the last good heartbeat reply; 0: none.
    uint64_t LastHeartbeatTime() const { return m_lastHeartbeatTime; }
    void SetLastHeartbeatTime(uint64_t seconds) { m_lastHeartbeatTime = seconds; }

  private:
    using Job = std::function<void(uint32_t seq)>;
    using ReplyHandler = std::function<void(uint32_t net_seq, RoomReplyOutcome& outcome)>;

    // A plain request of the shape: caller's parameters plus the common
    // fields (and `extra`), answered with the decrypted reply.
    struct RelaySpec {
        const char* log_name;
        bool nick_name;
        bool request_join_live_list_seq;
    };

    uint32_t Execute(const char* function,
                     const std::string& api,
                     const std::string& params,
                     Job job);
    uint32_t Relay(const RelaySpec& spec, const std::string& api, const std::string& params);
    // The relay of a handler of its own, by the handler's name.
    uint32_t NamedRelay(const char* handler, const std::string& api, const std::string& params);
    // "tmp_uid", "room_id", "meeting_id", read now.
    VariantMap CommonFields() const;
    // Body from (seq, params, fields); empty body: logged under `log_name`,
    // answered -100 when `answer`, nothing sent. Else logs the content line
    // and sends; `handler` runs on "halladc_mt" when a current user is set,
    // with the application-error step taken.
    void SendRequest(uint32_t seq,
                     const std::string& api,
                     const std::string& path,
                     const std::string& params,
                     VariantMap fields,
                     const std::string& log_name,
                     const std::string& tag,
                     bool answer,
                     ReplyHandler handler);
    // Sends a built body; the reply part of SendRequest.
    void SendBody(uint32_t seq,
                  const std::string& api,
                  const std::string& path,
                  const std::string& body,
                  const std::string& tag,
                  bool answer,
                  ReplyHandler handler);
    void AnswerOutcome(uint32_t seq, const std::string& api, RoomReplyOutcome& outcome);
    void Answer(uint32_t seq, const std::string& api, const std::string& json);
    void Notify(const std::string& name, const std::string& json);
    void NotifyMap(const std::string& name, VariantMap data);
    void PostHeartbeatTask(std::function<void()> job);

    void StartTimer();
    void StopTimer();
    void SendHeartbeat(uint32_t seq);
    void StatusRequest(uint32_t seq, bool clear_heartbeat_time, int tries);
    void StatusReply(bool clear_heartbeat_time, int tries, RoomReplyOutcome& outcome);
    void QueryStatus(uint32_t seq, const std::string& body, const std::string& url);
    void QueryStatusReply(RoomReplyOutcome& outcome);
    // Which list a fetch or a sequence number is about.
    enum class List { KeyRole, RaisedHand, JoinLive, RequestJoinLive };
    bool UpdateListSeq(List list, uint32_t& stored, uint32_t seq, bool when_newer, bool on_gap);
    uint32_t FetchList(List list,
                       const std::string& api,
                       const std::string& params,
                       bool report,
                       bool then_join_live,
                       bool then_request_join_live);
    void ListReply(List list,
                   uint32_t seq,
                   const std::string& api,
                   bool report,
                   bool then_join_live,
                   bool then_request_join_live,
                   RoomReplyOutcome& outcome);
    using ParamsJob = std::function<void(uint32_t seq, const UTILS::KivoJsonParser& params)>;
    // A gateway-fed handler: the job gets the parsed parameters.
    uint32_t GatewayExecute(const char* function,
                            const std::string& api,
                            const std::string& params,
                            ParamsJob job);
    // The record for a list change: listed as key role, else the current
    // user's or a new one entered in the key-role list (logged `warning`).
    std::shared_ptr<KivoHallaLiveUser> KeyRoleRecordFor(uint64_t uid, const char* warning);
    void UserInfoRequest(uint32_t seq,
                         const std::string& api,
                         const std::string& params,
                         bool answer,
                         bool update,
                         const VariantMap& extra);
    void UserInfoReply(uint32_t seq,
                       const std::string& api,
                       uint64_t target,
                       bool answer,
                       bool update,
                       const VariantMap& extra,
                       RoomReplyOutcome& outcome);
    // {"data": record in user form, "ret": succeed}.
    std::string UserAnswer(const KivoHallaLiveUser& user) const;
    // The record of `uid` for a merge: the current user's or a new one.
    std::shared_ptr<KivoHallaLiveUser> RecordFor(uint64_t uid);
    void NotifyList(const char* name,
                    const char* key,
                    int type,
                    const std::vector<VariantMap>& list);

    int m_networkType = 1;
    int m_liveState = 1;
    uint32_t m_onlineCount = 0;
    uint32_t m_keyRoleListSeq = 0;
    uint32_t m_raisedHandListSeq = 0;
    uint32_t m_joinLiveListSeq = 0;
    uint32_t m_requestJoinLiveListSeq = 0;
    std::shared_ptr<KivoHallaLiveUser> m_currentUser;
    UserMap m_keyRoleList;
    std::map<uint64_t, std::string> m_raiseHandList;
    UserMap m_joinLiveList;
    UserMap m_requestJoinLiveList;
    std::atomic<bool> m_heartbeatTimerStarted{false};
    std::atomic<bool> m_heartbeatNeverStarted{true};
    std::atomic<uint32_t> m_heartbeatInterval{3000};
    std::atomic<uint32_t> m_nextHeartbeatInterval{3000};
    CKIVOTaskBase* m_heartbeatTask;
    uint64_t m_lastHeartbeatTime = 0;
    int m_heartbeatTimeouts = 0;  // "halladc_mt" only
    // Jobs for the heartbeat task; cut loose first when the module goes.
    std::unique_ptr<UTILS::CKivoQueueRunner> m_runner;
};

}  // namespace KIVO
