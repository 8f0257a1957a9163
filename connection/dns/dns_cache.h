// The addresses learned for one domain, from the system resolver and the name
// service, with the outcome of the last connection through each.
//
// No lock of its own: the DNS module holds its cache lock around every call.
// Shared (shared_ptr) between the module's tables and running operations.
// Nothing here reports an error; unknown addresses in feedback are ignored.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "connection/dns/kivo_dns_data.h"

namespace KIVO {
namespace CONNECTION {

struct DNSCacheEntry {
    int family = 0;
    int state = kDNSStateUntried;
    int sources = 0;
    std::string ns_text;
    int ns_number = 0;
    int64_t feedback_time = 0;
};

class DNSCache {
  public:
    // How long a reached address counts as reached recently.
    static constexpr int64_t kReachedRecentlyMs = 600000;

    explicit DNSCache(const std::string& domain);

    const std::string& GetDomain() const { return domain_; }
    void SetBackupInfo(const std::string& backup_domain, const std::string& backup_ip);

    // Merges one resolver answer; known addresses only gain the local bit.
    void UpdateLocalDNS(const DNSAddressList& addresses, uint32_t ttl_ms);
    // Merges one name-service set; addresses known only from the name
    // service keep their state, all others restart untried.
    void UpdateKivoNS(const DNSAddressList& addresses,
                      const std::string& text,
                      int number,
                      uint32_t ttl_ms);

    // A cache never updated from that source is not expired.
    bool IsLocalDNSExpired() const;
    bool IsKivoNSExpired() const;

    // Balances `total` answer places between the sources by what is known.
    void AdjustLocalCount(uint32_t total, uint32_t& local_count) const;
    // Fills the address list and backup fields of a zeroed record: reached
    // first, then untried, connect-failed, handshake-failed; local before
    // name-service within each group.
    void GetDNSResult(uint32_t local_count, uint32_t ns_count, DNSData& result) const;

    // type 1 could not connect, 2 handshake failed, 3 reached.
    void IPFeedback(const std::string& ip, int type);
    // Empties the table; TTLs, update times and backup info stay.
    void ClearAddresses();

    // For observers (tests, logs).
    const std::map<std::string, DNSCacheEntry>& entries() const { return entries_; }

  private:
    uint32_t local_ttl_ = 0;
    int64_t local_update_time_ = 0;
    uint32_t ns_ttl_ = 0;
    int64_t ns_update_time_ = 0;
    const std::string domain_;
    std::string backup_domain_;
    std::string backup_ip_;
    std::map<std::string, DNSCacheEntry> entries_;
};

}  // namespace CONNECTION
}  // namespace KIVO
