#include "connection/agent/net_agent_address_mgr.h"

#include "base/log/kivo_log.h"
#include "connection/accesshub/access_hub_address_groups.h"
#include "connection/agent/net_agent_settings.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "NetAgentAddr";
const std::vector<std::string> kNoAddresses;

}  // namespace

const char kHardCodeGroupName[] = "hard_code_group";

NetAgentAddressMgr::Position* NetAgentAddressMgr::PositionOf(uint32_t kind) {
    return kind == kLinkKindQuic ? &quic_ : kind == kLinkKindMultiTCP ? &tcp_ : nullptr;
}

const NetAgentAddressMgr::Position* NetAgentAddressMgr::PositionOf(uint32_t kind) const {
    return kind == kLinkKindQuic ? &quic_ : kind == kLinkKindMultiTCP ? &tcp_ : nullptr;
}

const std::vector<std::string>& NetAgentAddressMgr::AddressesOf(const NetAgentAddressGroup& group,
                                                                uint32_t kind) {
    if (kind == kLinkKindQuic)
        return group.quic_addresses;
    if (kind == kLinkKindMultiTCP)
        return group.tcp_addresses;
    return kNoAddresses;
}

const std::string* NetAgentAddressMgr::Current(uint32_t kind) const {
    const Position* position = PositionOf(kind);
    if (!position || position->group >= groups_.size())
        return nullptr;
    const auto& list = AddressesOf(groups_[position->group], kind);
    return position->address < list.size() ? &list[position->address] : nullptr;
}

bool NetAgentAddressMgr::SetNetAgentAddress(const std::vector<NetAgentAddressGroup>& groups,
                                            const std::vector<std::string>& backup_hosts) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[NetAgentAddressMgr::SetNetAgentAddress] groups size %d hard code size = %d",
              static_cast<int>(groups.size()), static_cast<int>(backup_hosts.size()));
    if (groups.empty() && backup_hosts.empty())
        return false;
    groups_ = groups;
    if (!backup_hosts.empty()) {
        const NetAgentSettings settings = GetNetAgentSettings();
        NetAgentAddressGroup backup;
        backup.name = kHardCodeGroupName;
        for (const auto& host : backup_hosts) {
            backup.quic_addresses.push_back(host + ":" + std::to_string(settings.backup_quic_port));
            backup.tcp_addresses.push_back(host + ":" + std::to_string(settings.backup_tcp_port));
        }
        groups_.push_back(std::move(backup));
    }
    link_mode_ = kLinkModeNone;
    quic_ = Position();
    tcp_ = Position();
    return true;
}

void NetAgentAddressMgr::CheckAddressAvailable(uint32_t kind) {
    Position* position = PositionOf(kind);
    if (!position)
        return;
    while (position->group < groups_.size()) {
        if (position->address < AddressesOf(groups_[position->group], kind).size())
            return;
        position->address = 0;
        ++position->group;
    }
    *position = Position();
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[NetAgentAddressMgr::CheckAddressAvailable] address is in the end");
    if (callback_)
        callback_->OnNeedDispatch();
}

NetAgentConnectAddress NetAgentAddressMgr::GetConnectAddress(uint32_t kind) {
    CheckAddressAvailable(kind);
    NetAgentConnectAddress address;
    const std::string* text = Current(kind);
    if (text) {
        std::string host;
        int32_t port = 0;
        if (GetAddressFromNode(*text, &host, &port)) {
            address.host = host;
            address.port = port;
        }
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[NetAgentAddressMgr::GetConnectAddress] type %d, ip %s", static_cast<int>(kind),
              address.host.c_str());
    return address;
}

bool NetAgentAddressMgr::CheckAddressValid(uint32_t kind, const std::string& address) const {
    if (kind != kLinkKindQuic && kind != kLinkKindMultiTCP)
        return true;
    const std::string* current = Current(kind);
    if (!current)
        return false;
    if (address.empty() || current->find(address) != std::string::npos)
        return true;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              kind == kLinkKindMultiTCP
                  ? "[NetAgentAddressMgr::CheckAddressValid] current mtcp index is not match"
                  : "[NetAgentAddressMgr::CheckAddressValid] current quic index is not match");
    return false;
}

void NetAgentAddressMgr::AddressConnectFailed(uint32_t kind,
                                              const std::string& address,
                                              uint32_t reason) {
    if (address.empty() || !CheckAddressValid(kind, address))
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[NetAgentAddressMgr::AddressConnectFailed] type %d, ip %s, reason %d",
              static_cast<int>(kind), address.c_str(), static_cast<int>(reason));
    link_mode_ = reason == kAddressFailHeartbeat ? kLinkModeBoth : kLinkModeNone;
    if (Position* position = PositionOf(kind)) {
        ++position->address;
        CheckAddressAvailable(kind);
    }
}

void NetAgentAddressMgr::AddressConnectSuccess(uint32_t kind, const std::string& address) {
    if (address.empty())
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[NetAgentAddressMgr::AddressConnectSuccess] type %d, ip %s", static_cast<int>(kind),
              address.c_str());
    if (CheckAddressValid(kind, address))
        link_mode_ = kind;
}

void NetAgentAddressMgr::UseNextGroupAddress(uint32_t kind, const std::string& address) {
    if (address.empty())
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentAddressMgr::UseNextGroupAddress] ip %s",
              address.c_str());
    if (!CheckAddressValid(kind, address))
        return;
    if (Position* position = PositionOf(kind)) {
        position->address = 0;
        ++position->group;
        CheckAddressAvailable(kind);
    }
}

}  // namespace CONNECTION
}  // namespace KIVO
