/*
 * Keeps a room session's TCP connection to the relay: connects, says hello, exchanges
 * length-prefixed messages and reconnects after a loss. Senders on other threads append to queues
 * under mutex_ and wake the network thread through an eventfd; that thread, in Run, works the
 * socket, the partly written message and the read buffers. Pump writes what is queued, control
 * before audio before video, then reads and hands messages to the control handler or the media
 * pumps. Start needs a link held by a shared_ptr, and media is taken only for streams announced
 * with SendPublish.
 */
#include "platform/strata_engine/src/relay_link.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/strata_engine/src/audio_pump.h"
#include "platform/strata_engine/src/clock.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/relay_control.h"
#include "platform/strata_engine/src/relay_wire.h"
#include "platform/strata_engine/src/room_flow.h"
#include "platform/strata_engine/src/task_lane.h"
#include "platform/strata_engine/src/text.h"
#include "platform/strata_engine/src/video_pump.h"

namespace kivo {
namespace strata {
namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kJoinTimeoutMs = 3000;
constexpr int kRetryIntervalMs = 1000;
// With a beat of 2000 ms, the link is given up after more than 10 seconds without a byte from the
// relay.
constexpr int kStalledBeats = 5;
// Stop joins the thread, so its caller can be held up for about this long while the leave message
// is written.
constexpr int kLeaveFlushMs = 300;
// Counted per queue, so a stream's full frames and its base layer may each have two waiting. A
// full queue drops its oldest message.
constexpr size_t kMaxVideoWaiting = 2;
constexpr size_t kMaxAudioWaiting = 50;
// Control is not dropped to make room, as media is; a backlog above this closes the connection
// instead.
constexpr size_t kMaxControlBacklog = 8u * 1024 * 1024;
constexpr size_t kStagingBytes = 16 * 1024;
// A frame's rest is read when this much of it (or all of it) has arrived,
// not in the pieces the relay writes it in.
constexpr size_t kLowWaterFrom = 64 * 1024;
constexpr size_t kMaxLowWater = 1024 * 1024;
// A joined link reads at most this often: the members' blocks and frames
// that came meanwhile are read together, and media sent meanwhile goes
// with them, instead of a wake-up for each.
constexpr int kReadEveryMs = 5;

// Takes numeric addresses only, so no name lookup can block the thread. Both views write into the
// same zeroed storage, and `length` tells connect which one it holds.
bool FillAddress(const std::string& host, int port, sockaddr_storage* address, socklen_t* length) {
    std::memset(address, 0, sizeof(*address));
    auto* v4 = reinterpret_cast<sockaddr_in*>(address);
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        *length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(address);
    if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        *length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

// writev without SIGPIPE when the relay has gone.
ssize_t SendParts(int fd, iovec* parts, int count) {
    msghdr message;
    std::memset(&message, 0, sizeof(message));
    message.msg_iov = parts;
    message.msg_iovlen = static_cast<size_t>(count);
    return sendmsg(fd, &message, MSG_NOSIGNAL);
}

// Lengths travel with the lowest byte first: 01 02 00 00 is 513. The top byte is cast before its
// shift, since a value of 128 or more would not fit a signed int.
uint32_t ReadLength(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

bool RelayLink::ParseAddress(const std::string& text, std::string* host, int* port) {
    std::string port_text;
    if (text.rfind("127.0.0.1:", 0) == 0) {
        *host = "127.0.0.1";
        port_text = text.substr(10);
    } else if (text.rfind("[::1]:", 0) == 0) {
        *host = "::1";
        port_text = text.substr(6);
    } else {
        return false;
    }
    // Digits only and at most five of them, so signs and spaces are out and atoi cannot overflow;
    // the largest value it sees is 99999.
    if (port_text.empty() || port_text.size() > 5 ||
        port_text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    *port = std::atoi(port_text.c_str());
    return *port > 0 && *port < 65536;
}

RelayLink::RelayLink(std::string host,
                     int port,
                     Identity identity,
                     uint64_t session,
                     int retry_window_ms)
    : host_(std::move(host)),
      port_(port),
      identity_(std::move(identity)),
      session_(session),
      retry_window_ms_(retry_window_ms),
      staged_(new char[kStagingBytes]) {}

RelayLink::~RelayLink() {
    if (thread_.joinable()) {
        // The thread holds a reference of its own, so the last one may be released on it. Joining
        // itself would fail, and destroying a joinable std::thread ends the process, hence the
        // detach.
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();  // the thread's own last reference: it ends right after
        } else {
            stopping_.store(true);
            Wake();
            thread_.join();
        }
    }
    CloseSocket();
    if (wake_fd_ >= 0) {
        close(wake_fd_);
    }
}

void RelayLink::Start() {
    // Made before the thread exists, so that Run can poll it from the start.
    wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The thread may end the link (and read thread_) at once: it waits until
    // thread_ is assigned.
    std::lock_guard<std::mutex> lock(mutex_);
    // The captured shared_ptr keeps the link alive for as long as Run works on it.
    // shared_from_this throws if no shared_ptr holds the link yet.
    thread_ = std::thread([self = shared_from_this()] {
        { std::lock_guard<std::mutex> started(self->mutex_); }
        self->Run();
    });
}

// Called on the network thread itself, this only sets the flag, and Run leaves at its next check.
// From another thread it returns once Run is over.
void RelayLink::Stop() {
    stopping_.store(true);
    Wake();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

// The eventfd stays readable until it is drained, so a wake-up written just before the thread
// enters poll is not lost.
void RelayLink::Wake() {
    if (wake_fd_ >= 0) {
        const uint64_t one = 1;
        ssize_t written = write(wake_fd_, &one, sizeof(one));
        (void)written;  // a full counter already wakes the thread
    }
}

// True for the first message since the thread last found nothing to do. While write_wanted_ is
// set, the thread will look at the queues anyway, so later messages save the system call. Pump
// sets the flag anew before each poll.
bool RelayLink::NeedsWakeLocked() {
    const bool wake = !write_wanted_;
    write_wanted_ = true;
    return wake;
}

// The caller holds mutex_. Control has no count limit here; control_bytes_ grows with each message
// and StallLocked judges the sum.
bool RelayLink::QueueControlLocked(WireMessage message) {
    if (message.size() > kMaxWireMessage) {
        LogWarning("control message of %zu bytes too large for the relay; dropped",
                   message.size());
        return false;
    }
    control_bytes_ += message.size();
    control_.push_back(std::move(message));
    NeedsWakeLocked();
    return true;
}

void RelayLink::SendControl(const std::string& json) {
    WireMessage message{EncodeControl(json)};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!QueueControlLocked(std::move(message)))
            return;
    }
    // Control goes at once (and a backlog past the limit is looked at).
    Wake();
}

void RelayLink::SendPublish(const std::string& stream_id, const std::string& json) {
    WireMessage message{EncodeControl(json)};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!QueueControlLocked(std::move(message)))
            return;
        // Media queued from now on is written after it: control goes first.
        published_.insert(stream_id);
    }
    Wake();
}

void RelayLink::SendUnpublish(const std::string& stream_id, const std::string& json) {
    WireMessage message{EncodeControl(json)};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Comes before the size check, so the stream's media is refused from here on even when the
        // message itself is dropped.
        published_.erase(stream_id);
        if (!QueueControlLocked(std::move(message)))
            return;
    }
    Wake();
}

