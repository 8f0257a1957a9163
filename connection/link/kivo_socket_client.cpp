/*
 * Runs one TCP connection in two stages: a connecting socket makes the connection, then its handle
 * moves to a second socket object that reads and writes. Outgoing bytes pass through a buffer that
 * Flush empties as far as the socket allows, with a writable event resuming the rest. The client
 * owns both raw socket pointers, and Close deletes them. Event handlers compare the reporting
 * socket with the current one, so a late event from a replaced socket has no effect.
 */
#include "connection/link/kivo_socket_client.h"

#include "base/log/kivo_log.h"
#include "base/socket/kivo_socket.h"
#include "base/socket/kivo_socket_factory.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "SocketClient";
// Event bits, combined with "or" for SelectEvent: both together give 6.
constexpr int kReadable = 2;
constexpr int kWritable = 4;

}  // namespace

KivoSocketClient::~KivoSocketClient() {
    Close();
}

bool KivoSocketClient::Connect(const std::string& host, int port, unsigned timeout_ms) {
    // A new attempt drops the earlier connection together with its unsent bytes, so these cannot
    // leak into the new one.
    Close();
    connecting_ = KIVOCreateNoneProxyCnnTCPSocket();
    if (connecting_ == nullptr) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[KivoSocketClient::Connect] create TCP socket failed");
        return false;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[KivoSocketClient::Connect] host:%s, port:%d, timeout:%u", host.c_str(), port,
              timeout_ms);
    // Set before Connect so that an outcome reported at once still arrives.
    connecting_->SetSink(this);
    return connecting_->Connect(host.c_str(), port, timeout_ms);
}

// Stops everything without telling the callback, which stays set for a later Connect. The sinks
// are cleared before the sockets are closed or deleted, so closing cannot come back as OnClose.
// The pointers are nulled, so a second call does nothing more.
bool KivoSocketClient::Close() {
    buffer_.ClearSendData();
    buffer_.ClearRecvData();
    if (connected_ != nullptr) {
        connected_->SetSink(nullptr);
        connected_->Close();
        delete connected_;
        connected_ = nullptr;
    }
    if (connecting_ != nullptr) {
        connecting_->SetSink(nullptr);
        delete connecting_;
        connecting_ = nullptr;
    }
    return true;
}

bool KivoSocketClient::Send(const char* data, int length) {
    if (connected_ == nullptr) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[KivoSocketClient::Send] no socket client");
        return false;
    }
    if (length <= 0)
        return true;
    // New bytes go behind those still waiting, never straight to the socket, which keeps the
    // stream in order.
    buffer_.AppendSendData(data, length);
    return Flush();
}

// Makes one attempt to write what is waiting. False means an error, but also that there was
// nothing to send or no socket; Send rules these two out first, and OnSend ignores the result.
bool KivoSocketClient::Flush() {
    const std::string& pending = buffer_.GetSendData();
    if (pending.empty() || connected_ == nullptr)
        return false;
    const int sent = connected_->Send(pending.data(), static_cast<int>(pending.size()));
    if (sent < 0) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[KivoSocketClient::OnSend] socket error.");
        return false;
    }
    if (sent == 0) {
        // The socket took nothing, so the bytes wait for the next writable event. This is not an
        // error.
        connected_->SelectEvent(kWritable, false);
        return true;
    }
    // A positive result means bytes are left: with 1000 waiting and 600 taken, 400 wait for the
    // next event.
    if (buffer_.RemoveSendData(sent) > 0)
        connected_->SelectEvent(kWritable, false);
    return true;
}

void KivoSocketClient::OnSend(CKIVOITCPSocket* socket) {
    if (socket == connected_)
        Flush();
}

void KivoSocketClient::OnRecv(CKIVOITCPSocket* socket) {
    if (socket != connected_)
        return;
    const int unread = socket->GetUnreadDataLen();
    if (unread <= 0) {
        syslog_ex(1, kivolog_debug, kTag, __LINE__, "[KivoSocketClient::OnRecv] unread_size: %d",
                  unread);
        return;
    }
    std::string bytes(static_cast<size_t>(unread), '\0');
    const int got = socket->Recv(&bytes[0], unread);
    if (got <= 0) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[KivoSocketClient::OnRecv] fail to recv data, recv_size: %d", got);
        return;
    }
    // Recv may deliver less than was announced; without the cut the callback would get trailing
    // zero bytes as data.
    bytes.resize(static_cast<size_t>(got));
    // The callback may drop its reference to the client; this one lasts until the function
    // returns.
    auto keep = shared_from_this();
    if (callback_)
        callback_->OnRecvData(bytes);
}

void KivoSocketClient::OnClose(CKIVOITCPSocket* socket) {
    if (socket != connected_)
        return;
    syslog_ex(1, kivolog_error, kTag, __LINE__, "[KivoSocketClient::OnClose]");
    auto keep = shared_from_this();
    // Closed before reporting, so the callback may start a new Connect without this function
    // undoing it afterwards.
    Close();
    if (callback_)
        callback_->OnConnectClose();
}

void KivoSocketClient::OnConnected(bool success, CKIVOITCPCnnSocket* socket, bool closed) {
    if (socket != connecting_)
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[OnConnected] success:%d, isBeClosed:%d",
              success ? 1 : 0, closed ? 1 : 0);
    auto keep = shared_from_this();
    if (success) {
        if (connected_ != nullptr) {
            connected_->SetSink(nullptr);
            connected_->Close();
            delete connected_;
        }
        // The handle is taken out first, so that deleting the connecting socket does not end the
        // connection just made.
        const long long handle = connecting_->DetachHandle();
        connecting_->SetSink(nullptr);
        delete connecting_;
        connecting_ = nullptr;
        connected_ = KIVOCreateTCPSocket();
        if (connected_ == nullptr) {
            // No socket object owns the handle at this point, so it has to be closed by hand.
            kivosocket_close(handle);
            success = false;
        } else {
            connected_->SetSink(this);
            if (!connected_->Attach(handle) ||
                !connected_->SelectEvent(kReadable | kWritable, false)) {
                Close();
                // A connection that cannot be taken over is reported as a failed connect, so the
                // callback sees a single outcome.
                success = false;
            } else {
                // Small request and reply frames: waiting to coalesce them
                // costs a delayed acknowledgement per exchange.
                connected_->SetNoDelay(true);
            }
        }
    } else {
        Close();
    }
    // Reported last: on success connected_ is ready, so the callback can call Send at once.
    if (callback_)
        callback_->OnConnected(success);
}

}  // namespace CONNECTION
}  // namespace KIVO
