#include "platform/netmonitor/net_monitor_linux.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/log/kivo_log.h"

namespace KIVO {
namespace PLATFORM {

namespace {

constexpr char kTag[] = "NetMonitorLinux";
constexpr unsigned int kStartFailed = 0xFFFFFFFFu;
// Changes come in bursts (link, then addresses, then routes): report once it is quiet.
constexpr int kSettleMs = 250;
constexpr std::streamsize kResolvConfLimit = 64 * 1024;

bool UsableAddress(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        return ip != 0 && (ip >> 16) != 0xA9FE;  // not 0.0.0.0, not 169.254/16
    }
    if (address->sa_family == AF_INET6) {
        const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        return !IN6_IS_ADDR_LINKLOCAL(&ip) && !IN6_IS_ADDR_LOOPBACK(&ip) &&
               !IN6_IS_ADDR_UNSPECIFIED(&ip);
    }
    return false;
}

int OpenRouteSocket() {
    int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0)
        return -1;
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE |
                      RTMGRP_IPV6_ROUTE;
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads what is queued; true when the kernel sent something.
bool DrainRouteSocket(int fd) {
    bool from_kernel = false;
    char buffer[8192];
    for (;;) {
        sockaddr_nl sender{};
        socklen_t length = sizeof(sender);
        const ssize_t n =
            recvfrom(fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&sender), &length);
        if (n < 0) {
            // ENOBUFS: messages were lost; the state must be read again anyway.
            if (errno == ENOBUFS)
                from_kernel = true;
            if (errno == EINTR || errno == ENOBUFS)
                continue;
            return from_kernel;
        }
        // Only the kernel speaks for the network: other senders are ignored.
        if (length == sizeof(sender) && sender.nl_pid == 0)
            from_kernel = true;
    }
}

int64_t FileStamp(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec +
           static_cast<int64_t>(info.st_size) * 31 + static_cast<int64_t>(info.st_ino) * 131;
}

}  // namespace

struct NetMonitorLinux::Control {
    ~Control() {
        if (netlink_fd >= 0)
            close(netlink_fd);
        if (wake_fd >= 0)
            close(wake_fd);
    }
    std::atomic<bool> stop{false};
    int netlink_fd = -1;
    int wake_fd = -1;
};

NetMonitorLinux::NetMonitorLinux(std::string resolv_conf_path, int poll_interval_ms)
    : resolv_conf_path_(std::move(resolv_conf_path)),
      poll_interval_ms_(poll_interval_ms > 0 ? poll_interval_ms : 2000),
      current_type_(KIVO::CONNECTION::kKivoNetTypeUnknown) {}

NetMonitorLinux::~NetMonitorLinux() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_)
        StopLocked();
}

int NetMonitorLinux::Init() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetMonitorLinux::Init]");
    CheckCurrentNetType();
    return 0;
}

void NetMonitorLinux::CheckCurrentNetType() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetMonitorLinux::CheckCurrentNetType]");
    Report();
}

bool NetMonitorLinux::Report() {
    const int type = ReadNetType();
    if (type < 0)
        return false;
    current_type_ = type;
    NotifyNetChanged(type);
    return true;
}

int NetMonitorLinux::ReadNetType() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[NetMonitorLinux::ReadNetType] getifaddrs fail %d", errno);
        return -1;
    }
    int type = KIVO::CONNECTION::kKivoNetTypeNone;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if (!entry->ifa_addr || !(flags & IFF_UP) || !(flags & IFF_RUNNING) ||
            (flags & IFF_LOOPBACK))
            continue;
        if (UsableAddress(entry->ifa_addr)) {
            type = KIVO::CONNECTION::kKivoNetTypeReachable;
            break;
        }
    }
    freeifaddrs(list);
    return type;
}

unsigned int NetMonitorLinux::Start() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetMonitorLinux::Start]");
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_) {
        syslog_ex(1, kivolog_warn, kTag, __LINE__, "[NetMonitorLinux::Start] already started");
        return 1;
    }
    std::weak_ptr<NetMonitorLinux> self = weak_from_this();
    auto control = std::make_shared<Control>();
    control->wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (self.expired() || control->wake_fd < 0) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[NetMonitorLinux::Start] cannot start the report thread");
        return kStartFailed;
    }
    control->netlink_fd = OpenRouteSocket();
    if (control->netlink_fd < 0) {
        syslog_ex(1, kivolog_warn, kTag, __LINE__,
                  "[NetMonitorLinux::Start] no route socket (%d), polling the interfaces", errno);
    }
    control_ = control;
    // Taken here, so a change right after Start is not mistaken for the start state.
    const int64_t resolv_stamp = FileStamp(resolv_conf_path_);
    thread_ = std::thread(&NetMonitorLinux::Run, self, control, resolv_conf_path_, resolv_stamp,
                          poll_interval_ms_);
    started_ = true;
    return 0;
}

