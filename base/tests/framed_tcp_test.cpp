// The framed TCP socket over a real loopback connection on an I/O task.
#include <fcntl.h>

#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/log/kivo_log.h"
#include "base/socket/kivo_combine_tcp_socket.h"
#include "base/socket/kivo_socket_factory.h"
#include "base/tests/socket_test_support.h"

namespace {

using socket_test::IoTask;
using socket_test::TcpPair;

std::mutex g_linesLock;
std::vector<std::string> g_lines;

int CaptureLine(esyslog_type, const char*, int, const char* text, int prefix) {
    std::lock_guard<std::mutex> hold(g_linesLock);
    g_lines.emplace_back(text + prefix);
    return 0;
}

const bool kHooked = (syslog_hook(CaptureLine), true);

bool Logged(const std::string& message) {
    std::lock_guard<std::mutex> hold(g_linesLock);
    for (const std::string& line : g_lines) {
        if (line.find(message) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Head of 4 bytes: the packet's total length, big-endian.
bool BigEndianLength(const void* data, unsigned len, unsigned* total) {
    if (len < 4) {
        return false;
    }
    const unsigned char* p = static_cast<const unsigned char*>(data);
    *total = static_cast<unsigned>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    return true;
}

bool RefuseAll(const void*, unsigned, unsigned*) {
    return false;
}

std::string Packet(unsigned total, char fill) {
    std::string p(total, fill);
    p[0] = static_cast<char>(total >> 24);
    p[1] = static_cast<char>(total >> 16);
    p[2] = static_cast<char>(total >> 8);
    p[3] = static_cast<char>(total);
    return p;
}

struct PacketRecorder : CKIVOICombineTCPSocketSink {
    std::vector<std::string> packets;
    int sends = 0;
    int closes = 0;
    void OnRecv(const void* packet, unsigned len, CKIVOICombineTCPSocket*) override {
        packets.emplace_back(static_cast<const char*>(packet), len);
    }
    void OnSend(CKIVOICombineTCPSocket*) override { ++sends; }
    void OnClose(CKIVOICombineTCPSocket*) override { ++closes; }
};

class FramedTcp : public ::testing::Test {
  protected:
    IoTask io_;
    TcpPair pair_;
    PacketRecorder rec_;
    CKIVOCombineTCPSocket* socket_ = nullptr;

    void Open(unsigned maxPacket, KIVOGetPacketLenFun fun = BigEndianLength) {
        io_.Run([&] {
            socket_ = static_cast<CKIVOCombineTCPSocket*>(KIVOCreateCombineTCPSocket());
            socket_->SetSink(&rec_);
            ASSERT_TRUE(socket_->SetPacketInfo(4, fun, maxPacket));
            ASSERT_TRUE(socket_->Attach(pair_.ours));
        });
    }
    ~FramedTcp() override {
        io_.Run([&] { delete socket_; });
    }
    void PeerSend(const std::string& bytes) {
        ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
                  send(pair_.peer, bytes.data(), bytes.size(), 0));
    }
    // Waits until the socket has taken everything sent so far.
    void Drained() {
        ASSERT_TRUE(io_.WaitFor([&] { return socket_->GetUnreadDataLen() == 0; }));
    }
};

TEST_F(FramedTcp, PacketInPiecesIsDeliveredOnceWhole) {
    Open(4096);
    const std::string packet = Packet(10, 'p');
    PeerSend(packet.substr(0, 3));
    Drained();
    PeerSend(packet.substr(3, 3));
    Drained();
    io_.Run([&] { EXPECT_TRUE(rec_.packets.empty()); });
    PeerSend(packet.substr(6, 4));
    ASSERT_TRUE(io_.WaitFor([&] { return rec_.packets.size() == 1; }));
    io_.Run([&] { EXPECT_EQ(packet, rec_.packets[0]); });

    // Two packets in one write come out as two.
    PeerSend(Packet(6, 'a') + Packet(4, 'b'));
    ASSERT_TRUE(io_.WaitFor([&] { return rec_.packets.size() == 3; }));
    io_.Run([&] {
        EXPECT_EQ(Packet(6, 'a'), rec_.packets[1]);
        EXPECT_EQ(Packet(4, 'b'), rec_.packets[2]);
        EXPECT_EQ(0, rec_.closes);
    });
}

TEST_F(FramedTcp, OversizedHeadClosesWithMaxPacketLenLine) {
    Open(4096);
    PeerSend(Packet(4, 0).replace(0, 4, std::string("\x00\x10\x00\x00", 4)));
    ASSERT_TRUE(io_.WaitFor([&] { return rec_.closes == 1; }));
    EXPECT_TRUE(Logged("m_pgetpklenfun m_uRecvPacketTotalLen[1048576] > MAX_PACKET_LEN[1048576]"));
    io_.Run([&] { EXPECT_TRUE(rec_.packets.empty()); });
}

TEST_F(FramedTcp, HeadBelowItsOwnLengthCloses) {
    Open(4096);
    PeerSend(std::string("\x00\x00\x00\x02", 4));
    ASSERT_TRUE(io_.WaitFor([&] { return rec_.closes == 1; }));
    EXPECT_TRUE(Logged("m_pgetpklenfun fail or m_uRecvPacketTotalLen[2] < m_uPacketHeadLen[4]"));
}

TEST_F(FramedTcp, RefusedHeadCloses) {
    Open(4096, RefuseAll);
    PeerSend("abcd");
    ASSERT_TRUE(io_.WaitFor([&] { return rec_.closes == 1; }));
    io_.Run([&] { EXPECT_TRUE(rec_.packets.empty()); });
}

TEST_F(FramedTcp, LargerPacketGrowsReceiveBuffer) {
    Open(4096);
    std::string packet = Packet(5000, 'q');
    packet[4999] = 'z';
    PeerSend(packet);
    ASSERT_TRUE(io_.WaitFor([&] { return rec_.packets.size() == 1; }));
    io_.Run([&] {
        EXPECT_EQ(packet, rec_.packets[0]);
        EXPECT_EQ(5128u, socket_->MaxRecvPacketSize());
    });
    EXPECT_TRUE(Logged("Reset m_uMaxRecvPacketSize[4096->5128]"));
}

TEST_F(FramedTcp, SendKeepsRemainderAndRefusesWhilePending) {
    Open(1024);
    // A small send buffer and a peer that does not read yet: the packet
    // cannot go out at once.
    int small = 4096;
    setsockopt(pair_.ours, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
    const std::string big = Packet(900000, 'b');
    const std::string next = Packet(16, 'n');
    io_.Run([&] {
        EXPECT_EQ(big.size(), socket_->Send(big.data(), static_cast<unsigned>(big.size())));
        EXPECT_EQ(900128u, socket_->MaxSendPacketSize());
        // Shrink the buffer again so the rest cannot go out on this call.
        int tiny = 4096;
        setsockopt(pair_.ours, SOL_SOCKET, SO_SNDBUF, &tiny, sizeof(tiny));
        EXPECT_EQ(0u, socket_->Send(next.data(), static_cast<unsigned>(next.size())));
    });
    // The peer reads everything: exactly the first packet arrives, then the
    // sink hears that it may send again.
    std::string got;
    std::vector<char> buffer(65536);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.size() < big.size() && std::chrono::steady_clock::now() < end) {
        if (socket_test::WaitReadable(pair_.peer, 100)) {
            const ssize_t n = recv(pair_.peer, buffer.data(), buffer.size(), 0);
            if (n > 0) {
                got.append(buffer.data(), static_cast<size_t>(n));
            }
        }
    }
    ASSERT_EQ(big.size(), got.size());
    EXPECT_TRUE(got == big);
    ASSERT_TRUE(io_.WaitFor([&] { return rec_.sends > 0; }));
    io_.Run([&] {
        EXPECT_EQ(next.size(), socket_->Send(next.data(), static_cast<unsigned>(next.size())));
    });
    ASSERT_TRUE(socket_test::WaitReadable(pair_.peer));
    EXPECT_EQ(16, recv(pair_.peer, buffer.data(), buffer.size(), 0));
}

TEST_F(FramedTcp, BadPacketsAndSettingsAreRefused) {
    Open(4096);
    io_.Run([&] {
        const std::string liar = Packet(12, 'l').substr(0, 10);
        EXPECT_EQ(0u, socket_->Send(liar.data(), static_cast<unsigned>(liar.size())));
        EXPECT_EQ(0u, socket_->Send(nullptr, 10));
        EXPECT_EQ(0u, socket_->Send("ab", 2));  // shorter than the head
        const std::string huge = Packet(MAX_PACKET_LEN, 'h');
        EXPECT_EQ(0u, socket_->Send(huge.data(), static_cast<unsigned>(huge.size())));

        CKIVOCombineTCPSocket fresh(false);
        EXPECT_FALSE(fresh.SetPacketInfo(0, BigEndianLength, 100));
        EXPECT_FALSE(fresh.SetPacketInfo(101, BigEndianLength, 100));
        EXPECT_FALSE(fresh.SetPacketInfo(4, nullptr, 100));
        EXPECT_TRUE(fresh.SetPacketInfo(100, BigEndianLength, 100));
        const std::string packet = Packet(8, 'x');
        CKIVOCombineTCPSocket unconfigured(true);
        EXPECT_EQ(0u, unconfigured.Send(packet.data(), 8));
    });
    EXPECT_TRUE(Logged("Send ulen[10] ,but len is error,why ???????????"));
    EXPECT_TRUE(Logged("Send ulen[1048576] > MAX_PACKET_LEN[1048576]"));
}

TEST_F(FramedTcp, PeerCloseReachesSink) {
    Open(4096);
    close(pair_.peer);
    pair_.peer = -1;
    ASSERT_TRUE(io_.WaitFor([&] { return rec_.closes == 1; }));
}

}  // namespace
