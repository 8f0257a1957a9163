// The plain TCP client on a real I/O task against loopback peers.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/socket/kivo_tcp_socket.h"
#include "base/tests/socket_test_support.h"
#include "connection/tcp/kivo_connection_tcp.h"
#include "connection/tcp/tcp_impl.h"
#include "connection/tcp/tcp_socket_client.h"

namespace {

using KIVO::CONNECTION::IKivoConnectionTcpCallback;
using KIVO::CONNECTION::KivoConnectionTcp;
using KIVO::CONNECTION::TcpImpl;
using KIVO::CONNECTION::TcpSocketClient;
using socket_test::IoTask;

// Runs the TCP client classes against a loopback listener, with the test thread playing the peer
// on plain sockets. Except in the test about being off an I/O task, the clients are created, used
// and deleted inside io_.Run. Their callbacks fill the Recorder, which tests read inside Run or a
// WaitFor condition. The usual order is to connect, accept the peer, wait for the connect result,
// and only then exchange data or close.
struct Recorder : IKivoConnectionTcpCallback {
    std::vector<bool> connects;
    std::string received;
    int closes = 0;
    void OnConnected(bool success) override { connects.push_back(success); }
    void OnRecive(const std::string& data) override { received += data; }
    void OnClose() override { ++closes; }
};

// A real connected socket whose first send takes at most four bytes; it
// records how many bytes each send offered.
class FirstSendTakesFour : public CKIVOITCPSocket {
  public:
    // Holds the lengths as offered, before any cut, so the first entry can be 10 although only 4
    // bytes went out.
    std::vector<int> offered;
    void SetSink(CKIVOITCPSocketSink* sink) override { inner_.SetSink(sink); }
    bool Attach(long long handle) override { return inner_.Attach(handle); }
    long long Detach() override { return inner_.Detach(); }
    long long GetHandle() override { return inner_.GetHandle(); }
    int Send(const void* data, int len) override {
        offered.push_back(len);
        // The length was stored just above, so a size of 1 marks the first call. An offer of 10 is
        // cut to 4, and later offers pass whole.
        const int allowed = offered.size() == 1 ? std::min(len, 4) : len;
        return inner_.Send(data, allowed);
    }
    int Recv(void* buffer, int size) override { return inner_.Recv(buffer, size); }
    int GetUnreadDataLen() override { return inner_.GetUnreadDataLen(); }
    bool SetSendBufSize(int size) override { return inner_.SetSendBufSize(size); }
    bool GetSendBufSize(int* size) override { return inner_.GetSendBufSize(size); }
    bool SetRecvBufSize(int size) override { return inner_.SetRecvBufSize(size); }
    bool GetRecvBufSize(int* size) override { return inner_.GetRecvBufSize(size); }
    bool SetNoDelay(bool on) override { return inner_.SetNoDelay(on); }
    bool GetLocalAddr(unsigned short* port) override { return inner_.GetLocalAddr(port); }
    bool GetRemoteAddr(unsigned short* port) override { return inner_.GetRemoteAddr(port); }
    bool SelectEvent(int events, bool remove) override {
        return inner_.SelectEvent(events, remove);
    }
    bool Close() override { return inner_.Close(); }

  private:
    CKIVOTCPSocket inner_;
};

class TcpClient : public ::testing::Test {
  protected:
    IoTask io_;
    // Must stay declared before listener_, whose initialiser writes the port through this address.
    // Initialised later, the port would be reset to 0.
    unsigned short port_ = 0;
    int listener_ = socket_test::ListenLoopback(&port_);
    Recorder rec_;

    ~TcpClient() override { close(listener_); }

