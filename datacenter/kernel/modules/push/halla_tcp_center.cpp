#include "datacenter/kernel/modules/push/halla_tcp_center.h"

#include "base/task/kivo_task.h"
#include "datacenter/kernel/modules/push/push_log.h"

namespace KIVO {

HallaTcpCenter::HallaTcpCenter(IPushEnvironment* environment, const PushSettings& settings)
    : coder_(environment, settings.max_body_length),
      on_connect_([](bool) { PUSH_LOG(2, "default onconnect"); }),
      on_close_([] { PUSH_LOG(2, "default onDisConnect"); }),
      on_error_([] { PUSH_LOG(2, "default onError"); }),
      connect_timeout_ms_(settings.connect_timeout_ms) {}

HallaTcpCenter::~HallaTcpCenter() {
    tcp_.SetCallback(nullptr);
    tcp_.DisConnect();
}

void HallaTcpCenter::Init(std::function<void(bool)>&& onConnect, std::function<void()>&& onClose) {
    tcp_.Init();
    tcp_.SetCallback(this);
    on_connect_ = std::move(onConnect);
    on_close_ = std::move(onClose);
}

void HallaTcpCenter::SetStreamErrorHook(std::function<void()>&& onError) {
    on_error_ = std::move(onError);
}

void HallaTcpCenter::UnInit() {
    ++sequence_;
    addresses_.clear();
    // The connection is gone: a Login after the next Init must connect
    // afresh, since no heartbeat runs in between to notice.
    connected_.store(false, std::memory_order_release);
    tcp_.DisConnect();
    tcp_.UnInit();
    coder_.Clear();
}

void HallaTcpCenter::RegisterHandler(unsigned int cmd, FrameHandler&& fn) {
    std::lock_guard<std::recursive_mutex> hold(handlers_lock_);
    handlers_[cmd].push_back(std::move(fn));
}

void HallaTcpCenter::DeregisterHandler(unsigned int cmd) {
    std::lock_guard<std::recursive_mutex> hold(handlers_lock_);
    handlers_.erase(cmd);
}

void HallaTcpCenter::Connect(const std::vector<std::string>& addresses, unsigned int port) {
    ++sequence_;
    addresses_ = addresses;
    port_ = port;
    coder_.Clear();
    ConnectNext();
}

void HallaTcpCenter::ConnectNext() {
    while (!addresses_.empty()) {
        const std::string address = addresses_.front();
        addresses_.erase(addresses_.begin());
        const unsigned started = tcp_.Connect(address, static_cast<uint16_t>(port_),
                                              static_cast<int>(connect_timeout_ms_));
        if (started == 0) {
            return;
        }
        // No callback follows an attempt that never started: count it as failed.
        PUSH_LOG(3, "connect %s not started, code: %u", address.c_str(), started);
    }
    on_connect_(false);
}

void HallaTcpCenter::DisConnect() {
    connected_.store(false, std::memory_order_release);
    tcp_.DisConnect();
    coder_.Clear();
}

int HallaTcpCenter::Send(unsigned int cmd, const google::protobuf::MessageLite* msg) {
    std::shared_ptr<std::string> frame;
    if (coder_.PackMessage(cmd, msg, &frame) != 0) {
        PUSH_LOG(4, "%s, cmd: %u, serialize error", "Send", cmd);
        return kPushSerializeFailed;
    }
    const unsigned code = tcp_.Send(*frame);
    if (code != 0) {
        PUSH_LOG(4, "%s, cmd: %u, tcp send error, code: %u", "Send", cmd, code);
    }
    return static_cast<int>(code);
}

void HallaTcpCenter::OnConnected(bool success) {
    connected_.store(success, std::memory_order_release);
    coder_.Clear();
    if (success) {
        on_connect_(true);
        return;
    }
    if (addresses_.empty()) {
        on_connect_(false);
        return;
    }
    // The next attempt starts after the TCP client has left its callback.
    const uint64_t sequence = sequence_;
    const auto next = [this, sequence] {
        if (sequence == sequence_) {
            ConnectNext();
        }
    };
    if (UTILS::CKivoQueueRunner::post_job(&runner_, next, CKIVOTaskBase::GetCurrentTask()) == 0) {
        ConnectNext();
    }
}

void HallaTcpCenter::OnRecive(const std::string& data) {
    bool failed = false;
    coder_.UnPack(data, [this, &failed](int error, unsigned int cmd, const std::string& body) {
        if (error != 0) {
            failed = true;
            return;
        }
        std::vector<FrameHandler> handlers;
        {
            std::lock_guard<std::recursive_mutex> hold(handlers_lock_);
            const auto found = handlers_.find(cmd);
            if (found != handlers_.end()) {
                handlers = found->second;
            }
        }
        for (const FrameHandler& handler : handlers) {
            handler(body);
        }
    });
    if (failed) {
        OnStreamError();
    }
}

void HallaTcpCenter::OnStreamError() {
    PUSH_LOG(3, "stream error, connection closed");
    DisConnect();
    on_close_();
    on_error_();
}

void HallaTcpCenter::OnClose() {
    connected_.store(false, std::memory_order_release);
    coder_.Clear();
    on_close_();
}

}  // namespace KIVO
