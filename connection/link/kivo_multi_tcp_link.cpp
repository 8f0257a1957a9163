/*
 * Runs many logical streams over one TCP socket. Connect starts the socket, and OnConnected begins
 * the heartbeat, the configuration request and the idle check. Outgoing messages are framed with
 * their stream ID and written at once. Incoming bytes are collected, cut into frames and posted as
 * jobs that find the stream in the map and pass the frame to it. ResetLink is the common way back
 * to idle, and it raises a generation number so that jobs posted earlier do nothing.
 */
#include "connection/link/kivo_multi_tcp_link.h"

#include "base/log/kivo_log.h"
#include "base/socket/kivo_net.h"
#include "base/task/kivo_task.h"
#include "connection/agent/net_agent_clock.h"
#include "connection/link/kivo_link_stream.h"
#include "connection/link/link_frame.h"
#include "connection/runner/kivo_conn_queue_runner.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "MTCPLink";
constexpr uint16_t kTypeStreamClosed = 2;
constexpr unsigned kIdleCheckMs = 5000;

// Takes the first address of the lookup and does not try the others. If the lookup fails or finds
// nothing, the host text itself is returned and the socket client has to deal with it.
std::string FirstAddress(const std::string& host) {
    kivonet_addrlist list;
    char looked_up = 0;
    kivo::strutf8 error;
    if (kivonet_getaddrinfo(host.c_str(), &list, &looked_up, &error) && list.count > 0)
        return std::string(list.addrs[0].ip.c_str());
    return host;
}

}  // namespace

KivoMultiTCPLink::KivoMultiTCPLink(KIVO::BASE::CKivoQueueRunner* runner, CKIVOTaskBase* task)
    : KivoLinkBase(runner, task, kTag, "KivoMultiTCPLink") {}

KivoMultiTCPLink::~KivoMultiTCPLink() {
    // Timers are stopped before the reset. ResetLink is virtual, but inside a destructor this
    // class's own version runs.
    KillTimer(kKivoAllTimers);
    ResetLink();
}

uint64_t KivoMultiTCPLink::GetConnectionID() {
    if (!client_)
        return 0;
    // Drawn at the first request while a client exists, then kept, so repeated calls give the same
    // number.
    if (connection_id_ == 0)
        connection_id_ = KIVO::AV::KivoGetNextSeq();
    return connection_id_;
}

bool KivoMultiTCPLink::Connect(const std::string& host, int port) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoMultiTCPLink::Connect] connect ip: %s, port: %d",
              host.c_str(), port);
    // Checked before the reset, so a call with a bad port or an empty host leaves a running link
    // as it was.
    if (port <= 0 || port > 65535 || host.empty())
        return false;
    ResetLink();
    auto client = std::make_shared<KivoSocketClient>();
    client->SetCallback(this);
    client_ = client;
    if (!client->Connect(FirstAddress(host), port, kConnectTimeoutMs)) {
        client_.reset();
        return false;
    }
    // True means only that the attempt has started. The outcome arrives in OnConnected.
    state_ = kLinkStateConnecting;
    return true;
}

void KivoMultiTCPLink::Disconnect() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoMultiTCPLink::Disconnect]");
    ResetLink();
}

void KivoMultiTCPLink::ResetLink() {
    if (client_) {
        // The callback is removed before closing, so this deliberate close does not come back as
        // OnConnectClose and get treated as a lost link.
        client_->SetCallback(nullptr);
        client_->Close();
        client_.reset();
    }
    state_ = kLinkStateIdle;
    ResetControl();
    // Streams are dropped here without being told. LoseLink is the path that notifies them first.
    streams_.clear();
    reassembly_.clear();
    // Jobs posted by OnRecvData carry the old number: a frame cut at generation 4 is ignored once
    // this makes it 5.
    ++generation_;
}

