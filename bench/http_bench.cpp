// 1000 GETs of 1 KiB with 32 in flight against an in-process loopback server:
// the HTTP module behind KivoConnectionHttp (BM_HttpGets_Kivo) against a plain
// libcurl multi loop (BM_HttpGets_Ref: a fresh easy handle per GET with the
// callbacks, redirect, low-speed, connect time-out, proxy and progress
// options, bodies discarded). BM_HttpGets_Ref_ModuleWork is the same loop
// doing per request what the module must do beside libcurl: the start run
// from a queued std::function, request and context records and a request
// table entry, a frequency-table entry keyed by the URL without its query,
// a DNS answer copied from a mutex-guarded map into the collected data, the
// whole option set of a fresh client (debug callback, TLS version and
// session cache, referer, TLS verification, verbosity as well), a connect-to
// entry, header and body appended in callbacks, an attempt record filled
// from libcurl's transfer information, the DNS feedback written through the
// mutex, the body handed to a shared reply and a completion std::function
// called. BM_HttpGets_Ref_SocketAction is the bare loop driven as the module
// drives libcurl: sockets and the timer through the socket interface, served
// by an epoll loop. The p99 of the per-request latency is reported as a
// counter. A second pair compares the hand-off from StartRequest to the builder call
// with a direct curl_multi_add_handle.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/log/kivo_log.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/http/kivo_http_types.h"
#include "connection/pool/kivo_connection_thread_pool.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRequests = 1000;
// Must not exceed kRequests: each round starts this many GETs without a check, and the end of a
// round is tested with equality.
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
        // sin_port stays 0, so the kernel picks a free port, which getsockname reads back below.
        bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listen_fd_, 256);
        // Content-Length must match the body's length: on a kept-alive connection it is what tells
        // the client where the answer ends.
        reply_ = "HTTP/1.1 200 OK\r\nContent-Length: 1024\r\nContent-Type: text/plain\r\n\r\n" +
                 std::string(1024, 'k');
        // Started last, since the new thread uses the listening socket, and its connections
        // reply_, at once.
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~LoopbackServer() {
        // shutdown makes the blocked accept return with an error, which ends Accept(); without it
        // join() could wait for ever.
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
    // Bytes gather in pending because one recv may bring half a request or several. Each blank
    // line ends a request and earns one reply; request bodies are not understood, so only requests
    // without one, such as GET, fit.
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
                // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise
                // SIGPIPE would end the process.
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

// Sorts the caller's vector in place. With 1,000 latencies the index is 990, the 991st smallest;
// the factor below 1 keeps the index inside the vector, and an empty vector gives 0.
double P99(std::vector<double>& latencies) {
    if (latencies.empty())
        return 0;
    std::sort(latencies.begin(), latencies.end());
    return latencies[static_cast<size_t>(latencies.size() * 0.99)];
}

std::shared_ptr<KIVO::CONNECTION::KivoConnectionHttp> StartedHttp() {
    using namespace KIVO::CONNECTION;
    // Google Benchmark may call a benchmark function several times while it looks for an iteration
    // count, and two benchmarks come through here, so the start-up must run only once.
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

// Works as a set of chains: 32 GETs are started, and each completion starts one more until 1,000
// have been started, so the number in flight stays near 32 until the tail.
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
        // Declared before it is assigned so that the lambda can call itself through the captured
        // reference; it must stay alive until the last completion.
        std::function<void()> start_one;
        start_one = [&] {
            const auto begin = Clock::now();
            http->StartRequest(
                [facade, url](unsigned, std::shared_ptr<HttpClient> client) {
                    return static_cast<unsigned>(facade->HttpClientGet(client, url));
                },
                [&, begin](std::shared_ptr<HttpContext> context) {
                    // Taken before the lock, so waiting for other completions is not counted as
                    // latency.
                    const double us =
                        std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
                    bool more = false;
                    bool last = false;
                    {
                        // Completions come from the module's side while this thread starts
                        // requests or waits, so the counters and latencies change only under the
                        // mutex.
                        std::lock_guard<std::mutex> lock(mutex);
                        latencies.push_back(us);
                        failed += context->error != 0 ? 1 : 0;
                        last = ++done == kRequests;
                        // The slot is claimed under the lock and used after it, so two completions
                        // cannot both take the last one.
                        if (started < kRequests) {
                            ++started;
                            more = true;
                        }
                    }
                    // start_one runs without the lock: std::mutex is not recursive, and a
                    // completion arriving inside the call would lock it again.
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
            // All 32 are counted before the first starts; otherwise an early completion would see
            // too low a count and too many GETs would start.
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

// libcurl takes a return smaller than the given byte count as a write error and ends the transfer.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// 0 lets the transfer go on; a value such as 1 would abort it.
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
    // Progress callbacks are off by default; 0 turns them on, so their cost is part of the figure.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
}

// What the module does per request beyond a bare GET, on plain libcurl: the
// start handed to the loop as a queued std::function; a request and a
// context record, a request table entry keyed by the easy handle; the
// frequency table keyed by the URL without its query; a DNS answer copied
// out of a mutex-guarded map and kept in the collected data; every option a
// fresh client sets, the connect-to entry and its connect time-out; header
// and body texts appended in callbacks; an attempt record filled from the
// transfer information; the DNS feedback through the same mutex and map;
// the body handed to a shared reply and a completion std::function called.
struct RefDns {
    // Only the loop's own thread uses these maps, so the lock is never contended and adds just its
    // bare cost.
    std::mutex mutex;
    std::map<std::string, KIVO::CONNECTION::DNSData> answers;
    std::map<std::string, int> feedback;
};

struct RefRequest {
    std::function<void(std::shared_ptr<KIVO::CONNECTION::HttpContext>)> completion;
    std::shared_ptr<KIVO::CONNECTION::HttpContext> context;
    std::string header_text;
    std::string body_text;
    // libcurl does not copy this list, so it must live as long as the easy handle uses it. The
    // destructor frees it, so a copied RefRequest would free it twice; requests are passed by
    // shared_ptr.
    curl_slist* connect_to = nullptr;
    ~RefRequest() { curl_slist_free_all(connect_to); }
};

size_t AppendText(char* data, size_t size, size_t count, void* text) {
    static_cast<std::string*>(text)->append(data, size * count);
    return size * count;
}

int NoDebug(CURL*, curl_infotype, char*, size_t, void*) {
    return 0;
}

// libcurl receives bare pointers into the request, which therefore must outlive the handle; the
// table in RefModuleLoop holds it until Done().
void SetClientOptions(CURL* easy, RefRequest* request) {
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &AppendText);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &request->header_text);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendText);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request->body_text);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &NoProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, request);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &NoDebug);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, request);
    // The URL is plain http, so this and the other TLS options cost only the setting.
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_DEFAULT));
    curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_AUTOREFERER, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 10L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
}

