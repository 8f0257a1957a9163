// KIVO::CONNECTION::KivoQuicLink: the link over one QUIC connection to an
// access hub. Every link stream is one QUIC stream (10-byte frames,
// link_frame.h). Released streams wait in an unused list, newest handed out
// first, and close after 60 s unused.
//
// Connected: timers for the unused streams and idle check (5 s) and the
// heartbeat; the library's ping interval and idle time-out; a heartbeat and
// one configuration request. Lost with the library's code when the
// connection closes, 1001 after interval + time-out seconds without a
// heartbeat reply, 1002 after 90 s without a business message. A frame
// announcing a body above the frame cap closes its stream. Reassembly
// buffers are emptied on every reset.
//
// Threads: the link's task only (kivo_link.h).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "connection/link/kivo_link_base.h"
#include "connection/link/kivo_quic_client.h"

namespace KIVO {
namespace CONNECTION {

class KivoQuicLink : public KivoLinkBase, public IKivoQuicClientCallback {
  public:
    static constexpr unsigned kStreamIdleTimerId = 2000001;
    static constexpr unsigned kHeartbeatTimerId = 2000005;
    static constexpr uint64_t kUnusedStreamMs = 60000;
    static constexpr uint32_t kDefaultLibPing = 10;
    static constexpr uint32_t kDefaultLibIdle = 30;

    KivoQuicLink(KIVO::BASE::CKivoQueueRunner* runner, CKIVOTaskBase* task);
    ~KivoQuicLink() override;

    uint64_t GetConnectionID() override;
    bool Connect(const std::string& host, int port) override;
    void Disconnect() override;
    std::shared_ptr<KivoLinkStream> GetStream(int32_t* error) override;
    std::shared_ptr<KivoLinkStream> CreateStream(int32_t* error) override;
    bool IsStreamLimitReached(int32_t* error) override;
    bool SendStreamData(uint32_t stream_id,
                        uint16_t type,
                        const std::string& body,
                        uint8_t flag,
                        uint8_t padding) override;
    void CloseStream(uint32_t stream_id) override;
    void MarkUnusedStream(uint32_t stream_id) override;
    void RecvHeartbeatResponse(uint32_t stream_id) override;
    void RecvConfigResponse(uint32_t stream_id, const std::string& body) override;

    void OnConnected(bool success, int32_t error) override;
    void OnConnectClose(int32_t error) override;
    void OnStreamClose(uint32_t stream_id, int32_t error) override;
    void OnStreamRecvData(uint32_t stream_id, const std::string& bytes) override;
    void OnTimer(unsigned int id) override;

    size_t UsedStreamCount() const { return used_.size(); }
    size_t UnusedStreamCount() const { return unused_.size(); }
    uint32_t lib_ping_interval() const { return lib_ping_; }
    uint32_t lib_idle_timeout() const { return lib_idle_; }

  protected:
    std::vector<std::shared_ptr<KivoLinkStream>> StreamsInUse() const override;
    void ResetLink() override;
    unsigned HeartbeatTimerId() const override { return kHeartbeatTimerId; }
    int32_t HeartbeatLossCode() const override { return kQuicLinkHeartbeatTimeout; }
    int32_t IdleLossCode() const override { return kQuicLinkIdleTimeout; }
    void OnLinkConfigApplied(const AccessHubLinkConfig& config) override;

  private:
    void OnStreamRecv(uint32_t stream_id, const std::string& frame);
    void CloseUnusedStreams();
    void DropOversizedStream(uint32_t stream_id);

    std::shared_ptr<KivoQuicClient> client_;
    std::map<uint32_t, std::shared_ptr<KivoLinkStream>> used_;
    std::vector<std::shared_ptr<KivoLinkStream>> unused_;
    std::map<uint32_t, std::string> reassembly_;
    uint32_t lib_ping_ = kDefaultLibPing;
    uint32_t lib_idle_ = kDefaultLibIdle;
    uint64_t generation_ = 0;
};

}  // namespace CONNECTION
}  // namespace KIVO
