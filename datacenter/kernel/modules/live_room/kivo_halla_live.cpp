// Construction, route table, cache, the request shape and the plain relays
// of the live-room module.
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_task.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/common/room_family_log.h"
#include "datacenter/kernel/modules/common/room_family_request.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

// Binds the "/live_room" names to handlers and turns a handler call into a posted job that ends in
// an answer through the router. A plain relay runs from NamedRelay, which looks up its row in
// kRelays, through Relay and SendRequest to SendBody; the reply then returns through the lambda in
// SendBody to AnswerOutcome. The jobs share the module's cached state, above all m_currentUser:
// while it is empty, replies are treated as stale, so CleanCache also cuts off requests still
// under way. The login, logout and live-state handlers act on that state themselves and answer 0
// without waiting for the service.
constexpr int kTaskIdleSleepMs = 10;
constexpr int kTaskPriorityMiddle = 1;
// A reply that comes back after the room was left: the request is stale.
constexpr int kStaleReplyCode = -101;

KivoHallaDCImpl* Impl() {
    // The acquire load makes the writes done before a matching release store visible here. The
    // pointer may be null, so callers test it before use.
    return g_pImpl.load(std::memory_order_acquire);
}

std::shared_ptr<KivoHallaSettings> Settings() {
    KivoHallaDCImpl* impl = Impl();
    // Null when there is no implementation object; callers must handle that as well as a null from
    // GetSettings.
    return impl ? impl->GetSettings() : nullptr;
}

std::string Text(const kivo::strutf8& text) {
    // Copies by length, not up to the first zero byte, so the result is empty exactly when the
    // source has size 0. SendRequest relies on that to detect a body that could not be built.
    return std::string(text.c_str(), text.size());
}

// Has the same three fields as KivoHallaLive::RelaySpec, which is private to the class and so
// cannot be named by a table at namespace scope. NamedRelay copies a row into a RelaySpec by
// position, so the field order of the two must stay in step.
struct RelayEntry {
    const char* handler;
    bool nick_name;
    bool request_join_live_list_seq;
};

// The plain relays by the handler that sends them; the switching pairs share
// one handler and differ only by the API name they come under.
const RelayEntry kRelays[] = {
    {"StartLive", false, false},
    {"PauseLive", false, false},
    {"ResumeLive", false, false},
    {"RaiseHand", true, false},
    {"LowerHand", false, false},
    {"SetGuest", false, false},
    {"CancelGuest", false, false},
    {"RequestJoinLive", false, false},
    {"CancelRequestJoinLive", false, true},
    {"RespondRequestJoinLive", false, true},
    {"InviteJoinLive", false, false},
    {"RespondInviteJoinLive", false, false},
    {"AdminJoinLive", false, false},
    {"CancelJoinLive", false, false},
    {"StartShare", false, false},
    {"StopShare", false, false},
    {"SetUserInfo", false, false},
    {"SetRoomMode", true, false},
    {"GetRoomInfo", true, false},
    {"SetChatPermisson", false, false},
    {"SetRaiseHandPermisson", false, false},
};

// Linear search by handler name. A name without a row gets the first one, StartLive, with both
// flags false, so a handler that goes through NamedRelay needs its own row, spelled exactly like
// the method.
const RelayEntry& FindRelay(const char* handler) {
    for (const RelayEntry& relay : kRelays) {
        // Making a std::string forces a comparison of the characters; comparing the two char
        // pointers would compare addresses, and __func__ is a different array from the literal in
        // the table.
        if (std::string(relay.handler) == handler)
            return relay;
    }
    return kRelays[0];
}

}  // namespace

KivoHallaLive::KivoHallaLive()
    : KivoApiRoute(),
      CKIVOTimer(),
      m_heartbeatTask(new CKIVOTaskBase("userheartbeat", kTaskIdleSleepMs, kTaskPriorityMiddle)),
      m_runner(new UTILS::CKivoQueueRunner()) {
    // The timer base gets the same task that PostHeartbeatTask posts to, so timer callbacks and
    // the timer's start and stop jobs share one task.
    SetTimerTask(m_heartbeatTask);
}