// Without a '?' find returns npos and the whole URL comes back; a URL ending in /kib?x=1 is cut to
// end in /kib.
std::string WithoutQuery(const std::string& url) {
    return url.substr(0, url.find('?'));
}

// Must run before the handle is cleaned up: the strings libcurl returns belong to the handle, so
// they are copied into the record here.
void FillAttempt(CURL* easy, KIVO::CONNECTION::HttpAttemptData* data, int curl_code) {
    char* text = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &text);
    data->url = text != nullptr ? text : "";
    curl_easy_getinfo(easy, CURLINFO_PRIMARY_IP, &text);
    data->primary_ip = text != nullptr ? text : "";
    curl_easy_getinfo(easy, CURLINFO_LOCAL_IP, &text);
    data->local_ip = text != nullptr ? text : "";
    curl_easy_getinfo(easy, CURLINFO_NAMELOOKUP_TIME, &data->dns_time);
    curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME, &data->connect_time);
    curl_easy_getinfo(easy, CURLINFO_APPCONNECT_TIME, &data->app_connect_time);
    curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME, &data->pre_transfer_time);
    curl_easy_getinfo(easy, CURLINFO_STARTTRANSFER_TIME, &data->start_transfer_time);
    curl_easy_getinfo(easy, CURLINFO_TOTAL_TIME, &data->total_time);
    curl_off_t value = 0;
    curl_easy_getinfo(easy, CURLINFO_SPEED_UPLOAD_T, &value);
    data->upload_speed = static_cast<double>(value);
    curl_easy_getinfo(easy, CURLINFO_SPEED_DOWNLOAD_T, &value);
    data->download_speed = static_cast<double>(value);
    curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &value);
    data->upload_bytes = static_cast<double>(value);
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &value);
    data->download_bytes = static_cast<double>(value);
    // libcurl reports -1 for a length it does not know, and the record then holds -1.0.
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &value);
    data->upload_content_length = static_cast<double>(value);
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &value);
    data->download_content_length = static_cast<double>(value);
    long number = 0;
    curl_easy_getinfo(easy, CURLINFO_LOCAL_PORT, &number);
    data->local_port = static_cast<uint16_t>(number);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &number);
    data->status = static_cast<int32_t>(number);
    data->curl_code = curl_code;
}

