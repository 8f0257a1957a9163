// 100 MB bulk send to a loopback reader: through the push channel's plain TCP
// client on an I/O task (Kivo) and through a blocking send loop (Ref). The
// reader is the same plain thread in both; a run ends when it got every byte.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "base/socket/kivo_nat64.h"
#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_queue_runner.h"
#include "connection/tcp/kivo_connection_tcp.h"

namespace {

constexpr size_t kTotal = 100u * 1000u * 1000u;
constexpr size_t kChunk = 1u << 20;

// A listener on 127.0.0.1 whose one accepted connection is drained by a thread.
class Reader {
  public:
    Reader() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        listen(listener_, 1);
        socklen_t len = sizeof(a);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            const int fd = accept(listener_, nullptr, nullptr);
            static char buffer[1 << 16];
            size_t got = 0;
            while (got < kTotal) {
                const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
                if (n <= 0) {
                    break;
                }
                got += static_cast<size_t>(n);
            }
            close(fd);
            done_.set_value(got);
        });
    }
    ~Reader() {
        if (thread_.joinable()) {
            thread_.join();
        }
        close(listener_);
    }
    int port() const { return port_; }
    size_t Wait() { return done_.get_future().get(); }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::promise<size_t> done_;
};

// Runs fn on the task's thread and waits until it returned.
void RunOn(CKIVOTaskIO* task, const std::function<void()>& fn) {
    KIVO::UTILS::CKivoQueueRunner runner;
    runner.sync_job(fn, task);
}

// Sends the whole payload once connected; the client keeps what the socket
// does not take and writes it when the socket turns writable.
struct BulkSender : KIVO::CONNECTION::IKivoConnectionTcpCallback {
    KIVO::CONNECTION::KivoConnectionTcp* tcp = nullptr;
    const std::string* chunk = nullptr;
    void OnConnected(bool success) override {
        if (!success) {
            return;
        }
        for (size_t sent = 0; sent < kTotal; sent += kChunk) {
            const size_t n = kTotal - sent < kChunk ? kTotal - sent : kChunk;
            tcp->Send(n == kChunk ? *chunk : chunk->substr(0, n));
        }
    }
    void OnRecive(const std::string&) override {}
    void OnClose() override {}
};

void BM_TcpBulkSend_Kivo(benchmark::State& state) {
    kivonet_setnat64enabled(false);
    CKIVOTaskIO* task = new CKIVOTaskIO("bench_tcp", 1, 1);
    task->Start();
    const std::string chunk(kChunk, 'x');
    for (auto _ : state) {
        Reader reader;
        BulkSender sender;
        sender.chunk = &chunk;
        RunOn(task, [&] {
            sender.tcp = new KIVO::CONNECTION::KivoConnectionTcp();
            sender.tcp->Init();
            sender.tcp->SetCallback(&sender);
            sender.tcp->Connect("127.0.0.1", reader.port(), 3000);
        });
        const size_t got = reader.Wait();
        RunOn(task, [&] {
            sender.tcp->UnInit();
            delete sender.tcp;
        });
        if (got != kTotal) {
            state.SkipWithError("reader did not get every byte");
            break;
        }
    }
    task->Stop();
    task->Release();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

void BM_TcpBulkSend_Ref(benchmark::State& state) {
    const std::string chunk(kChunk, 'x');
    for (auto _ : state) {
        Reader reader;
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(reader.port()));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        size_t sent = 0;
        while (sent < kTotal) {
            const size_t want = kTotal - sent < kChunk ? kTotal - sent : kChunk;
            const ssize_t n = send(fd, chunk.data(), want, MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            sent += static_cast<size_t>(n);
        }
        close(fd);
        if (reader.Wait() != kTotal) {
            state.SkipWithError("reader did not get every byte");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

BENCHMARK(BM_TcpBulkSend_Kivo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TcpBulkSend_Ref)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
