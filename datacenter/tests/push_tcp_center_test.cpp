// The push TCP centre on a real I/O task against loopback peers.
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/tests/socket_test_support.h"
#include "datacenter/kernel/modules/push/halla_package_coder.h"
#include "datacenter/kernel/modules/push/halla_tcp_center.h"
#include "datacenter/kernel/modules/push/push_log.h"
#include "service.access.general.pb.h"

namespace {

using KIVO::HallaPackageCoder;
using KIVO::HallaTcpCenter;

class TcpCenter : public ::testing::Test {
  protected:
    socket_test::IoTask io_;
    unsigned short port_ = 0;
    int listener_ = socket_test::ListenLoopback(&port_);
    std::unique_ptr<HallaTcpCenter> center_;
    // Touched on the I/O task only.
    std::vector<bool> connects_;
    int closes_ = 0;
    std::vector<std::string> received_;

    void SetUp() override {
        io_.Run([this] {
            center_.reset(new HallaTcpCenter());
            center_->Init([this](bool ok) { connects_.push_back(ok); }, [this] { ++closes_; });
        });
    }
    void TearDown() override {
        io_.Run([this] {
            center_->UnInit();
            center_.reset();
        });
        close(listener_);
    }

    // Connects to the listener and returns the accepted peer.
    int ConnectedPeer(const std::vector<std::string>& addresses = {"127.0.0.1"}) {
        io_.Run([&] { center_->Connect(addresses, port_); });
        if (!socket_test::WaitReadable(listener_, 5000)) {
            return -1;
        }
        const int peer = accept(listener_, nullptr, nullptr);
        EXPECT_TRUE(io_.WaitFor([this] { return !connects_.empty(); }));
        return peer;
    }
    std::string Frame(unsigned cmd, const std::string& body) {
        return *HallaPackageCoder().Pack(cmd, body);
    }
    void PeerSend(int peer, const std::string& data) {
        ASSERT_EQ(static_cast<ssize_t>(data.size()),
                  send(peer, data.data(), data.size(), MSG_NOSIGNAL));
    }
    bool PeerSeesEof(int peer) {
        char buffer[256];
        while (socket_test::WaitReadable(peer, 5000)) {
            if (recv(peer, buffer, sizeof(buffer), 0) <= 0) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(TcpCenter, EmptyListFailsAtOnce) {
    io_.Run([this] {
        center_->Connect({}, port_);
        EXPECT_EQ(std::vector<bool>{false}, connects_);
    });
}

TEST_F(TcpCenter, RefusedAndUnstartableAddressesAreSkipped) {
    // 127.0.0.2 refuses (the listener holds 127.0.0.1 only); "no-address"
    // cannot even start an attempt.
    const int peer = ConnectedPeer({"127.0.0.2", "no-address", "127.0.0.1"});
    ASSERT_GE(peer, 0);
    io_.Run([this] {
        EXPECT_EQ(std::vector<bool>{true}, connects_);
        EXPECT_TRUE(center_->isConnect());
    });
    close(peer);
}

TEST_F(TcpCenter, EveryAddressFailingGivesOneFalse) {
    io_.Run([this] { center_->Connect({"no-address", "127.0.0.2", "127.0.0.3"}, port_); });
    ASSERT_TRUE(io_.WaitFor([this] { return !connects_.empty(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    io_.Run([this] {
        EXPECT_EQ(std::vector<bool>{false}, connects_);
        EXPECT_FALSE(center_->isConnect());
    });
    io_.Run([this] {
        connects_.clear();
        center_->Connect({"no-address"}, port_);
        EXPECT_EQ(std::vector<bool>{false}, connects_);
    });
}

// The push channel's lines as "<level> <text>".
std::vector<std::string>* g_push_lines = nullptr;
void KeepPushLine(int level, const char*, int, const char* text) {
    if (g_push_lines)
        g_push_lines->push_back(std::to_string(level) + " " + text);
}

TEST_F(TcpCenter, SendFramesTheMessage) {
    std::vector<std::string> lines;
    io_.Run([&] {
        g_push_lines = &lines;
        KIVO::PUSH::SetPushLogObserver(&KeepPushLine);
        protocol::LogoutReq logout;
        EXPECT_EQ(7000003, center_->Send(103, &logout));
        EXPECT_EQ(KIVO::kPushSerializeFailed, center_->Send(103, nullptr));
        KIVO::PUSH::SetPushLogObserver(nullptr);
        g_push_lines = nullptr;
    });
    // Both failures are errors of the send.
    EXPECT_EQ(lines, (std::vector<std::string>{"4 Send, cmd: 103, tcp send error, code: 7000003",
                                               "4 Send, cmd: 103, serialize error"}));
    const int peer = ConnectedPeer();
    ASSERT_GE(peer, 0);
    io_.Run([this] {
        protocol::LogoutReq logout;
        EXPECT_EQ(0, center_->Send(103, &logout));
        protocol::LoginReq login;
        login.set_productid(2);
        EXPECT_EQ(0, center_->Send(100, &login));
    });
    std::string got;
    char buffer[256];
    while (got.size() < 32 + 34 && socket_test::WaitReadable(peer)) {
        const ssize_t n = recv(peer, buffer, sizeof(buffer), 0);
        ASSERT_GT(n, 0);
        got.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_EQ(Frame(103, "") + Frame(100, std::string("\x08\x02", 2)), got);
    close(peer);
}

TEST_F(TcpCenter, HandlersRunInOrderAndUnknownCommandsAreDropped) {
    io_.Run([this] {
        center_->RegisterHandler(101,
                                 [this](const std::string& b) { received_.push_back("1:" + b); });
        center_->RegisterHandler(101,
                                 [this](const std::string& b) { received_.push_back("2:" + b); });
        center_->RegisterHandler(1,
                                 [this](const std::string& b) { received_.push_back("hb:" + b); });
    });
    const int peer = ConnectedPeer();
    ASSERT_GE(peer, 0);
    PeerSend(peer, Frame(200, "nobody") + Frame(101, "msg") + Frame(1, ""));
    ASSERT_TRUE(io_.WaitFor([this] { return received_.size() == 3; }));
    io_.Run([this] {
        EXPECT_EQ((std::vector<std::string>{"1:msg", "2:msg", "hb:"}), received_);
        center_->DeregisterHandler(101);
        center_->DeregisterHandler(55);
        received_.clear();
    });
    PeerSend(peer, Frame(101, "gone") + Frame(1, "x"));
    ASSERT_TRUE(io_.WaitFor([this] { return received_.size() == 1; }));
    io_.Run([this] {
        EXPECT_EQ(std::vector<std::string>{"hb:x"}, received_);
        EXPECT_TRUE(center_->isConnect());
        EXPECT_EQ(0, closes_);
    });
    close(peer);
}

TEST_F(TcpCenter, StreamErrorClosesTheConnection) {
    struct Case {
        const char* name;
        std::string garbage;
    };
    std::string oversize = Frame(101, "");
    const uint32_t huge = 0xFFFFFFF0u;
    std::memcpy(&oversize[20], &huge, 4);
    const Case cases[] = {{"bad magic", std::string(40, 'z')}, {"oversize body", oversize}};
    for (const Case& c : cases) {
        io_.Run([this] {
            connects_.clear();
            closes_ = 0;
            received_.clear();
            center_->RegisterHandler(101, [this](const std::string& b) { received_.push_back(b); });
        });
        const int peer = ConnectedPeer();
        ASSERT_GE(peer, 0) << c.name;
        PeerSend(peer, Frame(101, "good") + c.garbage);
        ASSERT_TRUE(io_.WaitFor([this] { return closes_ > 0; })) << c.name;
        io_.Run([this, &c] {
            EXPECT_EQ(std::vector<std::string>{"good"}, received_) << c.name;
            EXPECT_EQ(1, closes_) << c.name;
            EXPECT_FALSE(center_->isConnect()) << c.name;
            center_->DeregisterHandler(101);
        });
        EXPECT_TRUE(PeerSeesEof(peer)) << c.name;
        close(peer);
    }
}

TEST_F(TcpCenter, UnfinishedFrameOfAClosedConnectionIsForgotten) {
    io_.Run([this] {
        center_->RegisterHandler(7, [this](const std::string& b) { received_.push_back(b); });
    });
    int peer = ConnectedPeer();
    ASSERT_GE(peer, 0);
    PeerSend(peer, Frame(7, "unfinished").substr(0, 20));
    close(peer);
    ASSERT_TRUE(io_.WaitFor([this] { return closes_ == 1; }));
    io_.Run([this] { connects_.clear(); });
    peer = ConnectedPeer();
    ASSERT_GE(peer, 0);
    PeerSend(peer, Frame(7, "fresh"));
    ASSERT_TRUE(io_.WaitFor([this] { return !received_.empty(); }));
    io_.Run([this] { EXPECT_EQ(std::vector<std::string>{"fresh"}, received_); });
    close(peer);
}

TEST_F(TcpCenter, DisConnectCallsNoHook) {
    const int peer = ConnectedPeer();
    ASSERT_GE(peer, 0);
    io_.Run([this] {
        center_->DisConnect();
        EXPECT_FALSE(center_->isConnect());
    });
    EXPECT_TRUE(PeerSeesEof(peer));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    io_.Run([this] { EXPECT_EQ(0, closes_); });
    close(peer);
}

TEST_F(TcpCenter, UnInitClosesAndClearsTheFlag) {
    const int peer = ConnectedPeer();
    ASSERT_GE(peer, 0);
    io_.Run([this] {
        center_->UnInit();
        EXPECT_FALSE(center_->isConnect());
    });
    EXPECT_TRUE(PeerSeesEof(peer));
    io_.Run([this] { EXPECT_EQ(0, closes_); });
    close(peer);
}

}  // namespace
