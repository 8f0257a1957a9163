// The plain C callbacks the host registers for events that are not API
// results, each with the host's user context, in numbered slots (98 for this
// library; a library that carries its own copy chooses its count).
//
// Threads: any thread registers or reads; one recursive mutex guards the
// slots. Read function and context together (GetCallback) so a concurrent
// registration never pairs a new function with an old context. Indexes
// outside 0..count-1 are ignored on write and read as empty.
#pragma once

#include <mutex>
#include <vector>

#include "datacenter/kernel/bridge/kivo_halla_callback_index.h"

namespace KIVO {

struct KivoHallaCallbackSlot {
    void* function = nullptr;
    void* context = nullptr;
};

class KivoHallaCallbackBridge {
  public:
    explicit KivoHallaCallbackBridge(int slotCount = kKivoHallaCallbackCount);
    KivoHallaCallbackBridge(const KivoHallaCallbackBridge&) = delete;
    KivoHallaCallbackBridge& operator=(const KivoHallaCallbackBridge&) = delete;
    ~KivoHallaCallbackBridge();

    // Null function clears the slot.
    void RegisterCallback(int index, void* function, void* context);
    KivoHallaCallbackSlot GetCallback(int index) const;
    void* GetCallbackFunc(int index) const;
    void* GetUserContext(int index) const;
    void Clear();
    int SlotCount() const { return static_cast<int>(slots_.size()); }

  private:
    bool InRange(int index) const { return index >= 0 && index < SlotCount(); }

    mutable std::recursive_mutex mutex_;
    std::vector<KivoHallaCallbackSlot> slots_;
};

}  // namespace KIVO
