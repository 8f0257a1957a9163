#include "datacenter/kernel/modules/cloud_disk/cloud_disk_request.h"

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/room/room_request_fields.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"

namespace KIVO {

uint32_t PostCloudDiskRequest(const std::string& api, const std::string& params, CloudDiskJob job) {
    if (!IsRoomParams(params))
        return AnswerInvalidParams(api, params, __func__);
    CloudDiskCall call;
    call.request.seq = GetNextSeq();
    call.request.api = api;
    call.request.params = params;
    if (!params.empty())
        call.params.SetContent(params.c_str());
    const uint32_t seq = call.request.seq;
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    if (!impl || !impl->PostToMainTask([call, job] { job(call); })) {
        HALLADC_ERROR("request not queued, seq: %u, api: %s", seq, api.c_str());
        PostAnswer(seq, api, BuildRetJsonStr(-6));
    }
    return seq;
}

std::string CallerSdkToken(const UTILS::KivoJsonParser& params) {
    if (!params.IsValid() || !params.HasMember("sdk_token"))
        return std::string();
    return static_cast<std::string>(params["sdk_token"]);
}

VariantMap CloudDiskCommonFields(const UTILS::KivoJsonParser& params) {
    VariantMap fields = RoomCommonFields();
    if (fields.empty())
        return fields;
    fields["verify_type"] = 3;
    // A caller's own token is the only one sent.
    if (!CallerSdkToken(params).empty())
        fields.erase("sdk_token");
    return fields;
}

std::string BuildCloudDiskBody(uint32_t seq,
                               const std::string& params,
                               VariantMap& fields,
                               bool log) {
    kivo::strutf8 body =
        BuildReqFromVariantMap(seq, params, fields, log, kSorvelGeneralCryptoIndex);
    return std::string(body.c_str(), body.size());
}

void RunCloudDiskRequestJob(const CloudDiskCall& call, const std::string& log_label) {
    VariantMap fields = CloudDiskCommonFields(call.params);
    const std::string body =
        BuildCloudDiskBody(call.request.seq, call.request.params, fields, true);
    SendRoomRequest(call.request, "", "", body, RoomResultSpec{log_label, nullptr, nullptr});
}

}  // namespace KIVO
