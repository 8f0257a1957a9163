// Construction, route table, handler step and request shape of the
// large-room module, and the handlers that read the cache or the index.
#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"

#include <cstdio>

#include "base/task/kivo_task.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/common/room_family_log.h"
#include "datacenter/kernel/modules/common/room_family_request.h"
#include "datacenter/kernel/modules/common/room_params_check.h"
#include "datacenter/kernel/modules/room/room_request_fields.h"
#include "datacenter/kernel/modules/room/room_request_pipeline.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

constexpr int kTaskIdleSleepMs = 10;
constexpr int kTaskPriorityMiddle = 1;
constexpr unsigned kSerializerPeriodS = 3;
// Taken when the caller's search has no "maxSize" member. A "maxSize" that is present is passed on
// as given, zero included.
constexpr uint64_t kDefaultSearchSize = 100;

// The result can be null, so PostMain and Notify test it before use. The pointer is loaded anew
// for each call rather than kept in the module.
KivoHallaDCImpl* Impl() {
    return g_pImpl.load(std::memory_order_acquire);
}

}  // namespace

// The task is made in the initializer list so that the body can hand it to the timer, which then
// runs its beats there instead of on the main task. InitSerializer comes last because it works on
// the three serializers, which must exist by then.
KivoHallaLargeRoom::KivoHallaLargeRoom()
    : KivoApiRoute(),
      CKIVOTimer(),
      m_heartbeatTask(
          new CKIVOTaskBase("LargeRoomHeartBeat", kTaskIdleSleepMs, kTaskPriorityMiddle)),
      m_pCache(std::make_shared<KivoHallaLargeRoomCache>()),
      m_seqSerializerAttendList(
          std::make_shared<KivoHallaSequenceSerializer>(kSerializerPeriodS, "serializer_lrul")),
      m_seqSerializerUserStatus(
          std::make_shared<KivoHallaSequenceSerializer>(kSerializerPeriodS, "Serializer_lrus")),
      m_seqSerializerRoomStatus(
          std::make_shared<KivoHallaSequenceSerializer>(kSerializerPeriodS, "Serializer_lrrs")),
      m_runner(new UTILS::CKivoQueueRunner()) {
    SetTimerTask(m_heartbeatTask);
    InitSerializer();
}

// The order matters. The timer is stopped and parted from its task first, so no new beat starts.
// The runner goes next, which cuts loose jobs that still point at this module, and only then is
// the cache cleaned. The task itself is stopped and released last, since both the timer and the
// runner's jobs use it.
KivoHallaLargeRoom::~KivoHallaLargeRoom() {
    KillTimer(kKivoAllTimers);
    SetTimerTask(nullptr);
    m_runner.reset();
    CleanCache(false);
    m_heartbeatTask->Stop();
    m_heartbeatTask->Release();
    m_heartbeatTask = nullptr;
}

// Each handler is filed under "/large_room/" plus its name, so "raise_hand" becomes
// "/large_room/raise_hand". The closures keep a plain pointer to the module, which must therefore
// outlive the routes. For relayed requests the api string a handler receives is also the path the
// request is sent to, so renaming a route can change where its request goes.
void KivoHallaLargeRoom::RegisterRouterFunctions() {
    using Method = uint32_t (KivoHallaLargeRoom::*)(const std::string&, const std::string&);
    auto bind = [this](const char* name, Method method) {
        RegisterRouterFunction(std::string("/large_room/") + name,
                               [this, method](const std::string& api, const std::string& params) {
                                   return (this->*method)(api, params);
                               });
    };
    bind("login_room", &KivoHallaLargeRoom::login_room);
    bind("set_room_info", &KivoHallaLargeRoom::set_room_info);
    bind("get_room_info", &KivoHallaLargeRoom::get_room_info);
    bind("get_user_info", &KivoHallaLargeRoom::get_user_info);
    bind("get_attendee_list", &KivoHallaLargeRoom::get_attendee_list);
    bind("set_user_info", &KivoHallaLargeRoom::set_user_info);
    bind("set_user_list_status", &KivoHallaLargeRoom::set_user_list_status);
    bind("set_user_status", &KivoHallaLargeRoom::set_user_status);
    bind("set_room_status", &KivoHallaLargeRoom::set_room_status);
    bind("set_login_room", &KivoHallaLargeRoom::set_login_room);
    bind("set_logout_room", &KivoHallaLargeRoom::set_logout_room);
    bind("invite_onstage", &KivoHallaLargeRoom::invite_onstage);
    bind("response_onstage_invite", &KivoHallaLargeRoom::response_onstage_invite);
    bind("ask_leave_stage", &KivoHallaLargeRoom::ask_leave_stage);
    bind("get_stateful_list", &KivoHallaLargeRoom::get_stateful_list);
    bind("get_search_list", &KivoHallaLargeRoom::get_search_list);
    bind("raise_hand", &KivoHallaLargeRoom::raise_hand);
    bind("put_hand_down", &KivoHallaLargeRoom::put_hand_down);
    bind("update_stream", &KivoHallaLargeRoom::update_stream);
    bind("onstage", &KivoHallaLargeRoom::onstage);
    bind("disable_chat", &KivoHallaLargeRoom::disable_chat);
    bind("enable_chat", &KivoHallaLargeRoom::enable_chat);
    bind("withdraw", &KivoHallaLargeRoom::withdraw);
    bind("kickout", &KivoHallaLargeRoom::kickout);
}

