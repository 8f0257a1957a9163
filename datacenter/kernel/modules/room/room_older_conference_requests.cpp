// The conference requests of the "/room" module's class interface: end,
// schedule, quit, attend status, status query, assistants and room lock.
#include <cstdlib>
#include <memory>
#include <vector>

#include <rapidjson/document.h>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/modules/room/room_older_conference_keys.h"
#include "datacenter/kernel/modules/room/room_older_conference_request.h"
#include "datacenter/kernel/modules/room/room_older_slot_call.h"
#include "datacenter/kernel/report/kivo_halla_client_report_library_env.h"
#include "datacenter/kernel/result/kivo_result_map.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {

using room_older::ConferenceCall;
using room_older::ConferenceUserId;
using room_older::SendConferenceRequest;
using UTILS::KivoJsonParser;

namespace {

// The payload-less members: only the code reaches the result operation.
ConferenceCall CodeOnlyCall(const char* name,
                            const char* path,
                            KivoHallaConference* module,
                            void (KivoHallaConference::*notify)(unsigned, int)) {
    return {name, path, true, [module, notify](unsigned seq, int code, const KivoJsonParser*) {
                (module->*notify)(seq, code);
            }};
}

// "data" of an attend-status reply, each member only when the reply has it.
std::string AttendStatusText(const KivoJsonParser& reply) {
    if (!reply.HasMember("data"))
        return std::string();
    KivoJsonParser data = reply["data"];
    VariantMap out;
    if (data.HasMember("con_id"))
        out["con_id"] = static_cast<std::string>(data["con_id"]);
    if (data.HasMember("con_token_id"))
        out["con_token_id"] = static_cast<std::string>(data["con_token_id"]);
    if (data.HasMember("platform"))
        out["platform"] = static_cast<unsigned int>(data["platform"]);
    if (data.HasMember("last_attend_time"))
        out["last_attend_time"] = static_cast<unsigned long long>(data["last_attend_time"]);
    VariantMap result = BuildRetJson(0);
    result["data"] = out;
    return room_older::PrintResult(result);
}

std::vector<unsigned long long> ScheduleTimestamps(const KivoJsonParser& reply) {
    std::vector<unsigned long long> values;
    if (!reply.HasMember("conference_day_timestamps"))
        return values;
    KivoJsonParser list = reply["conference_day_timestamps"];
    const unsigned n = list.GetSize();
    values.reserve(n);
    for (unsigned i = 0; i < n; ++i)
        values.push_back(static_cast<unsigned long long>(list[i]));
    return values;
}

}  // namespace

unsigned KivoHallaConference::EndConference(const std::string& conferenceId, unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", "EndConference", seq);
    VariantMap fields{{kTmpUserID, ConferenceUserId()}, {kConferenceKeyID, conferenceId}};
    return SendConferenceRequest(seq, fields,
                                 CodeOnlyCall("EndConference", "conference/end", this,
                                              &KivoHallaConference::NotifyEndConferenceCallback));
}

unsigned KivoHallaConference::GetSchedule(unsigned long long begin,
                                          unsigned long long end,
                                          unsigned seq) {
    HALLADC_INFO("%s, seq = %u", "GetSchedule", seq);
    VariantMap fields{{kTmpUserID, ConferenceUserId()},
                      {kConferenceKeyBeginTimestamp, begin},
                      {kConferenceKeyEndTimestamp, end}};
    ConferenceCall call{"GetSchedule", "conference/schedule", false,
                        [this](unsigned call_seq, int code, const KivoJsonParser* reply) {
                            std::vector<unsigned long long> values;
                            if (reply)
                                values = ScheduleTimestamps(*reply);
                            NotifyGetScheduleCallback(call_seq, code,
                                                      values.empty() ? nullptr : values.data(),
                                                      static_cast<unsigned>(values.size()));
                        }};
    return SendConferenceRequest(seq, fields, call);
}

