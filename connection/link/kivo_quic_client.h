// KIVO::CONNECTION::KivoQuicClient: the QUIC link's handle on one context of
// the QUIC client library. It brings the library's callbacks from the loop
// thread onto the link's task and numbers link streams as the QUIC stream
// ID plus one, so no link stream has ID 0.
//
// Threads: every operation on the link's task; the three library entry
// points run on the loop thread and only post there (jobs hold a weak
// reference and do nothing once the client is gone).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CKIVOTaskBase;

namespace KIVO {
namespace BASE {
class CKivoQueueRunner;
}
namespace CONNECTION {

class IKivoQuicClientCallback {
  public:
    virtual void OnConnected(bool success, int32_t error) = 0;
    virtual void OnConnectClose(int32_t error) = 0;
    virtual void OnStreamClose(uint32_t stream_id, int32_t error) = 0;
    virtual void OnStreamRecvData(uint32_t stream_id, const std::string& bytes) = 0;

  protected:
    ~IKivoQuicClientCallback() = default;
};

class KivoQuicClient : public std::enable_shared_from_this<KivoQuicClient> {
  public:
    KivoQuicClient(KIVO::BASE::CKivoQueueRunner* runner, CKIVOTaskBase* task);
    ~KivoQuicClient();
    KivoQuicClient(const KivoQuicClient&) = delete;
    KivoQuicClient& operator=(const KivoQuicClient&) = delete;

    void SetCallback(IKivoQuicClientCallback* callback) { callback_ = callback; }
    uint64_t GetConnectionID() const { return connection_id_; }
    void SetTimeout(uint32_t ping_s, uint32_t idle_s);
    bool Connect(const std::string& host, int port);
    void Disconnect();
    // The library's result; 0 with the new link stream ID.
    int CreateStream(uint32_t* stream_id);
    bool SendStream(uint32_t stream_id, const std::string& bytes);
    bool CloseStream(uint32_t stream_id);

  private:
    static void HandleConnectEventCallback(void* ctx,
                                           uint64_t conn_id,
                                           int event,
                                           int error,
                                           void* user);
    static void HandleStreamEventCallback(void* ctx,
                                          uint64_t conn_id,
                                          uint32_t stream_id,
                                          int event,
                                          int error,
                                          void* user);
    static int HandleStreamRecvCallback(void* ctx,
                                        uint64_t conn_id,
                                        uint32_t stream_id,
                                        const uint8_t* data,
                                        int len,
                                        void* user);
    void OnConnectEvent(uint64_t conn_id, int event, int error);

    KIVO::BASE::CKivoQueueRunner* const runner_;
    CKIVOTaskBase* const task_;
    void* context_ = nullptr;
    uint64_t connection_id_ = 0;
    IKivoQuicClientCallback* callback_ = nullptr;
    int last_event_ = 3;
    // What the loop thread's entry points reach: the runner, the task and
    // a weak reference, fixed before the context connects.
    struct Bridge;
    std::unique_ptr<Bridge> bridge_;
};

}  // namespace CONNECTION
}  // namespace KIVO
