// Helpers shared by the DNS tests: a recording resolve-request callback,
// result builders for the stand-in name service, and pool set-up.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "connection/dns/dns_resolve_request_callback.h"
#include "connection/dns/kivo_ns_services.h"
#include "connection/pool/kivo_connection_thread_pool.h"

namespace dns_test {

using namespace KIVO::CONNECTION;

class RecordingCallback : public IDNSResolveRequestCallback {
  public:
    void OnLocalDNSResolveResult(const std::string& domain,
                                 const DNSAddressList& addresses) override {
        std::lock_guard<std::mutex> lock(mutex);
        local.emplace_back(domain, addresses);
    }
    void OnKivoNSInitResult(const NSAddressSet& http,
                            const NSAddressSet& https,
                            uint32_t ttl) override {
        std::lock_guard<std::mutex> lock(mutex);
        init.push_back({http, https});
        init_ttl = ttl;
    }
    void OnKivoNSInitServiceResult(const NSAddressSet&,
                                   const NSAddressSet&,
                                   const NSAddressSet& c,
                                   uint32_t) override {
        std::lock_guard<std::mutex> lock(mutex);
        service.push_back(c);
    }
    void OnKivoNSDomainResolveResult(const std::string& domain,
                                     const NSAddressSet& set,
                                     uint32_t ttl) override {
        std::lock_guard<std::mutex> lock(mutex);
        domains.emplace_back(domain, set);
        domain_ttl = ttl;
    }
    size_t LocalCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return local.size();
    }
    size_t DomainCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return domains.size();
    }
    size_t InitCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return init.size();
    }

    std::mutex mutex;
    std::vector<std::pair<std::string, DNSAddressList>> local;
    std::vector<std::pair<NSAddressSet, NSAddressSet>> init;
    std::vector<NSAddressSet> service;
    std::vector<std::pair<std::string, NSAddressSet>> domains;
    uint32_t init_ttl = 0;
    uint32_t domain_ttl = 0;
};

inline std::vector<NameServerAddressInfo> LoopbackServer() {
    NameServerAddressInfo server;
    server.ip = "127.0.0.1";
    server.port = 1;
    server.protocol = 1;
    return {server};
}

inline NSAddressSet Set(const std::string& text, const DNSAddressList& addresses, int number) {
    NSAddressSet set;
    set.text = text;
    set.addresses = addresses;
    set.number = number;
    return set;
}

inline std::shared_ptr<KivoNSDomainResolveResult> DomainResult(const DNSAddressList& addresses,
                                                               uint32_t ttl_ms = 60000) {
    auto result = std::make_shared<KivoNSDomainResolveResult>();
    result->set = Set("domain", addresses, 3);
    result->ttl_ms = ttl_ms;
    return result;
}

inline std::shared_ptr<KivoNSInitResult> InitResult(const DNSAddressList& http,
                                                    const DNSAddressList& https,
                                                    uint32_t ttl_ms = 60000) {
    auto result = std::make_shared<KivoNSInitResult>();
    result->http_set = Set("http", http, 1);
    result->https_set = Set("https", https, 2);
    result->service_sets[2] = Set("third", http, 9);
    result->ttl_ms = ttl_ms;
    result->strategy = 1;
    result->value = 4242;
    result->ns_addresses = LoopbackServer();
    return result;
}

// The pools as the data-centre library starts them.
inline void StartPools() {
    KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
}

}  // namespace dns_test
