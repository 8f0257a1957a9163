// The agent's access-address book: groups with the backup group last, one
// walk per link kind, the link mode, and the refresh request at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/agent/net_agent_address_mgr.h"

namespace KIVO {
namespace CONNECTION {
namespace {

using Texts = std::vector<std::string>;

class CountingCallback : public INetAgentAddressMgrCallback {
  public:
    void OnNeedDispatch() override { ++calls; }
    int calls = 0;
};

NetAgentAddressGroup Group(const std::string& name, Texts quic, Texts tcp) {
    NetAgentAddressGroup group;
    group.name = name;
    group.quic_addresses = std::move(quic);
    group.tcp_addresses = std::move(tcp);
    return group;
}

std::string Address(NetAgentAddressMgr* manager, uint32_t kind) {
    NetAgentConnectAddress address = manager->GetConnectAddress(kind);
    return address.host.empty() ? "" : address.host + ":" + std::to_string(address.port);
}

TEST(NetAgentAddressMgr, BackupHostsBecomeTheLastGroupAndEmptyInputKeepsTheOld) {
    NetAgentAddressMgr manager;
    EXPECT_FALSE(manager.SetNetAgentAddress({}, {}));
    EXPECT_TRUE(manager.SetNetAgentAddress({}, {"h1", "h2"}));
    ASSERT_EQ(1u, manager.groups().size());
    EXPECT_EQ("hard_code_group", manager.groups()[0].name);
    EXPECT_EQ((Texts{"h1:8000", "h2:8000"}), manager.groups()[0].quic_addresses);
    EXPECT_EQ((Texts{"h1:8080", "h2:8080"}), manager.groups()[0].tcp_addresses);
    EXPECT_FALSE(manager.SetNetAgentAddress({}, {}));
    EXPECT_EQ(1u, manager.groups().size());
    EXPECT_TRUE(manager.SetNetAgentAddress({Group("g", {"a:1"}, {})}, {"h"}));
    ASSERT_EQ(2u, manager.groups().size());
    EXPECT_EQ("g", manager.groups()[0].name);
    EXPECT_EQ("hard_code_group", manager.groups()[1].name);
}

TEST(NetAgentAddressMgr, EachKindWalksItsOwnAddressesAndAsksForADispatchAtTheEnd) {
    NetAgentAddressMgr manager;
    CountingCallback callback;
    manager.SetCallback(&callback);
    manager.SetNetAgentAddress({Group("tcp only", {}, {"t1:1"}), Group("both", {"q1:2", "q2:3"}, {"t2:4"})},
                               {});
    EXPECT_EQ("q1:2", Address(&manager, kLinkKindQuic));
    EXPECT_EQ("t1:1", Address(&manager, kLinkKindMultiTCP));
    manager.AddressConnectFailed(kLinkKindQuic, "q1", kAddressFailConnect);
    EXPECT_EQ("q2:3", Address(&manager, kLinkKindQuic));
    EXPECT_EQ(0, callback.calls);
    manager.AddressConnectFailed(kLinkKindQuic, "q2:3", kAddressFailConnect);
    // Wrapped to the first group, once told; the other kind stays.
    EXPECT_EQ(1, callback.calls);
    EXPECT_EQ("q1:2", Address(&manager, kLinkKindQuic));
    EXPECT_EQ("t1:1", Address(&manager, kLinkKindMultiTCP));
    // A late report about an address left behind changes nothing.
    manager.AddressConnectFailed(kLinkKindQuic, "q2", kAddressFailHeartbeat);
    EXPECT_EQ(kLinkModeNone, manager.GetLinkMode());
    EXPECT_EQ("q1:2", Address(&manager, kLinkKindQuic));
    manager.UseNextGroupAddress(kLinkKindMultiTCP, "t1");
    EXPECT_EQ("t2:4", Address(&manager, kLinkKindMultiTCP));
}

TEST(NetAgentAddressMgr, FailuresAndSuccessesSetTheLinkMode) {
    struct Case {
        uint32_t reason;
        uint32_t mode;
    } cases[] = {{kAddressFailConnect, kLinkModeNone},
                 {kAddressFailHeartbeat, kLinkModeBoth},
                 {kAddressFailNextNode, kLinkModeNone}};
    for (const Case& c : cases) {
        NetAgentAddressMgr manager;
        manager.SetNetAgentAddress({Group("g", {"q:1", "q2:2"}, {"t:3"})}, {});
        manager.AddressConnectSuccess(kLinkKindQuic, "q");
        EXPECT_EQ(kLinkModeQuic, manager.GetLinkMode());
        manager.AddressConnectFailed(kLinkKindQuic, "q", c.reason);
        EXPECT_EQ(c.mode, manager.GetLinkMode());
        manager.AddressConnectSuccess(kLinkKindMultiTCP, "t:3");
        EXPECT_EQ(kLinkModeMultiTCP, manager.GetLinkMode());
        // A success about an address that is not current leaves the mode.
        manager.AddressConnectSuccess(kLinkKindQuic, "q:1");
        EXPECT_EQ(kLinkModeMultiTCP, manager.GetLinkMode());
    }
}

TEST(NetAgentAddressMgr, AKindWithoutAddressesGivesAnEmptyAddressAndAsksEveryTime) {
    NetAgentAddressMgr manager;
    CountingCallback callback;
    manager.SetCallback(&callback);
    manager.SetNetAgentAddress({Group("g", {}, {"t:1"}), Group("bad", {"nocolon", "h:0"}, {})},
                               {});
    EXPECT_EQ("", Address(&manager, kLinkKindQuic));
    EXPECT_EQ(0, callback.calls);  // the texts exist, they do not split
    manager.SetNetAgentAddress({Group("g", {}, {"t:1"})}, {});
    EXPECT_EQ("", Address(&manager, kLinkKindQuic));
    EXPECT_EQ("", Address(&manager, kLinkKindQuic));
    EXPECT_EQ(2, callback.calls);
    EXPECT_EQ("t:1", Address(&manager, kLinkKindMultiTCP));
}

}  // namespace
}  // namespace CONNECTION
}  // namespace KIVO
