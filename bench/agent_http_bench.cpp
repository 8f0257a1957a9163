// 1000 sequential POSTs of 1 KiB through the net agent's StartHttpRequest to
// an in-process access hub, over the QUIC link (BM_AgentPost1KiBQuic_Kivo:
// the hub's QUIC front in a thread, TLS 1.3, stream crypto on) and over the
// multi-TCP link (BM_AgentPost1KiBTcp_Kivo), against libcurl POSTing the same
// body over a kept-alive HTTPS (TLS 1.3) connection to an in-process
// responder (_Ref). p50 and p99 of the per-request latency are counters.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "accesshub.pb.h"
#include "base/crypto/kivo_md5.h"
#include "base/log/kivo_log.h"
#include "connection/agent/net_agent_impl.h"
#include "connection/agent/net_agent_settings.h"
#include "connection/crypto/kivo_conn_crypto.h"
#include "connection/link/link_frame.h"
#include "testing/quic_front/quic_front_server.h"
#include "testing/temp_directory.h"

namespace {

using namespace KIVO::CONNECTION;
using Clock = std::chrono::steady_clock;

constexpr int kRequests = 1000;
constexpr size_t kBodySize = 1024;
constexpr uint16_t kHeartbeat = 12, kHeartbeatReply = 13, kConfig = 14, kConfigReply = 15;
constexpr uint16_t kHttpRequest = 4, kHttpResponse = 5;

int Silent(esyslog_type, const char*, int, const char*, int) {
    return 0;
}

// A throw-away authority and a server certificate for 127.0.0.1 (openssl CLI).
struct Certificates {
    kivo::testing::TempDirectory temp{"agent_bench"};
    const std::string& folder = temp.path();
    std::string ca, cert, key;
    bool ok = false;
    Certificates() {
        if (folder.empty())
            return;
        ca = folder + "/ca.pem";
        cert = folder + "/server.pem";
        key = folder + "/server.key";
        std::ofstream(folder + "/ext.cnf") << "subjectAltName=IP:127.0.0.1\n";
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes ";
        const std::string script =
            "cd " + folder + " && openssl req -x509" + ec +
            "-keyout ca.key -out ca.pem -days 2 -subj /CN=bench-authority "
            "-addext basicConstraints=critical,CA:TRUE "
            "-addext keyUsage=critical,keyCertSign,cRLSign >/dev/null 2>&1 && openssl req" + ec +
            "-keyout server.key -out server.csr -subj /CN=127.0.0.1 >/dev/null 2>&1 && "
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial "
            "-out server.pem -days 2 -extfile ext.cnf >/dev/null 2>&1";
        ok = std::system(script.c_str()) == 0;
    }
};

// Destroyed at exit, which removes the folder; its files are read at set-up only.
const Certificates& Certs() {
    static const Certificates certs;
    return certs;
}

int ListenLoopback(int* port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    listen(fd, 16);
    return fd;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        done += static_cast<size_t>(sent);
    }
    return true;
}

// --- the hub's side of link streams -------------------------------------------

// One stream as the hub sees it: its bytes not yet cut into frames and the
// two AES-CBC chains.
struct HubStream {
    std::string in;
    std::string recv_iv, send_iv;
    bool seen = false;
    bool encrypted = false;
};

class HubCore {
  public:
    HubCore() {
        const NetAgentSettings settings = GetNetAgentSettings();
        secret_ = settings.secret_text;
        random_ = settings.random_text;
        unsigned char digest[16];
        kivo::Md5HashBuffer(digest, secret_.data(), static_cast<unsigned>(secret_.size()));
        iv_.assign(reinterpret_cast<const char*>(digest), sizeof(digest));
    }