// Takes media for published streams only and drops the rest silently. `queue_key` may differ from
// `stream_id`, because one stream can have several queues. The caller's thread never waits for the
// socket.
void RelayLink::QueueMedia(MediaQueues* queues,
                           const std::string& stream_id,
                           const std::string& queue_key,
                           size_t limit,
                           WireMessage message) {
    if (message.size() > kMaxWireMessage) {
        // Logged once per link, as a stream of oversized frames would otherwise fill the log.
        if (!too_large_logged_.exchange(true)) {
            LogWarning("media message of %zu bytes too large for the relay; dropped",
                       message.size());
        }
        return;
    }
    bool wake;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (published_.count(stream_id) == 0)
            return;
        auto& waiting = (*queues)[queue_key];
        // The oldest gives way to the newest: with a limit of 2 and frames 7 and 8 waiting, frame
        // 9 leaves 8 and 9.
        if (waiting.size() >= limit) {
            waiting.pop_front();
        }
        waiting.push_back(std::move(message));
        wake = NeedsWakeLocked();
    }
    if (wake) {
        Wake();
    }
}

void RelayLink::SendVideo(const std::string& stream_id, WireMessage message) {
    // A stream's base layer waits apart from its full frames (no stream ID
    // holds a NUL).
    const bool base = !message.head.empty() && message.head[0] == static_cast<char>(kWireBaseVideo);
    QueueMedia(&video_, stream_id, base ? stream_id + '\0' : stream_id, kMaxVideoWaiting,
               std::move(message));
}

