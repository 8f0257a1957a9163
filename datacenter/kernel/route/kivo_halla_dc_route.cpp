#include "datacenter/kernel/route/kivo_halla_dc_route.h"

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/reporter/kreporter.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/kernel/route/kivo_report_record.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {
namespace {

std::shared_ptr<kreporter::Reporter> CurrentReporter() {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    return impl ? impl->GetReporter() : nullptr;
}

void Report(const char* type, const std::string& api, const std::string& param) {
    if (std::shared_ptr<kreporter::Reporter> reporter = CurrentReporter())
        reporter->Report(BuildReportRecord(type, api, param), 0);
}

// Builds the texts only when a reporter will take the record.
void Report(const char* type, const char* api, const char* param) {
    if (std::shared_ptr<kreporter::Reporter> reporter = CurrentReporter())
        reporter->Report(BuildReportRecord(type, api, param), 0);
}

}  // namespace

KivoHallaDCRoute::~KivoHallaDCRoute() {
    result_slot_.Set({});
    notify_slot_.Set({});
    std::lock_guard<std::mutex> lock(routes_mutex_);
    routes_.clear();
}

std::string KivoHallaDCRoute::PrefixOf(const std::string& api) {
    const size_t slash = api.rfind('/');
    return slash == std::string::npos ? api : api.substr(0, slash);
}

void KivoHallaDCRoute::RegisterRoute(const std::string& prefix,
                                     std::shared_ptr<KivoApiRoute> route) {
    if (!route) {
        HALLADC_ERROR("RegisterRoute,  empty routeObject");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(routes_mutex_);
        routes_[prefix] = route;
    }
    route->RegisterRouterFunctions();
}

bool KivoHallaDCRoute::DeregisterRoute(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(routes_mutex_);
    return routes_.erase(prefix) != 0;
}

std::shared_ptr<KivoApiRoute> KivoHallaDCRoute::FindRoute(const std::string& prefix) const {
    std::lock_guard<std::mutex> lock(routes_mutex_);
    auto it = routes_.find(prefix);
    return it == routes_.end() ? nullptr : it->second;
}

void KivoHallaDCRoute::RegRouteCallbck(ResultCallback callback, void* context) {
    result_slot_.Set({std::move(callback), context});
}

void KivoHallaDCRoute::RegRouteNotify(NotifyCallback callback, void* context) {
    notify_slot_.Set({std::move(callback), context});
}

uint32_t KivoHallaDCRoute::RouteExecute(const std::string& api, const std::string& params) {
    if (api.empty())
        return InvalidAPI(api, params);
    Report("Execute", api, params);
    std::shared_ptr<KivoApiRoute> route = FindRoute(PrefixOf(api));
    if (!route)
        return InvalidAPI(api, params);
    return route->RouteExecute(api, params);
}

uint32_t KivoHallaDCRoute::InvalidAPI(const std::string& api, const std::string& params) {
    return AnswerInvalidApi(api, params);
}

void KivoHallaDCRoute::RouteCallbck(uint32_t seq, const char* api, const char* json) {
    if (!api)
        api = "";
    if (!json)
        json = "";
    const bool called = result_slot_.Call([&](const Registered<ResultCallback>& registered) {
        if (!registered.callback)
            return false;
        registered.callback(seq, api, json, registered.context);
        return true;
    });
    if (!called)
        return;
    HALLADC_INFO("RouteCallbck, seq: %u, api: %s, params: %s", seq, api, MaskSecrets(json).c_str());
    Report("Callbck", api, json);
}

void KivoHallaDCRoute::RouteNotify(const char* api, const char* json) {
    if (!api)
        api = "";
    if (!json)
        json = "";
    const bool called = notify_slot_.Call([&](const Registered<NotifyCallback>& registered) {
        if (!registered.callback)
            return false;
        registered.callback(api, json, registered.context);
        return true;
    });
    if (!called)
        return;
    HALLADC_INFO("RouteNotify,  api: %s, params: %s", api, MaskSecrets(json).c_str());
    Report("Notify", api, json);
}

}  // namespace KIVO