    int AcceptPeer() {
        // Waiting first keeps accept from blocking the test when no client arrives.
        if (!socket_test::WaitReadable(listener_)) {
            return -1;
        }
        return accept(listener_, nullptr, nullptr);
    }
    // Returns early with what it has if the peer closes, recv fails or the wait runs out. It can
    // also return more than n bytes, so callers compare the whole string.
    std::string PeerRead(int fd, size_t n) {
        std::string got;
        char buffer[65536];
        while (got.size() < n && socket_test::WaitReadable(fd)) {
            const ssize_t r = recv(fd, buffer, sizeof(buffer), 0);
            if (r <= 0) {
                break;
            }
            got.append(buffer, static_cast<size_t>(r));
        }
        return got;
    }
};

TEST_F(TcpClient, ExchangeThenPeerCloseGivesOneOnClose) {
    KivoConnectionTcp* tcp = nullptr;
    io_.Run([&] {
        tcp = new KivoConnectionTcp();
        EXPECT_EQ(0u, tcp->Init());
        tcp->SetCallback(&rec_);
        // Send answers 7000003 whenever there is no connection: here before Connect, and below
        // after the peer has closed.
        EXPECT_EQ(7000003u, tcp->Send("early"));
        EXPECT_EQ(0u, tcp->Connect("127.0.0.1", port_, 3000));
    });
    const int peer = AcceptPeer();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(io_.WaitFor([&] { return !rec_.connects.empty(); }));
    io_.Run([&] {
        EXPECT_TRUE(rec_.connects[0]);
        EXPECT_EQ(0u, tcp->Send(""));
        EXPECT_EQ(0u, tcp->Send("hello"));
    });
    EXPECT_EQ("hello", PeerRead(peer, 5));
    ASSERT_EQ(6, send(peer, "world!", 6, 0));
    ASSERT_TRUE(io_.WaitFor([&] { return rec_.received == "world!"; }));
    close(peer);
    ASSERT_TRUE(io_.WaitFor([&] { return rec_.closes > 0; }));
    // WaitFor ends at the first OnClose. The pause gives a second one time to arrive, so that the
    // check for exactly one can fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    io_.Run([&] {
        EXPECT_EQ(1, rec_.closes);
        EXPECT_EQ(7000003u, tcp->Send("after"));
        tcp->UnInit();
        delete tcp;
    });
}

TEST_F(TcpClient, PartialSendKeepsRestAndOffersItNext) {
    TcpSocketClient* client = nullptr;
    FirstSendTakesFour* socket = nullptr;
    io_.Run([&] {
        client = new TcpSocketClient();
        client->SetCallback(&rec_);
        // The test only borrows this pointer: it never deletes the socket and reads it before the
        // client is deleted.
        client->SetSocketMaker([&] { return socket = new FirstSendTakesFour(); });
        EXPECT_TRUE(client->Connect("127.0.0.1", port_, 3000));
    });
    const int peer = AcceptPeer();
    ASSERT_TRUE(io_.WaitFor([&] { return !rec_.connects.empty(); }));
    io_.Run([&] {
        ASSERT_TRUE(rec_.connects[0]);
        // Send succeeds although the socket takes 4 of the 10 bytes, and the other 6 stay pending.
        // Both checks share one Run, so the count is read before the rest is flushed.
        EXPECT_TRUE(client->Send("0123456789", 10));
        EXPECT_EQ(6u, client->PendingBytes());
    });
    EXPECT_EQ("0123456789", PeerRead(peer, 10));
    io_.Run([&] {
        // Exactly two sends are expected: all 10 bytes, then the 6 left over. Offering all 10
        // again would repeat the first four at the peer.
        ASSERT_EQ(2u, socket->offered.size());
        EXPECT_EQ(10, socket->offered[0]);
        EXPECT_EQ(6, socket->offered[1]);
        EXPECT_EQ(0u, client->PendingBytes());
        EXPECT_FALSE(client->Send(nullptr, 3));
        delete client;
    });
    close(peer);
}

TEST_F(TcpClient, DisConnectAndReconnectGiveNoOnClose) {
    TcpImpl* impl = nullptr;
    io_.Run([&] {
        impl = new TcpImpl();
        impl->SetCallback(&rec_);
        EXPECT_EQ(0u, impl->Connect("127.0.0.1", port_, 3000));
    });
    const int first = AcceptPeer();
    ASSERT_TRUE(io_.WaitFor([&] { return rec_.connects.size() == 1; }));
    // Connecting again on a live object drops the first connection, whose peer then reads end of
    // stream. The new attempt reports its own OnConnected, which brings the count to 2.
    io_.Run([&] { EXPECT_EQ(0u, impl->Connect("127.0.0.1", port_, 3000)); });
    const int second = AcceptPeer();
    ASSERT_TRUE(io_.WaitFor([&] { return rec_.connects.size() == 2; }));
    char c;
    ASSERT_TRUE(socket_test::WaitReadable(first));
    EXPECT_EQ(0, recv(first, &c, 1, 0));  // the old connection was closed
    io_.Run([&] {
        EXPECT_TRUE(rec_.connects[1]);
        EXPECT_EQ(0u, impl->DisConnect());
        EXPECT_EQ(7000003u, impl->Send("x"));
    });
    ASSERT_TRUE(socket_test::WaitReadable(second));
    EXPECT_EQ(0, recv(second, &c, 1, 0));
    // Leaves time for a late OnClose to show. Closing from the client's own side, by DisConnect or
    // by a new Connect, must report none.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    io_.Run([&] {
        EXPECT_EQ(0, rec_.closes);
        delete impl;
    });
    close(first);
    close(second);
}