// One module-like request on plain libcurl; the completion runs its follower.
class RefModuleLoop {
  public:
    RefModuleLoop(CURLM* multi, std::string url) : multi_(multi), url_(std::move(url)) {
        KIVO::CONNECTION::DNSData answer;
        KIVO::CONNECTION::DNSIPInfo entry;
        entry.ip = "127.0.0.1";
        entry.family = 2;
        answer.ips.push_back(entry);
        // Attempt() looks this key up with at(), which throws if it is missing.
        dns_.answers["127.0.0.1"] = answer;
    }

    void Post(std::function<void()> call) { queue_.push_back(std::move(call)); }
    // Each call is moved out and removed before it runs, so it may post others; those run in the
    // same pass.
    void RunQueued() {
        while (!queue_.empty()) {
            std::function<void()> call = std::move(queue_.front());
            queue_.pop_front();
            call();
        }
    }
    bool Idle() const { return queue_.empty(); }

    // Only queues the work: the easy handle is made in Attempt(), once RunQueued() reaches the
    // entry. From there the request goes through libcurl to Done(), which calls the completion.
    void Start(std::function<void(std::shared_ptr<KIVO::CONNECTION::HttpContext>)> completion) {
        auto request = std::make_shared<RefRequest>();
        request->completion = std::move(completion);
        request->context = std::make_shared<KIVO::CONNECTION::HttpContext>();
        request->context->collected_data = std::make_shared<KIVO::CONNECTION::HttpCollectedData>();
        Post([this, request] { Attempt(request); });
    }

    // The handle must come from Attempt() and be passed once, since the result of the lookup is
    // not checked.
    void Done(CURL* easy, int curl_code) {
        auto found = requests_.find(easy);
        // This copy keeps the request, and with it the buffers and the connect-to list libcurl
        // points to, alive after the table entry is erased and until the handle is cleaned up.
        std::shared_ptr<RefRequest> request = found->second;
        requests_.erase(found);
        auto& data = *request->context->collected_data;
        FillAttempt(easy, &data.attempts.back(), curl_code);
        {
            std::lock_guard<std::mutex> lock(dns_.mutex);
            dns_.feedback[data.attempts.back().connect_ip] = curl_code == 0 ? 3 : 1;
        }
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        request->context->status = data.attempts.back().status;
        request->context->body = std::make_shared<std::string>(std::move(request->body_text));
        // The completion runs last, when the handle and the table entry are gone, as it may call
        // Start() for the next request.
        auto completion = std::move(request->completion);
        completion(request->context);
    }