// Makes a new stream on every call, and CreateStream does the same here. The error is written on
// failure only, and the stream limit is not tested, so callers ask IsStreamLimitReached first if
// they need it.
std::shared_ptr<KivoLinkStream> KivoMultiTCPLink::GetStream(int32_t* error) {
    if (state_ != kLinkStateConnected || !client_) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoMultiTCPLink::GetStream] link state %d",
                  state_);
        if (error)
            *error = kLinkErrorTcpNotConnected;
        return nullptr;
    }
    const uint32_t id = KIVO::AV::KivoGetNextSeq();
    auto stream = NewStream(id);
    streams_[id] = stream;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoMultiTCPLink::GetStream] create new stream %d",
              static_cast<int>(id));
    return stream;
}

std::shared_ptr<KivoLinkStream> KivoMultiTCPLink::CreateStream(int32_t* error) {
    return GetStream(error);
}

bool KivoMultiTCPLink::IsStreamLimitReached(int32_t* error) {
    if (state_ != kLinkStateConnected) {
        if (error)
            *error = kLinkErrorTcpNotConnected;
        // False here does not mean there is room: without a connection the error code tells the
        // two cases apart.
        return false;
    }
    if (error)
        *error = 0;
    return streams_.size() >= kLinkMaxStreams;
}

bool KivoMultiTCPLink::SendStreamData(uint32_t stream_id,
                                      uint16_t type,
                                      const std::string& body,
                                      uint8_t flag,
                                      uint8_t padding) {
    if (!client_) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[KivoMultiTCPLink::SendStreamData] client is nullptr");
        return false;
    }
    if (stream_id == 0 || body.empty()) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[KivoMultiTCPLink::SendStreamData] streamID %d, body size %d",
                  static_cast<int>(stream_id), static_cast<int>(body.size()));
        return false;
    }
    const std::string frame = BuildMultiTCPFrame(stream_id, type, flag, padding, body);
    return client_->Send(frame.data(), static_cast<int>(frame.size()));
}

void KivoMultiTCPLink::CloseStream(uint32_t stream_id) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoMultiTCPLink::CloseStream] streamID %d",
              static_cast<int>(stream_id));
    auto it = streams_.find(stream_id);
    if (it == streams_.end())
        return;
    // This reference keeps the stream alive after it leaves the map. The closing message still
    // goes out, because SendStreamData needs the ID and not a map entry. Closing an unknown or
    // already closed ID does nothing.
    auto stream = it->second;
    streams_.erase(it);
    std::string body;
    if (!BuildStreamClosedBody(&body)) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[KivoMultiTCPLink::SendStreamCloseData] serialize failed");
        return;
    }
    if (!stream->SendData(kTypeStreamClosed, body))
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[KivoMultiTCPLink::CloseStream] send data failed");
}

void KivoMultiTCPLink::MarkUnusedStream(uint32_t stream_id) {
    CloseStream(stream_id);
}

// Notes the time that the heartbeat check measures from, then closes the stream the reply came on.
void KivoMultiTCPLink::RecvHeartbeatResponse(uint32_t stream_id) {
    hb_reply_ms_ = NetAgentNowMs();
    MarkUnusedStream(stream_id);
}

void KivoMultiTCPLink::RecvConfigResponse(uint32_t stream_id, const std::string& body) {
    auto keep = self();
    HandleConfigRsp(body);
    MarkUnusedStream(stream_id);
}

// Returns a copy, so a caller can walk it while streams are being removed. The map is sorted by
// ID, which gives the ascending order the base class asks for.
std::vector<std::shared_ptr<KivoLinkStream>> KivoMultiTCPLink::StreamsInUse() const {
    std::vector<std::shared_ptr<KivoLinkStream>> streams;
    for (const auto& entry : streams_)
        streams.push_back(entry.second);
    return streams;
}