// The order matters: first no more jobs, then no more timers, then the task is stopped, detached
// from the timer base and released.
KivoHallaLive::~KivoHallaLive() {
    // From here on PostHeartbeatTask finds no runner and drops its job, so nothing new reaches the
    // task that is about to stop.
    m_runner.reset();
    CleanCache();
    KillTimer(kKivoAllTimers);
    m_heartbeatTask->Stop();
    // The CKIVOTimer base is destroyed after this body ends, so it must let go of the task before
    // Release; otherwise it would still hold a pointer to a task this object has given up.
    SetTimerTask(nullptr);
    m_heartbeatTask->Release();
    m_heartbeatTask = nullptr;
}

void KivoHallaLive::RegisterRouterFunctions() {
    // The three routes registered one by one lead to methods with extra arguments, fixed here for
    // an outside caller: answer the caller, fetch no follow-up list, and leave the cached user
    // records alone. Internal callers can pass other values.
    RegisterRouterFunction("/live_room/get_key_role_list",
                           [this](const std::string& api, const std::string& params) {
                               return GetKeyRoleList(api, params, true, false, false);
                           });
    RegisterRouterFunction("/live_room/get_user_info",
                           [this](const std::string& api, const std::string& params) {
                               return GetUserInfo(api, params, true, false, VariantMap());
                           });
    RegisterRouterFunction("/live_room/get_raised_hand_list",
                           [this](const std::string& api, const std::string& params) {
                               return GetRaisedHandList(api, params, true);
                           });
    using Method = uint32_t (KivoHallaLive::*)(const std::string&, const std::string&);
    // Handlers with the plain (api, params) signature. A method may stand under two names, as
    // SetChatPermisson does for enable_chat and disable_chat; the api argument then tells the
    // calls apart.
    const std::pair<const char*, Method> locals[] = {
        {"/live_room/start_live", &KivoHallaLive::StartLive},
        {"/live_room/pause_live", &KivoHallaLive::PauseLive},
        {"/live_room/resume_live", &KivoHallaLive::ResumeLive},
        {"/live_room/raise_hand", &KivoHallaLive::RaiseHand},
        {"/live_room/lower_hand", &KivoHallaLive::LowerHand},
        {"/live_room/set_guest", &KivoHallaLive::SetGuest},
        {"/live_room/cancel_guest", &KivoHallaLive::CancelGuest},
        {"/live_room/request_join_live", &KivoHallaLive::RequestJoinLive},
        {"/live_room/cancel_request_join_live", &KivoHallaLive::CancelRequestJoinLive},
        {"/live_room/respond_request_join_live", &KivoHallaLive::RespondRequestJoinLive},
        {"/live_room/invite_join_live", &KivoHallaLive::InviteJoinLive},
        {"/live_room/respond_invite_join_live", &KivoHallaLive::RespondInviteJoinLive},
        {"/live_room/admin_join_live", &KivoHallaLive::AdminJoinLive},
        {"/live_room/cancel_join_live", &KivoHallaLive::CancelJoinLive},
        {"/live_room/start_share", &KivoHallaLive::StartShare},
        {"/live_room/stop_share", &KivoHallaLive::StopShare},
        {"/live_room/set_user_info", &KivoHallaLive::SetUserInfo},
        {"/live_room/set_room_mode", &KivoHallaLive::SetRoomMode},
        {"/live_room/get_room_info", &KivoHallaLive::GetRoomInfo},
        {"/live_room/enable_chat", &KivoHallaLive::SetChatPermisson},
        {"/live_room/disable_chat", &KivoHallaLive::SetChatPermisson},
        {"/live_room/enable_raise_hand", &KivoHallaLive::SetRaiseHandPermisson},
        {"/live_room/disable_raise_hand", &KivoHallaLive::SetRaiseHandPermisson},
        {"/live_room/noti_room_mode", &KivoHallaLive::NotiRoomMode},
        {"/live_room/set_key_role_list", &KivoHallaLive::SetKeyRoleListChange},
        {"/live_room/set_login_room", &KivoHallaLive::SetLoginResult},
        {"/live_room/set_logout_room", &KivoHallaLive::SetLogoutResult},
        {"/live_room/set_raised_hand_list", &KivoHallaLive::SetRaisedHandListChange},
        {"/live_room/set_request_join_live_list", &KivoHallaLive::SetRequestJoinLiveListChange},
        {"/live_room/set_key_role_status", &KivoHallaLive::SetKeyRoleStatusChange},
        {"/live_room/set_guest_added", &KivoHallaLive::SetAddGuest},
        {"/live_room/set_join_live_list", &KivoHallaLive::SetJoinLiveListChange},
        {"/live_room/set_join_live_list_audience", &KivoHallaLive::SetAudienceJoinLiveListChange},
        {"/live_room/set_agree_request_join_live", &KivoHallaLive::SetAdminAgreeRequestJoinLive},
        {"/live_room/set_live_state", &KivoHallaLive::SetLiveStateChange},
    };
    for (const auto& entry : locals) {
        // The lambda takes its own copy of the member pointer. It is called long after this
        // function returns, when the local table and the loop variable are gone.
        Method method = entry.second;
        RegisterRouterFunction(entry.first,
                               [this, method](const std::string& api, const std::string& params) {
                                   return (this->*method)(api, params);
                               });
    }
}

