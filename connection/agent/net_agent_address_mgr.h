// KIVO::CONNECTION::NetAgentAddressMgr: the address book of the net agent's
// links. It keeps the groups of the current dispatch result and, last, the
// group "hard_code_group" built from the backup hosts; walks the QUIC
// (kind 1) and multi-TCP (kind 2) addresses with positions of their own;
// moves on after failures and on the hub's request; remembers the link mode
// (0 none, 1 QUIC worked, 2 multi-TCP worked, 4 both after a heartbeat loss);
// and asks its callback for a fresh dispatch when a kind has run through all
// its addresses (the positions then start again at the first group).
//
// Threads: the agent's task only. Reports about an address that is not the
// current one of its kind (late or duplicate ones) change nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "connection/agent/kivo_net_agent_types.h"

namespace KIVO {
namespace CONNECTION {

class INetAgentAddressMgrCallback {
  public:
    virtual void OnNeedDispatch() = 0;

  protected:
    ~INetAgentAddressMgrCallback() = default;
};

// Link modes.
constexpr uint32_t kLinkModeNone = 0;
constexpr uint32_t kLinkModeQuic = 1;
constexpr uint32_t kLinkModeMultiTCP = 2;
constexpr uint32_t kLinkModeBoth = 4;

// Failure reasons of AddressConnectFailed.
constexpr uint32_t kAddressFailConnect = 0;
constexpr uint32_t kAddressFailHeartbeat = 1;
constexpr uint32_t kAddressFailNextNode = 2;

extern const char kHardCodeGroupName[];

struct NetAgentConnectAddress {
    std::string host;
    int32_t port = 0;
};

class NetAgentAddressMgr {
  public:
    NetAgentAddressMgr() = default;

    // False, changing nothing, when both lists are empty. Otherwise the
    // groups are replaced (backup hosts appended as "hard_code_group" with
    // the settings' backup ports) and every position and the mode restart.
    bool SetNetAgentAddress(const std::vector<NetAgentAddressGroup>& groups,
                            const std::vector<std::string>& backup_hosts);
    // Empty host and port 0 when the kind has no address anywhere.
    NetAgentConnectAddress GetConnectAddress(uint32_t kind);
    void AddressConnectSuccess(uint32_t kind, const std::string& address);
    void AddressConnectFailed(uint32_t kind, const std::string& address, uint32_t reason);
    void UseNextGroupAddress(uint32_t kind, const std::string& address);
    // Whether a report is about the current address of that kind: the text
    // is empty or occurs in it. Other kinds: true.
    bool CheckAddressValid(uint32_t kind, const std::string& address) const;
    void CheckAddressAvailable(uint32_t kind);
    uint32_t GetLinkMode() const { return link_mode_; }
    void SetCallback(INetAgentAddressMgrCallback* callback) { callback_ = callback; }

    const std::vector<NetAgentAddressGroup>& groups() const { return groups_; }

  private:
    struct Position {
        uint32_t group = 0;
        uint32_t address = 0;
    };
    Position* PositionOf(uint32_t kind);
    const Position* PositionOf(uint32_t kind) const;
    static const std::vector<std::string>& AddressesOf(const NetAgentAddressGroup& group,
                                                       uint32_t kind);
    const std::string* Current(uint32_t kind) const;

    uint32_t link_mode_ = kLinkModeNone;
    Position quic_;
    Position tcp_;
    std::vector<NetAgentAddressGroup> groups_;
    INetAgentAddressMgrCallback* callback_ = nullptr;
};

}  // namespace CONNECTION
}  // namespace KIVO
