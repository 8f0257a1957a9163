#include "datacenter/kernel/route/kivo_api_stub_route.h"

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"

namespace KIVO {

KivoApiStubRoute::KivoApiStubRoute(std::vector<std::string> names) : names_(std::move(names)) {}

void KivoApiStubRoute::RegisterRouterFunctions() {
    for (const std::string& name : names_) {
        RegisterRouterFunction(name, [this](const std::string& api, const std::string& params) {
            return StubExecute(api, params);
        });
    }
}

uint32_t KivoApiStubRoute::StubExecute(const std::string& api, const std::string& params) {
    if (!UTILS::KivoJsonParser(params.c_str()).IsValid())
        return AnswerInvalidParams(api, params);
    const uint32_t seq = GetNextSeq();
    HALLADC_WARN("API not available in this build, seq: %u, api: %s", seq, api.c_str());
    PostAnswer(seq, api, BuildRetJsonStr(-6));
    return seq;
}

}  // namespace KIVO
