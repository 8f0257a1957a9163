/*
 * Runs in-room messaging calls from router entry to answer. Handlers queue a job, and the job
 * builds an encrypted body from the caller's parameters and the identity fields. Send and get then
 * go through SendOrGet, which reads replies its own way, while translate, history and user
 * signature go through Relay and the common reply step. Withdraw is the exception: it goes
 * straight back to the router. The one piece of per-module state is the time of the last accepted
 * send, touched only by queued jobs.
 */
#include "datacenter/kernel/modules/im/kivo_halla_meeting_im.h"

#include <atomic>

#include "base/thread/kivo_time.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/common/room_family_request.h"
#include "datacenter/kernel/modules/im/im_send_get_reply.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/result/kivo_result_map.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

// Atomic because it may be replaced from any thread while send jobs read it.
std::atomic<KivoHallaMeetingIM::Clock> g_clock{nullptr};

// The pointer is loaded once into a local, so a clock reset between the test and the call cannot
// lead to a null call.
uint64_t SendClockMs() {
    const KivoHallaMeetingIM::Clock clock = g_clock.load(std::memory_order_acquire);
    return clock ? clock() : kivo_gettickcount_millisecond();
}

RoomRequest MakeRequest(uint32_t seq, const std::string& api, const std::string& params) {
    RoomRequest request;
    request.seq = seq;
    request.api = api;
    request.params = params;
    return request;
}

// The encrypted body, or "" when the fields cannot be filled or the
// parameters are not an object.
std::string BuildImBody(ImRequest request_type, const RoomRequest& request) {
    // Both causes of failure end in the same empty string, which callers treat as "nothing to
    // send". One example is a send while the conference id is not a decimal number.
    VariantMap fields;
    if (!FillImRequestFields(request_type, fields))
        return std::string();
    return BuildRoomRequestBody(request, fields);
}

// Used for the refusal's log line only; the request itself is sent by path. Empty when there are
// no settings.
std::string MainDomainUrl(const std::string& path) {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    std::shared_ptr<KivoHallaSettings> settings = impl ? impl->GetSettings() : nullptr;
    return settings ? settings->GetMainDomainHost(path) : std::string();
}

}  // namespace

void KivoHallaMeetingIM::SetClockForTesting(Clock clock) {
    g_clock.store(clock, std::memory_order_release);
}

// Binds each API name to its handler. The stored functions hold this, so the module must outlive
// the router's use of them.
void KivoHallaMeetingIM::RegisterRouterFunctions() {
    using Method = uint32_t (KivoHallaMeetingIM::*)(const std::string&, const std::string&);
    const struct {
        const char* name;
        Method method;
    } table[] = {
        {"/im/send_message", &KivoHallaMeetingIM::send_message},
        {"/im/get_message", &KivoHallaMeetingIM::get_message},
        {"/im/translate", &KivoHallaMeetingIM::translate},
        {"/im/get_usersig", &KivoHallaMeetingIM::get_usersig},
        {"/im/get_history_message", &KivoHallaMeetingIM::get_history_message},
        {"/im/withdraw", &KivoHallaMeetingIM::withdraw},
    };
    for (const auto& entry : table) {
        // Copied to a local so that the lambda captures the member pointer itself and not the
        // table, which is gone once this function returns.
        const Method method = entry.method;
        RegisterRouterFunction(entry.name,
                               [this, method](const std::string& api, const std::string& params) {
                                   return (this->*method)(api, params);
                               });
    }
}

uint32_t KivoHallaMeetingIM::send_message(const std::string& api, const std::string& params) {
    return RoomFamilyExecute(__func__, api, params, [this, api, params](uint32_t seq) {
        SendMessageJob(seq, api, params);
    });
}

uint32_t KivoHallaMeetingIM::get_message(const std::string& api, const std::string& params) {
    return RoomFamilyExecute(__func__, api, params, [this, api, params](uint32_t seq) {
        SendOrGet(ImRequest::GetMessage, "GetMessage", seq, api, params);
    });
}

uint32_t KivoHallaMeetingIM::translate(const std::string& api, const std::string& params) {
    return RoomFamilyExecute(__func__, api, params, [this, api, params](uint32_t seq) {
        Relay(ImRequest::Translate, "Translate", seq, api, params);
    });
}