unsigned KivoHallaConference::QuitConference(unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", "QuitConference", seq);
    std::shared_ptr<KivoHallaSettings> settings = KivoHallaDCImpl::Instance().GetSettings();
    VariantMap fields{
        {kTmpUserID, ConferenceUserId()},
        {kConferenceKeyID, settings ? settings->GetCurrentConferenceID() : std::string()},
        {kConferenceKeyTokenID,
         settings ? settings->GetCurrentConferenceTokenID() : std::string()}};
    return SendConferenceRequest(seq, fields,
                                 CodeOnlyCall("QuitConference", "conference/quit", this,
                                              &KivoHallaConference::NotifyQuitConferenceCallback));
}

unsigned KivoHallaConference::GetAttendStatus(unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", "GetAttendStatus", seq);
    VariantMap fields{{kTmpUserID, ConferenceUserId()}};
    ConferenceCall call{"GetAttendStatus", "conference/get_user_attend_status", true,
                        [this](unsigned call_seq, int code, const KivoJsonParser* reply) {
                            NotifyGetAttendStatusCallback(
                                call_seq, code, reply ? AttendStatusText(*reply) : std::string());
                        }};
    return SendConferenceRequest(seq, fields, call);
}

unsigned KivoHallaConference::QueryStatus(const std::string& conferenceId, unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", "QueryStatus", seq);
    VariantMap fields{{kTmpUserID, ConferenceUserId()}, {"con_id", conferenceId}};
    ConferenceCall call{"QueryStatus", "conference/query_status", true,
                        [this](unsigned call_seq, int code, const KivoJsonParser* reply) {
                            int status = 0;
                            int lock = 0;
                            if (reply && reply->HasMember("data")) {
                                KivoJsonParser data = (*reply)["data"];
                                status = static_cast<int>(data["status"]);
                                lock = static_cast<int>(data["lock_status"]);
                            }
                            NotifyQueryStatusCallback(call_seq, code, status, lock);
                        }};
    return SendConferenceRequest(seq, fields, call);
}

unsigned KivoHallaConference::SetAssistant(long long conferenceId,
                                           unsigned long long assistantId,
                                           const std::string& assistantNickname,
                                           int type,
                                           unsigned seq,
                                           bool) {
    HALLADC_INFO("%s, uSeq = %u", "SetAssistant", seq);
    VariantMap fields{{kTmpUserID, ConferenceUserId()},
                      {"con_id", conferenceId},
                      {"assistant_id", std::to_string(assistantId)},
                      {"assistant_nickname", assistantNickname},
                      {"type", type}};
    return SendConferenceRequest(seq, fields,
                                 CodeOnlyCall("SetAssistant", "conference/set_assistant", this,
                                              &KivoHallaConference::NotifySetAssistantCallback));
}

unsigned KivoHallaConference::GetAssistants(const std::string& conferenceId, unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", "GetAssistants", seq);
    // atoll's reading, a negative value kept as its two's complement.
    const unsigned long long id =
        static_cast<unsigned long long>(std::strtoll(conferenceId.c_str(), nullptr, 10));
    VariantMap fields{{"con_id", id}};
    ConferenceCall call{"GetAssistants", "conference/get_assistants", true,
                        [this](unsigned call_seq, int code, const KivoJsonParser* reply) {
                            NotifyGetAssistantsCallback(
                                call_seq, code, reply ? reply->GetContent() : std::string());
                        }};
    return SendConferenceRequest(seq, fields, call);
}

unsigned KivoHallaConference::LockConference(const std::string& roomId, unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", "LockConference", seq);
    VariantMap fields{{kTmpUserID, ConferenceUserId()}, {kConferenceKeyID, roomId}};
    return SendConferenceRequest(seq, fields,
                                 CodeOnlyCall("LockConference", "conference/lock", this,
                                              &KivoHallaConference::NotifyLockConferenceCallback));
}

unsigned KivoHallaConference::UnlockConference(const std::string& roomId, unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", "UnlockConference", seq);
    VariantMap fields{{kTmpUserID, ConferenceUserId()}, {kConferenceKeyID, roomId}};
    return SendConferenceRequest(
        seq, fields,
        CodeOnlyCall("UnlockConference", "conference/unlock", this,
                     &KivoHallaConference::NotifyUnlockConferenceCallback));
}

}  // namespace KIVO