// Both refusals are answered under the same seq that is returned, so the caller can match them
// like any other result: -2 when the parameters fail the check, -6 when the main task did not take
// the job. A refused call never runs its job.
uint32_t KivoHallaLargeRoom::Execute(const char* function,
                                     const std::string& api,
                                     const std::string& params,
                                     Job job,
                                     bool object_only) {
    // Taken before the check, because a refusal needs a number to be answered under too.
    const uint32_t seq = GetNextSeq();
    if (!RoomParamsValid(params, object_only)) {
        HALLADC_LOG_AS(function, kDCLogError,
                       "API ERROR Invalid Params, seq: %u, api: %s, params: %s", seq, api.c_str(),
                       MaskSecrets(params).c_str());
        PostAnswer(seq, api, BuildRetJsonStr(-2));
        return seq;
    }
    // The job gets the seq by value, as this function has usually returned by the time it runs.
    // Whatever else a handler needs must be captured by value as well.
    if (!PostMain([job, seq] { job(seq); }))
        PostAnswer(seq, api, BuildRetJsonStr(-6));
    return seq;
}

// Returns false when there is no library instance or its main task refuses the job. The job is
// then dropped, and a caller that owes an answer has to give it itself, as Execute does with -6.
bool KivoHallaLargeRoom::PostMain(std::function<void()> job, int delay_ms) {
    KivoHallaDCImpl* impl = Impl();
    if (impl && impl->PostToMainTask(job, delay_ms))
        return true;
    HALLADC_ERROR("%s, job not queued", "/large_room");
    return false;
}

// Once the destructor has reset the runner, jobs are dropped silently. Unlike PostMain, this gives
// the caller no sign of it.
void KivoHallaLargeRoom::PostHeartbeatTask(std::function<void()> job) {
    if (m_runner)
        m_runner->post_job(job, m_heartbeatTask);
}

void KivoHallaLargeRoom::Answer(uint32_t seq, const std::string& api, const std::string& json) {
    // Seq 0 marks the module's own fetches: no caller waits, and the
    // application would take the answer for a notification.
    if (seq == 0)
        return;
    DeliverRoomResult(seq, api, json);
}

// The router is held by a shared pointer for the length of the call, so it cannot go away while it
// delivers. Without an instance or a router the notification is lost, with no retry and no log
// line.
void KivoHallaLargeRoom::Notify(const std::string& name, const std::string& json) {
    KivoHallaDCImpl* impl = Impl();
    std::shared_ptr<KivoHallaDCRoute> router = impl ? impl->GetRouter() : nullptr;
    if (router)
        router->RouteNotify(name.c_str(), json.c_str());
}

VariantMap KivoHallaLargeRoom::RequestFields(bool nick_name) const {
    RoomFieldOptions options;
    options.nick_name = nick_name;
    return RoomCommonFields(options);
}

