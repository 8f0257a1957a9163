// Ping-pong of 64-byte messages over 32 loopback TCP connections served by
// one I/O task's event pump (Kivo) and by one libevent base (Ref). Both ends
// of every connection live in the loop under test; items are round trips.
#include <arpa/inet.h>
#include <event2/event.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <future>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/socket/kivo_nat64.h"
#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_queue_runner.h"
#include "base/socket/kivo_tcp_socket.h"

namespace {

constexpr int kConnections = 32;
constexpr int kMessage = 64;
constexpr int kRoundsPerConnection = 200;

struct Connection {
    int client = -1;
    int server = -1;
};

// Loopback TCP connections with both ends non-blocking and no-delay.
std::vector<Connection> MakeConnections() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    listen(listener, kConnections);
    socklen_t len = sizeof(a);
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    std::vector<Connection> connections(kConnections);
    for (Connection& c : connections) {
        c.client = socket(AF_INET, SOCK_STREAM, 0);
        connect(c.client, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        c.server = accept(listener, nullptr, nullptr);
        for (int fd : {c.client, c.server}) {
            const int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
        }
    }
    close(listener);
    return connections;
}

void CloseConnections(const std::vector<Connection>& connections) {
    for (const Connection& c : connections) {
        close(c.client);
        close(c.server);
    }
}

// --- Kivo: socket objects on one CKIVOTaskIO ---

// Runs fn on the task's thread and waits until it returned.
void RunOn(CKIVOTaskIO* task, const std::function<void()>& fn) {
    KIVO::UTILS::CKivoQueueRunner runner;
    runner.sync_job(fn, task);
}

struct PingPong : CKIVOITCPSocketSink {
    std::vector<CKIVOTCPSocket*> sockets;
    std::vector<bool> isClient;
    int remaining = 0;
    std::promise<void>* finished = nullptr;
    char message[kMessage] = {};

    void OnRecv(CKIVOITCPSocket* socket) override {
        char buffer[kMessage];
        const int n = socket->Recv(buffer, sizeof(buffer));
        if (n <= 0) {
            return;
        }
        const bool client = IsClient(socket);
        if (!client) {
            socket->Send(buffer, n);
            return;
        }
        if (--remaining == 0) {
            finished->set_value();
        } else if (remaining >= kConnections) {
            socket->Send(message, kMessage);
        }
    }
    void OnSend(CKIVOITCPSocket*) override {}
    void OnClose(CKIVOITCPSocket*) override {}
    bool IsClient(CKIVOITCPSocket* socket) {
        for (size_t i = 0; i < sockets.size(); ++i) {
            if (sockets[i] == socket) {
                return isClient[i];
            }
        }
        return false;
    }
};

void BM_SocketPingPong_Kivo(benchmark::State& state) {
    kivonet_setnat64enabled(false);
    const std::vector<Connection> connections = MakeConnections();
    CKIVOTaskIO* task = new CKIVOTaskIO("bench_io", 0, 1);
    task->Start();
    PingPong pingPong;
    RunOn(task, [&] {
        for (const Connection& c : connections) {
            for (int fd : {c.client, c.server}) {
                CKIVOTCPSocket* s = new CKIVOTCPSocket();
                s->SetSink(&pingPong);
                s->Attach(fd);
                pingPong.sockets.push_back(s);
                pingPong.isClient.push_back(fd == c.client);
            }
        }
    });
    for (auto _ : state) {
        std::promise<void> finished;
        RunOn(task, [&] {
            pingPong.remaining = kConnections * kRoundsPerConnection;
            pingPong.finished = &finished;
            for (size_t i = 0; i < pingPong.sockets.size(); ++i) {
                if (pingPong.isClient[i]) {
                    pingPong.sockets[i]->Send(pingPong.message, kMessage);
                }
            }
        });
        finished.get_future().wait();
    }
    RunOn(task, [&] {
        for (CKIVOTCPSocket* s : pingPong.sockets) {
            s->Detach();
            delete s;
        }
    });
    task->Stop();
    task->Release();
    CloseConnections(connections);
    state.SetItemsProcessed(state.iterations() * kConnections * kRoundsPerConnection);
}

// --- Ref: libevent 2.1 on the same kind of connections ---

struct LibeventPingPong {
    event_base* base = nullptr;
    int remaining = 0;
    char message[kMessage] = {};
};

struct LibeventEnd {
    LibeventPingPong* shared;
    bool client;
    event* ev;
};

void OnLibeventRead(evutil_socket_t fd, short, void* arg) {
    LibeventEnd* end = static_cast<LibeventEnd*>(arg);
    char buffer[kMessage];
    const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) {
        return;
    }
    if (!end->client) {
        send(fd, buffer, static_cast<size_t>(n), MSG_NOSIGNAL);
        return;
    }
    LibeventPingPong* shared = end->shared;
    if (--shared->remaining == 0) {
        event_base_loopbreak(shared->base);
    } else if (shared->remaining >= kConnections) {
        send(fd, shared->message, kMessage, MSG_NOSIGNAL);
    }
}

void BM_SocketPingPong_Ref(benchmark::State& state) {
    const std::vector<Connection> connections = MakeConnections();
    LibeventPingPong shared;
    shared.base = event_base_new();
    std::vector<LibeventEnd> ends(connections.size() * 2);
    for (size_t i = 0; i < connections.size(); ++i) {
        const int fds[2] = {connections[i].client, connections[i].server};
        for (int k = 0; k < 2; ++k) {
            LibeventEnd& end = ends[2 * i + k];
            end.shared = &shared;
            end.client = k == 0;
            end.ev = event_new(shared.base, fds[k], EV_READ | EV_PERSIST, OnLibeventRead, &end);
            event_add(end.ev, nullptr);
        }
    }
    for (auto _ : state) {
        shared.remaining = kConnections * kRoundsPerConnection;
        for (const Connection& c : connections) {
            send(c.client, shared.message, kMessage, MSG_NOSIGNAL);
        }
        event_base_dispatch(shared.base);
    }
    for (LibeventEnd& end : ends) {
        event_free(end.ev);
    }
    event_base_free(shared.base);
    CloseConnections(connections);
    state.SetItemsProcessed(state.iterations() * kConnections * kRoundsPerConnection);
}

BENCHMARK(BM_SocketPingPong_Kivo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SocketPingPong_Ref)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