uint32_t KivoHallaMeetingIM::get_usersig(const std::string& api, const std::string& params) {
    return RoomFamilyExecute(__func__, api, params, [this, api, params](uint32_t seq) {
        Relay(ImRequest::GetUserSig, "IM_get_usersig", seq, api, params);
    });
}

uint32_t KivoHallaMeetingIM::get_history_message(const std::string& api,
                                                 const std::string& params) {
    return RoomFamilyExecute(__func__, api, params, [this, api, params](uint32_t seq) {
        Relay(ImRequest::GetHistoryMessage, "IM_get_history_message", seq, api, params);
    });
}

uint32_t KivoHallaMeetingIM::withdraw(const std::string& api, const std::string& params) {
    HALLADC_INFO("api: %s, params: %s", api.c_str(), MaskSecrets(params).c_str());
    // Runs wholly on the caller's thread and takes no seq here: the number returned is the one the
    // router gives for "/room/withdraw". Without a router the call returns 0 and posts no answer.
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    std::shared_ptr<KivoHallaDCRoute> router = impl ? impl->GetRouter() : nullptr;
    if (!router)
        return 0;
    return router->RouteExecute("/room/withdraw", params);
}

// Applies the rate limit when the job runs, not when the handler is called, so sends queued
// together are measured by the moments their jobs start. Being on a single task, the time needs no
// lock.
void KivoHallaMeetingIM::SendMessageJob(uint32_t seq,
                                        const std::string& api,
                                        const std::string& params) {
    const uint64_t now = SendClockMs();
    // Zero means no send has been accepted yet, so the first always passes. After one accepted at
    // 1000, a job at 1499 is refused with -10701 and one at 1500 passes.
    if (m_lastSendTime != 0 && now - m_lastSendTime < kMinSendIntervalMs) {
        HALLADC_ERROR("[SendMessage] too frequent");
        DeliverRoomResult(seq, api, BuildRetJsonStr(-10701));
        return;
    }
    // Refused sends do not reach this line, so repeated attempts do not extend the wait. It is set
    // before the body is built, so a send that then fails for its fields still starts a new
    // interval.
    m_lastSendTime = now;
    SendOrGet(ImRequest::SendMessage, "SendMessage", seq, api, params);
}

void KivoHallaMeetingIM::SendOrGet(ImRequest request,
                                   const char* tag,
                                   uint32_t seq,
                                   const std::string& api,
                                   const std::string& params) {
    const std::string body = BuildImBody(request, MakeRequest(seq, api, params));
    // Answered here with -100, before the transport is involved; Relay instead lets the transport
    // refuse an empty body.
    if (body.empty()) {
        HALLADC_ERROR("%s, seq: %u, invalid get url: %s, or lost request params: %s", tag, seq,
                      MainDomainUrl(api).c_str(), body.c_str());
        kivo::strutf8 answer = ConvertVariantMapToJSON(BuildRetJson(-100));
        DeliverRoomResult(seq, api, std::string(answer.c_str(), answer.size()));
        return;
    }
    // The body key ships with every client: its ciphertext is logged by length.
    HALLADC_INFO("%s, seq: %u, content: %zu bytes", tag, seq, body.size());
    // The reply lambda does not capture this and keeps its own copies of seq and api. It keeps tag
    // as a bare pointer, so tag must be a string literal or live as long as one.
    RoomFamilySend(
        api, kivo::strutf8(body.c_str(), body.size()),
        [tag, seq, api](uint32_t net_seq, std::shared_ptr<std::string> reply, uint32_t error) {
            DeliverRoomResult(seq, api, ImSendGetAnswer(tag, seq, net_seq, error, reply));
        });
}

// Takes the common route: the spec sets only the log tag, so no success or failure step is added
// for these operations.
void KivoHallaMeetingIM::Relay(ImRequest request_type,
                               const char* tag,
                               uint32_t seq,
                               const std::string& api,
                               const std::string& params) {
    const RoomRequest request = MakeRequest(seq, api, params);
    RoomFamilyResultSpec spec;
    spec.log_tag = tag;
    // An empty body is refused by the transport and answered -101.
    SendRoomFamilyRequest(request, "", BuildImBody(request_type, request), spec);
}

}  // namespace KIVO