// The handler is called for failed transports and service errors as well as for successes, so it
// must look at the outcome before using the reply. The tag, seq and handler are copied into the
// callback because the reply comes after this function has returned.
void KivoHallaLargeRoom::SendRequest(uint32_t seq,
                                     const std::string& path,
                                     const std::string& params,
                                     VariantMap fields,
                                     const std::string& tag,
                                     ReplyHandler handler) {
    kivo::strutf8 body =
        BuildReqFromVariantMap(seq, params, fields, false, kSorvelGeneralCryptoIndex);
    RoomFamilySend(
        path, body,
        [seq, tag, handler](uint32_t net_seq, std::shared_ptr<std::string> reply, uint32_t error) {
            RoomReplyOutcome outcome = ReadRoomReply(tag, seq, net_seq, error, reply);
            RoomAppErrorStep(tag, seq, net_seq, outcome);
            handler(net_seq, outcome);
        });
}

// A failed transport says nothing about the room, so it never ends it here. With room_end false,
// code 20075 matches neither branch and is ignored, while 20043 still counts.
void KivoHallaLargeRoom::EndOnRoomCode(const RoomReplyOutcome& outcome, bool room_end) {
    if (outcome.transport_failed || outcome.success)
        return;
    if (outcome.code == 20075 && room_end)
        HeartbeatTimeOut(1);
    else if (outcome.code == 20043)
        HeartbeatTimeOut(0);
}

// Answers seq once: with the service's reply unchanged on success, otherwise with a result built
// from the error. The room codes are looked at only after the answer is given, so the caller's own
// result is handed over before a timeout is started.
void KivoHallaLargeRoom::RelayRequest(uint32_t seq,
                                      const std::string& api,
                                      const std::string& params,
                                      bool nick_name,
                                      const std::string& tag) {
    SendRequest(seq, api, params, RequestFields(nick_name), tag,
                [this, seq, api](uint32_t, RoomReplyOutcome& outcome) {
                    if (outcome.success) {
                        Answer(seq, api, outcome.reply.GetContent());
                        return;
                    }
                    Answer(seq, api, RoomErrorResult(outcome));
                    EndOnRoomCode(outcome);
                });
}

// ---- The request family ----

uint32_t KivoHallaLargeRoom::Relay(const std::string& api,
                                   const std::string& params,
                                   const char* function) {
    // The handlers pass their __func__, so raise_hand is tagged "LargeRoom_raise_hand". The tag is
    // built as a string here and copied into the job.
    const std::string tag = std::string("LargeRoom_") + function;
    return Execute(
        function, api, params,
        [this, api, params, tag](uint32_t seq) { RelayRequest(seq, api, params, true, tag); },
        true);
}

// Goes through RelayRequest directly instead of Relay, because the user name must stay out of the
// common fields. set_user_info does the same.
uint32_t KivoHallaLargeRoom::set_room_info(const std::string& api, const std::string& params) {
    return Execute(
        __func__, api, params,
        [this, api, params](uint32_t seq) { RelayRequest(seq, api, params, false, "SetRoomInfo"); },
        true);
}

uint32_t KivoHallaLargeRoom::set_user_info(const std::string& api, const std::string& params) {
    return Execute(
        __func__, api, params,
        [this, api, params](uint32_t seq) { RelayRequest(seq, api, params, false, "SetUserInfo"); },
        true);
}

// ---- Reads ----

uint32_t KivoHallaLargeRoom::get_room_info(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, [this](uint32_t seq) {
        // The service is asked only while the serializer's local sequence is still 0 and the
        // heartbeat runs or its start was asked. In all other cases the cache answers, also when
        // there is no login. get_attendee_list follows the same rule with its own serializer.
        if (HeartbeatForReads() && m_seqSerializerRoomStatus->LocalSeq() == 0)
            GetRoomInfo(seq, false);
        else
            ReportRoomInfo(seq);
    });
}

uint32_t KivoHallaLargeRoom::get_attendee_list(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, [this](uint32_t seq) {
        if (HeartbeatForReads() && m_seqSerializerAttendList->LocalSeq() == 0)
            GetAttendeeList(seq, false);
        else
            ReportAttendeeList(seq);
    });
}

