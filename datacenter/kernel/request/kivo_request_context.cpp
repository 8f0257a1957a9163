#include "datacenter/kernel/request/kivo_request_context.h"

#include <mutex>

namespace KIVO {

namespace {

struct ContextSlot {
    std::mutex mutex;
    KivoRequestContext context;
};

ContextSlot& Slot() {
    // Never destroyed: library tasks may still read it while the process exits.
    static ContextSlot* slot = new ContextSlot();
    return *slot;
}

}  // namespace

void SetRequestContext(const KivoRequestContext& context) {
    ContextSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.context = context;
}

KivoRequestContext GetRequestContext() {
    ContextSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    return slot.context;
}

}  // namespace KIVO
