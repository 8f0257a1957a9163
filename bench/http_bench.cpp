// 1000 GETs of 1 KiB with 32 in flight against an in-process loopback server:
// the HTTP module behind KivoConnectionHttp (BM_HttpGets_Kivo) against a plain
// libcurl multi loop with the same options (BM_HttpGets_Ref). The p99 of the
// per-request latency is reported as a counter. A second pair compares the
// hand-off from StartRequest to the builder call with a direct
// curl_multi_add_handle.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/log/kivo_log.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/pool/kivo_connection_thread_pool.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRequests = 1000;
constexpr int kInFlight = 32;

// Keep-alive HTTP/1.1 server on 127.0.0.1, one thread per connection, every
// answer 1 KiB.
class LoopbackServer {
  public:
    LoopbackServer() {
        listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listen_fd_, 256);
        reply_ = "HTTP/1.1 200 OK\r\nContent-Length: 1024\r\nContent-Type: text/plain\r\n\r\n" +
                 std::string(1024, 'k');
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~LoopbackServer() {
        shutdown(listen_fd_, SHUT_RDWR);
        close(listen_fd_);
        acceptor_.join();
    }
    int port() const { return port_; }

  private:
    void Accept() {
        for (;;) {
            int fd = accept(listen_fd_, nullptr, nullptr);
            if (fd < 0)
                return;
            std::thread([this, fd] { Serve(fd); }).detach();
        }
    }
    void Serve(int fd) {
        int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        std::string pending;
        char chunk[4096];
        for (;;) {
            ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
            if (n <= 0)
                break;
            pending.append(chunk, static_cast<size_t>(n));
            size_t end;
            while ((end = pending.find("\r\n\r\n")) != std::string::npos) {
                pending.erase(0, end + 4);
                if (send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL) < 0) {
                    close(fd);
                    return;
                }
            }
        }
        close(fd);
    }

    int listen_fd_;
    int port_ = 0;
    std::string reply_;
    std::thread acceptor_;
};

LoopbackServer& Server() {
    static LoopbackServer server;
    return server;
}

std::string Url() {
    return "http://127.0.0.1:" + std::to_string(Server().port()) + "/kib";
}

double P99(std::vector<double>& latencies) {
    if (latencies.empty())
        return 0;
    std::sort(latencies.begin(), latencies.end());
    return latencies[static_cast<size_t>(latencies.size() * 0.99)];
}

std::shared_ptr<KIVO::CONNECTION::KivoConnectionHttp> StartedHttp() {
    using namespace KIVO::CONNECTION;
    static std::once_flag once;
    std::call_once(once, [] {
        // Per-request notice lines would measure the console, not the module.
        syslog_setlevel(kivolog_error);
        syslog_setlevel_ex(1, kivolog_error);
        KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
        KivoConnectionDNS::GetInstance()->Init();
        KivoConnectionHttp::GetInstance()->Init();
        KivoConnectionHttp::GetInstance()->SetRequestFreqLimit(0);
    });
    return KivoConnectionHttp::GetInstance();
}

void BM_HttpGets_Kivo(benchmark::State& state) {
    using namespace KIVO::CONNECTION;
    auto http = StartedHttp();
    KivoConnectionHttp* facade = http.get();
    const std::string url = Url();
    HttpRequestConfig config;
    config.max_tries = 1;
    std::vector<double> latencies;
    for (auto _ : state) {
        std::mutex mutex;
        std::condition_variable done_cv;
        int started = 0, done = 0, failed = 0;
        std::function<void()> start_one;
        start_one = [&] {
            const auto begin = Clock::now();
            http->StartRequest(
                [facade, url](unsigned, std::shared_ptr<HttpClient> client) {
                    return static_cast<unsigned>(facade->HttpClientGet(client, url));
                },
                [&, begin](std::shared_ptr<HttpContext> context) {
                    const double us =
                        std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
                    bool more = false;
                    bool last = false;
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        latencies.push_back(us);
                        failed += context->error != 0 ? 1 : 0;
                        last = ++done == kRequests;
                        if (started < kRequests) {
                            ++started;
                            more = true;
                        }
                    }
                    if (more)
                        start_one();
                    // Waking the waiting thread for every answer would put
                    // a thread switch per request into the figure.
                    if (last)
                        done_cv.notify_all();
                },
                config);
        };
        {
            std::lock_guard<std::mutex> lock(mutex);
            started = kInFlight;
        }
        for (int i = 0; i < kInFlight; ++i)
            start_one();
        std::unique_lock<std::mutex> lock(mutex);
        done_cv.wait(lock, [&] { return done == kRequests; });
        if (failed != 0)
            state.SkipWithError("requests failed");
    }
    state.counters["p99_us"] = P99(latencies);
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_HttpGets_Kivo)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

int NoProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return 0;
}

void SetSameOptions(CURL* easy, const std::string& url) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Discard);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 10L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &NoProgress);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
}

// What the module does for each attempt beyond a bare GET: it connects to
// the address its DNS module chose (a connect-to entry), hands curl its
// debug and progress callbacks, and reads the attempt's figures back for
// the collected data.
struct AttemptWork {
    curl_slist* connect_to = nullptr;
    ~AttemptWork() { curl_slist_free_all(connect_to); }
};

