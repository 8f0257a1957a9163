// Routing overhead: one API call through the library router to its module's
// handler and back through the result callback, against a direct
// std::function call of the same handler and callback.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/route/kivo_api_route.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"

namespace {

const std::string kApi = "/bench_room/query";
const std::string kParams = "{\"room_id\":\"1234567890\",\"page\":1,\"size\":50}";
const char kAnswer[] = "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}";

uint32_t g_seq = 0;
uint64_t g_delivered = 0;

void CountResult(uint32_t, const char*, const char* json, void*) {
    g_delivered += json[0] == '{';
}

// Answers at once, as a reply job on the main task would.
class BenchModule : public KIVO::KivoApiRoute {
  public:
    void RegisterRouterFunctions() override {
        RegisterRouterFunction(kApi, [](const std::string& api, const std::string& params) {
            const uint32_t seq = ++g_seq + static_cast<uint32_t>(params.size() & 0);
            KIVO::KivoHallaDCImpl::Instance().GetRouter()->RouteCallbck(seq, api.c_str(), kAnswer);
            return seq;
        });
    }
};

void BM_RouteDispatch_Kivo(benchmark::State& state) {
    std::shared_ptr<KIVO::KivoHallaDCRoute> router = KIVO::KivoHallaDCImpl::Instance().GetRouter();
    router->RegisterRoute("/bench_room", std::make_shared<BenchModule>());
    router->RegRouteCallbck(&CountResult, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(router->RouteExecute(kApi, kParams));
    router->RegRouteCallbck(nullptr, nullptr);
    router->DeregisterRoute("/bench_room");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RouteDispatch_Kivo);

void BM_RouteDispatch_Ref(benchmark::State& state) {
    std::function<void(uint32_t, const char*, const char*, void*)> callback = &CountResult;
    std::function<uint32_t(const std::string&, const std::string&)> handler =
        [&callback](const std::string& api, const std::string& params) {
            const uint32_t seq = ++g_seq + static_cast<uint32_t>(params.size() & 0);
            callback(seq, api.c_str(), kAnswer, nullptr);
            return seq;
        };
    for (auto _ : state)
        benchmark::DoNotOptimize(handler(kApi, kParams));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RouteDispatch_Ref);

}  // namespace

BENCHMARK_MAIN();