uint32_t KivoHallaLargeRoom::get_user_info(const std::string& api, const std::string& params) {
    UTILS::KivoJsonParser json(params.c_str());
    // A "target_uids" that is not a filled array is refused on the caller's thread: both
    // {"target_uids": 42} and {"target_uids": []} get -2. The seq is taken here because Execute,
    // which takes its own, is not reached. Text that is not valid JSON skips this block and is
    // left to Execute's check.
    if (!params.empty() && json.IsValid() && json.HasMember("target_uids")) {
        UTILS::KivoJsonParser targets = json["target_uids"];
        const rapidjson::Value* node = targets.GetDoc().get();
        if (!node || !node->IsArray() || node->Empty()) {
            const uint32_t seq = GetNextSeq();
            HALLADC_ERROR("[get_user_info], target_uids seems invalid,%s",
                          MaskSecrets(params).c_str());
            PostAnswer(seq, api, BuildRetJsonStr(-2));
            return seq;
        }
    }
    // Whether the request is for the local user is decided in the job: the
    // cache belongs to the main task.
    return Execute(__func__, api, params, [this, params](uint32_t seq) {
        bool local = false;
        UTILS::KivoJsonParser json(params.c_str());
        if (params.empty()) {
            local = true;
            HALLADC_INFO("[get_user_info], get self, cause params is empty");
        } else if (!json.HasMember("target_uids")) {
            local = true;
            HALLADC_INFO("[get_user_info], get self, cause json have not target_uids");
        } else {
            UTILS::KivoJsonParser targets = json["target_uids"];
            // Only a list holding just the cached uid counts as local. With 42 cached, [42] is
            // local, while [42, 43] goes to the service as written. The test for 0 keeps an unset
            // uid in the cache from matching a request for [0].
            if (targets.GetSize() == 1) {
                const unsigned long long uid = static_cast<unsigned long long>(targets[0u]);
                if (uid != 0 && uid == m_pCache->m_pSelf->uid) {
                    local = true;
                    HALLADC_INFO("[get_user_info], get self, target_uids only contains self");
                }
            }
        }
        if (!local) {
            // The mark is filed under seq before the fetch starts: 2 for a list sent as the caller
            // wrote it, 1 further down for the local user.
            m_pendingUserInfo[seq] = 2;
            GetUserInfo(params, seq, false);
            return;
        }
        if (!m_heartbeatRunning.load()) {
            HALLADC_WARN("[get_user_info], have not login");
            ReportUserInfo(seq);
            return;
        }
        // A non-zero role lets the cached entry answer. With role 0 the service is asked for the
        // local user instead.
        if (m_pCache->m_pSelf->role != 0) {
            HALLADC_INFO("[get_user_info], return self cache");
            ReportUserInfo(seq);
            return;
        }
        m_pendingUserInfo[seq] = 1;
        HALLADC_INFO("[get_user_info], get self, request to backend");
        // The caller may have sent no uid at all, so the request is written from the cached one:
        // 42 gives {"target_uids": [42]}. The longest 64-bit value has 20 digits and needs 40
        // bytes with the terminator, so 64 are enough.
        char text[64];
        std::snprintf(text, sizeof(text), "{\"target_uids\": [%llu]}",
                      static_cast<unsigned long long>(m_pCache->m_pSelf->uid));
        GetUserInfo(text, seq, false);
    });
}

// Answered from the online index without a request to the service. The work still goes through a
// job, since the index belongs to the main task.
uint32_t KivoHallaLargeRoom::get_search_list(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, [this, params](uint32_t seq) {
        UTILS::KivoJsonParser json(params.c_str());
        std::string name;
        if (json.HasMember("name")) {
            UTILS::KivoJsonParser value = json["name"];
            // A name that is not a string is treated like a missing one and leaves the search text
            // empty.
            if (value.GetDoc().get() && value.GetDoc().get()->IsString())
                name = static_cast<std::string>(value);
        }
        const unsigned type = json.HasMember("type") ? static_cast<unsigned>(json["type"]) : 0u;
        const uint64_t max_size = json.HasMember("maxSize")
                                      ? static_cast<unsigned long long>(json["maxSize"])
                                      : kDefaultSearchSize;
        // A missing or zero "type" searches by prefix and any other value by whole name. So
        // {"name": "an"} asks for names beginning with "an", with a size of 100.
        ReportSearchList(
            name, type != 0 ? KivoHallaRax::SearchTypePrecise : KivoHallaRax::SearchTypePrefix,
            max_size, seq);
    });
}

}  // namespace KIVO