void RelayLink::SendAudio(const std::string& stream_id, WireMessage message) {
    QueueMedia(&audio_, stream_id, stream_id, kMaxAudioWaiting, std::move(message));
}

// Besides closing, forgets all that belongs to this connection's byte stream. A half-written
// message or half-read body carried over to the next connection would break its framing from the
// first byte. fd_ at -1 is what tells Run to connect again.
void RelayLink::CloseSocket() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    writing_.reset();
    written_ = 0;
    staged_begin_ = 0;
    staged_end_ = 0;
    read_body_.reset();
    read_body_have_ = 0;
    // A new socket starts with a low-water mark of 1, so the remembered value must go back with
    // it.
    low_water_ = 1;
    socket_full_ = false;
}

// A linger time of zero makes close reset the connection and discard unsent data, rather than
// leave the kernel trying to deliver it to a relay that has stalled.
void RelayLink::AbortSocket() {
    if (fd_ >= 0) {
        const linger reset = {1, 0};
        setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
    }
    CloseSocket();
}

// Waits for `events` on `fd`, or merely sleeps when `fd` is -1, and in both cases returns early on
// a wake-up. True means the socket has something to tell, which may be an error.
bool RelayLink::WaitInterruptible(int fd, short events, int timeout_ms) {
    pollfd fds[2] = {{fd, events, 0}, {wake_fd_, POLLIN, 0}};
    const int count = fd >= 0 ? 2 : 1;
    pollfd* watched = fd >= 0 ? fds : fds + 1;
    const int ready = poll(watched, count, timeout_ms);
    if (ready > 0 && (fds[1].revents & POLLIN)) {
        uint64_t drained;
        ssize_t n = read(wake_fd_, &drained, sizeof(drained));
        (void)n;
    }
    return fd >= 0 && ready > 0 && (fds[0].revents & (events | POLLERR | POLLHUP));
}

bool RelayLink::Connect() {
    sockaddr_storage address;
    socklen_t length = 0;
    if (!FillAddress(host_, port_, &address, &length)) {
        return false;
    }
    fd_ = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        return false;
    }
    const int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    // The socket is non-blocking, so EINPROGRESS is the usual answer and the result is collected
    // below.
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 && errno != EINPROGRESS) {
        CloseSocket();
        return false;
    }
    if (!WaitInterruptible(fd_, POLLOUT, kConnectTimeoutMs)) {
        CloseSocket();
        return false;
    }
    // A failed connect also ends the wait above, so only SO_ERROR tells whether the connection
    // stands.
    int error = 0;
    socklen_t error_length = sizeof(error);
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &error_length) != 0 || error != 0) {
        CloseSocket();
        return false;
    }
    // What waited for the old link is stale now: the engine offers its
    // streams again once joined, and hello must go first.
    WireMessage hello{EncodeControl(JsonObject()
                                        .Str("op", "hello")
                                        .Int("app_id", identity_.app_id)
                                        .Str("room_id", identity_.room_id)
                                        .Str("user_id", identity_.user_id)
                                        .Str("user_name", identity_.user_name)
                                        .Str("role", "member")
                                        .Text())};
    std::lock_guard<std::mutex> lock(mutex_);
    control_.clear();
    video_.clear();
    audio_.clear();
    // Media is refused until the streams are published again on this connection.
    published_.clear();
    control_bytes_ = hello.size();
    control_.push_back(std::move(hello));
    return true;
}

