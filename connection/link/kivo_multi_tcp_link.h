// KIVO::CONNECTION::KivoMultiTCPLink: the link over one TCP connection to an
// access hub; every frame names its stream (14-byte header, link_frame.h).
//
// Connected: a heartbeat at once and every heartbeat interval, one
// configuration request, an idle check every 5 s. Lost with code 2 when the
// socket closes or a frame announces a body above the frame cap, 3 after
// interval + time-out seconds without a heartbeat reply, 4 after 90 s
// without a business message. Released streams are closed at once with a
// StreamClosed message. Received frames are cut from a reassembly buffer
// (emptied on every reset) and handled in posted jobs, in order.
//
// Threads: the link's I/O task only (kivo_link.h).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "connection/link/kivo_link_base.h"
#include "connection/link/kivo_socket_client.h"

namespace KIVO {
namespace CONNECTION {

class KivoMultiTCPLink : public KivoLinkBase, public IKivoSocketClientCallback {
  public:
    static constexpr unsigned kHeartbeatTimerId = 2000003;
    static constexpr unsigned kIdleTimerId = 2000004;
    static constexpr unsigned kConnectTimeoutMs = 5000;

    KivoMultiTCPLink(KIVO::BASE::CKivoQueueRunner* runner, CKIVOTaskBase* task);
    ~KivoMultiTCPLink() override;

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

    void OnConnected(bool success) override;
    void OnConnectClose() override;
    void OnRecvData(const std::string& bytes) override;
    void OnTimer(unsigned int id) override;

    size_t StreamCount() const { return streams_.size(); }

  protected:
    std::vector<std::shared_ptr<KivoLinkStream>> StreamsInUse() const override;
    void ResetLink() override;
    unsigned HeartbeatTimerId() const override { return kHeartbeatTimerId; }
    int32_t HeartbeatLossCode() const override { return kTcpLinkHeartbeatTimeout; }
    int32_t IdleLossCode() const override { return kTcpLinkIdleTimeout; }

  private:
    void OnRecvFrame(const std::string& frame);

    std::shared_ptr<KivoSocketClient> client_;
    std::map<uint32_t, std::shared_ptr<KivoLinkStream>> streams_;
    uint64_t connection_id_ = 0;
    std::string reassembly_;
    // Frames cut from bytes of a connection that reset since are dropped.
    uint64_t generation_ = 0;
};

}  // namespace CONNECTION
}  // namespace KIVO