TEST_F(TcpClient, ClosedPortEndsWithConnectedFalse) {
    TcpImpl* impl = nullptr;
    unsigned started = 0;
    io_.Run([&] {
        impl = new TcpImpl();
        impl->SetCallback(&rec_);
        started = impl->Connect("127.0.0.1", socket_test::ClosedPort(), 3000);
    });
    // A refused connection may show up at once or later, and both are accepted: 0 followed by
    // OnConnected(false), or 7000001 from the call itself.
    if (started == 0) {
        ASSERT_TRUE(io_.WaitFor([&] { return !rec_.connects.empty(); }));
        io_.Run([&] { EXPECT_FALSE(rec_.connects[0]); });
    } else {
        EXPECT_EQ(7000001u, started);
    }
    io_.Run([&] {
        EXPECT_EQ(7000001u, impl->Connect("not a host", 80, 3000));
        EXPECT_EQ(0, rec_.closes);
        delete impl;
    });
}

TEST_F(TcpClient, OffAnIoTaskConnectIsNotStarted) {
    TcpImpl impl;
    impl.SetCallback(&rec_);
    // This object lives on the test thread, outside the I/O task, so Connect fails at once and
    // Send finds no connection.
    EXPECT_EQ(7000001u, impl.Connect("127.0.0.1", port_, 1000));
    EXPECT_EQ(7000003u, impl.Send("x"));
}

TEST_F(TcpClient, EightMebibytesReachASlowReaderWithoutDisconnect) {
    TcpSocketClient* client = nullptr;
    io_.Run([&] {
        client = new TcpSocketClient();
        client->SetCallback(&rec_);
        EXPECT_TRUE(client->Connect("127.0.0.1", port_, 3000));
    });
    const int peer = AcceptPeer();
    ASSERT_TRUE(io_.WaitFor([&] { return !rec_.connects.empty(); }));
    std::string payload(8 << 20, '\0');
    for (size_t i = 0; i < payload.size(); ++i) {
        // i * 31 alone repeats every 256 bytes. Adding i >> 12 shifts the pattern by one in each
        // 4096-byte block: byte 0 is 0 and byte 4096 is 1, so swapped neighbouring blocks would
        // show.
        payload[i] = static_cast<char>(i * 31 + (i >> 12));
    }
    io_.Run([&] {
        EXPECT_TRUE(client->Send(payload.data(), static_cast<int>(payload.size())));
        // 8 MiB is more than the socket takes in one go, so a remainder must be waiting in the
        // client.
        EXPECT_GT(client->PendingBytes(), 0u);
    });
    std::string got;
    char buffer[16384];
    while (got.size() < payload.size() && socket_test::WaitReadable(peer, 5000)) {
        const ssize_t r = recv(peer, buffer, sizeof(buffer), 0);
        if (r <= 0) {
            break;
        }
        got.append(buffer, static_cast<size_t>(r));
        // With at most 16 KiB per read, the payload needs at least 512 reads. The pause after each
        // keeps the reader behind the sender.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(payload.size(), got.size());
    // Comparing inside EXPECT_TRUE keeps two 8 MiB strings out of the failure message.
    EXPECT_TRUE(got == payload);
    io_.Run([&] {
        EXPECT_EQ(0, rec_.closes);
        EXPECT_EQ(0u, client->PendingBytes());
        delete client;
    });
    close(peer);
}

TEST_F(TcpClient, PeerResetDuringSendClosesWithoutSigpipe) {
    TcpSocketClient* client = nullptr;
    io_.Run([&] {
        client = new TcpSocketClient();
        client->SetCallback(&rec_);
        EXPECT_TRUE(client->Connect("127.0.0.1", port_, 3000));
    });
    const int peer = AcceptPeer();
    ASSERT_TRUE(io_.WaitFor([&] { return !rec_.connects.empty(); }));
    const std::string payload(8 << 20, 'r');
    io_.Run([&] { EXPECT_TRUE(client->Send(payload.data(), static_cast<int>(payload.size()))); });
    // Lingering switched on with a time of zero makes close send a reset instead of an orderly
    // end.
    linger hard{1, 0};
    setsockopt(peer, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    close(peer);
    // SIGPIPE would by default end the whole process, so getting past this wait also shows that no
    // write raised it.
    ASSERT_TRUE(io_.WaitFor([&] { return rec_.closes == 1; }));
    io_.Run([&] {
        // The close discards the unsent bytes, and later sends are refused instead of queued.
        EXPECT_EQ(0u, client->PendingBytes());
        EXPECT_FALSE(client->Send("x", 1));
        delete client;
    });
}

}  // namespace
