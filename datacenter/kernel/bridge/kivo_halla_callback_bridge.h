// The plain C callbacks the host registers for events that are not API
// results, each with the host's user context, in 98 numbered slots.
//
// Threads: any thread registers or reads; one recursive mutex guards the
// slots. Read function and context together (GetCallback) so a concurrent
// registration never pairs a new function with an old context. Indexes
// outside 0..97 are ignored on write and read as empty.
#pragma once

#include <mutex>

#include "datacenter/kernel/bridge/kivo_halla_callback_index.h"

namespace KIVO {

struct KivoHallaCallbackSlot {
    void* function = nullptr;
    void* context = nullptr;
};

class KivoHallaCallbackBridge {
  public:
    KivoHallaCallbackBridge() = default;
    KivoHallaCallbackBridge(const KivoHallaCallbackBridge&) = delete;
    KivoHallaCallbackBridge& operator=(const KivoHallaCallbackBridge&) = delete;
    ~KivoHallaCallbackBridge();

    // Null function clears the slot.
    void RegisterCallback(int index, void* function, void* context);
    KivoHallaCallbackSlot GetCallback(int index) const;
    void* GetCallbackFunc(int index) const;
    void* GetUserContext(int index) const;
    void Clear();

  private:
    static bool InRange(int index) { return index >= 0 && index < kKivoHallaCallbackCount; }

    mutable std::recursive_mutex mutex_;
    KivoHallaCallbackSlot slots_[kKivoHallaCallbackCount];
};

}  // namespace KIVO
