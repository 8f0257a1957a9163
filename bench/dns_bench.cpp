// Cached lookups of "localhost" through the DNS module (Kivo) against the
// system resolver's getaddrinfo of the same name (Ref); items are lookups.
#include <netdb.h>
#include <sys/socket.h>

#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "base/log/kivo_log.h"
#include "connection/dns/dns_impl.h"
#include "connection/pool/kivo_connection_thread_pool.h"

namespace {

constexpr int kLookups = 100000;

void BM_DnsResolveCached_Kivo(benchmark::State& state) {
    syslog_setlevel(kivolog_error);
    syslog_setlevel_ex(1, kivolog_error);
    KIVO::CONNECTION::KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
    auto dns = std::make_unique<KIVO::CONNECTION::DNSImpl>();
    dns->Init();
    if (dns->DNSResolve("localhost", 2000, false).ips.empty()) {
        state.SkipWithError("localhost did not resolve");
        return;
    }
    for (auto _ : state) {
        KIVO::CONNECTION::DNSData data = dns->DNSResolve("localhost", 2000, false);
        benchmark::DoNotOptimize(data.ips.data());
    }
    state.SetItemsProcessed(state.iterations());
    dns->UnInit();
}
BENCHMARK(BM_DnsResolveCached_Kivo)->Iterations(kLookups);

void BM_DnsResolveCached_Ref(benchmark::State& state) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    for (auto _ : state) {
        addrinfo* result = nullptr;
        if (getaddrinfo("localhost", nullptr, &hints, &result) != 0) {
            state.SkipWithError("localhost did not resolve");
            return;
        }
        benchmark::DoNotOptimize(result);
        freeaddrinfo(result);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DnsResolveCached_Ref)->Iterations(kLookups);

}  // namespace

BENCHMARK_MAIN();
