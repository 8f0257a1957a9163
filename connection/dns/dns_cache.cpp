#include "connection/dns/dns_cache.h"

#include <algorithm>
#include <vector>

#include "base/log/kivo_log.h"
#include "connection/dns/dns_clock.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "DNSCache";

using EntryRef = std::map<std::string, DNSCacheEntry>::const_iterator;

struct SourceScan {
    EntryRef reached;
    bool has_reached = false;
    std::vector<EntryRef> untried, failed, handshake_failed;
};

DNSIPInfo ToInfo(EntryRef it) {
    DNSIPInfo info;
    info.ns_text = it->second.ns_text;
    info.sources = it->second.sources;
    info.ip = it->first;
    info.family = it->second.family;
    info.ns_number = it->second.ns_number;
    info.state = it->second.state;
    return info;
}

bool Contains(const std::vector<DNSIPInfo>& ips, const std::string& ip) {
    return std::any_of(ips.begin(), ips.end(),
                       [&](const DNSIPInfo& info) { return info.ip == ip; });
}

bool IsExpired(int64_t update_time, uint32_t ttl) {
    return update_time != 0 && update_time + static_cast<int64_t>(ttl) < DnsNowMs();
}

}  // namespace

DNSCache::DNSCache(const std::string& domain) : domain_(domain) {}

void DNSCache::SetBackupInfo(const std::string& backup_domain, const std::string& backup_ip) {
    backup_domain_ = backup_domain;
    backup_ip_ = backup_ip;
}

void DNSCache::UpdateLocalDNS(const DNSAddressList& addresses, uint32_t ttl_ms) {
    local_ttl_ = ttl_ms;
    local_update_time_ = DnsNowMs();
    int added = 0;
    for (const auto& address : addresses) {
        auto it = entries_.find(address.first);
        if (it != entries_.end()) {
            it->second.sources |= kDNSSourceLocal;
            continue;
        }
        DNSCacheEntry entry;
        entry.family = address.second;
        entry.sources = kDNSSourceLocal;
        entries_.emplace(address.first, entry);
        ++added;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSCache::UpdateLocalDNS] add new ip count %d",
              added);
}

void DNSCache::UpdateKivoNS(const DNSAddressList& addresses,
                            const std::string& text,
                            int number,
                            uint32_t ttl_ms) {
    ns_ttl_ = ttl_ms;
    ns_update_time_ = DnsNowMs();
    int added = 0;
    for (const auto& address : addresses) {
        auto it = entries_.find(address.first);
        const int bits = it == entries_.end() ? 0 : it->second.sources;
        if (bits == kDNSSourceKivoNS)
            continue;
        DNSCacheEntry entry;
        entry.family = address.second;
        entry.sources = bits | kDNSSourceKivoNS;
        entry.ns_text = text;
        entry.ns_number = number;
        entries_[address.first] = entry;
        ++added;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSCache::UpdateKivoNS] add new ip count %d",
              added);
}

bool DNSCache::IsLocalDNSExpired() const {
    return IsExpired(local_update_time_, local_ttl_);
}

bool DNSCache::IsKivoNSExpired() const {
    return IsExpired(ns_update_time_, ns_ttl_);
}

void DNSCache::AdjustLocalCount(uint32_t total, uint32_t& local_count) const {
    uint32_t local = 0, ns = 0;
    for (const auto& entry : entries_) {
        if (entry.second.sources & kDNSSourceLocal)
            ++local;
        if (entry.second.sources & kDNSSourceKivoNS)
            ++ns;
    }
    if (local < local_count)
        local_count = local;
    else if (ns < total - local_count)
        local_count = total - ns;
}

void DNSCache::GetDNSResult(uint32_t local_count, uint32_t ns_count, DNSData& result) const {
    result.backup_domain = backup_domain_;
    result.backup_ip = backup_ip_;
    const int64_t now = DnsNowMs();

    auto scan = [&](int mask) {
        SourceScan out;
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!(it->second.sources & mask))
                continue;
            switch (it->second.state) {
                case kDNSStateReached:
                    out.reached = it;
                    out.has_reached = true;
                    result.reached_recently = it->second.feedback_time + kReachedRecentlyMs >= now;
                    break;
                case kDNSStateUntried:
                    out.untried.push_back(it);
                    break;
                case kDNSStateConnectFailed:
                    out.failed.push_back(it);
                    break;
                case kDNSStateHandshakeFailed:
                    out.handshake_failed.push_back(it);
                    break;
                default:
                    break;
            }
        }
        return out;
    };

    SourceScan local, ns;
    if (local_count > 0) {
        local = scan(kDNSSourceLocal);
        if (local.has_reached) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSCache::GetDNSResult] get reached ip %s", local.reached->first.c_str());
            result.ips.push_back(ToInfo(local.reached));
            --local_count;
        }
    }
    if (ns_count > 0) {
        ns = scan(kDNSSourceKivoNS);
        if (ns.has_reached) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSCache::GetDNSResult] get reached ip %s", ns.reached->first.c_str());
            result.ips.push_back(ToInfo(ns.reached));
            --ns_count;
        }
    }

    auto take = [&](const std::vector<EntryRef>& local_list, const std::vector<EntryRef>& ns_list) {
        for (size_t i = 0; local_count > 0 && i < local_list.size(); ++i) {
            result.ips.push_back(ToInfo(local_list[i]));
            --local_count;
        }
        for (size_t i = 0; ns_count > 0 && i < ns_list.size(); ++i) {
            // A duplicate of a local address uses up its place.
            if (!Contains(result.ips, ns_list[i]->first))
                result.ips.push_back(ToInfo(ns_list[i]));
            --ns_count;
        }
    };
    if (local_count || ns_count)
        take(local.untried, ns.untried);
    if (local_count || ns_count)
        take(local.failed, ns.failed);
    if (local_count || ns_count)
        take(local.handshake_failed, ns.handshake_failed);
}

void DNSCache::IPFeedback(const std::string& ip, int type) {
    auto it = entries_.find(ip);
    if (it == entries_.end())
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSCache::IPFeedback] ip %s, type %d",
              ip.c_str(), type);
    it->second.feedback_time = DnsNowMs();
    switch (type) {
        case kDNSFeedbackConnectFailed:
            it->second.state = kDNSStateConnectFailed;
            break;
        case kDNSFeedbackHandshakeFailed:
            it->second.state = kDNSStateHandshakeFailed;
            break;
        case kDNSFeedbackReached:
            for (auto& entry : entries_) {
                if (entry.second.state == kDNSStateReached) {
                    entry.second.state = kDNSStateUntried;
                    break;
                }
            }
            it->second.state = kDNSStateReached;
            break;
        default:
            break;
    }
}

void DNSCache::ClearAddresses() {
    entries_.clear();
}

}  // namespace CONNECTION
}  // namespace KIVO