  private:
    void Attempt(const std::shared_ptr<RefRequest>& request) {
        CURL* easy = curl_easy_init();
        requests_[easy] = request;
        SetClientOptions(easy, request.get());
        // The list keeps the latest 64 times: the 65th push drops the oldest. All requests share
        // one key, since they share one URL.
        auto& times = frequency_[WithoutQuery(url_)];
        times.push_back(Clock::now().time_since_epoch().count());
        if (times.size() > 64)
            times.erase(times.begin());
        auto& data = *request->context->collected_data;
        data.url = url_;
        {
            std::lock_guard<std::mutex> lock(dns_.mutex);
            data.dns_results.push_back(dns_.answers.at("127.0.0.1"));
        }
        const KIVO::CONNECTION::DNSIPInfo& entry = data.dns_results.back().ips.front();
        const std::string connect_to = "::" + entry.ip + ":" + std::to_string(Server().port());
        request->connect_to = curl_slist_append(nullptr, connect_to.c_str());
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, request->connect_to);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
        curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
        KIVO::CONNECTION::HttpAttemptData attempt;
        attempt.url = url_;
        attempt.connect_ip = entry.ip;
        // Done() fills this record through attempts.back(), so exactly one is added per request.
        data.attempts.push_back(std::move(attempt));
        curl_multi_add_handle(multi_, easy);
    }

    CURLM* multi_;
    const std::string url_;
    RefDns dns_;
    std::deque<std::function<void()>> queue_;
    std::map<CURL*, std::shared_ptr<RefRequest>> requests_;
    std::map<std::string, std::vector<int64_t>> frequency_;
};

// The caller owns the handle and gives it to EndRef(). Each run keeps one for all its iterations,
// so connections can stay open between rounds.
CURLM* RefMulti() {
    curl_global_init(CURL_GLOBAL_ALL);
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_NOTHING));
    return multi;
}

// Expects every easy handle to have been removed already. The latencies cover all iterations of
// the run, so the p99 is taken over all their GETs.
void EndRef(benchmark::State& state, CURLM* multi, std::vector<double>* latencies) {
    curl_multi_cleanup(multi);
    state.counters["p99_us"] = P99(*latencies);
    state.SetItemsProcessed(state.iterations() * kRequests);
}

// One round of bare GETs on a multi handle: the next GET is added as one
// finishes, whatever drives libcurl.
class RefGets {
  public:
    RefGets(CURLM* multi, const std::string& url, std::vector<double>* latencies)
        : multi_(multi), url_(url), latencies_(latencies) {
        // The round begins in the constructor, but nothing is sent until the caller drives the
        // multi handle.
        for (int i = 0; i < kInFlight; ++i)
            StartOne();
    }
    bool Finished() const { return done_ == kRequests; }
    bool Failed() const { return failed_ != 0; }

    // Call it after each drive of libcurl: every finished GET is timed, detached and, while any
    // are left to start, replaced by a new one that the next drive picks up.
    void ReadDone() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            // Copied first, because the message is no longer valid once its handle is removed.
            CURL* easy = message->easy_handle;
            failed_ += message->data.result != CURLE_OK ? 1 : 0;
            char* index = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &index);
            latencies_->push_back(std::chrono::duration<double, std::micro>(
                                      Clock::now() - begins_[reinterpret_cast<intptr_t>(index)])
                                      .count());
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
            ++done_;
            if (started_ < kRequests)
                StartOne();
        }
    }

  private:
    void StartOne() {
        CURL* easy = curl_easy_init();
        SetSameOptions(easy, url_);
        // The index is the size before the push below, so the first GET carries 0 and finds
        // begins_[0]. A pointer to the element would not do, as the vector moves its elements when
        // it grows.
        curl_easy_setopt(easy, CURLOPT_PRIVATE,
                         reinterpret_cast<void*>(static_cast<intptr_t>(begins_.size())));
        begins_.push_back(Clock::now());
        curl_multi_add_handle(multi_, easy);
        ++started_;
    }

    CURLM* multi_;
    // Held by reference, so the caller's string must outlive the round.
    const std::string& url_;
    std::vector<double>* latencies_;
    std::vector<Clock::time_point> begins_;
    int started_ = 0, done_ = 0, failed_ = 0;
};

