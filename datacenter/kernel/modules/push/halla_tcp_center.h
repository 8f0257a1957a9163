// The push channel's TCP connection: connects to the first reachable address
// of a list, sends protobuf messages as frames and hands each received frame
// body to the handlers registered for its command.
//
// Threads: Connect, Send, DisConnect, UnInit and destruction run on one I/O
// task (the library's main task); the TCP client's callbacks, and with them
// the hooks and handlers, arrive there. RegisterHandler and DeregisterHandler
// may be called from any thread, also from inside a handler.
//
// Errors: a stream error (bad magic, body over the cap) is fatal to the
// connection: the buffer is dropped, the connection closed, then the close
// hook and the stream-error hook called. Send returns 0, the TCP client's
// code (7000003 without connection) or kPushSerializeFailed.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/task/kivo_queue_runner.h"
#include "connection/tcp/kivo_connection_tcp.h"
#include "connection/tcp/kivo_connection_tcp_callback.h"
#include "datacenter/kernel/modules/push/halla_package_coder.h"
#include "datacenter/kernel/modules/push/push_settings.h"

namespace KIVO {

class IPushEnvironment;

class HallaTcpCenter : public CONNECTION::IKivoConnectionTcpCallback {
  public:
    using FrameHandler = std::function<void(const std::string&)>;

    explicit HallaTcpCenter(IPushEnvironment* environment = nullptr,
                            const PushSettings& settings = PushSettings());
    ~HallaTcpCenter() override;
    HallaTcpCenter(const HallaTcpCenter&) = delete;
    HallaTcpCenter& operator=(const HallaTcpCenter&) = delete;

    void Init(std::function<void(bool)>&& onConnect, std::function<void()>&& onClose);
    // Replaces the logging default; called from inside the TCP client's
    // receive callback, so it must not connect there and then.
    void SetStreamErrorHook(std::function<void()>&& onError);
    // Closes without the close hook and clears the connected flag; a connect
    // sequence in progress ends silently.
    void UnInit();

    void RegisterHandler(unsigned int cmd, FrameHandler&& fn);
    void DeregisterHandler(unsigned int cmd);

    // Starts a connect sequence, replacing one in progress; the connect hook
    // is called once: true on the first address that connects, false when
    // none did (or the list is empty).
    void Connect(const std::vector<std::string>& addresses, unsigned int port);
    bool isConnect() const { return connected_.load(std::memory_order_acquire); }
    // Closes without the close hook.
    void DisConnect();
    int Send(unsigned int cmd, const google::protobuf::MessageLite* msg);

    void OnConnected(bool success) override;
    void OnRecive(const std::string& data) override;
    void OnClose() override;

  private:
    // Starts attempts until one is under way; the connect hook hears of an
    // exhausted list.
    void ConnectNext();
    void OnStreamError();

    std::recursive_mutex handlers_lock_;
    CONNECTION::KivoConnectionTcp tcp_;
    HallaPackageCoder coder_;
    std::map<uint32_t, std::vector<FrameHandler>> handlers_;
    std::function<void(bool)> on_connect_;
    std::function<void()> on_close_;
    std::function<void()> on_error_;
    std::vector<std::string> addresses_;
    uint32_t port_ = 0;
    std::atomic<bool> connected_{false};
    unsigned connect_timeout_ms_;
    // Bumped by every new sequence and by UnInit: a queued next attempt of an
    // older sequence is dropped.
    uint64_t sequence_ = 0;
    UTILS::CKivoQueueRunner runner_;
};

}  // namespace KIVO
