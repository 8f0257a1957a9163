// Helpers of the socket tests: an I/O task that runs test code on its thread,
// and plain loopback peers.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "base/socket/kivo_nat64.h"
#include "base/socket/kivo_task_io.h"

namespace socket_test {

// Runs a function once on a task thread and lets the caller wait for it.
class Job : public CRefCountSafe {
  public:
    explicit Job(std::function<void()> fn) : fn_(std::move(fn)) {}
    int Run(CRefCount*) {
        fn_();
        done_.set_value();
        return 0;
    }
    std::future<void> Done() { return done_.get_future(); }

  private:
    std::function<void()> fn_;
    std::promise<void> done_;
};

// A started I/O task; Run executes code on it and waits until it returned.
class IoTask {
  public:
    IoTask() : task_(new CKIVOTaskIO("socket_test", 1, 1)) {
        kivonet_setnat64enabled(false);
        task_->Start();
    }
    ~IoTask() {
        task_->Stop();
        task_->Release();
    }
    CKIVOTaskIO* task() { return task_; }

    void Run(const std::function<void()>& fn) {
        Job* job = new Job(fn);
        std::future<void> done = job->Done();
        CKIVOTaskBase::PushTask(
            task_, CScopeCall(job, job, &Job::Run, static_cast<CRefCount*>(nullptr)), 2);
        job->Release();
        done.wait();
    }

    // Evaluates `condition` on the task until it holds or `ms` pass.
    bool WaitFor(const std::function<bool()>& condition, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            bool holds = false;
            Run([&] { holds = condition(); });
            if (holds) {
                return true;
            }
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

  private:
    CKIVOTaskIO* task_;
};

inline bool WaitReadable(int fd, int ms = 3000) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) == 1;
}

// A blocking IPv4 socket of `type` (SOCK_STREAM, SOCK_DGRAM) bound to
// 127.0.0.1 on a free port, with the port it got.
inline int BoundLoopback(int type, unsigned short* port) {
    const int fd = socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

// A blocking IPv4 listener on 127.0.0.1 with the port it got.
inline int ListenLoopback(unsigned short* port, int backlog = 8) {
    const int fd = BoundLoopback(SOCK_STREAM, port);
    listen(fd, backlog);
    return fd;
}

// A blocking IPv4 client connected to 127.0.0.1:port, or -1.
inline int ConnectLoopback(unsigned short port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A port on which nothing listens. Its socket stays bound (not listening)
// for the process's life, so no other server takes the port and no connect
// picks it as its own end, which would connect to itself.
inline unsigned short ClosedPort() {
    unsigned short port = 0;
    BoundLoopback(SOCK_STREAM, &port);
    return port;
}

// Two ends of one loopback TCP connection; `ours` is non-blocking like every
// handle the library makes and goes to a socket object, `peer` (blocking)
// stays with the test.
struct TcpPair {
    int ours = -1;
    int peer = -1;
    TcpPair() {
        unsigned short port = 0;
        const int listener = ListenLoopback(&port);
        ours = ConnectLoopback(port);
        peer = accept(listener, nullptr, nullptr);
        close(listener);
        fcntl(ours, F_SETFL, fcntl(ours, F_GETFL, 0) | O_NONBLOCK);
    }
    ~TcpPair() {
        if (peer != -1) {
            close(peer);
        }
    }
};

}  // namespace socket_test
