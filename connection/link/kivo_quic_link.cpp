/*
 * Carries framed messages over the streams of one QUIC connection and keeps those streams in two
 * lists, in use and waiting for reuse. Received bytes enter at OnStreamRecvData, which collects
 * them per stream, cuts out complete frames and posts them to the runner; OnStreamRecv then
 * unpacks a frame and hands it to its stream. Sending goes the other way, through SendStreamData
 * and the client. ResetLink is the common way back to idle, and it advances generation_ so that
 * frames posted before it are dropped. Streams can be had only between a successful OnConnected
 * and the next reset.
 */
#include "connection/link/kivo_quic_link.h"

#include <algorithm>

#include "base/log/kivo_log.h"
#include "base/socket/kivo_net.h"
#include "base/task/kivo_task.h"
#include "connection/agent/net_agent_clock.h"
#include "connection/link/kivo_link_stream.h"
#include "connection/link/link_frame.h"
#include "connection/runner/kivo_conn_queue_runner.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "QuicLink";
// One timer drives both the sweep of unused streams and the check for a silent link, so either may
// act up to 5 s after its limit has passed.
constexpr unsigned kStreamIdleCheckMs = 5000;

}  // namespace

KivoQuicLink::KivoQuicLink(KIVO::BASE::CKivoQueueRunner* runner, CKIVOTaskBase* task)
    : KivoLinkBase(runner, task, kTag, "KivoQuicLink") {}

// Timers go first so that none is left pointing at a dying link. ResetLink then takes this object
// out of the client as callback; the client holds a plain pointer that would otherwise dangle.
// Called from a destructor, ResetLink resolves to this class's version.
KivoQuicLink::~KivoQuicLink() {
    KillTimer(kKivoAllTimers);
    ResetLink();
}

uint64_t KivoQuicLink::GetConnectionID() {
    return client_ ? client_->GetConnectionID() : 0;
}

bool KivoQuicLink::Connect(const std::string& host, int port) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::Connect] connect ip: %s, port: %d",
              host.c_str(), port);
    // Checked before the reset, so a call with bad arguments leaves a running connection
    // untouched. Ports 1 to 65535 pass; 0 and 65536 do not.
    if (port <= 0 || port > 65535 || host.empty())
        return false;
    ResetLink();
    std::string address = host;
    kivonet_addrlist list;
    char looked_up = 0;
    kivo::strutf8 error;
    // A failed lookup does not end the attempt: address still holds the host as given, and the
    // client gets that. On success the first address in the list is used and the rest are ignored.
    if (kivonet_getaddrinfo(host.c_str(), &list, &looked_up, &error) && list.count > 0)
        address = list.addrs[0].ip.c_str();
    else
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[KivoQuicLink::Connect] resolve error");
    auto client = std::make_shared<KivoQuicClient>(runner_, task_);
    client->SetCallback(this);
    // Stored before Connect, so code reached from inside that call already finds the client. The
    // local pointer keeps the client alive even if client_ is reset meanwhile.
    client_ = client;
    if (!client->Connect(address, port)) {
        client_.reset();
        return false;
    }
    // GetStream and CreateStream refuse work in this state; OnConnected moves it on to connected
    // or, through ResetLink, back to idle.
    state_ = kLinkStateConnecting;
    return true;
}

void KivoQuicLink::Disconnect() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::Disconnect]");
    ResetLink();
}

// Brings the link to the state of a new one, whether or not a client exists. Streams are dropped
// here without NotifyStreamClose, so a caller that wants to tell them must take them from
// StreamsInUse beforehand.
void KivoQuicLink::ResetLink() {
    if (client_) {
        // The callback is cleared before Disconnect so that closing the old connection cannot call
        // back into the link halfway through the reset.
        client_->SetCallback(nullptr);
        client_->Disconnect();
        client_.reset();
    }
    state_ = kLinkStateIdle;
    ResetControl();
    used_.clear();
    unused_.clear();
    reassembly_.clear();
    // Values from a configuration reply last for one connection. The next one starts at 10 and 30
    // again, which OnConnected passes to its client.
    lib_ping_ = kDefaultLibPing;
    lib_idle_ = kDefaultLibIdle;
    // Jobs posted by OnStreamRecvData carry the old number and do nothing once it has changed.
    ++generation_;
}