    // Frames cut from bytes of one stream (multi-TCP: of one connection) and
    // the replies they call for, ready to write.
    std::string OnBytes(HubStream* stream, const std::string& bytes, bool quic) {
        stream->in += bytes;
        std::string out, frame;
        const size_t header = quic ? kQuicFrameHeader : kMultiTCPFrameHeader;
        while (ExtractFrame(&stream->in, header, 16u << 20, &frame) == FrameCut::kFrame) {
            LinkFrame parsed;
            if (!(quic ? UnpackQuicFrame(frame, &parsed) : UnpackMultiTCPFrame(frame, &parsed)))
                continue;
            // Multi-TCP carries every stream on one connection: one chain each.
            HubStream& chain = quic ? *stream : chains_[parsed.stream_id];
            std::string plain = Open(&chain, parsed);
            std::string reply;
            const uint16_t type = Answer(parsed.type, plain, &reply);
            if (type == 0)
                continue;
            int padding = 0;
            uint8_t flag = 0;
            if (chain.encrypted) {
                reply = AESEncryptCBC(reply, Key(), static_cast<int>(secret_.size()),
                                      reinterpret_cast<const unsigned char*>(chain.send_iv.data()),
                                      padding);
                chain.send_iv = reply.substr(reply.size() - 16);
                flag = 1;
            }
            out += quic ? BuildQuicFrame(type, flag, static_cast<uint8_t>(padding), reply)
                        : BuildMultiTCPFrame(parsed.stream_id, type, flag,
                                             static_cast<uint8_t>(padding), reply);
        }
        return out;
    }

  private:
    const unsigned char* Key() const {
        return reinterpret_cast<const unsigned char*>(secret_.data());
    }

    std::string Open(HubStream* chain, LinkFrame& frame) {
        if (!chain->seen) {
            chain->seen = true;
            chain->encrypted = (frame.flag & 1) != 0;
            chain->recv_iv = chain->send_iv = iv_;
        }
        if (!(frame.flag & 1) || frame.body.empty())
            return frame.body;
        if (frame.flag == 3)
            frame.body.erase(0, random_.size());
        std::string plain = AESDecryptCBC(frame.body, Key(), static_cast<int>(secret_.size()),
                                          reinterpret_cast<const unsigned char*>(chain->recv_iv.data()),
                                          frame.padding);
        chain->recv_iv = frame.body.substr(frame.body.size() - 16);
        return plain;
    }

    // The reply's type and body; 0 for messages left unanswered.
    static uint16_t Answer(uint16_t type, const std::string& plain, std::string* reply) {
        if (type == kHeartbeat) {
            proto::HBRequest request;
            request.ParseFromString(plain);
            proto::HBResponse response;
            response.set_seq(request.seq());
            response.set_timestamp_ms(request.timestamp_ms());
            *reply = response.SerializeAsString();
            return kHeartbeatReply;
        }
        if (type == kConfig) {
            proto::GetConfigResponse response;
            response.set_code(0);
            response.mutable_data();
            *reply = response.SerializeAsString();
            return kConfigReply;
        }
        if (type == kHttpRequest) {
            proto::HTTPRequest request;
            request.ParseFromString(plain);
            proto::HTTPResponse response;
            response.set_tx_id(request.tx_id());
            response.set_status_code(200);
            response.set_body(std::string(kBodySize, 'k'));
            *reply = response.SerializeAsString();
            return kHttpResponse;
        }
        return 0;
    }

    std::string secret_, random_, iv_;
    std::map<uint32_t, HubStream> chains_;
};

// A loopback TCP server running serve(fd) in a thread per connection.
class ThreadedServer {
  public:
    explicit ThreadedServer(std::function<void(int)> serve) : serve_(std::move(serve)) {
        listen_fd_ = ListenLoopback(&port_);
        acceptor_ = std::thread([this] {
            for (;;) {
                const int fd = accept(listen_fd_, nullptr, nullptr);
                if (fd < 0)
                    return;
                int on = 1;
                setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
                std::lock_guard<std::mutex> lock(mutex_);
                fds_.push_back(fd);
                workers_.emplace_back([this, fd] { serve_(fd); });
            }
        });
    }
    ~ThreadedServer() {
        shutdown(listen_fd_, SHUT_RDWR);
        close(listen_fd_);
        acceptor_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : fds_)
            shutdown(fd, SHUT_RDWR);
        for (auto& worker : workers_)
            worker.join();
        for (int fd : fds_)
            close(fd);
    }
    int port() const { return port_; }

  private:
    std::function<void(int)> serve_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<int> fds_;
    std::vector<std::thread> workers_;
};

