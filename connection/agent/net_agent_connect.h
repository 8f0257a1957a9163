// KIVO::CONNECTION::NetAgentConnect: turns the agent's address book into one
// working link. By the link mode it starts QUIC (modes 0 and 1: the first
// QUIC failure also starts multi-TCP 200 ms later; an empty QUIC address
// counts as that failure), multi-TCP (mode 2: its first retry also starts
// QUIC), or both (mode 4: multi-TCP 200 ms after QUIC). Failed attempts are
// retried at once for the first ten failures of a kind, then after
// n x 100 - 1000 ms, from the thirty-first every 2000 ms; a refused start
// waits 2000 ms. The first link that connects becomes current and the other
// is closed. Outcomes reach the agent through INetAgentConnectCallback with
// the report records of kivo_net_agent_types.h.
//
// Threads: the agent's task only. Delayed retries hold a weak reference.
// The object holds a strong reference to itself while it calls the agent,
// which may drop it there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "connection/agent/kivo_net_agent_types.h"
#include "connection/agent/net_agent_callbacks.h"
#include "connection/link/kivo_link.h"

class CKIVOTaskBase;

namespace KIVO {
namespace BASE {
class CKivoQueueRunner;
}
namespace CONNECTION {

class NetAgentAddressMgr;
class KivoQuicLink;
class KivoMultiTCPLink;

class NetAgentConnect : public IKivoLinkCallback,
                        public std::enable_shared_from_this<NetAgentConnect> {
  public:
    static constexpr int64_t kSecondLinkDelayMs = 200;
    static constexpr int64_t kRefusedRetryDelayMs = 2000;
    static constexpr size_t kMaxFailedAttempts = 10;

    NetAgentConnect(NetAgentAddressMgr* addresses,
                    const std::string& secret_text,
                    const std::string& random_text,
                    KIVO::BASE::CKivoQueueRunner* runner,
                    CKIVOTaskBase* task);
    ~NetAgentConnect() override;

    void SetConnectCallback(INetAgentConnectCallback* callback) { callback_ = callback; }
    void SetAppInfo(const KivoAppInfo& info) { app_ = info; }
    // False for a link mode other than 0, 1, 2 and 4.
    bool LaunchConnect();
    // Stops everything and reports the abort (connect record while no link
    // came up, else the disconnect record, both with 5000001).
    void Disconnect();
    bool IsCurrentLinkOverLoad(int32_t* error);
    std::shared_ptr<KivoLinkStream> GetStream(int32_t* error);
    std::shared_ptr<KivoLinkStream> CreateStream(int32_t* error);
    void GetConnectedAddress(NetAgentStreamOrigin* origin) const;

    void OnLinkConnect(KivoLink* link, bool success, int32_t error) override;
    void OnConnectClose(KivoLink* link, int32_t error) override;
    void OnRecvConnectAction(KivoLink* link, LinkCloseAction action) override;
    void OnRecvLinkConfig(KivoLink* link,
                          uint32_t stream_reuse_timeout_s,
                          const AccessHubLinkConfig& config) override;

    // Delay before retry n (n counted after the failure).
    static int64_t RetryDelayMs(uint32_t failures);

  private:
    struct Side {
        uint32_t kind = 0;
        std::shared_ptr<KivoLink> link;
        std::shared_ptr<NetAgentConnectDetailData> attempt;
        uint32_t failures = 0;
    };
    Side& SideOf(uint32_t kind) { return kind == kLinkKindQuic ? quic_ : tcp_; }
    Side* SideOf(KivoLink* link);

    void ConnectInner(uint32_t kind);
    void PostConnect(uint32_t kind, int64_t delay_ms, const char* step);
    void OnLinkResult(Side* side, bool success, int32_t error);
    void LaunchOtherAfterQuicFailure();
    void CloseLink(Side* side);
    void AddAttempt(const std::shared_ptr<NetAgentConnectDetailData>& attempt);
    const char* StepName(uint32_t kind) const;

    NetAgentAddressMgr* const addresses_;
    std::string secret_;
    std::string random_;
    KIVO::BASE::CKivoQueueRunner* const runner_;
    CKIVOTaskBase* const task_;
    INetAgentConnectCallback* callback_ = nullptr;
    KivoAppInfo app_;
    Side quic_{kLinkKindQuic, nullptr, nullptr, 0};
    Side tcp_{kLinkKindMultiTCP, nullptr, nullptr, 0};
    std::shared_ptr<NetAgentConnectData> connect_data_;
    std::shared_ptr<NetAgentDisconnectData> disconnect_data_;
    std::shared_ptr<KivoLink> current_;
    bool launch_other_ = true;
};

}  // namespace CONNECTION
}  // namespace KIVO