// Reuses a waiting stream before opening a new one. On success *error is not written, so the
// returned pointer tells the outcome. The stream limit is not checked here; that is what
// IsStreamLimitReached is for.
std::shared_ptr<KivoLinkStream> KivoQuicLink::GetStream(int32_t* error) {
    if (state_ != kLinkStateConnected || !client_) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::GetStream] link state %d", state_);
        if (error)
            *error = kLinkErrorQuicNotConnected;
        return nullptr;
    }
    if (unused_.empty())
        return CreateStream(error);
    auto stream = unused_.back();
    unused_.pop_back();
    stream->ClearUnusedTime();
    // The stream must be back in used_ before data arrives for it, because OnStreamRecv looks
    // nowhere else.
    used_[stream->GetStreamID()] = stream;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::GetStream] reuse stream: %d",
              static_cast<int>(stream->GetStreamID()));
    return stream;
}

std::shared_ptr<KivoLinkStream> KivoQuicLink::CreateStream(int32_t* error) {
    if (state_ != kLinkStateConnected || !client_) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::CreateStream] link state %d",
                  state_);
        if (error)
            *error = kLinkErrorQuicNotConnected;
        return nullptr;
    }
    uint32_t id = 0;
    const int result = client_->CreateStream(&id);
    if (result != 0) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::CreateStream] error %d", result);
        // The library's result is shifted into the link's own error range: result 5 is reported as
        // kLinkErrorQuicBase + 5.
        if (error)
            *error = kLinkErrorQuicBase + result;
        return nullptr;
    }
    auto stream = NewStream(id);
    used_[id] = stream;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::CreateStream] create new stream: %d",
              static_cast<int>(id));
    return stream;
}

// The limit counts as reached only when no waiting stream can be reused and used_ holds
// kLinkMaxStreams or more. Without a connection the answer is also false, so a caller must read
// *error to tell "room left" from "not connected".
bool KivoQuicLink::IsStreamLimitReached(int32_t* error) {
    if (state_ != kLinkStateConnected) {
        if (error)
            *error = kLinkErrorQuicNotConnected;
        return false;
    }
    if (error)
        *error = 0;
    return unused_.empty() && used_.size() >= kLinkMaxStreams;
}

bool KivoQuicLink::SendStreamData(uint32_t stream_id,
                                  uint16_t type,
                                  const std::string& body,
                                  uint8_t flag,
                                  uint8_t padding) {
    if (!client_) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::SendStreamData] client is nullptr");
        return false;
    }
    // An empty body is refused, not sent as a bare header. A 20-byte body leaves as a 30-byte
    // frame.
    if (stream_id == 0 || body.empty()) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[KivoQuicLink::SendStreamData] streamID: %d, body size: %d",
                  static_cast<int>(stream_id), static_cast<int>(body.size()));
        return false;
    }
    return client_->SendStream(stream_id, BuildQuicFrame(type, flag, padding, body));
}

// Closes a stream that is in use; one waiting in unused_ is not found and stays open. The stream
// object gets no close notice from here. Frames of it that are already posted find no entry in
// used_ and are dropped.
void KivoQuicLink::CloseStream(uint32_t stream_id) {
    if (!client_) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[KivoQuicLink::CloseStream] stream is nullptr or quic client is nullptr");
        return;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::CloseStream] streamID %d",
              static_cast<int>(stream_id));
    auto it = used_.find(stream_id);
    if (it == used_.end()) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[KivoQuicLink::CloseStream] cannot find stream in current used list");
        return;
    }
    used_.erase(it);
    reassembly_.erase(stream_id);
    client_->CloseStream(stream_id);
}

void KivoQuicLink::MarkUnusedStream(uint32_t stream_id) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::MarkUnusedStream] streamID %d",
              static_cast<int>(stream_id));
    auto it = used_.find(stream_id);
    if (it == used_.end()) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[KivoQuicLink::MarkUnusedStream] cannot find stream in current used list");
        return;
    }
    // Copied to the other list before the erase, which invalidates the iterator. Adding at the
    // back is what makes GetStream hand out the newest first.
    unused_.push_back(it->second);
    used_.erase(it);
}

void KivoQuicLink::RecvHeartbeatResponse(uint32_t stream_id) {
    // The reply counts as a sign of life even if its stream has already left used_.
    hb_reply_ms_ = NetAgentNowMs();
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::GetUsedStreamByID] streamID %d",
              static_cast<int>(stream_id));
    auto it = used_.find(stream_id);
    if (it != used_.end()) {
        // The copy keeps the stream alive should its map entry go while MarkUnused runs.
        auto stream = it->second;
        stream->MarkUnused();
    }
}

