// libFuzzer target of the DNS module's answers: the system resolver's
// entries and the name service's address sets, merged into a domain's cache
// with connection feedback in between, the way the DNS module does, then
// read as the module's answer. An answer holds at most the places asked
// for, each a known address, and at most one address counts as reached;
// the resolver's ordering keeps each address once and puts at most two
// IPv6 addresses before the IPv4 ones.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "connection/dns/dns_cache.h"
#include "connection/nameservice/ns_local_dns.h"

namespace {

using namespace KIVO::CONNECTION;

constexpr int kFamilies[] = {2, 30, 0};

DNSAddressList Addresses(FuzzedDataProvider& input) {
    DNSAddressList list;
    const size_t count = input.ConsumeIntegralInRange<size_t>(0, 8);
    for (size_t i = 0; i < count; ++i) {
        std::string ip = input.ConsumeRandomLengthString(24);
        list.emplace_back(std::move(ip), kFamilies[input.ConsumeIntegralInRange<int>(0, 2)]);
    }
    return list;
}

void CheckOrder(const DNSAddressList& entries) {
    unsigned duplicates = 0;
    const DNSAddressList ordered = OrderLocalAddresses(entries, &duplicates);
    std::set<std::string> seen;
    size_t leadingV6 = 0;
    bool v4Seen = false;
    for (const auto& entry : ordered) {
        if (entry.first.empty() || !seen.insert(entry.first).second)
            std::abort();
        if (entry.second == 2)
            v4Seen = true;
        else if (!v4Seen)
            ++leadingV6;
    }
    size_t named = 0;
    for (const auto& entry : entries)
        named += entry.first.empty() ? 0 : 1;
    if ((v4Seen && leadingV6 > 2) || ordered.size() + duplicates != named)
        std::abort();
}

void CheckAnswer(const DNSCache& cache, uint32_t local_count, uint32_t ns_count) {
    DNSData answer;
    cache.GetDNSResult(local_count, ns_count, answer);
    if (answer.ips.size() > static_cast<size_t>(local_count) + ns_count)
        std::abort();
    for (const DNSIPInfo& info : answer.ips) {
        auto it = cache.entries().find(info.ip);
        if (it == cache.entries().end() || it->second.state != info.state)
            std::abort();
    }
    size_t reached = 0;
    for (const auto& entry : cache.entries())
        reached += entry.second.state == kDNSStateReached ? 1 : 0;
    if (reached > 1)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    DNSCache cache("fuzz.example");
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange<int>(0, 4)) {
            case 0: {
                const DNSAddressList entries = Addresses(input);
                CheckOrder(entries);
                unsigned duplicates = 0;
                cache.UpdateLocalDNS(OrderLocalAddresses(entries, &duplicates),
                                     input.ConsumeIntegral<uint32_t>());
                break;
            }
            case 1: {
                const DNSAddressList addresses = Addresses(input);
                const std::string text = input.ConsumeRandomLengthString(16);
                cache.UpdateKivoNS(addresses, text, input.ConsumeIntegral<int>(),
                                   input.ConsumeIntegral<uint32_t>());
                break;
            }
            case 2: {
                // Feedback on an address the cache knows, or on any text.
                std::string ip = input.ConsumeRandomLengthString(24);
                if (!cache.entries().empty() && input.ConsumeBool()) {
                    auto it = cache.entries().begin();
                    std::advance(
                        it, input.ConsumeIntegralInRange<size_t>(0, cache.entries().size() - 1));
                    ip = it->first;
                }
                cache.IPFeedback(ip, input.ConsumeIntegralInRange<int>(0, 4));
                break;
            }
            case 3:
                cache.ClearAddresses();
                break;
            default: {
                const uint32_t total = input.ConsumeIntegralInRange<uint32_t>(0, 10);
                uint32_t local = input.ConsumeIntegralInRange<uint32_t>(0, total);
                cache.AdjustLocalCount(total, local);
                if (local > total)
                    std::abort();
                CheckAnswer(cache, local, total - local);
                break;
            }
        }
    }
    CheckAnswer(cache, 10, 0);
    CheckAnswer(cache, 0, 10);
    return 0;
}
