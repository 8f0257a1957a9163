#include "datacenter/kernel/route/kivo_invalid_api.h"

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/common/room_family_log.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {

void PostAnswer(uint32_t seq, const std::string& api, const std::string& json) {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    if (!impl)
        return;
    const bool posted = impl->PostToMainTask([seq, api, json] {
        KivoHallaDCImpl* owner = g_pImpl.load(std::memory_order_acquire);
        if (!owner)
            return;
        if (std::shared_ptr<KivoHallaDCRoute> router = owner->GetRouter())
            router->RouteCallbck(seq, api.c_str(), json.c_str());
    });
    if (!posted)
        HALLADC_ERROR("answer not queued, seq: %u, api: %s", seq, api.c_str());
}

uint32_t AnswerInvalidApi(const std::string& api, const std::string& params) {
    const uint32_t seq = GetNextSeq();
    HALLADC_ERROR("API ERROR Invalid API, seq: %u, api: %s, params: %s", seq, api.c_str(),
                  MaskSecrets(params).c_str());
    PostAnswer(seq, api, BuildRetJsonStr(-2));
    return seq;
}

uint32_t AnswerInvalidParams(const std::string& api,
                             const std::string& params,
                             const char* handler) {
    const uint32_t seq = GetNextSeq();
    HALLADC_LOG_AS(handler, kDCLogError, "API ERROR Invalid Params, seq: %u, api: %s, params: %s",
                   seq, api.c_str(), MaskSecrets(params).c_str());
    PostAnswer(seq, api, BuildRetJsonStr(-2));
    return seq;
}

}  // namespace KIVO
