#include "connection/http/kivo_socket_event.h"

#include "base/log/kivo_log.h"
#include "base/socket/kivo_fevent.h"
#include "base/socket/kivo_task_io.h"

namespace KIVO {
namespace CONNECTION {

namespace {
const char kTag[] = "SocketEvent";
}

CKivoSocketEvent::CKivoSocketEvent(CKivoSocketEventSink* sink)
    : pump_(CKIVOTaskIO::GetFevent()), sink_(sink), proxy_(new CKivoSocketEventProxy(this)) {
    if (pump_ == nullptr) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CKivoSocketEvent::CKivoSocketEvent] task is nullptr");
    }
}

CKivoSocketEvent::~CKivoSocketEvent() {
    EndRegistration();
    proxy_->CutLoose();
    proxy_->Release();
}

bool CKivoSocketEvent::SelectEvent(int events, bool remove) {
    if (socket_ < 0 || pump_ == nullptr) {
        return false;
    }
    if (remove) {
        const int result = kivofe_unset(pump_, socket_, events);
        syslog_ex(1, kivolog_debug, kTag, __LINE__,
                  "[CKivoSocketEvent::SelectEvent] kivofe_unset socket:%d event:%d result:%d",
                  static_cast<int>(socket_), events, result);
        return result == 0;
    }
    if (kivofe_is_added(pump_, socket_) == 1) {
        return kivofe_set(pump_, socket_, events) == 0;
    }
    if (proxy_ == nullptr) {
        // A registration without proxy could never reach the sink: report it.
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CKivoDebug::SelectEvent] m_pFEProxy is nullptr");
        return false;
    }
    proxy_->AddRef();
    const int result = kivofe_add(pump_, socket_, events, events & ~KIVOFE_WRITE, &OnPumpEvent,
                                  proxy_, &OnPumpRelease);
    if (result != 0) {
        proxy_->Release();
    }
    syslog_ex(1, kivolog_debug, kTag, __LINE__,
              "[CKivoSocketEvent::SelectEvent] kivofe_add socket:%d event:%d result:%d",
              static_cast<int>(socket_), events, result);
    return result == 0;
}

void CKivoSocketEvent::EndRegistration() {
    if (socket_ >= 0 && pump_ != nullptr && kivofe_is_added(pump_, socket_) == 1) {
        kivofe_unset(pump_, socket_, KIVOFE_ALL);
    }
    socket_ = -1;
}

void CKivoSocketEvent::OnPumpEvent(void*, long long handle, int events, void* user) {
    auto* proxy = static_cast<CKivoSocketEventProxy*>(user);
    proxy->AddRef();
    // An error without readiness is handed on as readability, so the owner
    // reads, sees the failure and ends its transfer instead of waiting.
    if ((events & KIVOFE_ERROR) && !(events & (KIVOFE_READ | KIVOFE_WRITE))) {
        events |= KIVOFE_READ;
    }
    static const int kOrder[] = {KIVOFE_READ, KIVOFE_WRITE, KIVOFE_TIMEOUT};
    for (int bit : kOrder) {
        CKivoSocketEvent* event = proxy->event();
        if (event == nullptr || event->sink_ == nullptr || !(events & bit)) {
            continue;
        }
        if (bit == KIVOFE_READ) {
            event->sink_->OnRead(handle);
        } else if (bit == KIVOFE_WRITE) {
            event->sink_->OnWrite(handle);
        } else {
            event->sink_->OnTimeout(handle);
        }
    }
    proxy->Release();
}

void CKivoSocketEvent::OnPumpRelease(void*, long long, void* user) {
    static_cast<CKivoSocketEventProxy*>(user)->Release();
}

}  // namespace CONNECTION
}  // namespace KIVO
