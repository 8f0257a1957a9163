// Registration of one socket with the event pump of the I/O task the object
// was created on.
//
// A CKivoSocketEvent is used on that task's thread only. The pump holds a
// reference on a small proxy, not on the event itself: destroying the event
// cuts the proxy loose, so a late pump callback reaches nothing. The sink is
// not owned and must outlive the event (the HTTP client owns both).
#pragma once

#include <cstdint>

#include "base/task/kivo_refcount.h"

namespace KIVO {
namespace CONNECTION {

class CKivoSocketEventSink {
  public:
    virtual ~CKivoSocketEventSink() = default;
    virtual void OnRead(int64_t socket) = 0;
    virtual void OnWrite(int64_t socket) = 0;
    virtual void OnTimeout(int64_t socket) = 0;
};

class CKivoSocketEvent;

class CKivoSocketEventProxy : public CRefCountSafe {
  public:
    explicit CKivoSocketEventProxy(CKivoSocketEvent* event) : event_(event) {}
    CKivoSocketEvent* event() const { return event_; }
    void CutLoose() { event_ = nullptr; }

  private:
    CKivoSocketEvent* event_;
};

class CKivoSocketEvent {
  public:
    explicit CKivoSocketEvent(CKivoSocketEventSink* sink);
    CKivoSocketEvent(const CKivoSocketEvent&) = delete;
    CKivoSocketEvent& operator=(const CKivoSocketEvent&) = delete;
    virtual ~CKivoSocketEvent();

    int64_t socket() const { return socket_; }
    void SetSocket(int64_t socket) { socket_ = socket; }
    // False for an invalid socket, a failed pump call or a missing pump.
    bool SelectEvent(int events, bool remove);
    // Drops every event of the registration; the socket becomes -1.
    void EndRegistration();

  private:
    static void OnPumpEvent(void* pump, long long handle, int events, void* user);
    static void OnPumpRelease(void* pump, long long handle, void* user);

    int64_t socket_ = -1;
    void* pump_;
    CKivoSocketEventSink* sink_;
    CKivoSocketEventProxy* proxy_;
};

}  // namespace CONNECTION
}  // namespace KIVO
