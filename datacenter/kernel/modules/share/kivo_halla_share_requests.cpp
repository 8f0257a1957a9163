// The request side of the "/share" module: the share requests, the reads
// answered from the cache or after a fetch, and the fetches.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/common/room_family_request.h"
#include "datacenter/kernel/modules/room/room_request_fields.h"
#include "datacenter/kernel/modules/room/room_request_pipeline.h"
#include "datacenter/kernel/modules/room/room_request_reply.h"
#include "datacenter/kernel/modules/share/kivo_halla_share.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/result/kivo_result_map.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"

namespace KIVO {
namespace {

const char kGetShareList[] = "/share/get_share_list";
const char kGetCurrentShare[] = "/share/get_current_share";

KivoHallaDCImpl* Impl() {
    return g_pImpl.load(std::memory_order_acquire);
}

bool IsJsonOrEmpty(const std::string& params) {
    return params.empty() || UTILS::KivoJsonParser(params.c_str()).IsValid();
}

// Posts `job` to "halladc_mt"; when that is impossible the seq is answered
// -6 so it still gets its one answer.
void PostShareJob(uint32_t seq, const std::string& api, std::function<void()> job) {
    KivoHallaDCImpl* impl = Impl();
    if (!impl || !impl->PostToMainTask(job)) {
        HALLADC_ERROR("request not queued, seq: %u, api: %s", seq, api.c_str());
        PostAnswer(seq, api, BuildRetJsonStr(-6));
    }
}

// The module's fields: the room ones with "nick_name"; the settings' token
// whenever it is set. The plain body is never logged.
std::string ShareBody(const RoomRequest& request) {
    RoomFieldOptions options;
    options.nick_name = true;
    VariantMap fields = RoomCommonFields(options);
    return BuildRoomRequestBody(request, fields);
}

// The request under the family name of the current room type.
RoomRequest RewrittenRequest(uint32_t seq, const std::string& api, const std::string& params) {
    RoomRequest request;
    request.seq = seq;
    request.api = api;
    KivoHallaShare::FixAPI(request.api);
    request.params = params;
    return request;
}

std::string Written(VariantMap& map) {
    kivo::strutf8 text = ConvertVariantMapToJSON(map);
    return std::string(text.c_str(), text.size());
}

void Deliver(uint32_t seq, const std::string& api, const std::string& json) {
    DeliverRoomResult(seq, api, json);
}

}  // namespace

uint32_t KivoHallaShare::ShareRequest(const std::string& api,
                                      const std::string& params,
                                      const char* label) {
    if (!IsRoomParams(params))
        return AnswerInvalidParams(api, params, __func__);
    const uint32_t seq = GetNextSeq();
    const std::string tag = label;
    PostShareJob(seq, api, [seq, api, params, tag] {
        RoomRequest request = RewrittenRequest(seq, api, params);
        SendRoomRequest(request, "", "", ShareBody(request), RoomResultSpec{tag, nullptr, nullptr});
    });
    return seq;
}

uint32_t KivoHallaShare::ReadShare(const std::string& api, const std::string& params, bool list) {
    if (!IsJsonOrEmpty(params))
        return AnswerInvalidParams(api, params, __func__);
    const uint32_t seq = GetNextSeq();
    PostShareJob(seq, api, [this, seq, list] {
        const auto& serializer = list ? m_listSerializer : m_currentSerializer;
        if (serializer->LocalSeq() == 0) {
            Fetch(seq, false, list);
        } else if (list) {
            ReportShareList(seq);
        } else {
            ReportCurrentShare(seq);
        }
    });
    return seq;
}

uint32_t KivoHallaShare::GetShareList(uint32_t seq, bool compare) {
    return Fetch(seq, compare, true);
}

uint32_t KivoHallaShare::GetCurrentShare(uint32_t seq, bool compare) {
    return Fetch(seq, compare, false);
}

uint32_t KivoHallaShare::Fetch(uint32_t seq, bool compare, bool list) {
    const std::string api = list ? kGetShareList : kGetCurrentShare;
    PostShareJob(seq, api, [this, seq, compare, list] { FetchJob(seq, compare, list); });
    return seq;
}

void KivoHallaShare::FetchJob(uint32_t seq, bool compare, bool list) {
    const RoomRequest request = RewrittenRequest(seq, list ? kGetShareList : kGetCurrentShare, "");
    const std::string tag = list ? "share_GetShareList" : "share_GetCurrentShare";
    std::shared_ptr<KivoHallaSequenceSerializer> serializer =
        list ? m_listSerializer : m_currentSerializer;
    // The success step takes the fetched state into the cache and answers from
    // the cache under the name as called; failures go the usual way, under the
    // rewritten name, also for seq 0.
    RoomFamilyReplyJob reply = [this, request, tag, compare, list, serializer](
                                   uint32_t net_seq, std::shared_ptr<std::string> body,
                                   uint32_t error) {
        RoomReplyOutcome outcome = ReadRoomReply(tag, request.seq, net_seq, error, body);
        if (!outcome.success) {
            RoomAppErrorStep(tag, request.seq, net_seq, outcome);
            Deliver(request.seq, request.api, RoomErrorResult(outcome));
            return;
        }
        serializer->RemoteFetch(outcome.reply.GetContent(), compare);
        if (list)
            ReportShareList(request.seq);
        else
            ReportCurrentShare(request.seq);
    };
    const std::string body = ShareBody(request);
    RoomFamilySend(request.api, kivo::strutf8(body.c_str(), body.size()), reply);
}

void KivoHallaShare::ReportShareList(uint32_t seq) {
    if (seq == 0)
        return;
    std::shared_ptr<KivoHallaShareCache> cache = GetShareCache();
    std::vector<VariantMap> shares;
    for (const auto& entry : cache->m_shares)
        shares.push_back(GenerateShareJson(*entry.second));
    VariantMap data;
    data["share_list"] = shares;
    VariantMap answer = BuildRetJson(0);
    answer["data"] = data;
    Deliver(seq, kGetShareList, Written(answer));
}

void KivoHallaShare::ReportCurrentShare(uint32_t seq) {
    if (seq == 0)
        return;
    VariantMap data;
    data["id"] = GetShareCache()->m_currentShareID;
    VariantMap answer = BuildRetJson(0);
    answer["data"] = data;
    Deliver(seq, kGetCurrentShare, Written(answer));
}

}  // namespace KIVO