// Multi-TCP: the hub core on a loopback port.
class TcpHub {
  public:
    TcpHub()
        : server_([](int fd) {
              HubCore core;
              HubStream stream;
              char chunk[65536];
              for (;;) {
                  const ssize_t got = recv(fd, chunk, sizeof(chunk), 0);
                  if (got <= 0)
                      return;
                  const std::string out =
                      core.OnBytes(&stream, std::string(chunk, static_cast<size_t>(got)), false);
                  if (!out.empty() && !WriteAll(fd, out))
                      return;
              }
          }) {}
    int port() const { return server_.port(); }

  private:
    ThreadedServer server_;
};

// QUIC: the hub's QUIC front in a thread, with the core answering on that
// thread (as the TCP hub's connection threads and the HTTPS responder do).
class QuicHub {
  public:
    QuicHub() {
        QuicFrontOptions options;
        options.cert = Certs().cert;
        options.key = Certs().key;
        options.alpn = GetNetAgentSettings().alpn;
        if (!front_.Open(options))
            return;
        front_thread_ = std::thread([this] {
            HubCore core;
            std::map<std::pair<uint32_t, uint64_t>, HubStream> streams;
            front_.Serve([&](uint32_t connection, uint64_t stream, const std::string& bytes) {
                return core.OnBytes(&streams[{connection, stream}], bytes, true);
            });
        });
    }
    ~QuicHub() {
        front_.Stop();
        if (front_thread_.joinable())
            front_thread_.join();
    }
    int port() const { return front_.port(); }

  private:
    QuicFrontServer front_;
    std::thread front_thread_;
};

// --- measuring ------------------------------------------------------------------

// Times each call of post (one request, true when it succeeded): one call
// before the clock starts, then kRequests per iteration; p50 and p99 become
// counters.
void Measure(benchmark::State& state, const std::function<bool()>& post) {
    if (!post()) {
        state.SkipWithError("the first request failed");
        return;
    }
    std::vector<double> latencies_us;
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            const auto start = Clock::now();
            if (!post()) {
                state.SkipWithError("request failed");
                return;
            }
            latencies_us.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    std::sort(latencies_us.begin(), latencies_us.end());
    state.counters["p50_us"] = latencies_us[latencies_us.size() / 2];
    state.counters["p99_us"] = latencies_us[latencies_us.size() * 99 / 100];
}

void RunAgent(benchmark::State& state, bool quic) {
    syslog_hook(&Silent);
    syslog_hook_ex(1, &Silent);
    if (!Certs().ok) {
        state.SkipWithError("no certificates (openssl)");
        return;
    }
    const NetAgentSettings saved = GetNetAgentSettings();
    NetAgentSettings settings = saved;
    settings.hub_ca_file = Certs().ca;
    SetNetAgentSettings(settings);
    std::unique_ptr<QuicHub> quic_hub;
    std::unique_ptr<TcpHub> tcp_hub;
    KivoNetAgentAddressInfo info;
    info.groups.resize(1);
    info.groups[0].name = "bench";
    if (quic) {
        quic_hub.reset(new QuicHub);
        info.groups[0].quic_addresses = {"127.0.0.1:" + std::to_string(quic_hub->port())};
    } else {
        tcp_hub.reset(new TcpHub);
        info.groups[0].tcp_addresses = {"127.0.0.1:" + std::to_string(tcp_hub->port())};
    }
    auto agent = std::make_shared<NetAgentImpl>();
    agent->Init();
    KivoAppInfo app;
    app.app_id = 77;
    agent->SetAppInfo(app);
    agent->SetDispatchResult(&info);

    NetAgentHttpRequest request;
    request.service = "sorvel";
    request.path = "/bench";
    request.body = std::string(kBodySize, 'b');
    std::mutex mutex;
    std::condition_variable done;
    Measure(state, [&]() -> bool {
        bool finished = false;
        uint32_t error = 1;
        HttpRequestConfig config;
        if (agent->StartHttpRequest(request,
                                    [&](std::shared_ptr<HttpContext> context) {
                                        std::lock_guard<std::mutex> lock(mutex);
                                        error = context ? context->error : 1;
                                        finished = true;
                                        done.notify_all();
                                    },
                                    &config) == 0)
            return false;
        std::unique_lock<std::mutex> lock(mutex);
        return done.wait_for(lock, std::chrono::seconds(20), [&] { return finished; }) &&
               error == 0;
    });
    agent->UnInit();
    agent.reset();
    SetNetAgentSettings(saved);
}

