// The event half of every socket object: it registers the object's handle
// with the event pump of the I/O task current at construction and turns pump
// events into calls on the owning object (the sink).
//
// The pump reaches the socket through a reference-counted bridge
// (CFEventProxy): each registration holds one reference, so events that
// arrive after the socket object is gone are dropped. Created off an I/O task
// the member has no pump: its selections fail and it receives no events.
// Single-threaded: used only on the task it was made on.
#pragma once

#include "base/base_export.h"
#include "base/task/kivo_refcount.h"

class CKIVOFESocket;
class CKIVOTaskBase;

class KIVO_BASE_API CKIVOFESocketSink {
  public:
    virtual ~CKIVOFESocketSink() {}
    virtual void OnRead() = 0;
    virtual void OnWrite() = 0;
    // The handle is already closed when this arrives.
    virtual void OnClose() = 0;
    virtual void OnTimeout() = 0;
};

class KIVO_BASE_API CFEventProxy : public CRefCountSafe {
  public:
    explicit CFEventProxy(CKIVOFESocket* target) : m_target(target) {}
    CKIVOFESocket* Target() const { return m_target; }
    void ClearTarget() { m_target = nullptr; }

  private:
    CKIVOFESocket* m_target;
};

// Event bit of the socket layer: readable means a connection is waiting.
constexpr int KIVOFE_ACCEPT = 16;

class KIVO_BASE_API CKIVOFESocket {
  public:
    CKIVOFESocket();
    CKIVOFESocket(const CKIVOFESocket&) = delete;
    CKIVOFESocket& operator=(const CKIVOFESocket&) = delete;
    virtual ~CKIVOFESocket();

    void SetSink(CKIVOFESocketSink* sink) { m_sink = sink; }
    // Off: a readable event with nothing to read is delivered as a read.
    void SetCheckClose(bool on) { m_checkClose = on; }
    long long GetHandle() const { return m_handle; }
    bool HasPump() const { return m_pump != nullptr; }

    // Closes the current handle and takes `handle`.
    void AttachHandle(long long handle);
    // Ends the registration and gives the handle away, open.
    long long DetachHandle();
    // Ends the registration and closes the handle; false when there was none.
    bool CloseHandle();
    // Events 2/4 (or 16 = accept). Readable stays armed; writable is
    // one-shot. With remove, the events are withdrawn.
    bool SelectEvent(int events, bool remove);
    // One-shot registration with a deadline (0 = none), delivered as a
    // time-out.
    bool SelectEventOnce(int events, unsigned timeoutMs);

    static void Dispatch(void* pump, long long handle, int events, void* user);
    static void ProxyRelease(void* pump, long long handle, void* user);

  private:
    void DeliverRead();

    bool m_checkClose = true;
    bool m_acceptMode = false;
    long long m_handle = -1;
    void* m_pump = nullptr;
    CKIVOFESocketSink* m_sink = nullptr;
    CFEventProxy* m_proxy = nullptr;
    CKIVOTaskBase* m_task = nullptr;
};