int NoDebug(CURL*, curl_infotype, char*, size_t, void*) {
    return 0;
}

void SetModuleWork(CURL* easy, AttemptWork* work, int port) {
    work->connect_to =
        curl_slist_append(nullptr, ("::127.0.0.1:" + std::to_string(port)).c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECT_TO, work->connect_to);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &NoDebug);
    curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 1L);
    curl_easy_setopt(easy, CURLOPT_AUTOREFERER, 1L);
}

void ReadAttemptFigures(CURL* easy) {
    char* text = nullptr;
    double seconds = 0;
    curl_off_t value = 0;
    long number = 0;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &text);
    curl_easy_getinfo(easy, CURLINFO_PRIMARY_IP, &text);
    curl_easy_getinfo(easy, CURLINFO_LOCAL_IP, &text);
    for (CURLINFO info : {CURLINFO_NAMELOOKUP_TIME, CURLINFO_CONNECT_TIME,
                          CURLINFO_APPCONNECT_TIME, CURLINFO_PRETRANSFER_TIME,
                          CURLINFO_STARTTRANSFER_TIME, CURLINFO_TOTAL_TIME})
        curl_easy_getinfo(easy, info, &seconds);
    for (CURLINFO info : {CURLINFO_SPEED_UPLOAD_T, CURLINFO_SPEED_DOWNLOAD_T,
                          CURLINFO_SIZE_UPLOAD_T, CURLINFO_SIZE_DOWNLOAD_T,
                          CURLINFO_CONTENT_LENGTH_UPLOAD_T, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T})
        curl_easy_getinfo(easy, info, &value);
    curl_easy_getinfo(easy, CURLINFO_LOCAL_PORT, &number);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &number);
    benchmark::DoNotOptimize(seconds);
    benchmark::DoNotOptimize(value);
}

void RunRefGets(benchmark::State& state, bool module_work) {
    curl_global_init(CURL_GLOBAL_ALL);
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_NOTHING));
    const std::string url = Url();
    std::vector<double> latencies;
    for (auto _ : state) {
        int started = 0, done = 0, failed = 0;
        std::vector<Clock::time_point> begins;
        std::vector<AttemptWork> work(module_work ? kRequests : 0);
        auto start_one = [&] {
            CURL* easy = curl_easy_init();
            SetSameOptions(easy, url);
            if (module_work)
                SetModuleWork(easy, &work[begins.size()], Server().port());
            curl_easy_setopt(easy, CURLOPT_PRIVATE,
                             reinterpret_cast<void*>(static_cast<intptr_t>(begins.size())));
            begins.push_back(Clock::now());
            curl_multi_add_handle(multi, easy);
            ++started;
        };
        for (int i = 0; i < kInFlight; ++i)
            start_one();
        while (done < kRequests) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                CURL* easy = message->easy_handle;
                failed += message->data.result != CURLE_OK ? 1 : 0;
                if (module_work)
                    ReadAttemptFigures(easy);
                char* index = nullptr;
                curl_easy_getinfo(easy, CURLINFO_PRIVATE, &index);
                latencies.push_back(std::chrono::duration<double, std::micro>(
                                        Clock::now() - begins[reinterpret_cast<intptr_t>(index)])
                                        .count());
                curl_multi_remove_handle(multi, easy);
                curl_easy_cleanup(easy);
                ++done;
                if (started < kRequests)
                    start_one();
            }
            if (done < kRequests)
                curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        if (failed != 0)
            state.SkipWithError("requests failed");
    }
    curl_multi_cleanup(multi);
    state.counters["p99_us"] = P99(latencies);
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_HttpGets_Ref(benchmark::State& state) {
    RunRefGets(state, false);
}
BENCHMARK(BM_HttpGets_Ref)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HttpGets_Ref_ModuleWork(benchmark::State& state) {
    RunRefGets(state, true);
}
BENCHMARK(BM_HttpGets_Ref_ModuleWork)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HttpStartToBuilder_Kivo(benchmark::State& state) {
    using namespace KIVO::CONNECTION;
    auto http = StartedHttp();
    HttpRequestConfig config;
    for (auto _ : state) {
        std::atomic<bool> reached{false};
        http->StartRequest(
            [&reached](unsigned, std::shared_ptr<HttpClient>) {
                reached.store(true);
                return 5u;
            },
            [](std::shared_ptr<HttpContext>) {}, config);
        while (!reached.load())
            std::this_thread::yield();
    }
}
BENCHMARK(BM_HttpStartToBuilder_Kivo)->UseRealTime();

void BM_HttpStartToBuilder_Ref(benchmark::State& state) {
    curl_global_init(CURL_GLOBAL_ALL);
    CURLM* multi = curl_multi_init();
    const std::string url = Url();
    for (auto _ : state) {
        CURL* easy = curl_easy_init();
        SetSameOptions(easy, url);
        curl_multi_add_handle(multi, easy);
        state.PauseTiming();
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        state.ResumeTiming();
    }
    curl_multi_cleanup(multi);
}
BENCHMARK(BM_HttpStartToBuilder_Ref)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