void RunRefGets(benchmark::State& state) {
    CURLM* multi = RefMulti();
    const std::string url = Url();
    std::vector<double> latencies;
    for (auto _ : state) {
        RefGets gets(multi, url, &latencies);
        for (;;) {
            int running = 0;
            curl_multi_perform(multi, &running);
            gets.ReadDone();
            // Checked before the poll; with nothing left in flight, the poll would only wait out
            // its 100 ms.
            if (gets.Finished())
                break;
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        if (gets.Failed())
            state.SkipWithError("requests failed");
    }
    EndRef(state, multi, &latencies);
}

// libcurl's socket interface served by a bare epoll loop: each socket watched
// for what libcurl last asked, its one-shot timer as the wait's time-out.
class EpollDriver {
  public:
    // The callbacks must be set before any handle is added, as libcurl tells of its sockets and
    // timer only through them.
    explicit EpollDriver(CURLM* multi) : multi_(multi), epoll_fd_(epoll_create1(EPOLL_CLOEXEC)) {
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &EpollDriver::OnSocket);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &EpollDriver::OnTimer);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    }
    ~EpollDriver() { close(epoll_fd_); }

    // Waits for the timer or the sockets and hands what is due to libcurl.
    void Turn() {
        int wait_ms = -1;
        if (armed_) {
            // Rounded up: 0.4 ms left becomes a 1 ms wait. Rounding down to 0 would make the
            // caller spin until the deadline.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
            wait_ms = static_cast<int>(std::max<int64_t>(0, left.count()));
        }
        epoll_event events[64];
        // When the timer is already due, the sockets are left for the next turn.
        const int ready = wait_ms == 0 ? 0 : epoll_wait(epoll_fd_, events, 64, wait_ms);
        int running = 0;
        for (int i = 0; i < ready; ++i) {
            const uint32_t got = events[i].events;
            // A hang-up is passed on as readable, so libcurl reads and finds the end itself.
            const int bits = (got & (EPOLLIN | EPOLLHUP) ? CURL_CSELECT_IN : 0) |
                             (got & EPOLLOUT ? CURL_CSELECT_OUT : 0) |
                             (got & EPOLLERR ? CURL_CSELECT_ERR : 0);
            curl_multi_socket_action(multi_, events[i].data.fd, bits, &running);
        }
        if (armed_ && Clock::now() >= deadline_) {
            // Cleared before the call, because libcurl may set a new timer from inside it through
            // OnTimer; clearing afterwards would lose that one.
            armed_ = false;
            curl_multi_socket_action(multi_, CURL_SOCKET_TIMEOUT, 0, &running);
        }
    }

  private:
    // known is what curl_multi_assign stored for the socket: null at first, so the socket is
    // added, and the driver afterwards, so it is modified. Adding a socket twice would fail with
    // EEXIST and leave the old events.
    static int OnSocket(CURL*, curl_socket_t socket, int what, void* data, void* known) {
        auto* self = static_cast<EpollDriver*>(data);
        if (what == CURL_POLL_REMOVE) {
            epoll_ctl(self->epoll_fd_, EPOLL_CTL_DEL, socket, nullptr);
            return 0;
        }
        epoll_event event{};
        // CURL_POLL_INOUT has both bits, so the two separate tests cover it.
        if (what & CURL_POLL_IN)
            event.events |= EPOLLIN;
        if (what & CURL_POLL_OUT)
            event.events |= EPOLLOUT;
        event.data.fd = socket;
        epoll_ctl(self->epoll_fd_, known != nullptr ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, socket,
                  &event);
        // The mark tells a later wish for this socket that epoll holds it.
        if (known == nullptr)
            curl_multi_assign(self->multi_, socket, self);
        return 0;
    }

    // libcurl may not be called from here: the loop runs the expiry.
    static int OnTimer(CURLM*, long timeout_ms, void* data) {
        auto* self = static_cast<EpollDriver*>(data);
        // libcurl passes -1 to cancel the timer; the deadline computed below is then meaningless
        // and goes unread. A time-out of 0 makes the timer due at the next Turn().
        self->armed_ = timeout_ms >= 0;
        self->deadline_ = Clock::now() + std::chrono::milliseconds(timeout_ms);
        return 0;
    }

    CURLM* multi_;
    const int epoll_fd_;
    bool armed_ = false;
    Clock::time_point deadline_;
};