// The body of the network thread. Before the first join, any failure reports the join as failed
// and ends the loop; after it, a lost link is retried until retry_window_ms_ has passed.
// ever_joined makes that choice, while joined_ speaks of the current connection only.
void RelayLink::Run() {
    MarkEngineThread("strata_net");
    bool ever_joined = false;
    int64_t lost_at = 0;
    int64_t attempt_at = 0;
    while (!stopping_.load() && !ended_) {
        if (fd_ < 0) {
            if (ever_joined && SteadyMs() - lost_at > retry_window_ms_) {
                LogWarning("relay link not back within %d ms", retry_window_ms_);
                ServerRoomEnded(session_, KIVO_ERROR_ROOM_RETRY_TIMEOUT, "");
                break;
            }
            // Retries keep a second apart, also when a relay takes the
            // connection and then refuses or drops the rejoin.
            const int64_t wait = kRetryIntervalMs - (SteadyMs() - attempt_at);
            if (ever_joined && wait > 0) {
                WaitInterruptible(-1, 0, static_cast<int>(wait));
                continue;
            }
            attempt_at = SteadyMs();
            if (!Connect()) {
                if (!ever_joined) {
                    LogWarning("relay %s:%d unreachable", host_.c_str(), port_);
                    ServerRoomEnded(session_, KIVO_ERROR_ROOM_JOIN_FAILED, "");
                    break;
                }
                continue;
            }
            // A rejoin may use what is left of the retry window, while a first join has its own
            // short limit.
            join_deadline_ =
                ever_joined ? lost_at + retry_window_ms_ : SteadyMs() + kJoinTimeoutMs;
            heartbeat_ms_ = 0;
            heard_at_ = SteadyMs();
        }
        const bool was_joined = joined_;
        bool alive = Pump(WaitMs());
        if (joined_ && !was_joined) {
            ever_joined = true;
        }
        // When the room has ended, the control handler has already reported it, so nothing more is
        // sent to the room flow here.
        if (ended_ || stopping_.load()) {
            break;
        }
        const char* stall = nullptr;
        // Checked only on a joined link; before that, join_deadline_ limits the wait.
        if (alive && joined_) {
            std::lock_guard<std::mutex> lock(mutex_);
            stall = StallLocked(SteadyMs());
        }
        if (stall) {
            LogWarning("relay link stalled (%s); closing it", stall);
            AbortSocket();
            alive = false;
        }
        if (alive && (joined_ || SteadyMs() < join_deadline_)) {
            continue;
        }
        CloseSocket();
        if (!ever_joined) {
            LogWarning("relay refused or did not answer the join");
            ServerRoomEnded(session_, KIVO_ERROR_ROOM_JOIN_FAILED, "");
            break;
        }
        // Only the loss of a joined link sets lost_at. A rejoin that fails leaves it alone, so
        // repeated attempts do not stretch the retry window.
        if (joined_) {
            joined_ = false;
            lost_at = SteadyMs();
            LogWarning("relay link lost, retrying");
            ServerLinkLost(session_);
        }
    }
    // Leave is sent only when this side stops a joined link, not after the relay has ended the
    // room.
    if (fd_ >= 0 && joined_ && stopping_.load()) {
        FinishAndLeave();
    }
    CloseSocket();
}

// Returns the reason for the log, or null while the link is well. The caller holds mutex_ because
// of control_bytes_, which senders change.
const char* RelayLink::StallLocked(int64_t now) const {
    if (heartbeat_ms_ > 0 && now - heard_at_ > static_cast<int64_t>(kStalledBeats) * heartbeat_ms_) {
        return "the relay went silent";
    }
    if (control_bytes_ > kMaxControlBacklog) {
        return "the relay does not read";
    }
    return nullptr;
}

// Finishes the message under way, since the relay would take a leave in its middle for part of its
// body. Messages still in the queues are skipped. Gives up after kLeaveFlushMs or on a write
// error.
void RelayLink::FinishAndLeave() {
    const int64_t deadline = SteadyMs() + kLeaveFlushMs;
    std::optional<WireMessage> leave =
        WireMessage{EncodeControl(JsonObject().Str("op", "leave").Text())};
    for (;;) {
        if (!writing_) {
            if (!leave) {
                return;
            }
            BeginWriting(std::move(*leave));
            leave.reset();
        }
        bool failed = false;
        if (WriteCurrent(&failed)) {
            writing_.reset();
            continue;
        }
        const int64_t left_ms = deadline - SteadyMs();
        if (failed || left_ms <= 0) {
            return;  // closing says as much
        }
        pollfd fd = {fd_, POLLOUT, 0};
        poll(&fd, 1, static_cast<int>(left_ms));
    }
}

