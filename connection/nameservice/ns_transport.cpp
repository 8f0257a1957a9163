#include "connection/nameservice/ns_transport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/log/kivo_log.h"
#include "base/thread/kivo_time.h"
#include "connection/nameservice/ns_codec.h"

namespace KIVO {
namespace CONNECTION {
namespace {

constexpr int kConnectTimeoutMs = 2000;
// Longest wait between two looks at the cancel flag.
constexpr int kPollSliceMs = 50;
constexpr size_t kMaxDatagram = 10240;
constexpr int kProtocolUDP = 1;

const char* Tag(int protocol) {
    return protocol == kProtocolUDP ? "KivoNSUDP" : "KivoNSTCP";
}

class ScopedFd {
  public:
    explicit ScopedFd(int fd) : fd_(fd) {}
    ~ScopedFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

bool ResolveServer(const NameServerAddressInfo& server, sockaddr_storage* out, socklen_t* length) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = server.protocol == kProtocolUDP ? SOCK_DGRAM : SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string port = std::to_string(server.port);
    if (getaddrinfo(server.ip.c_str(), port.c_str(), &hints, &list) != 0 || !list)
        return false;
    std::memcpy(out, list->ai_addr, list->ai_addrlen);
    *length = list->ai_addrlen;
    freeaddrinfo(list);
    return true;
}

int64_t Now() {
    return kivo_gettimeofday_millisecond();
}

}  // namespace

NSTransport::NSTransport(const NameServerAddressInfo& server, NSTransportKind kind)
    : server_(server), kind_(std::move(kind)) {}

NSTransport::~NSTransport() {
    Cancel();
    if (thread_.joinable())
        thread_.join();
}

void NSTransport::Cancel() {
    cancelled_ = true;
    // Waits out a report in progress.
    std::lock_guard<std::mutex> lock(report_mutex_);
}

bool NSTransport::Start(const std::string& request_id, int timeout_ms, const Done& done) {
    if (request_id.empty() || !done || thread_.joinable()) {
        syslog_ex(1, kivolog_error, Tag(server_.protocol), __LINE__,
                  "[NSTransport::Start] requestId %s or delegate is nullptr", request_id.c_str());
        return false;
    }
    request_id_ = request_id;
    timeout_ms_ = timeout_ms > 0 ? timeout_ms : 0;
    done_ = done;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void NSTransport::Run() {
    const int64_t deadline = Now() + timeout_ms_;
    // A redirect starts a new exchange with the new server; the deadline holds.
    while (!Exchange(deadline)) {
    }
}

void NSTransport::Report(uint32_t error, const std::shared_ptr<void>& result) {
    std::lock_guard<std::mutex> lock(report_mutex_);
    if (reported_ || cancelled_)
        return;
    reported_ = true;
    done_(error, result);
}

void NSTransport::ReportCode(uint32_t code) {
    Report(code, kind_.make_error(code, GetKivoNSErrorMessage(code)));
}

bool NSTransport::Exchange(int64_t deadline) {
    const bool udp = server_.protocol == kProtocolUDP;
    const char* tag = Tag(server_.protocol);
    sockaddr_storage address{};
    socklen_t address_length = 0;
    if (!ResolveServer(server_, &address, &address_length)) {
        syslog_ex(1, kivolog_error, tag, __LINE__, "[NSTransport::Exchange] bad address %s",
                  server_.ip.c_str());
        ReportCode(udp ? kKivoNSErrorTimeout : kKivoNSErrorConnect);
        return true;
    }
    ScopedFd fd(::socket(address.ss_family, (udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) {
        ReportCode(udp ? kKivoNSErrorSend : kKivoNSErrorConnect);
        return true;
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK);

    const std::string packet = kind_.encode(request_id_);
    if (packet.empty()) {
        // As a real server would see it: nothing arrives, the time-out ends it.
        syslog_ex(1, kivolog_error, tag, __LINE__, "[NSTransport::Exchange] sendData is empty");
    }

    if (udp) {
        syslog_ex(1, kivolog_notice, tag, __LINE__, "[KivoNSUDPImpl::DoSend] send udp to %s:%d",
                  server_.ip.c_str(), server_.port);
        if (!packet.empty())
            ::sendto(fd.get(), packet.data(), packet.size(), MSG_NOSIGNAL,
                     reinterpret_cast<sockaddr*>(&address), address_length);
    } else {
        syslog_ex(1, kivolog_notice, tag, __LINE__,
                  "[KivoNSTCPImpl::DoConnectRequest] connect ip: %s, port: %d", server_.ip.c_str(),
                  server_.port);
        int rc = ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), address_length);
        if (rc != 0 && errno != EINPROGRESS) {
            ReportCode(kKivoNSErrorConnect);
            return true;
        }
        const int64_t connect_deadline = std::min(deadline, Now() + kConnectTimeoutMs);
        bool connected = rc == 0;
        while (!connected) {
            if (cancelled_)
                return true;
            const int64_t left = connect_deadline - Now();
            if (left <= 0) {
                ReportCode(Now() >= deadline ? kKivoNSErrorTimeout : kKivoNSErrorConnect);
                return true;
            }
            pollfd p{fd.get(), POLLOUT, 0};
            if (::poll(&p, 1, static_cast<int>(std::min<int64_t>(left, kPollSliceMs))) > 0) {
                int error = 0;
                socklen_t length = sizeof(error);
                ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length);
                if (error != 0) {
                    ReportCode(kKivoNSErrorConnect);
                    return true;
                }
                connected = true;
            }
        }
    }

    std::string pending = udp ? std::string() : packet;
    std::string received;
    char buffer[kMaxDatagram];
    while (true) {
        if (cancelled_)
            return true;
        const int64_t left = deadline - Now();
        if (left <= 0) {
            ReportCode(kKivoNSErrorTimeout);
            return true;
        }
        pollfd p{fd.get(), static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0};
        if (::poll(&p, 1, static_cast<int>(std::min<int64_t>(left, kPollSliceMs))) <= 0)
            continue;
        if ((p.revents & POLLOUT) && !pending.empty()) {
            const ssize_t n = ::send(fd.get(), pending.data(), pending.size(), MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                syslog_ex(1, kivolog_error, tag, __LINE__, "[KivoNSTCPImpl::DoSend] socket error.");
                ReportCode(kKivoNSErrorSend);
                return true;
            }
            if (n > 0)
                pending.erase(0, static_cast<size_t>(n));
        }
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t n = ::recv(fd.get(), buffer, sizeof(buffer), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (udp) {
            if (n < static_cast<ssize_t>(kNSHeaderSize))
                continue;
            std::string datagram(buffer, static_cast<size_t>(n));
            if (kNSHeaderSize + NSBodyLength(datagram) > datagram.size())
                continue;
            bool redirected = false;
            if (HandlePacket(datagram, &redirected))
                return true;
            if (redirected)
                return false;
            continue;
        }
        if (n <= 0) {
            ReportCode(kKivoNSErrorClosed);
            return true;
        }
        received.append(buffer, static_cast<size_t>(n));
        while (received.size() >= kNSHeaderSize &&
               received.size() >= kNSHeaderSize + NSBodyLength(received)) {
            const size_t size = kNSHeaderSize + NSBodyLength(received);
            const std::string one = received.substr(0, size);
            received.erase(0, size);
            bool redirected = false;
            if (HandlePacket(one, &redirected))
                return true;
            if (redirected)
                return false;
        }
    }
}

// True when the attempt has ended (reported); sets *redirected when the
// server changed and the request must go out again.
bool NSTransport::HandlePacket(const std::string& packet, bool* redirected) {
    const char* tag = Tag(server_.protocol);
    const uint16_t type = NSPacketType(packet);
    std::string echoed;
    if (type == kNSRedirect) {
        KivoNSRedirectResult redirect;
        DecodeRedirect(packet, &echoed, &redirect);
        if (redirect.error != 0) {
            syslog_ex(1, kivolog_error, tag, __LINE__,
                      "[NSTransport::RecvRedirectResponse] error: %d", redirect.error);
            Report(redirect.error, kind_.make_error(redirect.error, redirect.message));
            return true;
        }
        if (echoed != request_id_) {
            syslog_ex(1, kivolog_notice, tag, __LINE__,
                      "[NSTransport::RecvRedirectResponse] requestId %s isn't match %s",
                      echoed.c_str(), request_id_.c_str());
            return false;
        }
        const NameServerAddressInfo* chosen = nullptr;
        for (const auto& candidate : redirect.addresses) {
            const bool same_protocol = server_.protocol == kProtocolUDP ? candidate.protocol != 0
                                                                        : candidate.protocol != 1;
            if (same_protocol && !candidate.ip.empty())
                chosen = &candidate;
        }
        syslog_ex(1, kivolog_notice, tag, __LINE__,
                  "[NSTransport::RecvRedirectResponse] redirect ip %s, port %d",
                  chosen ? chosen->ip.c_str() : "", chosen ? chosen->port : 0);
        if (!chosen || chosen->port == 0) {
            ReportCode(kKivoNSErrorEmptyRedirect);
            return true;
        }
        const int protocol = server_.protocol;
        server_ = *chosen;
        server_.protocol = protocol;
        *redirected = true;
        return false;
    }
    if (type != kind_.reply_type)
        return false;
    uint32_t error = 0;
    std::shared_ptr<void> result = kind_.decode(packet, &error, &echoed);
    if (error != 0) {
        syslog_ex(1, kivolog_error, tag, __LINE__, "[NSTransport::RecvResponse] error: %d", error);
        Report(error, result);
        return true;
    }
    if (echoed != request_id_) {
        syslog_ex(1, kivolog_notice, tag, __LINE__,
                  "[NSTransport::RecvResponse] requestId %s isn't match %s", echoed.c_str(),
                  request_id_.c_str());
        return false;
    }
    Report(0, result);
    return true;
}

}  // namespace CONNECTION
}  // namespace KIVO
