#include "base/socket/kivo_fe_socket.h"

#include "base/socket/kivo_fevent.h"
#include "base/socket/kivo_socket.h"
#include "base/socket/kivo_task_io.h"

CKIVOFESocket::CKIVOFESocket()
    : m_pump(CKIVOTaskIO::GetFevent()),
      m_proxy(new CFEventProxy(this)),
      m_task(CKIVOTaskBase::GetCurrentTask()) {
    if (m_task != nullptr) {
        m_task->AddRef();
    }
}

CKIVOFESocket::~CKIVOFESocket() {
    m_proxy->ClearTarget();
    m_proxy->Release();
    m_proxy = nullptr;
    CloseHandle();
    if (m_task != nullptr) {
        m_task->Release();
    }
}

void CKIVOFESocket::AttachHandle(long long handle) {
    CloseHandle();
    m_handle = handle;
}

long long CKIVOFESocket::DetachHandle() {
    const long long handle = m_handle;
    if (handle != -1) {
        kivofe_unset(m_pump, handle, KIVOFE_ALL);
    }
    m_handle = -1;
    return handle;
}

bool CKIVOFESocket::CloseHandle() {
    if (m_handle == -1) {
        return false;
    }
    const long long handle = m_handle;
    m_handle = -1;
    kivofe_unset(m_pump, handle, KIVOFE_ALL);
    kivosocket_close(handle);
    return true;
}

bool CKIVOFESocket::SelectEvent(int events, bool remove) {
    if (m_handle == -1) {
        return false;
    }
    if (events == KIVOFE_ACCEPT) {
        m_acceptMode = !remove;
        events = KIVOFE_READ;
    }
    if (remove) {
        return kivofe_unset(m_pump, m_handle, events) == 0;
    }
    if (kivofe_is_added(m_pump, m_handle)) {
        return kivofe_set(m_pump, m_handle, events) == 0;
    }
    m_proxy->AddRef();
    const int rc = kivofe_add(m_pump, m_handle, events, events & ~KIVOFE_WRITE, Dispatch, m_proxy,
                              ProxyRelease);
    if (rc != 0) {
        m_proxy->Release();
    }
    return rc == 0;
}

bool CKIVOFESocket::SelectEventOnce(int events, unsigned timeoutMs) {
    if (m_handle == -1) {
        return false;
    }
    m_acceptMode = events == KIVOFE_ACCEPT;
    if (m_acceptMode) {
        events = KIVOFE_READ;
    }
    m_proxy->AddRef();
    if (kivofe_addonce(m_pump, m_handle, events, Dispatch, m_proxy, timeoutMs, ProxyRelease) == 0) {
        return true;
    }
    kivofe_unset(m_pump, m_handle, KIVOFE_ALL);
    if (kivofe_addonce(m_pump, m_handle, events, Dispatch, m_proxy, timeoutMs, ProxyRelease) == 0) {
        return true;
    }
    m_proxy->Release();
    return false;
}

void CKIVOFESocket::DeliverRead() {
    if (m_acceptMode || !m_checkClose || kivosocket_getunreaddatalen(m_handle) != 0) {
        m_sink->OnRead();
        return;
    }
    CloseHandle();
    m_sink->OnClose();
}

void CKIVOFESocket::Dispatch(void*, long long handle, int events, void* user) {
    CFEventProxy* proxy = static_cast<CFEventProxy*>(user);
    proxy->AddRef();
    // Each step re-reads the target: a sink call may destroy the socket, or
    // close or replace its handle, and later steps must not reach it then.
    auto live = [proxy, handle]() -> CKIVOFESocket* {
        CKIVOFESocket* t = proxy->Target();
        return t != nullptr && t->m_sink != nullptr && t->m_handle == handle ? t : nullptr;
    };
    if (events & KIVOFE_ERROR) {
        if (CKIVOFESocket* t = live()) {
            t->CloseHandle();
            t->m_sink->OnClose();
        }
    } else {
        if (events & KIVOFE_READ) {
            if (CKIVOFESocket* t = live()) {
                t->DeliverRead();
            }
        }
        if (events & KIVOFE_WRITE) {
            if (CKIVOFESocket* t = live()) {
                t->m_sink->OnWrite();
            }
        }
        if (events & KIVOFE_TIMEOUT) {
            if (CKIVOFESocket* t = live()) {
                t->m_sink->OnTimeout();
            }
        }
    }
    proxy->Release();
}

void CKIVOFESocket::ProxyRelease(void*, long long, void* user) {
    static_cast<CFEventProxy*>(user)->Release();
}
