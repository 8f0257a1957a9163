// The name-service address manager: how the three sources merge into groups,
// how failures and successes move it, and that it stays whole under
// concurrent readers, failers and a setter.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "connection/dns/kivo_ns_services.h"
#include "connection/tests/conn_log_capture.h"

namespace KIVO {
namespace CONNECTION {
namespace {

constexpr int kTCP = 0;
constexpr int kUDP = 1;

// Leaves `family` as the struct sets it; the one test that depends on it fills it in itself.
NameServerAddressInfo Entry(const std::string& ip, int protocol, int port = 53) {
    NameServerAddressInfo info;
    info.ip = ip;
    info.protocol = protocol;
    info.port = port;
    return info;
}

// "ip/U" or "ip/T" per entry, groups joined by " | ".
std::string Text(const std::vector<NameServerAddressInfo>& group) {
    std::string text;
    for (const auto& entry : group) {
        if (!text.empty())
            text += ",";
        // A protocol that is neither number prints as "/?", so a wrong value fails the comparison
        // instead of passing for TCP.
        text += entry.ip + (entry.protocol == kUDP ? "/U" : entry.protocol == kTCP ? "/T" : "/?");
    }
    return text;
}

// Every group, in order, by walking the manager with failures of the first
// entry of each group.
std::string Groups(KivoNSAddressManager* manager, int count) {
    // Each step reads the current group and then reports its first entry as failed, which moves
    // the manager on by one. The last group read is failed too, so the manager ends `count` steps
    // from where it began. A count one above the number of groups shows the wrap to the first.
    std::string text;
    for (int i = 0; i < count; ++i) {
        auto group = manager->GetCurrentAddressList();
        if (!text.empty())
            text += " | ";
        text += Text(group);
        // An empty group has no first entry to fail, so the walk ends here and a manager without
        // groups gives "".
        if (group.empty())
            break;
        manager->NameServiceRequestFailed(group[0]);
    }
    return text;
}

TEST(NSAddressManager, SourcesMergeIntoGroups) {
    // `groups` is the number of steps to walk, not the number of groups held: the first case holds
    // three and walks four, so its first group shows up twice.
    struct Case {
        const char* name;
        std::vector<NameServerAddressInfo> list;
        int source;
        int groups;
        const char* expected;
    };
    // For source 2 the first UDP entry stands alone, and UDP entry n is paired with TCP entry n-1:
    // u0, then u1 with t0, then u2 with t1. Sources 0 and 1 disregard the protocol given and build
    // both from the address, which is why TCP entries come out as "/U" there.
    const Case cases[] = {
        {"source 2 pairs UDP with TCP",
         {Entry("t0", kTCP), Entry("u0", kUDP), Entry("u1", kUDP), Entry("t1", kTCP),
          Entry("u2", kUDP)},
         2,
         4,
         "u0/U | u1/U,t0/T | u2/U,t1/T | u0/U"},
        {"source 2 with TCP only gives nothing", {Entry("t0", kTCP), Entry("t1", kTCP)}, 2, 1, ""},
        {"source 2 keeps unpaired UDP out",
         {Entry("a", kUDP), Entry("b", kUDP), Entry("c", kUDP), Entry("x", kTCP)},
         2,
         3,
         "a/U | b/U,x/T | a/U"},
        {"source 1 puts its first alone, then each over both",
         {Entry("a", kTCP), Entry("b", kTCP)},
         1,
         4,
         "a/U | a/U,a/T | b/U,b/T | a/U"},
        {"source 0 uses its first two",
         {Entry("a", kTCP), Entry("b", kTCP), Entry("c", kUDP)},
         0,
         3,
         "a/U,b/U | a/T,b/T | a/U,b/U"},
        {"source 0 with one entry", {Entry("a", kTCP)}, 0, 3, "a/U | a/T | a/U"},
        {"other sources store nothing", {Entry("a", kUDP)}, 3, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case, because a set replaces the list of its own source only and
        // the lists of earlier cases would stay in the walk.
        KivoNSAddressManager manager;
        manager.SetKivoNSServerAddress(c.list, c.source);
        EXPECT_EQ(c.expected, Groups(&manager, c.groups));
    }
}

TEST(NSAddressManager, TheBuiltInAddressesSayHowManyGroupsTheListHolds) {
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    KivoNSAddressManager manager;
    manager.SetKivoNSServerAddress({Entry("a", kTCP), Entry("b", kTCP)}, 0);
    // Two entries from source 0 make two groups, both over UDP and then both over TCP, hence the
    // 2.
    EXPECT_EQ(1, ConnLogCapture::Count("[KivoNSAddressManager::UpdateTotalAddressList] total list count 2"));
}

TEST(NSAddressManager, SourceTwoComesFirstThenOneThenZeroWhateverTheSetOrder) {
    for (bool reverse : {false, true}) {
        KivoNSAddressManager manager;
        const std::vector<int> order = reverse ? std::vector<int>{0, 1, 2} : std::vector<int>{2, 1, 0};
        for (int source : order)
            manager.SetKivoNSServerAddress({Entry("s" + std::to_string(source), kUDP)}, source);
        // Five groups and a sixth step for the wrap: source 2 gives one group, source 1 two
        // (alone, then over both protocols) and source 0 two (UDP, then TCP).
        EXPECT_EQ("s2/U | s1/U | s1/U,s1/T | s0/U | s0/T | s2/U", Groups(&manager, 6));
    }
}

TEST(NSAddressManager, TheLastSuccessIsForgottenOnlyByItsIpFailingOrASet) {
    KivoNSAddressManager manager;
    manager.SetKivoNSServerAddress({Entry("a", kUDP), Entry("b", kUDP), Entry("t", kTCP)}, 2);
    EXPECT_EQ("a/U", Text(manager.GetCurrentAddressList()));
    // "z" is in no list, yet it becomes the whole current group, with its own protocol and port.
    manager.NameServiceRequestSuccessed(Entry("z", kTCP, 99));
    EXPECT_EQ("z/T", Text(manager.GetCurrentAddressList()));
    ASSERT_EQ(1u, manager.GetCurrentAddressList().size());
    EXPECT_EQ(99, manager.GetCurrentAddressList()[0].port);
    // Another address failing leaves it; the same ip over another protocol
    // and port forgets it and moves on.
    manager.NameServiceRequestFailed(Entry("q", kUDP));
    EXPECT_EQ("z/T", Text(manager.GetCurrentAddressList()));
    // This does two things: it drops "z" and moves the index from the first group to the second.
    // Had it only dropped "z", "a/U" would be current again.
    manager.NameServiceRequestFailed(Entry("z", kUDP, 1));
    EXPECT_EQ("b/U,t/T", Text(manager.GetCurrentAddressList()));

    manager.NameServiceRequestSuccessed(Entry("z", kTCP));
    // The index stood on the second group and the new list has just one, so the set has to leave
    // an index that is valid for the new list as well as forget "z".
    manager.SetKivoNSServerAddress({Entry("a", kUDP)}, 2);
    EXPECT_EQ("a/U", Text(manager.GetCurrentAddressList()));
}

TEST(NSAddressManager, OnlyAFailureInTheCurrentGroupOverItsProtocolMovesTheIndex) {
    KivoNSAddressManager manager;
    manager.SetKivoNSServerAddress({Entry("a", kUDP), Entry("b", kUDP), Entry("t", kTCP)}, 2);
    manager.NameServiceRequestFailed(Entry("a", kTCP));  // same ip, other protocol
    EXPECT_EQ("a/U", Text(manager.GetCurrentAddressList()));
    // A late failure from a group that is not current must not skip the group now in use.
    manager.NameServiceRequestFailed(Entry("t", kTCP));  // a later group's entry
    EXPECT_EQ("a/U", Text(manager.GetCurrentAddressList()));
    manager.NameServiceRequestFailed(Entry("a", kUDP));
    EXPECT_EQ("b/U,t/T", Text(manager.GetCurrentAddressList()));
    // Any member of the current group counts, not just its first entry.
    manager.NameServiceRequestFailed(Entry("t", kTCP));  // wraps to the first group
    EXPECT_EQ("a/U", Text(manager.GetCurrentAddressList()));

    KivoNSAddressManager empty;
    // With no groups there is nothing to match or to wrap around, and the report must leave the
    // manager empty.
    empty.NameServiceRequestFailed(Entry("a", kUDP));
    EXPECT_TRUE(empty.GetCurrentAddressList().empty());
}

TEST(NSAddressManager, EntriesKeepFamilyAndPortOverEitherProtocol) {
    KivoNSAddressManager manager;
    NameServerAddressInfo v6 = Entry("::1", kTCP, 7000);
    v6.family = 30;
    // Source 1 puts its first entry out over UDP, so the protocol changes from the one given while
    // family and port have to be carried over.
    manager.SetKivoNSServerAddress({v6}, 1);
    auto group = manager.GetCurrentAddressList();
    ASSERT_EQ(1u, group.size());
    EXPECT_EQ(kUDP, group[0].protocol);
    EXPECT_EQ(30, group[0].family);
    EXPECT_EQ(7000, group[0].port);
}

TEST(NSAddressManager, ReadersAndFailersSeeWholeGroupsWhileASetterReplacesThem) {
    KivoNSAddressManager manager;
    const std::vector<NameServerAddressInfo> first{Entry("a", kUDP), Entry("b", kUDP),
                                                   Entry("t", kTCP)};
    const std::vector<NameServerAddressInfo> second{Entry("c", kUDP)};
    manager.SetKivoNSServerAddress(first, 2);
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // `i` is copied because the loop changes it while the threads run. Threads 0 and 2 also
        // report failures; 1 and 3 only read.
        threads.emplace_back([&, i] {
            while (!stop.load()) {
                auto group = manager.GetCurrentAddressList();
                const std::string text = Text(group);
                // These are all the groups the two lists can form. Any other text, an empty one
                // included, means a reader saw a list half replaced.
                if (!(text == "a/U" || text == "b/U,t/T" || text == "c/U"))
                    ++torn;
                if (!group.empty() && i % 2 == 0)
                    manager.NameServiceRequestFailed(group.back());
            }
        });
    }
    // Even rounds set the one-group list and odd rounds the two-group list, so the index often
    // stands past the end of the list that comes next.
    for (int round = 0; round < 2000; ++round)
        manager.SetKivoNSServerAddress(round % 2 ? first : second, 2);
    stop = true;
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(0, torn.load());
}

}  // namespace
}  // namespace CONNECTION
}  // namespace KIVO
