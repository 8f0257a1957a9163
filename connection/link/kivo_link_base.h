// What the multi-TCP and the QUIC link share: the owner callback, the crypto
// texts and application information handed to new streams, the link state,
// and the link control (heartbeat and configuration requests, the
// configuration reply, heartbeat and idle checks, close actions and losing
// the link).
//
// Threads: the link's task only (see kivo_link.h). Every path that calls the
// owner holds a strong reference to the link.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/timer/kivo_timer.h"
#include "connection/link/kivo_link.h"

class CKIVOTaskBase;

namespace KIVO {
namespace BASE {
class CKivoQueueRunner;
}
namespace CONNECTION {

class KivoLinkBase : public KivoLink,
                     public CKIVOTimer,
                     public std::enable_shared_from_this<KivoLinkBase> {
  public:
    // Idle check: a link that received no business message for this long is
    // lost.
    static constexpr uint64_t kIdleTimeoutMs = 90000;
    static constexpr unsigned kDefaultHeartbeatInterval = 5;
    static constexpr unsigned kDefaultHeartbeatTimeout = 10;

    KivoLinkBase(KIVO::BASE::CKivoQueueRunner* runner,
                 CKIVOTaskBase* task,
                 const char* tag,
                 const char* name);
    ~KivoLinkBase() override;

    void SetLinkCallback(IKivoLinkCallback* callback) override { callback_ = callback; }
    void SetCryptoInfo(const std::string& secret_text, const std::string& random_text) override;
    void SetAppInfo(const KivoAppInfo& info) override { app_ = info; }
    uint32_t GetLinkState() const override { return state_; }
    void UpdateLastRecvTime(uint64_t now_ms) override { last_recv_ms_ = now_ms; }
    void RecvLinkCloseStreamData(uint32_t stream_id, const std::string& body) override;

    unsigned heartbeat_interval() const { return hb_interval_; }
    unsigned heartbeat_timeout() const { return hb_timeout_; }

  protected:
    // The streams handed out, in ascending stream-ID order.
    virtual std::vector<std::shared_ptr<KivoLinkStream>> StreamsInUse() const = 0;
    // Closes the connection object and returns to state 0 (link reset).
    virtual void ResetLink() = 0;
    virtual unsigned HeartbeatTimerId() const = 0;
    virtual int32_t HeartbeatLossCode() const = 0;
    virtual int32_t IdleLossCode() const = 0;
    // After the heartbeat of a configuration reply was applied.
    virtual void OnLinkConfigApplied(const AccessHubLinkConfig&) {}

    void SendHeartBeatData();
    void SendConfigRequest();
    void HandleConfigRsp(const std::string& body);
    void UpdateHeartbeatConfig(uint32_t interval, uint32_t timeout);
    void CheckHeartbeatTimeout();
    void CheckIdleTimeout();
    // Every stream in use is told the link closed, the link resets, then the
    // owner learns the code.
    void LoseLink(int32_t code);
    // Heartbeat settings and times back to their defaults.
    void ResetControl();
    // A stream made with the link's crypto texts.
    std::shared_ptr<KivoLinkStream> NewStream(uint32_t stream_id);

    std::shared_ptr<KivoLinkBase> self() { return shared_from_this(); }

    KIVO::BASE::CKivoQueueRunner* const runner_;
    CKIVOTaskBase* const task_;
    const char* const tag_;
    const char* const name_;
    IKivoLinkCallback* callback_ = nullptr;
    std::string secret_;
    std::string random_;
    KivoAppInfo app_;
    uint32_t state_ = kLinkStateIdle;
    uint64_t last_recv_ms_ = 0;
    uint64_t hb_reply_ms_ = 0;
    unsigned hb_interval_ = kDefaultHeartbeatInterval;
    unsigned hb_timeout_ = kDefaultHeartbeatTimeout;
    const uint32_t max_frame_body_;
};

}  // namespace CONNECTION
}  // namespace KIVO