void RunRefSocketGets(benchmark::State& state) {
    CURLM* multi = RefMulti();
    // Must live until EndRef() has run: cleaning up the multi handle closes connections, and
    // libcurl may call OnSocket for them.
    EpollDriver driver(multi);
    const std::string url = Url();
    std::vector<double> latencies;
    for (auto _ : state) {
        // Adding the handles makes libcurl arm its timer, so the first Turn() has something due.
        RefGets gets(multi, url, &latencies);
        while (!gets.Finished()) {
            driver.Turn();
            gets.ReadDone();
        }
        if (gets.Failed())
            state.SkipWithError("requests failed");
    }
    EndRef(state, multi, &latencies);
}

void RunRefModuleGets(benchmark::State& state) {
    CURLM* multi = RefMulti();
    RefModuleLoop loop(multi, Url());
    std::vector<double> latencies;
    for (auto _ : state) {
        int started = 0, done = 0, failed = 0;
        // Everything runs on this thread, so the counters need no lock; the completion is called
        // from loop.Done() below.
        std::function<void()> start_one;
        start_one = [&] {
            const auto begin = Clock::now();
            ++started;
            loop.Start([&, begin](std::shared_ptr<KIVO::CONNECTION::HttpContext> context) {
                latencies.push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
                // A GET passes only with status 200 and a body of exactly 1,024 bytes; libcurl's
                // result code is not tested here.
                failed += context->status != 200 || !context->body ||
                                  context->body->size() != 1024
                              ? 1
                              : 0;
                ++done;
                if (started < kRequests)
                    start_one();
            });
        };
        for (int i = 0; i < kInFlight; ++i)
            start_one();
        while (done < kRequests) {
            loop.RunQueued();
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                // The handle and result are read before Done() removes the handle; after that the
                // message must not be used.
                if (message->msg == CURLMSG_DONE)
                    loop.Done(message->easy_handle, message->data.result);
            }
            // Starts queued by completions must not wait for the network, so the poll is skipped
            // while any are queued.
            if (done < kRequests && loop.Idle())
                curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        if (failed != 0)
            state.SkipWithError("requests failed");
    }
    EndRef(state, multi, &latencies);
}

void BM_HttpGets_Ref(benchmark::State& state) {
    RunRefGets(state);
}
BENCHMARK(BM_HttpGets_Ref)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HttpGets_Ref_ModuleWork(benchmark::State& state) {
    RunRefModuleGets(state);
}
BENCHMARK(BM_HttpGets_Ref_ModuleWork)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HttpGets_Ref_SocketAction(benchmark::State& state) {
    RunRefSocketGets(state);
}
BENCHMARK(BM_HttpGets_Ref_SocketAction)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HttpStartToBuilder_Kivo(benchmark::State& state) {
    using namespace KIVO::CONNECTION;
    auto http = StartedHttp();
    HttpRequestConfig config;
    for (auto _ : state) {
        std::atomic<bool> reached{false};
        http->StartRequest(
            [&reached](unsigned, std::shared_ptr<HttpClient>) {
                // This is the builder's last use of the flag: the waiting thread may end the
                // iteration, and with it the flag, right after.
                reached.store(true);
                return 5u;
            },
            [](std::shared_ptr<HttpContext>) {}, config);
        // Spinning with yield ends soon after the flag is set, without the wake-up cost of a
        // condition variable.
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
        // The handle is never driven, so no GET is sent; its creation, its options and the add are
        // timed, while the removal is left out.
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