unsigned int NetMonitorLinux::Stop() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetMonitorLinux::Stop]");
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) {
        syslog_ex(1, kivolog_warn, kTag, __LINE__, "[NetMonitorLinux::Stop] not started");
        return 1;
    }
    return StopLocked();
}

unsigned int NetMonitorLinux::StopLocked() {
    control_->stop = true;
    const uint64_t one = 1;
    if (write(control_->wake_fd, &one, sizeof(one)) < 0) {
        // The thread still sees the flag at its next poll time-out.
    }
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();  // a report is running on this stack: the loop ends after it
    else if (thread_.joinable())
        thread_.join();
    control_.reset();
    started_ = false;
    return 0;
}

int NetMonitorLinux::Uninit() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetMonitorLinux::Uninit]");
    bool still_started;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        still_started = started_;
    }
    if (still_started) {
        syslog_ex(1, kivolog_warn, kTag, __LINE__,
                  "[NetMonitorLinux::Uninit] STILL MONITORING, going to stop first");
        Stop();
    }
    return 0;
}

void NetMonitorLinux::Run(std::weak_ptr<NetMonitorLinux> self,
                          std::shared_ptr<Control> control,
                          std::string resolv_conf_path,
                          int64_t resolv_stamp,
                          int poll_interval_ms) {
    pthread_setname_np(pthread_self(), "netmon");
    bool pending = false;
    while (!control->stop) {
        pollfd fds[2] = {{control->wake_fd, POLLIN, 0}, {control->netlink_fd, POLLIN, 0}};
        const nfds_t count = control->netlink_fd >= 0 ? 2 : 1;
        const int ready = poll(fds, count, pending ? kSettleMs : poll_interval_ms);
        if (control->stop)
            break;
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            if (count == 2 && (fds[1].revents & POLLIN) && DrainRouteSocket(control->netlink_fd))
                pending = true;
            continue;  // wait for the burst to settle
        }
        // Quiet: report a settled change, or look for one the socket cannot see.
        const int64_t stamp = FileStamp(resolv_conf_path);
        std::shared_ptr<NetMonitorLinux> monitor = self.lock();
        if (!monitor)
            break;
        const bool dns_changed = stamp != resolv_stamp;
        if (pending || dns_changed || ReadNetType() != monitor->current_type()) {
            if (dns_changed)
                syslog_ex(1, kivolog_notice, kTag, __LINE__,
                          "[NetMonitorLinux] resolv.conf changed");
            monitor->Report();
        }
        resolv_stamp = stamp;
        pending = false;
        // The last reference may go here; only the control block is used afterwards.
        monitor.reset();
    }
}

bool NetMonitorLinux::GetDnsSeverInfo(std::list<std::string>& servers) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetMonitorLinux::GetDnsSeverInfo]");
    std::ifstream file(resolv_conf_path_);
    if (!file) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[NetMonitorLinux::GetDnsSeverInfo] cannot read %s", resolv_conf_path_.c_str());
        return false;
    }
    std::string text(static_cast<size_t>(kResolvConfLimit), '\0');
    file.read(&text[0], kResolvConfLimit);
    text.resize(static_cast<size_t>(file.gcount()));
    for (std::string& server : ParseResolvConf(text))
        servers.push_back(std::move(server));
    return !servers.empty();
}

std::list<std::string> NetMonitorLinux::ParseResolvConf(const std::string& text) {
    std::list<std::string> servers;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t comment = line.find_first_of("#;");
        if (comment != std::string::npos)
            line.resize(comment);
        std::istringstream words(line);
        std::string keyword, address;
        if (!(words >> keyword >> address) || keyword != "nameserver")
            continue;
        const size_t scope = address.find('%');
        if (scope != std::string::npos)
            address.resize(scope);
        char printable[INET6_ADDRSTRLEN] = {};
        in_addr ip4{};
        in6_addr ip6{};
        if (inet_pton(AF_INET, address.c_str(), &ip4) == 1 &&
            inet_ntop(AF_INET, &ip4, printable, sizeof(printable))) {
            servers.emplace_back(printable);
        } else if (inet_pton(AF_INET6, address.c_str(), &ip6) == 1 &&
                   inet_ntop(AF_INET6, &ip6, printable, sizeof(printable))) {
            servers.emplace_back(printable);
        } else {
            syslog_ex(1, kivolog_warn, kTag, __LINE__,
                      "[NetMonitorLinux::GetDnsSeverInfo]Undefined family");
        }
    }
    return servers;
}

}  // namespace PLATFORM
}  // namespace KIVO
