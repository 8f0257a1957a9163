#include "datacenter/kernel/modules/room/room_request_pipeline.h"

#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/room/room_request_reply.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"

namespace KIVO {
namespace {

KivoHallaDCImpl* Impl() {
    return g_pImpl.load(std::memory_order_acquire);
}

}  // namespace

bool IsRoomParams(const std::string& params) {
    if (params.empty())
        return true;
    UTILS::KivoJsonParser json(params.c_str());
    if (!json.IsValid())
        return false;
    std::shared_ptr<rapidjson::Document> doc = json.GetDoc();
    return doc && doc->IsObject();
}

uint32_t PostRoomRequest(const char* handler,
                         const std::string& api,
                         const std::string& params,
                         const RoomRequestSpec& spec,
                         RoomMembershipOrder* order) {
    if (!IsRoomParams(params))
        return AnswerInvalidParams(api, params, handler);
    RoomRequest request;
    request.seq = GetNextSeq();
    request.api = api;
    request.params = params;
    KivoHallaDCImpl* impl = Impl();
    if (!impl)
        return request.seq;
    auto job = [request, spec, order] {
        if (order == nullptr) {
            RunRoomRequestJob(request, spec);
            return;
        }
        if (order->Busy()) {
            HALLADC_INFO("%s, seq: %u, follows the room call still out",
                         spec.result.log_tag.c_str(), request.seq);
        }
        order->Run([request, spec](RoomMembershipOrder::Done done) {
            RunRoomRequestJob(request, spec, std::move(done));
        });
    };
    if (!impl->PostToMainTask(std::move(job))) {
        HALLADC_ERROR("request not queued, seq: %u, api: %s", request.seq, api.c_str());
        PostAnswer(request.seq, api, BuildRetJsonStr(-6));
    }
    return request.seq;
}

std::string BuildRoomRequestBody(const RoomRequest& request, VariantMap& fields) {
    kivo::strutf8 body = BuildReqFromVariantMap(request.seq, request.params, fields, false,
                                                kSorvelGeneralCryptoIndex);
    return std::string(body.c_str(), body.size());
}

void RunRoomRequestJob(const RoomRequest& request,
                       const RoomRequestSpec& spec,
                       RoomAnsweredStep answered) {
    VariantMap fields = RoomCommonFields(spec.fields);
    const std::string body = BuildRoomRequestBody(request, fields);
    if (spec.before_send)
        spec.before_send(request);
    SendRoomRequest(request, spec.rest_path, spec.request_log_name, body, spec.result,
                    std::move(answered));
}

void SendRoomRequest(const RoomRequest& request,
                     const std::string& path,
                     const std::string& request_log_name,
                     const std::string& body,
                     const RoomResultSpec& result,
                     RoomAnsweredStep answered) {
    const std::string& rest_path = path.empty() ? request.api : path;
    if (!request_log_name.empty()) {
        HALLADC_INFO("%s, seq: %u, api:%s, content: %zu bytes", request_log_name.c_str(),
                     request.seq, rest_path.c_str(), body.size());
    }
    HttpReplyCallback reply = RoomReplyStep(request, result, std::move(answered));
    KivoHallaDCImpl* impl = Impl();
    std::shared_ptr<HallaConnectionCenter> connection =
        impl ? impl->GetConnectionCenter() : nullptr;
    if (!connection) {
        reply(0, nullptr, kConnectionNotStarted);
        return;
    }
    connection->HttpDispatchPost(rest_path, kivo::strutf8(body.c_str(), body.size()), reply);
}

HttpReplyCallback RoomReplyStep(const RoomRequest& request,
                                const RoomResultSpec& result,
                                RoomAnsweredStep answered) {
    return [request, result, answered](uint32_t net_seq, std::shared_ptr<std::string> body,
                                       uint32_t error) {
        KivoHallaDCImpl* impl = Impl();
        if (!impl)
            return;
        UTILS::CKivoQueueRunner::run_job(
            impl->GetRunner(),
            [request, result, answered, net_seq, body, error] {
                RoomResultStep(request, result, net_seq, body, error, answered);
            },
            impl->GetMainTask());
    };
}

void RoomResultStep(const RoomRequest& request,
                    const RoomResultSpec& result,
                    uint32_t net_seq,
                    const std::shared_ptr<std::string>& body,
                    uint32_t error,
                    const RoomAnsweredStep& answered) {
    RoomReplyOutcome outcome = ReadRoomReply(result.log_tag, request.seq, net_seq, error, body);
    if (outcome.success) {
        std::string text = result.on_success ? result.on_success(request, outcome.reply)
                                             : outcome.reply.GetContent();
        DeliverRoomResult(request.seq, request.api, text);
    } else {
        RoomAppErrorStep(result.log_tag, request.seq, net_seq, outcome);
        DeliverRoomResult(request.seq, request.api, RoomErrorResult(outcome));
        if (result.after_failure)
            result.after_failure(request, outcome.code);
    }
    if (answered)
        answered();
}

void DeliverRoomResult(uint32_t seq, const std::string& api, const std::string& json) {
    KivoHallaDCImpl* impl = Impl();
    if (!impl)
        return;
    if (std::shared_ptr<KivoHallaDCRoute> router = impl->GetRouter())
        router->RouteCallbck(seq, api.c_str(), json.c_str());
}

}  // namespace KIVO
