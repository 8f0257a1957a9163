// The abstract link of the net agent (one long-lived connection to an access
// hub, carrying many streams), its two callback interfaces and its codes.
//
// Threads: every call into a link or a stream, every callback out of them and
// every timer run on the link's task (the agent's task "ag"). Nothing here
// takes a lock. An owner may drop a link inside one of the link's callbacks:
// links hold a strong reference to themselves while they call out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "connection/accesshub/access_hub_link_messages.h"
#include "connection/base/kivo_app_info.h"

namespace KIVO {
namespace CONNECTION {

class KivoLink;
class KivoLinkStream;

// Link states.
constexpr uint32_t kLinkStateIdle = 0;
constexpr uint32_t kLinkStateConnecting = 1;
constexpr uint32_t kLinkStateConnected = 2;

// Errors through GetStream / CreateStream / IsStreamLimitReached.
constexpr int32_t kLinkErrorNoCurrentLink = 5003001;
constexpr int32_t kLinkErrorQuicNotConnected = 5003002;
constexpr int32_t kLinkErrorTcpNotConnected = 5003003;
constexpr int32_t kLinkErrorQuicBase = 5200000;

// Loss codes given to OnConnectClose.
constexpr int32_t kTcpLinkSocketClosed = 2;
constexpr int32_t kTcpLinkHeartbeatTimeout = 3;
constexpr int32_t kTcpLinkIdleTimeout = 4;
constexpr int32_t kQuicLinkHeartbeatTimeout = 1001;
constexpr int32_t kQuicLinkIdleTimeout = 1002;

// Stream close reasons.
constexpr int kStreamCloseLinkClosed = 1;
constexpr int kStreamCloseQuicClosed = 2;

// A stream limit: a connected link with this many streams in use is full.
constexpr size_t kLinkMaxStreams = 100;

class IKivoLinkCallback {
  public:
    virtual ~IKivoLinkCallback() = default;
    // The connection attempt ended; QUIC passes the library's code.
    virtual void OnLinkConnect(KivoLink* link, bool success, int32_t error) = 0;
    // An established link was lost.
    virtual void OnConnectClose(KivoLink* link, int32_t error) = 0;
    // Mapped from CloseConnection field 3; kNone too is passed on.
    virtual void OnRecvConnectAction(KivoLink* link, LinkCloseAction action) = 0;
    virtual void OnRecvLinkConfig(KivoLink* link,
                                  uint32_t stream_reuse_timeout_s,
                                  const AccessHubLinkConfig& config) = 0;
};

class IKivoLinkStreamCallback {
  public:
    virtual ~IKivoLinkStreamCallback() = default;
    // A business message, already decrypted.
    virtual void OnRecvStreamData(const std::shared_ptr<KivoLinkStream>& stream,
                                  uint16_t type,
                                  const std::string& body) = 0;
    // Reason 1 with error 0: the link closed; reason 2: the QUIC stream was
    // closed underneath with the library's code.
    virtual void OnStreamClose(const std::shared_ptr<KivoLinkStream>& stream,
                               int reason,
                               int32_t error) = 0;
};

class KivoLink {
  public:
    virtual ~KivoLink() = default;

    virtual void SetLinkCallback(IKivoLinkCallback* callback) = 0;
    // Every stream created later receives the two texts.
    virtual void SetCryptoInfo(const std::string& secret_text, const std::string& random_text) = 0;
    virtual void SetAppInfo(const KivoAppInfo& info) = 0;
    virtual uint32_t GetLinkState() const = 0;
    virtual uint64_t GetConnectionID() = 0;
    // False for an empty host or port 0; otherwise resets, resolves and
    // starts connecting (true when the attempt started).
    virtual bool Connect(const std::string& host, int port) = 0;
    virtual void Disconnect() = 0;
    virtual std::shared_ptr<KivoLinkStream> GetStream(int32_t* error) = 0;
    virtual std::shared_ptr<KivoLinkStream> CreateStream(int32_t* error) = 0;
    virtual bool IsStreamLimitReached(int32_t* error) = 0;
    virtual bool SendStreamData(uint32_t stream_id,
                                uint16_t type,
                                const std::string& body,
                                uint8_t flag,
                                uint8_t padding) = 0;
    virtual void CloseStream(uint32_t stream_id) = 0;
    virtual void MarkUnusedStream(uint32_t stream_id) = 0;
    virtual void RecvLinkCloseStreamData(uint32_t stream_id, const std::string& body) = 0;
    virtual void RecvHeartbeatResponse(uint32_t stream_id) = 0;
    virtual void RecvConfigResponse(uint32_t stream_id, const std::string& body) = 0;
    virtual void UpdateLastRecvTime(uint64_t now_ms) = 0;
};

}  // namespace CONNECTION
}  // namespace KIVO
