#include "datacenter/kernel/modules/room/kivo_halla_conference.h"

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"

namespace KIVO {

KivoHallaConference::KivoHallaConference()
    : KivoApiStubRoute({"/room/attend", "/room/quit", "/room/end"}) {}

void KivoHallaConference::RegisterRouterFunctions() {
    KivoApiStubRoute::RegisterRouterFunctions();
    RegisterRouterFunction("/room/get_config",
                           [this](const std::string& api, const std::string& params) {
                               return GetConfig_Execute(api, params);
                           });
}

uint32_t KivoHallaConference::GetConfig_Execute(const std::string& api, const std::string& params) {
    if (!params.empty() && !UTILS::KivoJsonParser(params.c_str()).IsValid())
        return AnswerInvalidParams(api, params);
    const uint32_t seq = GetNextSeq();
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    impl.PostToMainTask([seq] { KivoHallaDCImpl::Instance().GetConfig(seq); });
    return seq;
}

}  // namespace KIVO