// Back to the state of having no room. The heartbeat intervals, the last heartbeat time and the
// time-out count are not touched here, so they carry over to the next room unless something else
// sets them.
void KivoHallaLive::CleanCache() {
    // Dropping the user is what marks the room as left: a reply that arrives while this is empty
    // is answered -101 by SendBody and never reaches its handler.
    m_currentUser.reset();
    m_liveState = 1;
    m_onlineCount = 0;
    // The sequence numbers go back to 0 together with the lists they describe. A number kept
    // beside an emptied list would claim that the list is up to date.
    m_keyRoleListSeq = 0;
    m_raisedHandListSeq = 0;
    m_joinLiveListSeq = 0;
    m_requestJoinLiveListSeq = 0;
    m_keyRoleList.clear();
    m_raiseHandList.clear();
    m_joinLiveList.clear();
    m_requestJoinLiveList.clear();
    m_heartbeatNeverStarted.store(true);
}

void KivoHallaLive::Reset() {
    // CleanCache leaves a running timer alone, so the heartbeat has to be stopped separately.
    StopHeartbeat();
    CleanCache();
}

// ---- Request shape ----

uint32_t KivoHallaLive::Execute(const char* function,
                                const std::string& api,
                                const std::string& params,
                                Job job) {
    // Moving the job avoids copying the strings it has captured. The return value is passed
    // straight back to the handler's caller; the result of the request itself comes later through
    // the router callback.
    return RoomFamilyExecute(function, api, params, std::move(job));
}

// Takes the handler's own name as the key, so the flags for each relay live in kRelays and not in
// the handler. For "RaiseHand" the row gives nick_name true and the list sequence false, and Relay
// adds just the nick name to the common fields.
uint32_t KivoHallaLive::NamedRelay(const char* handler,
                                   const std::string& api,
                                   const std::string& params) {
    const RelayEntry& relay = FindRelay(handler);
    return Relay({relay.handler, relay.nick_name, relay.request_join_live_list_seq}, api, params);
}

