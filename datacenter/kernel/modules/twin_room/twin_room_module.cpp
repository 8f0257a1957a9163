// Construction, route table, handler and request shape, and the room state
// reads (fetches and reports) of the twin room modules.
#include "datacenter/kernel/modules/twin_room/twin_room_module.h"

#include <vector>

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
#include "datacenter/kernel/result/kivo_result_map.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

constexpr int kTaskIdleSleepMs = 10;
constexpr int kTaskPriorityMiddle = 1;
constexpr unsigned kSerializerPeriodS = 3;

KivoHallaDCImpl* Impl() {
    return g_pImpl.load(std::memory_order_acquire);
}

std::string Text(const kivo::strutf8& text) {
    return std::string(text.c_str(), text.size());
}

// A report or notification: plain compact JSON of an ordered map.
std::string PlainJson(VariantMap& map) {
    return Text(BuildReqFromVariantMap(map, false, 0));
}

}  // namespace

TwinRoomModule::TwinRoomModule(const TwinRoomNames& names)
    : KivoApiRoute(),
      CKIVOTimer(),
      names_(names),
      m_heartbeatTask(
          new CKIVOTaskBase(names.heartbeat_task, kTaskIdleSleepMs, kTaskPriorityMiddle)),
      m_roomCache(std::make_shared<TwinRoomCache>(names.default_can_draw)),
      m_userListSerializer(
          std::make_shared<KivoHallaSequenceSerializer>(kSerializerPeriodS,
                                                        names.user_list_serializer)),
      m_userStatusSerializer(
          std::make_shared<KivoHallaSequenceSerializer>(kSerializerPeriodS,
                                                        names.user_status_serializer)),
      m_roomStatusSerializer(
          std::make_shared<KivoHallaSequenceSerializer>(kSerializerPeriodS,
                                                        names.room_status_serializer)),
      m_runner(new UTILS::CKivoQueueRunner()) {
    SetTimerTask(m_heartbeatTask);
    InitSerializer();
}

TwinRoomModule::~TwinRoomModule() {
    KillTimer(kKivoAllTimers);
    SetTimerTask(nullptr);
    m_runner.reset();
    CleanCache(false);
    m_heartbeatTask->Stop();
    m_heartbeatTask->Release();
    m_heartbeatTask = nullptr;
}

std::string TwinRoomModule::Api(const char* name) const {
    return std::string(names_.prefix) + "/" + name;
}

void TwinRoomModule::RegisterRouterFunctions() {
    using Method = uint32_t (TwinRoomModule::*)(const std::string&, const std::string&);
    const std::pair<const char*, Method> table[] = {
        {"login_room", &TwinRoomModule::login_room},
        {"set_room_info", &TwinRoomModule::set_room_info},
        {"get_room_info", &TwinRoomModule::get_room_info},
        {"get_user_info", &TwinRoomModule::get_user_info},
        {"get_attendee_list", &TwinRoomModule::get_attendee_list},
        {"set_user_info", &TwinRoomModule::set_user_info},
        {"set_user_list_status", &TwinRoomModule::set_user_list_status},
        {"set_user_status", &TwinRoomModule::set_user_status},
        {"set_room_status", &TwinRoomModule::set_room_status},
        {"set_login_room", &TwinRoomModule::set_login_room},
        {"set_logout_room", &TwinRoomModule::set_logout_room},
        {"invite_open", &TwinRoomModule::invite_open},
        {"respond_invite", &TwinRoomModule::respond_invite},
    };
    for (const auto& entry : table) {
        Method method = entry.second;
        RegisterRouterFunction(Api(entry.first),
                               [this, method](const std::string& api, const std::string& params) {
                                   return (this->*method)(api, params);
                               });
    }
}

uint32_t TwinRoomModule::Execute(const char* function,
                                 const std::string& api,
                                 const std::string& params,
                                 bool object_only,
                                 Job job) {
    const uint32_t seq = GetNextSeq();
    if (!RoomParamsValid(params, object_only)) {
        HALLADC_LOG_AS(function, kDCLogError,
                       "API ERROR Invalid Params, seq: %u, api: %s, params: %s", seq, api.c_str(),
                       MaskSecrets(params).c_str());
        PostAnswer(seq, api, BuildRetJsonStr(-2));
        return seq;
    }
    if (!PostMain([job, seq] { job(seq); }))
        PostAnswer(seq, api, BuildRetJsonStr(-6));
    return seq;
}

bool TwinRoomModule::PostMain(std::function<void()> job) {
    KivoHallaDCImpl* impl = Impl();
    if (impl && impl->PostToMainTask(job))
        return true;
    HALLADC_ERROR("%s, job not queued", names_.prefix);
    return false;
}

void TwinRoomModule::PostHeartbeatTask(std::function<void()> job) {
    if (m_runner)
        m_runner->post_job(job, m_heartbeatTask);
}

void TwinRoomModule::Answer(uint32_t seq, const std::string& api, const std::string& json) {
    DeliverRoomResult(seq, api, json);
}

void TwinRoomModule::Notify(const std::string& name, const std::string& json) {
    KivoHallaDCImpl* impl = Impl();
    std::shared_ptr<KivoHallaDCRoute> router = impl ? impl->GetRouter() : nullptr;
    if (router)
        router->RouteNotify(name.c_str(), json.c_str());
}

VariantMap TwinRoomModule::RequestFields(bool slim, bool nick_name) const {
    RoomFieldOptions options;
    options.nick_name = nick_name;
    if (!slim)
        return RoomCommonFields(options);
    VariantMap fields;
    KivoHallaDCImpl* impl = Impl();
    std::shared_ptr<KivoHallaSettings> settings = impl ? impl->GetSettings() : nullptr;
    if (!settings)
        return fields;
    fields["uid"] = static_cast<unsigned long long>(settings->GetUintUserIDNew());
    const std::string conference = settings->GetCurrentConferenceID();
    fields["meeting_id"] = conference;
    fields["room_id"] = conference;
    if (nick_name)
        fields["nick_name"] = settings->GetUserName();
    return fields;
}