void KivoQuicLink::RecvConfigResponse(uint32_t stream_id, const std::string& body) {
    auto keep = self();
    HandleConfigRsp(body);
    // Looked up after HandleConfigRsp, so no iterator is held across a call that may change the
    // streams or reset the link.
    auto it = used_.find(stream_id);
    if (it != used_.end()) {
        auto stream = it->second;
        stream->MarkUnused();
    }
}

// Takes the two values independently: one that is not accepted keeps its present setting. From the
// defaults, a configuration with both refused gives 10 and 30 again, and the client is not called.
void KivoQuicLink::OnLinkConfigApplied(const AccessHubLinkConfig& config) {
    const uint32_t ping = IsAcceptedHeartBeatInterval(config.quic_hb_interval)
                              ? config.quic_hb_interval
                              : lib_ping_;
    const uint32_t idle =
        IsAcceptedHeartBeatTimeout(config.quic_hb_timeout) ? config.quic_hb_timeout : lib_idle_;
    if (ping == lib_ping_ && idle == lib_idle_)
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[KivoQuicLink::UpdateLibquicHeartbeatConfig] update libquic heartbeat config, "
              "interval:%u, timeout:%u",
              ping, idle);
    lib_ping_ = ping;
    lib_idle_ = idle;
    if (client_)
        client_->SetTimeout(lib_ping_, lib_idle_);
}

// Returns a copy holding its own references, so the caller can go through it while used_ changes.
// Waiting streams are not included.
std::vector<std::shared_ptr<KivoLinkStream>> KivoQuicLink::StreamsInUse() const {
    std::vector<std::shared_ptr<KivoLinkStream>> streams;
    for (const auto& entry : used_)
        streams.push_back(entry.second);
    return streams;
}

void KivoQuicLink::OnConnected(bool success, int32_t error) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::OnConnected] connect %d",
              success ? 1 : 0);
    // Holds the link until the end, since the callback may release the last outside reference.
    auto keep = self();
    if (success) {
        // Set before the heartbeat and configuration requests, because streams are refused in any
        // other state.
        state_ = kLinkStateConnected;
        last_recv_ms_ = NetAgentNowMs();
        SetTimer(kStreamIdleCheckMs, kStreamIdleTimerId, 0);
        if (client_)
            client_->SetTimeout(lib_ping_, lib_idle_);
        SendHeartBeatData();
        // hb_interval_ is in seconds and the timer in milliseconds: 10 becomes 10000.
        SetTimer(hb_interval_ * 1000u, kHeartbeatTimerId, 0);
        // Counts the connect as a first reply; otherwise the heartbeat time-out would be measured
        // from an old time.
        hb_reply_ms_ = NetAgentNowMs();
        SendConfigRequest();
    } else {
        // Reset before reporting, so the callback finds an idle link on which it can start a new
        // Connect.
        ResetLink();
    }
    if (callback_)
        callback_->OnLinkConnect(this, success, error);
}

void KivoQuicLink::OnConnectClose(int32_t error) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::OnConnectClose]");
    LoseLink(error);
}

void KivoQuicLink::OnStreamClose(uint32_t stream_id, int32_t error) {
    auto keep = self();
    reassembly_.erase(stream_id);
    auto it = used_.find(stream_id);
    if (it != used_.end()) {
        auto stream = it->second;
        // Removed before the notice, so a stream that calls back into the link is no longer listed
        // and no iterator is used afterwards.
        used_.erase(it);
        stream->NotifyStreamClose(kStreamCloseQuicClosed, error);
        return;
    }
    // A waiting stream has no user to tell and is simply forgotten.
    unused_.erase(std::remove_if(unused_.begin(), unused_.end(),
                                 [&](const std::shared_ptr<KivoLinkStream>& stream) {
                                     return stream->GetStreamID() == stream_id;
                                 }),
                  unused_.end());
}

// Searches both lists, as the bytes may have come on a waiting stream. The notice goes out last,
// when the link has let go of the stream; its error is 0 because the link, not the library, ended
// it.
void KivoQuicLink::DropOversizedStream(uint32_t stream_id) {
    syslog_ex(1, kivolog_error, kTag, __LINE__,
              "[KivoQuicLink::OnStreamRecvData] stream %u frame body above %u bytes, stream closed",
              stream_id, max_frame_body_);
    reassembly_.erase(stream_id);
    std::shared_ptr<KivoLinkStream> stream;
    auto it = used_.find(stream_id);
    if (it != used_.end()) {
        stream = it->second;
        used_.erase(it);
    }
    unused_.erase(std::remove_if(unused_.begin(), unused_.end(),
                                 [&](const std::shared_ptr<KivoLinkStream>& s) {
                                     return s->GetStreamID() == stream_id;
                                 }),
                  unused_.end());
    if (client_)
        client_->CloseStream(stream_id);
    if (stream)
        stream->NotifyStreamClose(kStreamCloseQuicClosed, 0);
}