// How long Pump may sleep before Run has a deadline to check; -1 means no limit, for a joined link
// without a heartbeat. Longer waits are cut to a minute, which only costs an extra round.
int RelayLink::WaitMs() const {
    int64_t deadline = -1;
    if (!joined_) {
        deadline = join_deadline_;
    } else if (heartbeat_ms_ > 0) {
        // StallLocked asks for more than five beats, so the extra millisecond keeps the thread
        // from waking just before the check holds.
        deadline = heard_at_ + static_cast<int64_t>(kStalledBeats) * heartbeat_ms_ + 1;
    }
    if (deadline < 0) {
        return -1;
    }
    const int64_t left = deadline - SteadyMs();
    return left <= 0 ? 0 : static_cast<int>(std::min<int64_t>(left, 60 * 1000));
}

// One round of writing, waiting and reading; false means the connection is of no more use. The
// wait ends with socket activity, a wake-up or the timeout.
bool RelayLink::Pump(int timeout_ms) {
    // What was queued since the last round goes at once unless the socket
    // was full, without a poll to say that it takes it.
    if (!socket_full_ && !WriteAvailable()) {
        return false;
    }
    // If the last read was 2 ms ago, this is 3: poll then leaves POLLIN out and sleeps 3 ms at
    // most. Before the join, reads are not held back.
    const int64_t read_in = joined_ ? read_at_ + kReadEveryMs - SteadyMs() : 0;
    const bool read_now = read_in <= 0;
    if (!read_now) {
        timeout_ms = timeout_ms < 0 ? static_cast<int>(read_in)
                                    : std::min(timeout_ms, static_cast<int>(read_in));
    }
    bool want_write;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Looked at again under the lock, because a sender may have queued something since
        // WriteAvailable found nothing. Such a message asks for POLLOUT and is written in this
        // round.
        want_write = writing_ || !control_.empty() || !video_.empty() || !audio_.empty();
        // Media queued before the next read waits for it.
        write_wanted_ = want_write || !read_now;
    }
    const short events = static_cast<short>((read_now ? POLLIN : 0) | (want_write ? POLLOUT : 0));
    pollfd fds[2] = {{fd_, events, 0}, {wake_fd_, POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) < 0) {
        return errno == EINTR;
    }
    if (fds[1].revents & POLLIN) {
        uint64_t drained;
        ssize_t n = read(wake_fd_, &drained, sizeof(drained));
        (void)n;
    }
    // A share's big frames stop while the link lives on: their idle buffers go.
    pool_.ForgetStale();
    if (fds[0].revents & POLLIN) {
        read_at_ = SteadyMs();
        if (!ReadAvailable()) {
            return false;
        }
    } else if (fds[0].revents & (POLLERR | POLLHUP)) {
        return false;
    }
    if (fds[0].revents & POLLOUT) {
        socket_full_ = false;
        return WriteAvailable();
    }
    return true;
}

// Raises the socket's low-water mark while a big body is under way, so poll wakes the thread less
// often. With 3 MiB missing it is 1 MiB, with 200 KiB missing it is 200 KiB, and below 64 KiB it
// is 1 again.
void RelayLink::AwaitBodyRest() {
    const size_t rest = read_body_ ? read_body_->size() - read_body_have_ : 0;
    // Never more than the message's rest: nothing after it may come.
    const int low_water =
        rest >= kLowWaterFrom ? static_cast<int>(std::min(rest, kMaxLowWater)) : 1;
    // The system call is made only for a change. If it fails, low_water_ keeps the old value and
    // the next read tries again.
    if (low_water != low_water_ &&
        setsockopt(fd_, SOL_SOCKET, SO_RCVLOWAT, &low_water, sizeof(low_water)) == 0) {
        low_water_ = low_water;
    }
}

bool RelayLink::ReadAvailable() {
    const bool alive = ReadSome();
    if (alive && fd_ >= 0) {
        AwaitBodyRest();
    }
    return alive;
}