// __func__ yields the bare method name, here "StartLive", which is the key into kRelays and the
// name used in the log. Renaming a relay method therefore means changing its table row too; the
// compiler does not notice a mismatch.
uint32_t KivoHallaLive::StartLive(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::PauseLive(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::ResumeLive(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

// The row for this handler asks for the nick name, so the user name from the settings goes out
// with the request.
uint32_t KivoHallaLive::RaiseHand(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::LowerHand(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::SetGuest(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::CancelGuest(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::RequestJoinLive(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

// Sends the cached request-join-live sequence number along, as does RespondRequestJoinLive;
// RequestJoinLive does not.
uint32_t KivoHallaLive::CancelRequestJoinLive(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::RespondRequestJoinLive(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::InviteJoinLive(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::RespondInviteJoinLive(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::AdminJoinLive(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::CancelJoinLive(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::StartShare(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::StopShare(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::SetUserInfo(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::SetRoomMode(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

uint32_t KivoHallaLive::GetRoomInfo(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

// Does not look at which switch was asked for. Relay uses the API name as the request path, so
// enable_chat and disable_chat reach the service as two different paths with the same fields.
uint32_t KivoHallaLive::SetChatPermisson(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

// Works like SetChatPermisson: the on or off choice travels only in the API name.
uint32_t KivoHallaLive::SetRaiseHandPermisson(const std::string& api, const std::string& params) {
    return NamedRelay(__func__, api, params);
}

// Sends nothing to the service: the job turns the call into a local notification and then answers
// the caller with 0.
uint32_t KivoHallaLive::NotiRoomMode(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, [api, params](uint32_t seq) {
        // The caller's text goes out as it came; no text: an empty object.
        const std::string text = "{\"data\":" + (params.empty() ? std::string("{}") : params) + "}";
        KivoHallaDCImpl* impl = Impl();
        std::shared_ptr<KivoHallaDCRoute> router = impl ? impl->GetRouter() : nullptr;
        // One router lookup serves both calls; without a router there is neither a notification
        // nor an answer.
        if (router) {
            router->RouteNotify("/live_room/notify_room_mode", text.c_str());
            router->RouteCallbck(seq, api.c_str(), BuildRetJsonStr(0).c_str());
        }
    });
}

// Without settings the map is empty and the request is built from the caller's parameters and the
// relay's own fields alone. room_id and meeting_id both carry the current conference ID.
VariantMap KivoHallaLive::CommonFields() const {
    VariantMap fields;
    std::shared_ptr<KivoHallaSettings> settings = Settings();
    if (!settings)
        return fields;
    const std::string conference = settings->GetCurrentConferenceID();
    fields["tmp_uid"] = settings->GetUserID();
    fields["room_id"] = conference;
    fields["meeting_id"] = conference;
    return fields;
}

// Builds the body and hands it to SendBody. The fields come by value, so each request owns its
// map.
void KivoHallaLive::SendRequest(uint32_t seq,
                                const std::string& api,
                                const std::string& path,
                                const std::string& params,
                                VariantMap fields,
                                const std::string& log_name,
                                const std::string& tag,
                                bool answer,
                                ReplyHandler handler) {
    const std::string body =
        Text(BuildReqFromVariantMap(seq, params, fields, false, kSorvelGeneralCryptoIndex));
    // An empty body means the request could not be built. Nothing is sent, so the handler will
    // never run, and the caller must get its -100 here or would wait for good.
    if (body.empty()) {
        std::shared_ptr<KivoHallaSettings> settings = Settings();
        // The full URL is worked out for the log line only; sending uses the path.
        const std::string url = settings ? settings->GetMainDomainHost(path) : std::string();
        HALLADC_ERROR("[%s], seq: %u, invalid get url: %s, or lost request params: %s",
                      log_name.c_str(), seq, url.c_str(), body.c_str());
        if (answer)
            Answer(seq, api, BuildRetJsonStr(-100));
        return;
    }
    // The body passes through RoomLoggableBody first, so the log gets that function's form of it
    // and not the body itself.
    HALLADC_INFO("%s, seq: %u, content: %s", log_name.c_str(), seq, RoomLoggableBody(body).c_str());
    SendBody(seq, api, path, body, tag, answer, std::move(handler));
}

// Answers the caller itself only when the reply is stale. In the normal case the answer is left to
// the handler, so a handler for a request with a waiting caller must answer on success and on
// failure alike.
void KivoHallaLive::SendBody(uint32_t seq,
                             const std::string& api,
                             const std::string& path,
                             const std::string& body,
                             const std::string& tag,
                             bool answer,
                             ReplyHandler handler) {
    RoomFamilySend(path, kivo::strutf8(body.c_str()),
                   [this, seq, api, tag, answer, handler](
                       uint32_t net_seq, std::shared_ptr<std::string> reply, uint32_t error) {
                       // Tested when the reply arrives, not when the request is sent, and before
                       // the reply is read. A late reply thus cannot change lists or state that
                       // CleanCache has already emptied.
                       if (!m_currentUser) {
                           // The room was left: the reply no longer applies
                           // and is dropped without a line; a caller is
                           // still answered.
                           if (answer)
                               Answer(seq, api, BuildRetJsonStr(kStaleReplyCode, "error"));
                           return;
                       }
                       RoomReplyOutcome outcome =
                           ReadRoomReply(tag, seq, net_seq, error, reply, RoomReplyLog::kLiveRoom);
                       // Runs before the handler, which may rely on the application-error step
                       // having been taken for this outcome.
                       RoomAppErrorStep(tag, seq, net_seq, outcome);
                       handler(net_seq, outcome);
                   });
}

// On success the caller gets the content of the service's reply; otherwise a result built from the
// outcome's code with the text "error".
void KivoHallaLive::AnswerOutcome(uint32_t seq, const std::string& api, RoomReplyOutcome& outcome) {
    if (outcome.success)
        Answer(seq, api, outcome.reply.GetContent());
    else
        Answer(seq, api, BuildRetJsonStr(outcome.code, "error"));
}

// The spec is captured by value, but its log_name is a bare pointer. That holds after this call
// returns because the names come from string literals in kRelays; a pointer into a temporary
// string would dangle by the time the job runs.
uint32_t KivoHallaLive::Relay(const RelaySpec& spec,
                              const std::string& api,
                              const std::string& params) {
    return Execute(spec.log_name, api, params, [this, spec, api, params](uint32_t seq) {
        // Common fields, nick name and sequence number are read inside the job, so the request
        // carries the values current when it is built and not those at the time of the call.
        VariantMap fields = CommonFields();
        if (spec.nick_name) {
            std::shared_ptr<KivoHallaSettings> settings = Settings();
            fields["nick_name"] = settings ? settings->GetUserName() : std::string();
        }
        if (spec.request_join_live_list_seq)
            fields["request_join_live_list_seq"] = m_requestJoinLiveListSeq;
        // The API name is passed twice, as the name the caller is answered under and as the
        // request path. The tag is the log name in quotes: SetGuest gives "SetGuest" with the
        // quote marks included.
        SendRequest(seq, api, api, params, fields, spec.log_name,
                    std::string("\"") + spec.log_name + "\"", true,
                    [this, seq, api](uint32_t, RoomReplyOutcome& outcome) {
                        AnswerOutcome(seq, api, outcome);
                    });
    });
}

// The router is looked up anew for each answer, and the local shared pointer keeps it alive during
// the call. With no implementation object or no router the answer is dropped silently.
void KivoHallaLive::Answer(uint32_t seq, const std::string& api, const std::string& json) {
    KivoHallaDCImpl* impl = Impl();
    std::shared_ptr<KivoHallaDCRoute> router = impl ? impl->GetRouter() : nullptr;
    if (router)
        router->RouteCallbck(seq, api.c_str(), json.c_str());
}

void KivoHallaLive::Notify(const std::string& name, const std::string& json) {
    KivoHallaDCImpl* impl = Impl();
    std::shared_ptr<KivoHallaDCRoute> router = impl ? impl->GetRouter() : nullptr;
    if (router)
        router->RouteNotify(name.c_str(), json.c_str());
}

void KivoHallaLive::NotifyMap(const std::string& name, VariantMap data) {
    Notify(name, Text(BuildNotifyFromVariantMap(data, false, 0)));
}

// Does nothing once the destructor has reset the runner, so callers cannot count on the job being
// run.
void KivoHallaLive::PostHeartbeatTask(std::function<void()> job) {
    if (m_runner)
        m_runner->post_job(job, m_heartbeatTask);
}

// ---- Local jobs fed by the gateway ----

uint32_t KivoHallaLive::SetLoginResult(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, [this, api, params](uint32_t seq) {
        const UTILS::KivoJsonParser json(params.c_str());
        const int result = json["result"];
        if (result == 0) {
            // A good login triggers the status request even when no current user is set yet; the
            // heartbeat needs the user and is started only if there is one.
            LiveRoomStatusChange(false, 3);
            HALLADC_INFO("LoginResultNotify start heart beat");
            if (m_currentUser)
                StartHeartbeat();
        }
        // The 0 says that the notice was taken in, whatever login result it carried.
        Answer(seq, api, BuildRetJsonStr(0));
    });
}

uint32_t KivoHallaLive::SetLogoutResult(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, [this, api, params](uint32_t seq) {
        // With no current user there is nothing to leave, so a repeated logout notice is only
        // answered. A non-zero result means the logout failed, and the room state and heartbeat
        // stay as they are.
        if (m_currentUser) {
            const UTILS::KivoJsonParser json(params.c_str());
            const int result = json["result"];
            if (result == 0) {
                StopHeartbeat();
                CleanCache();
            }
        }
        Answer(seq, api, BuildRetJsonStr(0));
    });
}

uint32_t KivoHallaLive::SetLiveStateChange(const std::string& api, const std::string& params) {
    // Only the log line depends on this test: text that does not parse is kept out of the log, yet
    // the job is posted in either case.
    if (params.empty() || UTILS::KivoJsonParser(params.c_str()).IsValid())
        HALLADC_INFO("LiveStateChange %s", params.c_str());
    return Execute(__func__, api, params, [this, api, params](uint32_t seq) {
        const UTILS::KivoJsonParser json(params.c_str());
        const int state = json["live_state"];
        OnLiveStateChange(state);
        Answer(seq, api, BuildRetJsonStr(0));
    });
}

}  // namespace KIVO