void TwinRoomModule::SendRequest(uint32_t seq,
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

void TwinRoomModule::EndOnRoomCode(const RoomReplyOutcome& outcome) {
    if (outcome.transport_failed || outcome.success)
        return;
    if (outcome.code == 20075)
        HeartbeatTimeOut(1);
    else if (outcome.code == 20043)
        HeartbeatTimeOut(0);
}

void TwinRoomModule::AnswerRelay(uint32_t seq, const std::string& api, RoomReplyOutcome& outcome) {
    if (outcome.success) {
        Answer(seq, api, outcome.reply.GetContent());
        return;
    }
    Answer(seq, api, RoomErrorResult(outcome));
    EndOnRoomCode(outcome);
}

void TwinRoomModule::RelayRequest(uint32_t seq,
                                  const std::string& api,
                                  const std::string& params,
                                  bool nick_name,
                                  const std::string& tag) {
    SendRequest(
        seq, api, params, RequestFields(false, nick_name), tag,
        [this, seq, api](uint32_t, RoomReplyOutcome& outcome) { AnswerRelay(seq, api, outcome); });
}

// ---- The three reads ----

uint32_t TwinRoomModule::get_room_info(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, false, [this](uint32_t seq) {
        if (HeartbeatForReads() && m_roomStatusSerializer->LocalSeq() == 0)
            GetRoomInfo(seq, false);
        else
            ReportRoomInfo(seq);
    });
}

uint32_t TwinRoomModule::get_user_info(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, false, [this](uint32_t seq) { ReportUserInfo(seq); });
}

uint32_t TwinRoomModule::get_attendee_list(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, false, [this](uint32_t seq) {
        if (HeartbeatForReads() && m_userListSerializer->LocalSeq() == 0)
            GetAttendeeList(seq, false);
        else
            ReportAttendeeList(seq);
    });
}

// ---- Fetches ----

void TwinRoomModule::GetAttendeeList(uint32_t seq, bool catch_up, bool announce_members) {
    PostMain([this, seq, catch_up, announce_members] {
        SendRequest(seq, Api("get_attendee_list"), "",
                    RequestFields(names_.slim_session_requests, false), "GetAttendeeList",
                    [this, seq, catch_up, announce_members](uint32_t, RoomReplyOutcome& outcome) {
                        FetchReply(seq, catch_up, true, outcome, announce_members);
                    });
    });
}

void TwinRoomModule::GetRoomInfo(uint32_t seq, bool catch_up) {
    PostMain([this, seq, catch_up] {
        SendRequest(seq, Api("get_room_info"), "", RequestFields(false, false), "GetRoomInfo",
                    [this, seq, catch_up](uint32_t, RoomReplyOutcome& outcome) {
                        FetchReply(seq, catch_up, false, outcome);
                    });
    });
}

void TwinRoomModule::FetchReply(uint32_t seq,
                                bool catch_up,
                                bool attendees,
                                RoomReplyOutcome& outcome,
                                bool announce_members) {
    const std::string api = Api(attendees ? "get_attendee_list" : "get_room_info");
    if (!outcome.success) {
        // Answered under seq 0 too: the failure is worth a result.
        Answer(seq, api, RoomErrorResult(outcome));
        EndOnRoomCode(outcome);
        return;
    }
    const std::string text = outcome.reply.GetContent();
    if (attendees) {
        m_userStatusSerializer->RemoteFetch(text, catch_up);
        m_userListSerializer->RemoteFetch(text, catch_up || announce_members);
        ReportAttendeeList(seq);
    } else {
        m_roomStatusSerializer->RemoteFetch(text, catch_up);
        ReportRoomInfo(seq);
    }
}

// ---- Reports ----

void TwinRoomModule::TransRoomInfoToMap(VariantMap& map) {
    map["room"] = RoomToMap(*m_roomCache->room);
    map["user"] = AttendeeToMap(*m_roomCache->user);
}

void TwinRoomModule::TransAttendeeListToMap(VariantMap& map) {
    std::vector<VariantMap> list;
    for (const auto& entry : m_roomCache->attendees)
        list.push_back(AttendeeToMap(*entry.second));
    map["attendee_list"] = list;
}

void TwinRoomModule::ReportRoomInfo(uint32_t seq) {
    if (seq == 0)
        return;
    VariantMap result = BuildRetJson(0);
    result["data"] = RoomToMap(*m_roomCache->room);
    Answer(seq, Api("get_room_info"), PlainJson(result));
}

void TwinRoomModule::ReportUserInfo(uint32_t seq) {
    if (seq == 0)
        return;
    VariantMap result = BuildRetJson(0);
    result["data"] = AttendeeToMap(*m_roomCache->user);
    Answer(seq, Api("get_user_info"), PlainJson(result));
}

void TwinRoomModule::ReportAttendeeList(uint32_t seq) {
    if (seq == 0)
        return;
    VariantMap result = BuildRetJson(0);
    VariantMap data;
    TransAttendeeListToMap(data);
    result["data"] = data;
    Answer(seq, Api("get_attendee_list"), PlainJson(result));
}

void TwinRoomModule::ReportLoginInfo(uint32_t seq) {
    VariantMap result = BuildRetJson(0);
    VariantMap data;
    TransRoomInfoToMap(data);
    result["data"] = data;
    Answer(seq, Api("login_room"), PlainJson(result));
}

}  // namespace KIVO
