// Datagram and ICMP socket objects and the socket factories, on loopback.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/socket/kivo_icmp_packet.h"
#include "base/socket/kivo_socket.h"
#include "base/socket/kivo_socket_factory.h"
#include "base/socket/kivo_udp_socket.h"
#include "base/tests/socket_test_support.h"

namespace {

using socket_test::IoTask;

int BoundUdp4(unsigned short* port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

struct UdpRecorder : CKIVOIUDPSocketSink {
    int creates = 0;
    struct Datagram {
        std::string data;
        std::string from;
        unsigned short port;
    };
    std::vector<Datagram> got;
    void OnCreate(bool success, unsigned short, CKIVOIUDPSocket*) override {
        creates += success ? 1 : 0;
    }
    void OnRecv(const void* data,
                int len,
                const char* fromIp,
                unsigned short fromPort,
                CKIVOIUDPSocket*) override {
        got.push_back({std::string(static_cast<const char*>(data), static_cast<size_t>(len)),
                       fromIp, fromPort});
    }
};

TEST(UdpSocket, LoopbackEchoShowsDottedSourceAndSkipsEmptyDatagrams) {
    IoTask io;
    unsigned short peerPort = 0;
    const int peer = BoundUdp4(&peerPort);
    UdpRecorder rec;
    CKIVOIUDPSocket* udp = nullptr;
    io.Run([&] {
        udp = KIVOCreateNoneProxyUDPSocket();
        udp->SetSink(&rec);
        ASSERT_TRUE(udp->Create(0, "", 0));
        EXPECT_EQ(1, rec.creates);
        EXPECT_EQ(4, udp->SendTo("127.0.0.1", peerPort, "ping", 4));
    });
    ASSERT_TRUE(socket_test::WaitReadable(peer));
    char buffer[64];
    sockaddr_in6 from{};
    socklen_t fromLen = sizeof(from);
    ASSERT_EQ(
        4, recvfrom(peer, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &fromLen));
    EXPECT_FALSE(socket_test::WaitReadable(peer, 100));  // one copy only
    sendto(peer, "", 0, 0, reinterpret_cast<sockaddr*>(&from), fromLen);
    sendto(peer, "pong", 4, 0, reinterpret_cast<sockaddr*>(&from), fromLen);
    ASSERT_TRUE(io.WaitFor([&] { return !rec.got.empty(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    io.Run([&] {
        ASSERT_EQ(1u, rec.got.size());
        EXPECT_EQ("pong", rec.got[0].data);
        EXPECT_EQ("127.0.0.1", rec.got[0].from);
        EXPECT_EQ(peerPort, rec.got[0].port);
        unsigned short local = 0;
        EXPECT_TRUE(udp->GetLocalAddr(&local));
        EXPECT_NE(0, local);
        EXPECT_TRUE(udp->Close());
        EXPECT_EQ(-1, udp->GetHandle());
        EXPECT_EQ(0, udp->SendTo("127.0.0.1", peerPort, "late", 4));
        delete udp;
    });
    close(peer);
}

TEST(UdpSocket, SendToV6NeedsADualStackSocket) {
    IoTask io;
    io.Run([&] {
        CKIVOUDPSocket udp;
        const long long v4 = kivosocket_create(false, false, 2);
        ASSERT_TRUE(udp.Attach(v4, 2));
        EXPECT_EQ(-1, udp.SendToV6("::1", 30, 9, "x", 1));
        EXPECT_EQ(v4, udp.Detach());
        EXPECT_FALSE(udp.Close());
        kivosocket_close(v4);
    });
}

TEST(UdpSocket, OffAnIoTaskNoSelections) {
    CKIVOUDPSocket udp;
    EXPECT_FALSE(udp.Create(0, "", 0));
    EXPECT_EQ(-1, udp.GetHandle());
    const long long h = kivosocket_create(false, false, 30);
    EXPECT_FALSE(udp.Attach(h, 30));
    EXPECT_FALSE(udp.SelectEvent(2, false));
    EXPECT_TRUE(udp.Close());
}

TEST(IcmpPacket, EchoRequestLayout) {
    std::vector<unsigned char> packet;
    ASSERT_TRUE(KivoBuildIcmpEcho(2, 0x1234, 0, 4, &packet));
    ASSERT_EQ(12u, packet.size());
    EXPECT_EQ(8, packet[0]);
    EXPECT_EQ(0, packet[1]);
    EXPECT_EQ(0x12, packet[4]);
    EXPECT_EQ(0x34, packet[5]);
    EXPECT_EQ(0, packet[6]);
    EXPECT_EQ(0, packet[7]);
    EXPECT_EQ(0, std::memcmp(packet.data() + 8, "xxxx", 4));
    // 0x0800 + 0x1234 + 0x0000 + 0x7878 * 2 = 0x10B24, folded 0x0B25, inverted.
    EXPECT_EQ(0xF4, packet[2]);
    EXPECT_EQ(0xDA, packet[3]);

    for (int payload : {0, 4, 5, 33}) {
        for (int family : {2, 30}) {
            ASSERT_TRUE(KivoBuildIcmpEcho(family, 0xBEEF, 7, payload, &packet));
            EXPECT_EQ(family == 2 ? 8 : 128, packet[0]);
            EXPECT_EQ(7, packet[7]);
            uint32_t sum = 0;
            for (size_t i = 0; i < packet.size(); i += 2) {
                sum += packet[i] << 8 | (i + 1 < packet.size() ? packet[i + 1] : 0);
            }
            while (sum >> 16) {
                sum = (sum & 0xFFFF) + (sum >> 16);
            }
            EXPECT_EQ(0xFFFFu, sum) << payload << " " << family;
        }
    }
    EXPECT_FALSE(KivoBuildIcmpEcho(5, 1, 1, 4, &packet));
    EXPECT_FALSE(KivoBuildIcmpEcho(2, 1, 1, -1, &packet));
}

struct IcmpRecorder : CKIVOIUDPSocketICMPSink {
    std::vector<std::string> from;
    void OnRecv(const char* fromIp, int reserved, int, CKIVOIUDPSocketICMP*) override {
        EXPECT_EQ(0, reserved);
        from.emplace_back(fromIp);
    }
};

TEST(IcmpSocket, LoopbackEcho) {
    IoTask io;
    IcmpRecorder rec;
    CKIVOIUDPSocketICMP* icmp = nullptr;
    bool created = false;
    int createErrno = 0;
    io.Run([&] {
        icmp = KIVOCreateNoneProxyUDPSocketICMP();
        icmp->SetSink(&rec);
        EXPECT_FALSE(icmp->Create(nullptr, 5));
        created = icmp->Create(nullptr, 2);
        createErrno = errno;
    });
    if (!created) {
        io.Run([&] { delete icmp; });
        if (createErrno == EACCES) {
            GTEST_SKIP() << "unprivileged ICMP sockets are not allowed here";
        }
        FAIL() << "ICMP socket: " << std::strerror(createErrno);
    }
    io.Run([&] {
        EXPECT_TRUE(icmp->SetTTL(64));
        EXPECT_EQ(12, icmp->SendEcho("127.0.0.1", 0, 4));
        EXPECT_EQ(12, icmp->SendEcho("127.0.0.1", 0, 4));
        EXPECT_EQ(-1, icmp->SendEcho(nullptr, 0, 4));
    });
    ASSERT_TRUE(io.WaitFor([&] { return rec.from.size() >= 2; }));
    io.Run([&] {
        EXPECT_EQ("127.0.0.1", rec.from[0]);
        EXPECT_TRUE(icmp->Close());
        delete icmp;
    });
}

TEST(SocketFactory, ProxySettingAndProxyAwareFactories) {
    KIVOSetGlobalProxyInfo(0, "proxy.example", 1080, "user", "secret");
    KIVOSetGlobalProxyInfo(0, "", 8080, nullptr, nullptr);
    KIVOProxyType type = -1;
    char* host = nullptr;
    char* user = nullptr;
    char* password = nullptr;
    unsigned short port = 0;
    KIVOGetGlobalProxyInfo(type, &host, &port, &user, &password);
    EXPECT_EQ(0, type);
    EXPECT_STREQ("proxy.example", host);
    EXPECT_EQ(8080, port);
    EXPECT_STREQ("user", user);
    EXPECT_STREQ("secret", password);
    KIVOGetGlobalProxyInfo(type, nullptr, nullptr, nullptr, nullptr);

    IoTask io;
    io.Run([&] {
        KIVOSetGlobalProxyInfo(1, nullptr, 3128, nullptr, nullptr);
        EXPECT_EQ(nullptr, KIVOCreateCnnTCPSocket());
        EXPECT_EQ(nullptr, KIVOCreateTCPListenSocket());
        EXPECT_EQ(nullptr, KIVOCreateUDPSocket());
        EXPECT_EQ(nullptr, KIVOCreateProxyCnnTCPSocket(2, "h", 1, nullptr, nullptr));
        CKIVOITCPCnnSocket* cnn = KIVOCreateNoneProxyCnnTCPSocket();
        EXPECT_NE(nullptr, cnn);
        delete cnn;
        KIVOSetGlobalProxyInfo(0, nullptr, 0, nullptr, nullptr);
        CKIVOITCPCnnSocket* again = KIVOCreateCnnTCPSocket();
        EXPECT_NE(nullptr, again);
        delete again;
        CKIVOITCPListenSocket* listen = KIVOCreateTCPListenSocket();
        EXPECT_NE(nullptr, listen);
        delete listen;
        delete KIVOCreateNoneProxyTCPListenSocket();
        delete KIVOCreateTCPSocket();
        delete KIVOCreateCombineTCPSocket();
        delete KIVOCreateCombineTCPSocket_MutilThread();
        delete KIVOCreateUDPSocket();
    });
}

}  // namespace