// Reads straight into the open body, if there is one, and lets what follows it fall into the
// staging buffer, so big frames are not copied twice. The limit of 64 rounds gives writing its
// turn when data keeps coming.
bool RelayLink::ReadSome() {
    for (int round = 0; round < 64 && !ended_; ++round) {
        iovec parts[2];
        int count = 0;
        if (read_body_) {
            parts[count++] = {read_body_->data() + read_body_have_,
                              read_body_->size() - read_body_have_};
        }
        // There is always room here: with a body open the staging buffer is empty, and otherwise
        // it holds at most three bytes of a length.
        parts[count++] = {staged_.get() + staged_end_, kStagingBytes - staged_end_};
        const size_t wanted = parts[0].iov_len + (count > 1 ? parts[1].iov_len : 0);
        const ssize_t n = readv(fd_, parts, count);
        if (n == 0) {
            return false;
        }
        if (n < 0) {
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        }
        // Any bytes count as a sign of life, so a long frame arriving slowly does not look like a
        // stall.
        heard_at_ = SteadyMs();
        size_t got = static_cast<size_t>(n);
        // Less than asked for: the socket is empty for now, and poll says
        // when it is not.
        const bool drained = got < wanted;
        if (read_body_) {
            // The kernel fills the body first; only the bytes beyond its end went to staging. With
            // 100 missing and 130 read, 30 are staged.
            const size_t into_body = std::min(got, read_body_->size() - read_body_have_);
            read_body_have_ += into_body;
            got -= into_body;
            if (read_body_have_ == read_body_->size()) {
                std::shared_ptr<MessageBuffer> message = std::move(read_body_);
                read_body_.reset();
                if (!HandleMessage(message->view(), message)) {
                    return false;
                }
            }
        }
        staged_end_ += got;
        if (!TakeStaged()) {
            return false;
        }
        if (drained) {
            break;
        }
    }
    return true;
}

// Cuts the staged bytes into messages until a length is incomplete or a body has to wait for more
// data. Returns false when the link must be closed.
bool RelayLink::TakeStaged() {
    while (!read_body_ && !ended_) {
        const size_t staged = staged_end_ - staged_begin_;
        if (staged < 4) {
            // A length read in part waits at the front for the rest.
            std::memmove(staged_.get(), staged_.get() + staged_begin_, staged);
            staged_begin_ = 0;
            staged_end_ = staged;
            return true;
        }
        const char* at = staged_.get() + staged_begin_;
        const uint32_t length = ReadLength(reinterpret_cast<const unsigned char*>(at));
        // A refused zero also guarantees that HandleMessage finds a type byte. The upper limit
        // keeps a bad length from asking for a huge buffer.
        if (length == 0 || length > kMaxWireMessage) {
            LogWarning("relay sent a message of %u bytes; link closed", length);
            return false;
        }
        const size_t body_staged = staged - 4;
        // The type at at[4] may be read only because the whole body, at least one byte, is known
        // to be staged. Such a message is handled in place without a copy.
        if (body_staged >= length && !IsVideoType(static_cast<uint8_t>(at[4]))) {
            staged_begin_ += 4 + length;
            if (!HandleMessage(std::string_view(at + 4, length), nullptr)) {
                return false;
            }
            continue;
        }
        // Video is handed on, so it gets a buffer of its own.
        read_body_ = pool_.Take(length);
        read_body_have_ = std::min<size_t>(body_staged, length);
        std::memcpy(read_body_->data(), at + 4, read_body_have_);
        staged_begin_ += 4 + read_body_have_;
        // A body still incomplete has used up all staged bytes, so staging starts at the front
        // again and the next read has its full size.
        if (staged_begin_ == staged_end_) {
            staged_begin_ = 0;
            staged_end_ = 0;
        }
        if (read_body_have_ == length) {
            std::shared_ptr<MessageBuffer> message = std::move(read_body_);
            read_body_.reset();
            if (!HandleMessage(message->view(), message)) {
                return false;
            }
        }
    }
    return true;
}

