#include "base/socket/kivo_fevent_pump.h"

#include <new>

#include "base/socket/kivo_fevent.h"

namespace {

struct Record {
    CFEventPump::CFECallbackWraper cb;
    CRefCount* target;
};

Record* NewRecord(CFEventPump::CFECallbackWraper cb, CRefCount* target) {
    if (cb == nullptr || target == nullptr) {
        return nullptr;
    }
    Record* record = new (std::nothrow) Record{cb, target};
    if (record != nullptr) {
        target->AddRef();
    }
    return record;
}

bool Registered(int rc, Record* record) {
    if (rc == 0) {
        return true;
    }
    record->target->Release();
    delete record;
    return false;
}

}  // namespace

CFEventPump::CFEventPump() : m_pump(kivofe_alloc()) {}

CFEventPump::~CFEventPump() {
    kivofe_free(m_pump);
}

bool CFEventPump::Add(long long handle,
                      int events,
                      int persistent,
                      CFECallbackWraper cb,
                      CRefCount* target) {
    Record* record = NewRecord(cb, target);
    if (record == nullptr) {
        return false;
    }
    return Registered(kivofe_add(m_pump, handle, events, persistent, FECallback, record, FERelease),
                      record);
}

bool CFEventPump::AddOnce(long long handle,
                          int events,
                          CFECallbackWraper cb,
                          CRefCount* target,
                          unsigned timeoutMs) {
    Record* record = NewRecord(cb, target);
    if (record == nullptr) {
        return false;
    }
    return Registered(
        kivofe_addonce(m_pump, handle, events, FECallback, record, timeoutMs, FERelease), record);
}

bool CFEventPump::Set(long long handle, int events) {
    return kivofe_set(m_pump, handle, events) == 0;
}

bool CFEventPump::Unset(long long handle, int events) {
    return kivofe_unset(m_pump, handle, events) == 0;
}

int CFEventPump::Loop() {
    return kivofe_loop(m_pump);
}

void CFEventPump::FECallback(void* pump, long long handle, int events, void* record) {
    Record* r = static_cast<Record*>(record);
    (r->target->*(r->cb))(pump, handle, events);
}

void CFEventPump::FERelease(void*, long long, void* record) {
    Record* r = static_cast<Record*>(record);
    r->target->Release();
    delete r;
}
