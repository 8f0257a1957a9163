// TCP socket objects on a real I/O task over loopback.
#include <fcntl.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/socket/kivo_fevent.h"
#include "base/socket/kivo_socket.h"
#include "base/socket/kivo_tcp_cnn_socket.h"
#include "base/socket/kivo_tcp_listen_socket.h"
#include "base/socket/kivo_tcp_socket.h"
#include "base/tests/socket_test_support.h"

namespace {

using socket_test::IoTask;

// Keeps the outcome of a connection attempt. On success it takes the handle out of the socket, so
// deleting that object does not close the connection.
struct CnnRecorder : CKIVOITCPCnnSocketSink {
    int calls = 0;
    bool success = false;
    bool closed = false;
    bool detach = true;
    long long handle = -1;
    // Taken inside the callback, so measured times leave out the delay until the test thread
    // notices.
    std::chrono::steady_clock::time_point when;
    void OnConnected(bool ok, CKIVOITCPCnnSocket* socket, bool wasClosed) override {
        ++calls;
        success = ok;
        closed = wasClosed;
        when = std::chrono::steady_clock::now();
        if (ok && detach) {
            handle = socket->DetachHandle();
        }
    }
};

struct TcpRecorder : CKIVOITCPSocketSink {
    std::string received;
    int sends = 0;
    int closes = 0;
    // Starts at 0, so a later -1 proves that OnClose ran and found the handle already gone.
    long long handleAtClose = 0;
    void OnRecv(CKIVOITCPSocket* socket) override {
        char buffer[4096];
        // Reads once per event, up to 4096 bytes, and appends only real data, so zero and error
        // results leave received unchanged.
        const int n = socket->Recv(buffer, sizeof(buffer));
        if (n > 0) {
            received.append(buffer, static_cast<size_t>(n));
        }
    }
    void OnSend(CKIVOITCPSocket*) override { ++sends; }
    void OnClose(CKIVOITCPSocket* socket) override {
        ++closes;
        handleAtClose = socket->GetHandle();
    }
};

struct ListenRecorder : CKIVOITCPListenSocketSink {
    unsigned short port = 0;
    int accepts = 0;
    int closes = 0;
    std::vector<long long> accepted;
    void OnListen(unsigned short p, CKIVOITCPListenSocket*) override { port = p; }
    void OnAccept(CKIVOITCPListenSocket* socket) override {
        // Counts the event even if Accept then yields no handle. Handles that are stored belong to
        // the test, which has to close them.
        ++accepts;
        const long long h = socket->Accept();
        if (h != -1) {
            accepted.push_back(h);
        }
    }
    void OnClose(CKIVOITCPListenSocket*) override { ++closes; }
};

TEST(TcpObjects, ConnectAttachExchangeAndPeerClose) {
    IoTask io;
    unsigned short port = 0;
    const int listener = socket_test::ListenLoopback(&port);
    CnnRecorder cnn;
    TcpRecorder tcp;
    CKIVOTCPCnnSocket* connecting = nullptr;
    CKIVOTCPSocket* connected = nullptr;
    io.Run([&] {
        connecting = new CKIVOTCPCnnSocket();
        connecting->SetSink(&cnn);
        // True only says that the attempt has begun; its outcome arrives in OnConnected.
        EXPECT_TRUE(connecting->Connect("127.0.0.1", port, 3000));
    });
    ASSERT_TRUE(io.WaitFor([&] { return cnn.calls > 0; }));
    // The handshake is complete by now, so the connection is waiting in the backlog and accept
    // does not block.
    const int server = accept(listener, nullptr, nullptr);
    ASSERT_GE(server, 0);
    io.Run([&] {
        EXPECT_TRUE(cnn.success);
        EXPECT_FALSE(cnn.closed);
        ASSERT_NE(-1, cnn.handle);
        // The IPv4 literal was reached through its IPv4-mapped IPv6 form.
        sockaddr_in6 peer{};
        socklen_t len = sizeof(peer);
        ASSERT_EQ(
            0, getpeername(static_cast<int>(cnn.handle), reinterpret_cast<sockaddr*>(&peer), &len));
        EXPECT_EQ(AF_INET6, peer.sin6_family);
        EXPECT_TRUE(IN6_IS_ADDR_V4MAPPED(&peer.sin6_addr));
        delete connecting;  // the detached handle survives
        connected = new CKIVOTCPSocket();
        connected->SetSink(&tcp);
        EXPECT_TRUE(connected->Attach(cnn.handle));
        unsigned short remote = 0;
        EXPECT_TRUE(connected->GetRemoteAddr(&remote));
        EXPECT_EQ(port, remote);
        EXPECT_EQ(5, connected->Send("hello", 5));
        // An empty or null buffer is an error, -1, and not a send of 0 bytes.
        EXPECT_EQ(-1, connected->Send("x", 0));
        EXPECT_EQ(-1, connected->Send(nullptr, 3));
    });
    char got[16];
    ASSERT_TRUE(socket_test::WaitReadable(server));
    EXPECT_EQ(5, recv(server, got, sizeof(got), 0));
    ASSERT_EQ(6, send(server, "world!", 6, 0));
    // Waits for the whole text, since TCP may deliver it in several pieces.
    ASSERT_TRUE(io.WaitFor([&] { return tcp.received == "world!"; }));
    io.Run([&] { EXPECT_GE(tcp.sends, 1); });

    close(server);
    ASSERT_TRUE(io.WaitFor([&] { return tcp.closes == 1; }));
    io.Run([&] {
        // The handle is cleared before OnClose is called, so a sink cannot use it there. That is
        // also why the Close below has nothing left to do and returns false.
        EXPECT_EQ(-1, tcp.handleAtClose);
        EXPECT_EQ(-1, connected->GetHandle());
        EXPECT_FALSE(connected->Close());
        delete connected;
    });
    close(listener);
}

TEST(TcpObjects, RefusedPortFailsAtOnce) {
    IoTask io;
    CnnRecorder cnn;
    CKIVOTCPCnnSocket* connecting = nullptr;
    bool started = false;
    const auto start = std::chrono::steady_clock::now();
    io.Run([&] {
        connecting = new CKIVOTCPCnnSocket();
        connecting->SetSink(&cnn);
        // A refusal may show up at once in the return value. Only an attempt that did start owes a
        // callback, which is why the checks below depend on started.
        started = connecting->Connect("127.0.0.1", socket_test::ClosedPort(), 3000);
    });
    if (started) {
        ASSERT_TRUE(io.WaitFor([&] { return cnn.calls > 0; }, 2000));
        io.Run([&] {
            EXPECT_EQ(1, cnn.calls);
            EXPECT_FALSE(cnn.success);
            // The third argument tells the failures apart: true for this refusal, false for the
            // timeout in the next test.
            EXPECT_TRUE(cnn.closed);
        });
        // Below the 3000 ms limit given to Connect, so the failure came from the refusal and not
        // from the timer.
        EXPECT_LT(cnn.when - start, std::chrono::milliseconds(2000));
    }
    io.Run([&] { delete connecting; });
}

TEST(TcpObjects, FullBacklogTimesOutAfterThreeSeconds) {
    IoTask io;
    unsigned short port = 0;
    const int listener = socket_test::ListenLoopback(&port, 0);
    // Fill the accept queue: further handshakes are dropped, not refused.
    std::vector<int> fillers;
    // The results are ignored, as some of these connects are expected to stay pending once the
    // queue is full.
    for (int i = 0; i < 3; ++i) {
        const long long h = kivosocket_create(true, false, 2);
        kivosocket_connect(h, "127.0.0.1", port);
        fillers.push_back(static_cast<int>(h));
    }
    // Lets the fillers' handshakes settle before the attempt that is measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    CnnRecorder cnn;
    CKIVOTCPCnnSocket* connecting = nullptr;
    const auto start = std::chrono::steady_clock::now();
    io.Run([&] {
        connecting = new CKIVOTCPCnnSocket();
        connecting->SetSink(&cnn);
        EXPECT_TRUE(connecting->Connect("127.0.0.1", port, 3000));
    });
    ASSERT_TRUE(io.WaitFor([&] { return cnn.calls > 0; }, 10000));
    const auto waited = cnn.when - start;
    io.Run([&] {
        EXPECT_FALSE(cnn.success);
        EXPECT_FALSE(cnn.closed);
        delete connecting;
    });
    // The clock was started before Connect, so the wait can hardly read short; 100 ms are allowed
    // for timer rounding. The upper bound is loose to put up with a slow machine.
    EXPECT_GE(waited, std::chrono::milliseconds(2900));
    EXPECT_LT(waited, std::chrono::milliseconds(8000));
    for (int fd : fillers) {
        close(fd);
    }
    close(listener);
}

TEST(TcpObjects, ListenOnPortZeroReportsPortAndAccepts) {
    IoTask io;
    ListenRecorder rec;
    CKIVOTCPListenSocket* listening = nullptr;
    io.Run([&] {
        listening = new CKIVOTCPListenSocket();
        listening->SetSink(&rec);
        // Port 0 lets the system choose. OnListen has reported the choice by the time Listen
        // returns, as rec.port is checked right below without waiting.
        ASSERT_TRUE(listening->Listen("127.0.0.1", 0, CKIVOTCPListenSocket::kNoTimeout, 8));
        unsigned short local = 0;
        EXPECT_TRUE(listening->GetLocalAddr(&local));
        EXPECT_NE(0, rec.port);
        EXPECT_EQ(rec.port, local);
    });
    const int a = socket_test::ConnectLoopback(rec.port);
    const int b = socket_test::ConnectLoopback(rec.port);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_TRUE(io.WaitFor([&] { return rec.accepted.size() == 2; }));
    io.Run([&] {
        for (long long h : rec.accepted) {
            // Accepted handles are independent of the listening object, so closing that would not
            // close them.
            kivosocket_close(h);
        }
        EXPECT_TRUE(listening->Close());
        EXPECT_FALSE(listening->Close());
        delete listening;
    });
    close(a);
    close(b);
}

TEST(TcpObjects, ListenWithAcceptTimeoutRearmsAndTimesOut) {
    IoTask io;
    ListenRecorder rec;
    CKIVOTCPListenSocket* listening = nullptr;
    io.Run([&] {
        listening = new CKIVOTCPListenSocket();
        listening->SetSink(&rec);
        // The 300 ms limit applies to the wait for a caller: the first one is accepted in time,
        // the wait starts again, and with no second caller the listener reports OnClose.
        ASSERT_TRUE(listening->Listen("127.0.0.1", 0, 300, 8));
    });
    const int a = socket_test::ConnectLoopback(rec.port);
    ASSERT_TRUE(io.WaitFor([&] { return rec.accepts == 1; }));
    ASSERT_TRUE(io.WaitFor([&] { return rec.closes == 1; }));  // no second caller in time
    io.Run([&] {
        EXPECT_EQ(1, rec.accepts);
        for (long long h : rec.accepted) {
            kivosocket_close(h);
        }
        delete listening;
    });
    close(a);
}

TEST(TcpObjects, DetachThenCloseLeavesHandleOpen) {
    IoTask io;
    int fds[2];
    // A socket pair gives two connected stream handles without a port or a handshake.
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
    io.Run([&] {
        CKIVOTCPSocket socket;
        ASSERT_TRUE(socket.Attach(fds[0]));
        // Attach registers the handle with the task's event pump, and Detach must take it out
        // again, or the pump would go on watching a handle that the object no longer owns.
        EXPECT_EQ(1, kivofe_is_added(CKIVOTaskIO::GetFevent(), fds[0]));
        EXPECT_EQ(fds[0], socket.Detach());
        EXPECT_EQ(0, kivofe_is_added(CKIVOTaskIO::GetFevent(), fds[0]));
        EXPECT_EQ(-1, socket.GetHandle());
        EXPECT_FALSE(socket.Close());
    });
    // F_GETFD succeeds only on an open descriptor, so the handle outlived Detach, the refused
    // Close and the destructor.
    EXPECT_NE(-1, fcntl(fds[0], F_GETFD));
    close(fds[0]);
    close(fds[1]);
}

TEST(TcpObjects, ObjectsOffAnIoTaskGetNoEvents) {
    // The pump belongs to the I/O task of the calling thread, and the test thread runs none.
    EXPECT_EQ(nullptr, CKIVOTaskIO::GetFevent());
    int fds[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
    TcpRecorder tcp;
    {
        CKIVOTCPSocket socket;
        socket.SetSink(&tcp);
        // Attach reports failure because no events can be had, yet the object keeps the handle:
        // Send works and Close closes it. So fds[0] is not closed again at the end.
        EXPECT_FALSE(socket.Attach(fds[0]));
        EXPECT_FALSE(socket.SelectEvent(2, false));
        EXPECT_EQ(-1, socket.Send(nullptr, 0));
        EXPECT_EQ(3, socket.Send("abc", 3));  // the handle itself works
        EXPECT_TRUE(socket.Close());
    }
    CnnRecorder cnn;
    unsigned short port = 0;
    const int listener = socket_test::ListenLoopback(&port);
    {
        CKIVOTCPCnnSocket connecting;
        connecting.SetSink(&cnn);
        EXPECT_FALSE(connecting.Connect("127.0.0.1", port, 1000));
        EXPECT_EQ(-1, connecting.DetachHandle());
    }
    // A failure reported by the return value must not be reported a second time through the sink.
    EXPECT_EQ(0, cnn.calls);
    EXPECT_EQ(0, tcp.closes);
    CKIVOTCPListenSocket listening;
    EXPECT_FALSE(listening.Listen("127.0.0.1", 0, CKIVOTCPListenSocket::kNoTimeout, 4));
    EXPECT_FALSE(listening.Attach(-1, 100));
    close(listener);
    close(fds[1]);
}

TEST(TcpObjects, FullPumpRefusesConnectAtOnce) {
    IoTask io;
    std::vector<int> ends;
    for (int i = 0; i < KIVOFE_CAPACITY; ++i) {
        int fds[2];
        ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
        // The ends are stored in pairs, so the even indexes hold one end of each: pair 3 is at
        // ends[6] and ends[7].
        ends.push_back(fds[0]);
        ends.push_back(fds[1]);
    }
    unsigned short port = 0;
    const int listener = socket_test::ListenLoopback(&port);
    CnnRecorder cnn;
    io.Run([&] {
        void* pump = CKIVOTaskIO::GetFevent();
        auto ignore = [](void*, long long, int, void*) {};
        for (int i = 0; i < KIVOFE_CAPACITY; ++i) {
            // Takes up every slot of the pump, leaving none for the socket that tries to connect.
            ASSERT_EQ(0, kivofe_add(pump, ends[2 * i], 2, 2, ignore, nullptr, nullptr));
        }
        CKIVOTCPCnnSocket connecting;
        connecting.SetSink(&cnn);
        EXPECT_FALSE(connecting.Connect("127.0.0.1", port, 1000));
        // The refused attempt must leave the number of entries as it was.
        EXPECT_EQ(KIVOFE_CAPACITY, kivofe_fdsize(pump));
        // Emptied before the descriptors are closed below, so the pump does not keep entries for
        // closed handles.
        kivofe_clearup(pump);
    });
    EXPECT_EQ(0, cnn.calls);
    for (int fd : ends) {
        close(fd);
    }
    close(listener);
}

TEST(TcpObjects, DeletingSocketInsideItsCallbackIsSafe) {
    IoTask io;
    unsigned short port = 0;
    const int listener = socket_test::ListenLoopback(&port);
    // Deletes the socket from within its own callback, so the code that called OnConnected must
    // not touch the object afterwards.
    struct DeletingSink : CKIVOITCPCnnSocketSink {
        int calls = 0;
        void OnConnected(bool, CKIVOITCPCnnSocket* socket, bool) override {
            ++calls;
            delete socket;
        }
    } sink;
    io.Run([&] {
        auto* connecting = new CKIVOTCPCnnSocket();
        connecting->SetSink(&sink);
        EXPECT_TRUE(connecting->Connect("127.0.0.1", port, 500));
    });
    ASSERT_TRUE(io.WaitFor([&] { return sink.calls == 1; }));
    // Longer than the 500 ms connect limit: a timer left behind by the deleted socket would fire
    // in this time and raise calls to 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    io.Run([&] {
        EXPECT_EQ(1, sink.calls);
        // The destructor must also have taken the handle out of the pump.
        EXPECT_EQ(0, kivofe_fdsize(CKIVOTaskIO::GetFevent()));
    });
    close(listener);
}

}  // namespace
