// The name-service server addresses of three sources, merged into groups.
#include "base/log/kivo_log.h"
#include "connection/dns/kivo_ns_services.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "KivoNSAddrMgr";
// Same values as kKivoNSProtocolTCP and kKivoNSProtocolUDP.
constexpr int kTCP = 0;
constexpr int kUDP = 1;

// Works on a copy so the stored source list keeps its own protocol. Sources 1 and 0 go through
// here, so the protocol their entries came with plays no part in the groups.
NameServerAddressInfo Over(const NameServerAddressInfo& address, int protocol) {
    NameServerAddressInfo copy = address;
    copy.protocol = protocol;
    return copy;
}

}  // namespace

KivoNSAddressManager::KivoNSAddressManager() = default;

void KivoNSAddressManager::SetKivoNSServerAddress(
    const std::vector<NameServerAddressInfo>& addresses, int source) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[KivoNSAddressManager::SetKivoNSServerAddress] source %d, addresses count %d",
              source, static_cast<int>(addresses.size()));
    // The test also protects the index, as sources_ has three slots.
    if (source >= 0 && source <= 2)
        sources_[source] = addresses;
    UpdateTotalAddressList();
}

// Takes no lock itself; the caller holds mutex_. index_ and last_success_ are reset because they
// refer to the list being thrown away.
void KivoNSAddressManager::UpdateTotalAddressList() {
    total_.clear();
    index_ = 0;
    last_success_ = NameServerAddressInfo();

    std::vector<NameServerAddressInfo> udp;
    std::vector<NameServerAddressInfo> tcp;
    for (const auto& entry : sources_[2]) {
        if (entry.protocol == kUDP)
            udp.push_back(entry);
        else if (entry.protocol == kTCP)
            tcp.push_back(entry);
    }
    if (!udp.empty())
        total_.push_back({udp[0]});
    // With UDP addresses U0, U1, U2 and one TCP address T0 the groups are {U0} and {U1, T0}; U2
    // finds no partner and is left out. Without UDP addresses source 2 adds no group.
    for (size_t i = 1; i < udp.size() && i - 1 < tcp.size(); ++i)
        total_.push_back({udp[i], tcp[i - 1]});

    const auto& given = sources_[1];
    if (!given.empty()) {
        total_.push_back({Over(given[0], kUDP)});
        // Starts again at the first entry: A, B give {A udp}, {A udp, A tcp}, {B udp, B tcp}.
        for (const auto& entry : given)
            total_.push_back({Over(entry, kUDP), Over(entry, kTCP)});
    }

    const auto& fallback = sources_[0];
    if (!fallback.empty()) {
        // A single entry has no fallback[1] to pair with, so it forms two groups of one.
        if (fallback.size() == 1) {
            total_.push_back({Over(fallback[0], kUDP)});
            total_.push_back({Over(fallback[0], kTCP)});
        } else {
            total_.push_back({Over(fallback[0], kUDP), Over(fallback[1], kUDP)});
            total_.push_back({Over(fallback[0], kTCP), Over(fallback[1], kTCP)});
        }
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[KivoNSAddressManager::UpdateTotalAddressList] total list count %d",
                  static_cast<int>(total_.size()));
    }
}

std::vector<NameServerAddressInfo> KivoNSAddressManager::GetCurrentAddressList() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!last_success_.ip.empty())
        return {last_success_};
    if (total_.empty())
        return {};
    if (index_ >= total_.size())
        index_ = 0;
    return total_[index_];
}

// Needs mutex_ held. The empty test prevents a modulo by zero; with three groups, index 2 goes to
// 0.
void KivoNSAddressManager::Advance() {
    if (!total_.empty())
        index_ = static_cast<uint32_t>((index_ + 1) % total_.size());
}

// Only the current group counts, so a late failure from a group already left moves nothing, unless
// the new group holds the same address too.
void KivoNSAddressManager::NameServiceRequestFailed(const NameServerAddressInfo& address) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[KivoNSAddressManager::NameServiceRequestFailed] address %s, index %u, totalList "
              "size %d",
              address.ip.c_str(), index_, static_cast<int>(total_.size()));
    if (!last_success_.ip.empty() && address.ip == last_success_.ip) {
        last_success_ = NameServerAddressInfo();
        // The success left index_ alone, so this steps past the current group instead of trying it
        // again.
        Advance();
    } else if (index_ < total_.size()) {
        for (const auto& entry : total_[index_]) {
            if (entry.ip == address.ip && entry.protocol == address.protocol) {
                Advance();
                // One failure moves one group at most, even when the group lists the address
                // twice.
                break;
            }
        }
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[KivoNSAddressManager::NameServiceRequestFailed] next index %d",
              static_cast<int>(index_));
}

void KivoNSAddressManager::NameServiceRequestSuccessed(const NameServerAddressInfo& address) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[KivoNSAddressManager::NameServiceRequestSuccessed] address %s",
              address.ip.c_str());
    // Handed out alone from now on, until it fails or a source list is set.
    last_success_ = address;
}

}  // namespace CONNECTION
}  // namespace KIVO