// Dispatches on the first byte. `owner` is null for messages still in the staging buffer, and then
// `message` is valid only during this call. Video comes with its own buffer, which is passed on.
bool RelayLink::HandleMessage(std::string_view message, std::shared_ptr<MessageBuffer> owner) {
    switch (static_cast<uint8_t>(message[0])) {
        case kWireControl: {
            int heartbeat_ms = 0;
            RelayControlResult result = HandleRelayControl(
                session_, std::string(message.substr(1)), !joined_, &heartbeat_ms);
            if (result == RelayControlResult::kJoined) {
                joined_ = true;
                heartbeat_ms_ = heartbeat_ms;
            } else if (result == RelayControlResult::kEnded) {
                ended_ = true;
            } else if (result == RelayControlResult::kBad) {
                // Returning false drops the connection, not the room: Run then retries if the link
                // had ever been joined.
                LogWarning("relay sent bad control; link closed");
                return false;
            } else if (result == RelayControlResult::kRefused) {
                return false;
            }
            return true;
        }
        case kWireVideo:
        case kWireBaseVideo:
            DeliverRelayVideo(session_, std::move(owner));
            return true;
        case kWireAudio:
            DeliverRelayAudio(session_, message);
            return true;
        default:
            LogWarning("relay sent message type %u; link closed",
                       static_cast<unsigned>(static_cast<uint8_t>(message[0])));
            return false;
    }
}

// Picks the next message, with mutex_ held by the caller. Control goes before media, and video is
// served only when no audio waits.
bool RelayLink::NextOutgoingLocked(WireMessage* message) {
    if (!control_.empty()) {
        *message = std::move(control_.front());
        control_.pop_front();
        control_bytes_ -= message->size();
        return true;
    }
    for (auto* queues : {&audio_, &video_}) {
        // Round robin: the first waiting stream after the one served last.
        auto next = queues->upper_bound(next_media_key_);
        for (size_t visited = 0; visited < queues->size(); ++visited) {
            if (next == queues->end()) {
                next = queues->begin();
            }
            if (!next->second.empty()) {
                *message = std::move(next->second.front());
                next->second.pop_front();
                next_media_key_ = next->first;
                if (next->second.empty()) {
                    queues->erase(next);
                }
                return true;
            }
            ++next;
        }
        queues->clear();
    }
    return false;
}

// The four length bytes count the message without themselves, lowest first, as ReadLength expects.
// They stay in a member because a write may stop in the middle of them.
void RelayLink::BeginWriting(WireMessage message) {
    const uint32_t size = static_cast<uint32_t>(message.size());
    for (int i = 0; i < 4; ++i) {
        write_header_[i] = static_cast<unsigned char>(size >> (8 * i));
    }
    writing_ = std::move(message);
    written_ = 0;
}

// Sends as much of the current message as the socket takes; true once all of it is out. On false,
// `failed` separates a broken link from a full socket, and written_ keeps the place for the next
// call.
bool RelayLink::WriteCurrent(bool* failed) {
    const WireMessage& message = *writing_;
    const iovec whole[3] = {
        {write_header_, 4},
        {const_cast<char*>(message.head.data()), message.head.size()},
        {const_cast<unsigned char*>(message.tail.get()), message.tail_size}};
    const size_t total = 4 + message.size();
    while (written_ < total) {
        // What is left of the three parts, from the first byte not written.
        iovec parts[3];
        int count = 0;
        // With a 20-byte head and 10 bytes written, the header uses up 4, the head is sent from
        // its byte 6, and the tail goes whole.
        size_t skip = written_;
        for (const iovec& part : whole) {
            if (skip >= part.iov_len) {
                skip -= part.iov_len;
                continue;
            }
            parts[count++] = {static_cast<char*>(part.iov_base) + skip, part.iov_len - skip};
            skip = 0;
        }
        const ssize_t n = SendParts(fd_, parts, count);
        if (n < 0) {
            *failed = errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
            return false;
        }
        written_ += static_cast<size_t>(n);
    }
    return true;
}

// Writes until the queues are empty or the socket is full, both of which return true. The lock is
// held only to pick a message, so senders do not wait for the system call.
bool RelayLink::WriteAvailable() {
    for (;;) {
        if (!writing_) {
            WireMessage next;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!NextOutgoingLocked(&next)) {
                    return true;
                }
            }
            BeginWriting(std::move(next));
        }
        bool failed = false;
        if (!WriteCurrent(&failed)) {
            // While this is set, Pump skips the write at its start and waits for POLLOUT instead.
            socket_full_ = !failed;
            return !failed;
        }
        writing_.reset();
    }
}

}  // namespace strata
}  // namespace kivo