void KivoMultiTCPLink::OnConnected(bool success) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoMultiTCPLink::OnConnected] connect %d",
              success ? 1 : 0);
    auto keep = self();
    if (success) {
        // Set before the first heartbeat, because GetStream refuses to hand out streams in any
        // other state.
        state_ = kLinkStateConnected;
        last_recv_ms_ = NetAgentNowMs();
        SendHeartBeatData();
        // The interval is in seconds and the timer takes milliseconds: the default 5 becomes 5000.
        SetTimer(hb_interval_ * 1000u, kHeartbeatTimerId, 0);
        // Counts the connect as a reply, so the time-out runs from now and not from zero. With the
        // defaults the first loss is due after 5 + 10 = 15 seconds.
        hb_reply_ms_ = NetAgentNowMs();
        SendConfigRequest();
        SetTimer(kIdleCheckMs, kIdleTimerId, 0);
    } else {
        // Reset before the owner is told, so the owner finds an idle link and may call Connect
        // from the callback.
        ResetLink();
    }
    if (callback_)
        callback_->OnLinkConnect(this, success, 0);
}

void KivoMultiTCPLink::OnConnectClose() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoMultiTCPLink::OnConnectClose]");
    LoseLink(kTcpLinkSocketClosed);
}

void KivoMultiTCPLink::OnRecvData(const std::string& bytes) {
    reassembly_ += bytes;
    std::weak_ptr<KivoLinkBase> weak = self();
    const uint64_t generation = generation_;
    // One read may hold several frames or part of one. If 44 bytes arrive holding a 34-byte frame
    // (14 header, 20 body) and 10 bytes more, one job is posted and the 10 bytes wait for the next
    // read.
    while (!reassembly_.empty()) {
        std::string frame;
        const FrameCut cut =
            ExtractFrame(&reassembly_, kMultiTCPFrameHeader, max_frame_body_, &frame);
        if (cut == FrameCut::kNeedMore)
            return;
        if (cut == FrameCut::kTooLarge) {
            syslog_ex(1, kivolog_error, kTag, __LINE__,
                      "[KivoMultiTCPLink::OnRecvData] frame body above %u bytes, link lost",
                      max_frame_body_);
            // The oversized body is not collected, so the start of the next frame cannot be found
            // and the rest is useless.
            reassembly_.clear();
            // After the frames posted before it.
            KIVO::BASE::CKivoQueueRunner::AsyncRun(
                runner_,
                [weak, generation] {
                    auto link = std::static_pointer_cast<KivoMultiTCPLink>(weak.lock());
                    if (link && link->generation_ == generation)
                        link->LoseLink(kTcpLinkSocketClosed);
                },
                task_, 2);
            return;
        }
        KIVO::BASE::CKivoQueueRunner::AsyncRun(
            runner_,
            [weak, generation, frame] {
                // The job holds the link weakly, so a queued frame does not keep a released link
                // alive.
                auto link = std::static_pointer_cast<KivoMultiTCPLink>(weak.lock());
                if (link && link->generation_ == generation)
                    link->OnRecvFrame(frame);
            },
            task_, 2);
    }
}

void KivoMultiTCPLink::OnRecvFrame(const std::string& frame) {
    LinkFrame unpacked;
    // A frame that cannot be unpacked is dropped alone, and the link carries on with the next one.
    if (!UnpackMultiTCPFrame(frame, &unpacked)) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[KivoMultiTCPLink::OnRecvData] unpack streamID %d data error", 0);
        return;
    }
    auto it = streams_.find(unpacked.stream_id);
    // Normal after CloseStream: a late reply for a stream already removed ends here.
    if (it == streams_.end()) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[KivoMultiTCPLink::OnRecvData] cannot find streamID %d",
                  static_cast<int>(unpacked.stream_id));
        return;
    }
    // Handling a reply can erase this stream from the map, so a reference is held until the call
    // returns.
    auto stream = it->second;
    auto keep = self();
    stream->HandleRecvData(unpacked.type, unpacked.flag, unpacked.padding, unpacked.body);
}

void KivoMultiTCPLink::OnTimer(unsigned int id) {
    auto keep = self();
    if (id == kHeartbeatTimerId)
        CheckHeartbeatTimeout();
    else if (id == kIdleTimerId)
        CheckIdleTimeout();
}

}  // namespace CONNECTION
}  // namespace KIVO