void KivoQuicLink::OnStreamRecvData(uint32_t stream_id, const std::string& bytes) {
    if (bytes.empty())
        return;
    // This reference is good only until the loop starts, since the loop may erase the entry it
    // points to.
    std::string& buffer = reassembly_[stream_id];
    buffer += bytes;
    std::weak_ptr<KivoLinkBase> weak = self();
    const uint64_t generation = generation_;
    // Cuts frames until the rest is incomplete. With 33 bytes holding bodies of 5 and 6 bytes,
    // frames of 15 and 16 are posted and the last 2 bytes stay for the next call. The entry is
    // looked up again in each round because the round before may have erased it.
    while (true) {
        auto it = reassembly_.find(stream_id);
        if (it == reassembly_.end())
            return;
        std::string frame;
        const FrameCut cut = ExtractFrame(&it->second, kQuicFrameHeader, max_frame_body_, &frame);
        if (it->second.empty())
            reassembly_.erase(it);
        if (cut == FrameCut::kNeedMore)
            return;
        if (cut == FrameCut::kTooLarge) {
            auto keep = self();
            DropOversizedStream(stream_id);
            return;
        }
        KIVO::BASE::CKivoQueueRunner::AsyncRun(
            runner_,
            [weak, generation, stream_id, frame] {
                // The link may be gone by now, or reset and connected again. QUIC stream IDs start
                // over with a new connection, so without the generation check an old frame could
                // reach a new stream with the same ID.
                auto link = std::static_pointer_cast<KivoQuicLink>(weak.lock());
                if (link && link->generation_ == generation)
                    link->OnStreamRecv(stream_id, frame);
            },
            task_, 2);
    }
}

void KivoQuicLink::OnStreamRecv(uint32_t stream_id, const std::string& frame) {
    LinkFrame unpacked;
    if (!UnpackQuicFrame(frame, &unpacked)) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[KivoQuicLink::OnStreamRecv] unpack streamID %d data error",
                  static_cast<int>(stream_id));
        return;
    }
    // Only streams in use receive data; a frame for one released or closed since it was posted is
    // dropped.
    auto it = used_.find(stream_id);
    if (it == used_.end()) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::OnStreamRecv] cannot find streamID %d",
                  static_cast<int>(stream_id));
        return;
    }
    auto stream = it->second;
    auto keep = self();
    stream->HandleRecvData(unpacked.type, unpacked.flag, unpacked.padding, unpacked.body);
}

void KivoQuicLink::CloseUnusedStreams() {
    const uint64_t now = NetAgentNowMs();
    std::vector<std::shared_ptr<KivoLinkStream>> closing;
    std::vector<std::shared_ptr<KivoLinkStream>> kept;
    // The comparison is strict: a stream unused since 100000 ms is kept at 160000 and closed from
    // 160001 on. Both lists keep the order, so the newest stays at the back.
    for (const auto& stream : unused_)
        (stream->GetUnusedTime() + kUnusedStreamMs < now ? closing : kept).push_back(stream);
    // The shortened list is in place before the client is called, so a call back into the link
    // does not meet streams being closed.
    unused_.swap(kept);
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::CloseUnusedStreams] left unused strem %d",
              static_cast<int>(unused_.size()));
    for (const auto& stream : closing) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicLink::CloseUnusedStreams] close stream %d",
                  static_cast<int>(stream->GetStreamID()));
        reassembly_.erase(stream->GetStreamID());
        if (client_)
            client_->CloseStream(stream->GetStreamID());
    }
}

void KivoQuicLink::OnTimer(unsigned int id) {
    // The checks below may lose the link, and its owner may then release it.
    auto keep = self();
    if (id == kHeartbeatTimerId) {
        CheckHeartbeatTimeout();
    } else if (id == kStreamIdleTimerId) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[KivoQuicLink::CheckStreamIdleState] unused streamList %d, used streamList %d",
                  static_cast<int>(unused_.size()), static_cast<int>(used_.size()));
        CloseUnusedStreams();
        CheckIdleTimeout();
    }
}

}  // namespace CONNECTION
}  // namespace KIVO
