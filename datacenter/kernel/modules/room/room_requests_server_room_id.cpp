#include "datacenter/kernel/modules/room/room_requests_server_room_id.h"

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/room/room_request_pipeline.h"
#include "datacenter/kernel/result/kivo_json_escape.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {

std::string ServerRoomIdAnswer(const std::string& conference_id) {
    return "{\"ret\":{\"code\":0,\"message\":\"success\"}, \"data\": {\"server_room_id\": \"" +
           JsonEscape(conference_id) + "\"}}";
}

uint32_t AnswerServerRoomId(const char* handler,
                            const std::string& api,
                            const std::string& params) {
    // Any valid JSON is accepted: the parameters are never read.
    if (!params.empty() && !UTILS::KivoJsonParser(params.c_str()).IsValid())
        return AnswerInvalidParams(api, params, handler);
    const uint32_t seq = GetNextSeq();
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    if (!impl)
        return seq;
    const bool posted = impl->PostToMainTask([seq, api] {
        KivoHallaDCImpl* owner = g_pImpl.load(std::memory_order_acquire);
        if (!owner)
            return;
        std::shared_ptr<KivoHallaSettings> settings = owner->GetSettings();
        const std::string id = settings ? settings->GetCurrentConferenceID() : std::string();
        DeliverRoomResult(seq, api, ServerRoomIdAnswer(id));
    });
    if (!posted)
        HALLADC_ERROR("answer not queued, seq: %u, api: %s", seq, api.c_str());
    return seq;
}

}  // namespace KIVO