void BM_AgentPost1KiBQuic_Kivo(benchmark::State& state) {
    RunAgent(state, true);
}

void BM_AgentPost1KiBTcp_Kivo(benchmark::State& state) {
    RunAgent(state, false);
}

// --- the reference: libcurl over kept-alive HTTPS -------------------------------

// TLS 1.3 HTTP/1.1 responder: one thread per connection, every POST answered
// with 1 KiB.
class HttpsResponder {
  public:
    HttpsResponder() : ctx_(SSL_CTX_new(TLS_server_method())) {
        SSL_CTX_set_min_proto_version(ctx_, TLS1_3_VERSION);
        ok_ = SSL_CTX_use_certificate_file(ctx_, Certs().cert.c_str(), SSL_FILETYPE_PEM) == 1 &&
              SSL_CTX_use_PrivateKey_file(ctx_, Certs().key.c_str(), SSL_FILETYPE_PEM) == 1;
        reply_ = "HTTP/1.1 200 OK\r\nContent-Length: 1024\r\nContent-Type: text/plain\r\n\r\n" +
                 std::string(kBodySize, 'k');
        server_.reset(new ThreadedServer([this](int fd) { Serve(fd); }));
    }
    ~HttpsResponder() {
        server_.reset();
        SSL_CTX_free(ctx_);
    }
    bool ok() const { return ok_; }
    int port() const { return server_->port(); }

  private:
    void Serve(int fd) {
        SSL* ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) {
            std::string in;
            char chunk[16384];
            for (;;) {
                const int got = SSL_read(ssl, chunk, sizeof(chunk));
                if (got <= 0)
                    break;
                in.append(chunk, static_cast<size_t>(got));
                for (;;) {
                    const size_t end = in.find("\r\n\r\n");
                    if (end == std::string::npos)
                        break;
                    size_t length = 0;
                    const size_t at = in.find("Content-Length: ");
                    if (at != std::string::npos && at < end)
                        length = std::strtoul(in.c_str() + at + 16, nullptr, 10);
                    if (in.size() < end + 4 + length)
                        break;
                    in.erase(0, end + 4 + length);
                    if (SSL_write(ssl, reply_.data(), static_cast<int>(reply_.size())) <= 0)
                        break;
                }
            }
        }
        SSL_free(ssl);
    }

    SSL_CTX* ctx_ = nullptr;
    bool ok_ = false;
    std::string reply_;
    std::unique_ptr<ThreadedServer> server_;
};

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void RunCurl(benchmark::State& state) {
    if (!Certs().ok) {
        state.SkipWithError("no certificates (openssl)");
        return;
    }
    HttpsResponder responder;
    if (!responder.ok()) {
        state.SkipWithError("the responder has no certificate");
        return;
    }
    CURL* easy = curl_easy_init();
    const std::string url = "https://127.0.0.1:" + std::to_string(responder.port()) + "/bench";
    const std::string body(kBodySize, 'b');
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, Certs().ca.c_str());
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_3);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    Measure(state, [&] { return curl_easy_perform(easy) == CURLE_OK; });
    curl_easy_cleanup(easy);
}

void BM_AgentPost1KiBQuic_Ref(benchmark::State& state) {
    RunCurl(state);
}

void BM_AgentPost1KiBTcp_Ref(benchmark::State& state) {
    RunCurl(state);
}

}  // namespace

BENCHMARK(BM_AgentPost1KiBQuic_Kivo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AgentPost1KiBQuic_Ref)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AgentPost1KiBTcp_Kivo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AgentPost1KiBTcp_Ref)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
