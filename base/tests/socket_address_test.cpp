// Socket and address functions over real loopback sockets.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/socket/kivo_nat64.h"
#include "base/socket/kivo_net.h"
#include "base/socket/kivo_sockaddr.h"
#include "base/socket/kivo_socket.h"
#include "base/tests/socket_test_support.h"

namespace {

// No test may send anything but to loopback.
const bool kNat64Off = (kivonet_setnat64enabled(false), true);

// True if the descriptor has data, a waiting connection, or an error or hang-up to report. Timeout
// and poll failure both give false, so a short wait also serves to check that nothing arrived.
bool WaitReadable(int fd, int ms = 2000) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) == 1;
}

// A plain IPv4 datagram socket on 127.0.0.1 with its chosen port.
int BoundUdp4(unsigned short* port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, which lets the kernel pick a free one; getsockname then
    // reads it back. The caller closes the descriptor.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

int ListenTcp4(unsigned short* port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    // The kernel completes connections into this backlog by itself, so a client can connect before
    // the test calls accept.
    listen(fd, 8);
    socklen_t len = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

using socket_test::ClosedPort;

TEST(AddressLookup, LiteralsNeedNoLookup) {
    // Families are reported as 2 for IPv4 and 30 for IPv6, whatever value AF_INET6 has on the
    // host. Compare against these numbers and not the system constants.
    struct Case {
        const char* text;
        int family;
    } cases[] = {{"10.1.2.3", 2}, {"127.0.0.1", 2}, {"::1", 30}, {"64:ff9b::c0a8:1", 30}};
    for (const Case& c : cases) {
        kivonet_addrlist list;
        char lookedUp = 0;
        kivo::strutf8 error;
        ASSERT_TRUE(kivonet_getaddrinfo(c.text, &list, &lookedUp, &error)) << c.text;
        EXPECT_EQ(1, list.count);
        EXPECT_STREQ(c.text, list.addrs[0].ip.c_str());
        EXPECT_EQ(c.family, list.addrs[0].family);
        EXPECT_EQ(0, lookedUp) << c.text;
    }
}

TEST(AddressLookup, NullHostIsEmptyDomain) {
    kivonet_addrlist list;
    // A stale count shows that the failing call clears the list instead of leaving it as it was.
    list.count = 7;
    char lookedUp = 0;
    kivo::strutf8 error;
    EXPECT_FALSE(kivonet_getaddrinfo(nullptr, &list, &lookedUp, &error));
    EXPECT_EQ(0, list.count);
    // The flag is set for a null host too, although there is no name to resolve.
    EXPECT_EQ(1, lookedUp);
    EXPECT_STREQ("domain is empty", error.c_str());
}

TEST(AddressLookup, LocalhostAddressesOnceEach) {
    kivonet_addrlist list;
    char lookedUp = 0;
    kivo::strutf8 error;
    if (!kivonet_getaddrinfo("localhost", &list, &lookedUp, &error)) {
        // AI_ADDRCONFIG may hide loopback-only families; the reason is given.
        EXPECT_FALSE(error.empty());
        GTEST_SKIP() << "resolver: " << error.c_str();
    }
    EXPECT_EQ(1, lookedUp);
    ASSERT_GE(list.count, 1);
    std::set<std::string> seen;
    for (int i = 0; i < list.count; ++i) {
        // insert reports false in `second` for a value already present, so a repeated address
        // fails here.
        EXPECT_TRUE(seen.insert(list.addrs[i].ip.c_str()).second) << list.addrs[i].ip.c_str();
        EXPECT_TRUE(list.addrs[i].family == 2 || list.addrs[i].family == 30);
    }
}

// A resolver result chain built in memory: 14 distinct addresses, each twice,
// with a foreign family in between.
struct FakeResults {
    // The nodes hold pointers into `addrs` and to each other, so neither vector may grow once they
    // are linked.
    std::vector<addrinfo> nodes;
    std::vector<sockaddr_storage> addrs;
    FakeResults() {
        for (int i = 0; i < 14; ++i) {
            for (int copy = 0; copy < 2; ++copy) {
                sockaddr_storage s{};
                if (i % 2 == 0) {
                    auto* a = reinterpret_cast<sockaddr_in*>(&s);
                    a->sin_family = AF_INET;
                    a->sin_addr.s_addr = htonl(0x0A000001 + i);
                } else {
                    auto* a = reinterpret_cast<sockaddr_in6*>(&s);
                    a->sin6_family = AF_INET6;
                    a->sin6_addr.s6_addr[0] = 0xfd;
                    a->sin6_addr.s6_addr[15] = static_cast<unsigned char>(i);
                }
                addrs.push_back(s);
            }
            // A family that is neither IPv4 nor IPv6; the collector has to pass over it without
            // ending the walk or using up a slot.
            sockaddr_storage unix{};
            unix.ss_family = AF_UNIX;
            addrs.push_back(unix);
        }
        // Linking waits until all 42 addresses are stored, because push_back may move the storage
        // and leave earlier pointers dangling. The nodes get their final size first for the same
        // reason.
        nodes.resize(addrs.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            nodes[i] = addrinfo{};
            nodes[i].ai_family = addrs[i].ss_family;
            nodes[i].ai_addr = reinterpret_cast<sockaddr*>(&addrs[i]);
            nodes[i].ai_next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
        }
    }
};

TEST(AddressLookup, CollectsTenDistinctInResolverOrder) {
    FakeResults fake;
    kivonet_addrlist list;
    kivonet_collect_addrinfo(&fake.nodes[0], &list);
    // Of the 14 distinct addresses the first ten are kept, steps 0 to 9. Step 9 is odd, so the
    // last entry is fd00::9.
    ASSERT_EQ(10, list.count);
    EXPECT_STREQ("10.0.0.1", list.addrs[0].ip.c_str());
    EXPECT_EQ(2, list.addrs[0].family);
    EXPECT_STREQ("fd00::1", list.addrs[1].ip.c_str());
    EXPECT_EQ(30, list.addrs[1].family);
    EXPECT_STREQ("fd00::9", list.addrs[9].ip.c_str());
}

TEST(AddressLookup, HostentCopiesAtMostTen) {
    // Sized once and not grown afterwards, so the pointers taken to its elements below stay valid.
    std::vector<in_addr> addrs(12);
    std::vector<char*> pointers;
    for (int i = 0; i < 12; ++i) {
        addrs[i].s_addr = htonl(0x0A000001 + i);
        pointers.push_back(reinterpret_cast<char*>(&addrs[i]));
    }
    // A hostent address list has no count; a null pointer marks its end.
    pointers.push_back(nullptr);
    hostent entry{};
    entry.h_addrtype = AF_INET;
    entry.h_length = 4;
    entry.h_addr_list = pointers.data();
    // Slot 0 receives the count and slots 1 to 10 the addresses. The twelfth slot keeps its fill
    // pattern, which shows that nothing is written past the limit of ten.
    unsigned list[12];
    std::fill(std::begin(list), std::end(list), 0xEEEEEEEEu);
    kivonet_collect_hostent(&entry, list);
    EXPECT_EQ(10u, list[0]);
    EXPECT_EQ(htonl(0x0A000001), list[1]);
    EXPECT_EQ(htonl(0x0A00000A), list[10]);
    EXPECT_EQ(0xEEEEEEEEu, list[11]);
}

TEST(AddressLookup, GetHostByNameForms) {
    char lookedUp = 0;
    // The result is the address in network byte order, held in an int. This form sets the lookup
    // flag even for a literal, whereas the _ex form below leaves it at 0 for the same text.
    EXPECT_EQ(static_cast<int>(inet_addr("10.1.2.3")),
              kivonet_gethostbyname("10.1.2.3", &lookedUp));
    EXPECT_EQ(1, lookedUp);
    EXPECT_EQ(0, kivonet_gethostbyname(nullptr, &lookedUp));

    // One slot for the count and ten for addresses, the most that the collector fills in.
    unsigned list[11] = {0};
    lookedUp = 0;
    EXPECT_TRUE(kivonet_gethostbyname_ex("10.1.2.3", list, &lookedUp));
    EXPECT_EQ(1u, list[0]);
    EXPECT_EQ(inet_addr("10.1.2.3"), list[1]);
    EXPECT_EQ(0, lookedUp);
    EXPECT_FALSE(kivonet_gethostbyname_ex(nullptr, list, &lookedUp));
    EXPECT_EQ(0u, list[0]);
    EXPECT_EQ(1, lookedUp);
    // localhost comes from the hosts file, not from the network.
    EXPECT_EQ(static_cast<int>(htonl(INADDR_LOOPBACK)),
              kivonet_gethostbyname("localhost", &lookedUp));
}

TEST(AddressText, ConversionsAndBadInput) {
    EXPECT_EQ(-1, kivonet_strtoip(nullptr));
    EXPECT_EQ(-1, kivonet_strtoip("not an address"));
    // Address integers are in network byte order, so the expected values go through htonl.
    EXPECT_EQ(static_cast<int>(htonl(0x7F000001)), kivonet_strtoip("127.0.0.1"));
    EXPECT_STREQ("127.0.0.1", kivonet_iptostr(static_cast<int>(htonl(0x7F000001))));
    EXPECT_EQ(nullptr, kivonet_strtoip_v4("::1"));
    EXPECT_EQ(nullptr, kivonet_strtoip_v6("1.2.3.4"));
    EXPECT_EQ(nullptr, kivonet_strtoip_v6(nullptr));
    // The address bytes come back in memory that the caller has to free. In ::1 the last of the 16
    // bytes is the one that is set.
    unsigned char* v6 = static_cast<unsigned char*>(kivonet_strtoip_v6("::1"));
    ASSERT_NE(nullptr, v6);
    EXPECT_EQ(1, v6[15]);
    std::free(v6);
    EXPECT_TRUE(kivonet_ipinnet(inet_addr("192.168.1.7"), inet_addr("255.255.255.0"),
                                inet_addr("192.168.1.0")));
    // These expected values hold on a little-endian host, where converting to or from network
    // order reverses the bytes.
    EXPECT_EQ(0x0807060504030201ULL, kivonet_hton64(0x0102030405060708ULL));
    EXPECT_EQ(0x0201, kivonet_hton16(0x0102));
    EXPECT_EQ(0x04030201u, kivonet_ntoh32(0x01020304u));
    kivonet_setwanip(1234);
    EXPECT_EQ(1234, kivonet_getwanip());
}

TEST(Nat64, OnlyGlobalAddressesAndOnlyWhenEnabled) {
    struct Case {
        const char* ip;
        bool global;
    } cases[] = {{"127.0.0.1", false},       {"10.9.9.9", false},    {"172.16.0.1", false},
                 {"172.31.255.1", false},    {"192.168.1.1", false}, {"100.64.0.1", false},
                 {"169.254.3.4", false},     {"0.1.2.3", false},     {"224.0.0.1", false},
                 {"255.255.255.255", false}, {"172.32.0.1", true},   {"100.128.0.1", true},
                 {"8.8.8.8", true},          {"192.169.0.1", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.global, kivonet_isglobalipv4(inet_addr(c.ip))) << c.ip;
    }
    // Pure checks only; nothing is sent while the setting is on.
    kivonet_setnat64enabled(true);
    EXPECT_TRUE(kivonet_nat64allowed("8.8.8.8"));
    EXPECT_FALSE(kivonet_nat64allowed("127.0.0.1"));
    EXPECT_FALSE(kivonet_nat64allowed("not-an-ip"));
    // The setting is shared by the whole process, and other tests send datagrams. The checks above
    // are EXPECTs, which do not leave the test on failure, so this line is still reached.
    kivonet_setnat64enabled(false);
    EXPECT_FALSE(kivonet_nat64allowed("8.8.8.8"));
}

TEST(Nat64, SourceShownAsDottedText) {
    // Mapped addresses and those under 64:ff9b:: carry an IPv4 address in their last 32 bits:
    // c0a8:a0b1 is c0=192, a8=168, a0=160, b1=177. A short group counts as 16 bits, so c0a8:1 ends
    // in 0.1. Other IPv6 addresses keep their own form.
    struct Case {
        const char* v6;
        const char* shown;
    } cases[] = {{"::ffff:127.0.0.1", "127.0.0.1"},
                 {"64:ff9b::c0a8:a0b1", "192.168.160.177"},
                 {"64:ff9b::c0a8:1", "192.168.0.1"},
                 {"64:ff9b::c0a8:101", "192.168.1.1"},
                 {"::1", "::1"},
                 {"fd00::5", "fd00::5"}};
    for (const Case& c : cases) {
        sockaddr_storage s{};
        auto* a = reinterpret_cast<sockaddr_in6*>(&s);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(4321);
        ASSERT_EQ(1, inet_pton(AF_INET6, c.v6, &a->sin6_addr));
        char text[64];
        unsigned short port = 0;
        kivo_sockaddr::SourceText(s, text, &port);
        EXPECT_STREQ(c.shown, text) << c.v6;
        // The port comes out in host order, although the structure holds it in network order.
        EXPECT_EQ(4321, port);
    }
}

TEST(SocketCreate, FamiliesAndOptions) {
    // 5 is neither of the two family numbers, so no socket is created. The calls below then show
    // what each function answers for the handle -1.
    EXPECT_EQ(-1, kivosocket_create_icmp(5));
    EXPECT_EQ(-1, kivosocket_create(true, false, 5));
    EXPECT_FALSE(kivosocket_isvalid(-1));
    EXPECT_FALSE(kivosocket_close(-1));
    EXPECT_EQ(0u, kivosocket_getunreaddatalen(-1));
    EXPECT_FALSE(kivosocket_setnodelay(-1, true));
    EXPECT_FALSE(kivosocket_setttl_icmp(-1, 5));
    int size = 0;
    EXPECT_FALSE(kivosocket_getsendbufsize(-1, &size));

    const long long h = kivosocket_create(true, true, 30);
    ASSERT_NE(-1, h);
    // Handles are 64-bit and -1 means none. Family 30 has to become the host's own AF_INET6.
    EXPECT_EQ(AF_INET6, kivo_sockaddr::SocketDomain(h));
    EXPECT_TRUE(kivosocket_setnodelay(h, true));
    EXPECT_TRUE(kivosocket_setsendbufsize(h, 65536));
    EXPECT_TRUE(kivosocket_getsendbufsize(h, &size));
    // Linux doubles the requested buffer size to cover its bookkeeping, so the value read back may
    // exceed the one set.
    EXPECT_GE(size, 65536);
    EXPECT_TRUE(kivosocket_close(h));

    const long long b = kivosocket_create_block(false, 500, 500);
    ASSERT_NE(-1, b);
    // This form takes no family argument and makes an IPv4 socket.
    EXPECT_EQ(AF_INET, kivo_sockaddr::SocketDomain(b));
    EXPECT_FALSE(kivosocket_joingroup(b, "not-a-group", "127.0.0.1"));
    EXPECT_FALSE(kivosocket_joingroup(b, "239.1.1.1", nullptr));
    EXPECT_TRUE(kivosocket_setmulticastttl(b, 1));
    kivosocket_close(b);
}

TEST(Datagram, BadArgumentsSendNothing) {
    unsigned short port = 0;
    // A real listening peer: if one of the calls below did send to this port, the datagram would
    // show up in the final wait.
    const int peer = BoundUdp4(&port);
    const long long h = kivosocket_create(false, false, 30);
    const char data[] = "ping";
    // A zero port, null or empty data, null address or bad handle gives 0. An unknown family or
    // text that is no address gives -1, as the calls further down show.
    EXPECT_EQ(0, kivosocket_sendto(h, 30, data, 4, "127.0.0.1", 0));
    EXPECT_EQ(0, kivosocket_sendto(h, 30, nullptr, 4, "127.0.0.1", port));
    EXPECT_EQ(0, kivosocket_sendto(h, 30, data, 0, "127.0.0.1", port));
    EXPECT_EQ(0, kivosocket_sendto(h, 30, data, 4, nullptr, port));
    EXPECT_EQ(0, kivosocket_sendto(-1, 30, data, 4, "127.0.0.1", port));
    EXPECT_EQ(-1, kivosocket_sendto(h, 7, data, 4, "127.0.0.1", port));
    EXPECT_EQ(-1, kivosocket_sendto(h, 30, data, 4, "no.such.text", port));
    EXPECT_EQ(0, kivosocket_v6_sendto(h, data, 4, "::1", 30, 0));
    // The ICMP variant answers -1 for null data too, where the plain one answers 0.
    EXPECT_EQ(-1, kivosocket_sendto_icmp(h, 2, nullptr, 4, "127.0.0.1", 0));
    EXPECT_EQ(-1, kivosocket_sendto_icmp(h, 30, data, 4, "127.0.0.1", 0));
    EXPECT_EQ(-1, kivosocket_sendto_icmp(h, 9, data, 4, "127.0.0.1", 0));
    char buffer[16];
    // Receiving follows the same split: 0 for a bad handle or null buffer in the plain form, -1
    // from the ICMP form.
    EXPECT_EQ(0, kivosocket_recvfrom(-1, buffer, sizeof(buffer), nullptr, nullptr));
    EXPECT_EQ(0, kivosocket_recvfrom(h, nullptr, 16, nullptr, nullptr));
    EXPECT_EQ(-1,
              kivosocket_recvfrom_icmp(h, buffer, sizeof(buffer), nullptr, nullptr, nullptr, 4));
    EXPECT_FALSE(WaitReadable(peer, 100));
    kivosocket_close(h);
    close(peer);
}

TEST(Datagram, DualStackEchoShowsDottedSource) {
    unsigned short peerPort = 0;
    const int peer = BoundUdp4(&peerPort);
    const long long h = kivosocket_create(false, false, 30);
    ASSERT_NE(-1, h);
    // The sending socket is IPv6, so the IPv4 target travels as a mapped address, and the peer
    // still sees an ordinary IPv4 datagram.
    EXPECT_EQ(5, kivosocket_sendto(h, 30, "hello", 5, "127.0.0.1", peerPort));
    ASSERT_TRUE(WaitReadable(peer));
    char got[16];
    sockaddr_in from{};
    socklen_t fromLen = sizeof(from);
    // The first send gave the sending socket a port of its own; `from` captures it and serves as
    // the target of the reply.
    ASSERT_EQ(5, recvfrom(peer, got, sizeof(got), 0, reinterpret_cast<sockaddr*>(&from), &fromLen));
    // Exactly one copy: no NAT64 duplicate for a loopback address.
    EXPECT_FALSE(WaitReadable(peer, 100));
    sendto(peer, "back", 4, 0, reinterpret_cast<sockaddr*>(&from), fromLen);
    ASSERT_TRUE(WaitReadable(static_cast<int>(h)));
    char text[64] = {0};
    unsigned short port = 0;
    char reply[16];
    EXPECT_EQ(4, kivosocket_recvfrom(h, reply, sizeof(reply), text, &port));
    EXPECT_STREQ("127.0.0.1", text);
    EXPECT_EQ(peerPort, port);

    // The IPv4-family form of v6_sendto goes the same way.
    EXPECT_EQ(3, kivosocket_v6_sendto(h, "abc", 3, "127.0.0.1", 2, peerPort));
    ASSERT_TRUE(WaitReadable(peer));
    EXPECT_EQ(3, recv(peer, got, sizeof(got), 0));
    kivosocket_close(h);
    close(peer);
}

TEST(Stream, ConnectSendRecvOverMappedLoopback) {
    unsigned short port = 0;
    const int listener = ListenTcp4(&port);
    const long long h = kivosocket_create(true, false, 30);
    ASSERT_TRUE(kivosocket_connect(h, "127.0.0.1", port));
    ASSERT_TRUE(WaitReadable(listener));
    const int server = accept(listener, nullptr, nullptr);
    ASSERT_GE(server, 0);
    // The socket does not block, so a true result from connect can mean that the connection is
    // still being set up. Waiting until it is writable makes sure the sends below can succeed.
    pollfd writable{static_cast<int>(h), POLLOUT, 0};
    ASSERT_EQ(1, poll(&writable, 1, 2000));
    // Null data and zero length both give 0 and put nothing on the stream, so the server then
    // reads exactly the four bytes of the valid send.
    EXPECT_EQ(0, kivosocket_send(h, nullptr, 4));
    EXPECT_EQ(0, kivosocket_send(h, "abcd", 0));
    EXPECT_EQ(4, kivosocket_send(h, "abcd", 4));
    char got[8];
    ASSERT_TRUE(WaitReadable(server));
    EXPECT_EQ(4, recv(server, got, sizeof(got), 0));
    send(server, "xyz", 3, 0);
    ASSERT_TRUE(WaitReadable(static_cast<int>(h)));
    // Asking for the unread length consumes nothing: the receive that follows still gets all three
    // bytes.
    EXPECT_EQ(3u, kivosocket_getunreaddatalen(h));
    EXPECT_EQ(3, kivosocket_recv(h, got, sizeof(got)));
    EXPECT_EQ(-1, kivosocket_recv(h, got, sizeof(got)));  // nothing there
    EXPECT_EQ(0, kivosocket_recv(h, nullptr, 8));
    close(server);
    close(listener);
    kivosocket_close(h);
}

TEST(Stream, UnparsableHostsAndBadHandles) {
    const long long h = kivosocket_create(true, false, 30);
    // Bad text, a null host and a bad handle all come back as plain false, so a caller cannot tell
    // them apart by the result.
    EXPECT_FALSE(kivosocket_connect(h, "not a host", 80));
    EXPECT_FALSE(kivosocket_connect(h, nullptr, 80));
    EXPECT_FALSE(kivosocket_connect(-1, "127.0.0.1", 80));
    EXPECT_FALSE(kivosocket_bind(h, "999.1.1.1", 0));
    EXPECT_FALSE(kivosocket_bind(-1, "127.0.0.1", 0));
    EXPECT_FALSE(kivosocket_listen(-1, 1));
    EXPECT_EQ(-1, kivosocket_accept(-1));
    kivosocket_close(h);
}

TEST(Stream, BindIpv4TextOnDualStackSocket) {
    const long long h = kivosocket_create(true, true, 30);
    // The IPv4 text has to be turned into its mapped form, because the socket belongs to the IPv6
    // family. Port 0 lets the kernel choose.
    ASSERT_TRUE(kivosocket_bind(h, "127.0.0.1", 0));
    ASSERT_TRUE(kivosocket_listen(h, 4));
    // The local address is read as sockaddr_in6, following the socket's family and not the text it
    // was bound with.
    sockaddr_in6 local{};
    socklen_t len = sizeof(local);
    getsockname(static_cast<int>(h), reinterpret_cast<sockaddr*>(&local), &len);
    // An IPv4 client, so a successful accept shows that the IPv6 listener really serves IPv4
    // peers.
    const long long c = kivosocket_create(true, false, 2);
    EXPECT_TRUE(kivosocket_connect(c, "127.0.0.1", ntohs(local.sin6_port)));
    ASSERT_TRUE(WaitReadable(static_cast<int>(h)));
    const long long a = kivosocket_accept(h);
    EXPECT_NE(-1, a);
    kivosocket_close(a);
    kivosocket_close(c);
    kivosocket_close(h);
}

TEST(Stream, RefusedPortFailsWithoutHanging) {
    const long long h = kivosocket_create(true, false, 30);
    // Refusal may show at once as false, or connect may return true and the error follows later.
    // Both outcomes are accepted.
    if (kivosocket_connect(h, "127.0.0.1", ClosedPort())) {
        pollfd p{static_cast<int>(h), POLLOUT, 0};
        ASSERT_EQ(1, poll(&p, 1, 2000));
        // poll reports error and hang-up bits even though just POLLOUT was asked for.
        EXPECT_TRUE(p.revents & (POLLERR | POLLHUP));
    }
    kivosocket_close(h);
}

TEST(Stream, FullSendBufferGivesZeroAndResetGivesNoSigpipe) {
    unsigned short port = 0;
    const int listener = ListenTcp4(&port);
    const long long h = kivosocket_create(true, false, 30);
    // Small buffers on both ends let the unread stream fill up quickly.
    kivosocket_setsendbufsize(h, 4096);
    ASSERT_TRUE(kivosocket_connect(h, "127.0.0.1", port));
    ASSERT_TRUE(WaitReadable(listener));
    const int server = accept(listener, nullptr, nullptr);
    int small = 4096;
    setsockopt(server, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    pollfd writable{static_cast<int>(h), POLLOUT, 0};
    ASSERT_EQ(1, poll(&writable, 1, 2000));
    std::vector<char> chunk(65536, 'x');
    int result = 1;
    // The server never reads, so the sends must stop being accepted at some point. The cap of
    // 10000 rounds, about 655 MB, keeps the loop finite if they do not.
    for (int i = 0; i < 10000 && result > 0; ++i) {
        result = kivosocket_send(h, chunk.data(), static_cast<unsigned>(chunk.size()));
    }
    // A full buffer is reported as 0, meaning try again later, and -1 is left for real failures.
    // errno still names the cause.
    EXPECT_EQ(0, result);
    EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);

    // Reset by the peer: sends fail with -1, and the process is still here.
    linger hard{1, 0};
    // Lingering switched on with a time of 0 makes close drop the connection with a reset instead
    // of the normal orderly end.
    setsockopt(server, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    close(server);
    // Cleared so that the loop runs at all; it goes on through 0 and stops at the first negative
    // result.
    result = 0;
    for (int i = 0; i < 200 && result >= 0; ++i) {
        result = kivosocket_send(h, chunk.data(), 16);
        // 0 here means that the buffer is still full and the reset has not taken effect yet. 200
        // rounds of 5 ms bound the wait at about one second.
        if (result == 0) {
            usleep(5000);
        }
    }
    // Writing to a reset connection raises SIGPIPE by default, which would end the process before
    // this check.
    EXPECT_EQ(-1, result);
    kivosocket_close(h);
    close(listener);
}

TEST(AddressInterfaces, LocalAndBroadcastAreConsistent) {
    const int local = kivonet_getlocalip();
    // 0 means that no suitable address was found, which is acceptable on a host with nothing but
    // loopback.
    if (local != 0) {
        EXPECT_NE(static_cast<int>(htonl(INADDR_LOOPBACK)), local);
    }
    // Marker values that show whether the call wrote its outputs.
    int ip = 0x11111111;
    int mask = 0x22222222;
    const int net = kivonet_getbroadcast(&ip, &mask);
    if (ip != 0x11111111) {
        EXPECT_EQ(ip & mask, net);
        EXPECT_TRUE(kivonet_ipinnet(ip, mask, net));
        EXPECT_NE(static_cast<int>(htonl(INADDR_LOOPBACK)), ip);
    } else {
        EXPECT_EQ(0x22222222, mask);  // nothing qualified: outputs untouched
    }
}

}  // namespace
