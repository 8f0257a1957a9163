#include "datacenter/kernel/route/kivo_api_route.h"

#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {

KivoApiRoute::~KivoApiRoute() {
    handlers_.clear();
    requests_.clear();
    server_names_.clear();
}

uint32_t KivoApiRoute::RouteExecute(const std::string& api, const std::string& params) {
    auto it = handlers_.find(api);
    if (it == handlers_.end() || !it->second)
        return InvalidAPI(api, params);
    const uint32_t seq = it->second(api, params);
    HALLADC_INFO("RouteExecute, seq: %u, api: %s, params: %s", seq, api.c_str(),
                 MaskSecrets(params).c_str());
    return seq;
}

void KivoApiRoute::RegisterRouterFunction(const std::string& api, Handler handler) {
    handlers_[api] = std::move(handler);
}

uint32_t KivoApiRoute::InvalidAPI(const std::string& api, const std::string& params) {
    return AnswerInvalidApi(api, params);
}

void KivoApiRoute::SetApiNameMap(const std::string& api, const std::string& server_api) {
    if (api.empty() || server_api.empty())
        return;
    server_names_[api] = server_api;
}

const std::string& KivoApiRoute::GetServerApi(const std::string& api) {
    return server_names_[api];
}

}  // namespace KIVO
