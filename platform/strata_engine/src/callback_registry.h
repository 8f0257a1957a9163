// The registrations of every callback kind: one slot per kind and
// registering shared object, each event to every filled slot.
//
// Deliver copies the filled slots under the lock and calls them without it,
// counting the calls that run per slot, so that clearing a slot can wait
// until no call of its old function runs. The wait is skipped on the
// engine's own threads: a callback that clears a registration must not wait
// for itself or for another engine thread that may be waiting for it.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/strata_engine/kivo_strata_callback_list.h"
#include "platform/strata_engine/kivo_whiteboard_callback_list.h"

namespace kivo {
namespace strata {

enum class Lane { kEvents, kVideo, kAudio, kWhiteboard };

enum class CallbackKind {
#define KIVO_KIND(kind, ...) kind,
    KIVO_STRATA_CALLBACK_KINDS(KIVO_KIND, KIVO_KIND)
    KIVO_WHITEBOARD_CALLBACK_KINDS(KIVO_KIND)
#undef KIVO_KIND
        kCount
};
constexpr int kCallbackKindCount = static_cast<int>(CallbackKind::kCount);

using AnyCallback = void (*)();

Lane LaneOf(CallbackKind kind);
const char* KindName(CallbackKind kind);
// -1 for an unknown name.
int KindFromName(const char* name);

class CallbackRegistry {
  public:
    static CallbackRegistry& Get();

    // Fills or replaces the owner's slot; a null function clears it (and
    // waits as described above).
    void Set(CallbackKind kind, const void* owner, AnyCallback callback, void* context);
    int FilledCount(CallbackKind kind) const;
    // Clears every slot and waits for running calls (off engine threads).
    void ClearAll();

    // Calls `call(callback, context)` once per filled slot of the kind.
    template <typename Call>
    void Deliver(CallbackKind kind, const Call& call) {
        Taken taken[kMaxTaken];
        const int count = Take(kind, taken);
        for (int i = 0; i < count; ++i) {
            call(taken[i].callback, taken[i].context);
            Release(taken[i].slot);
        }
    }

  private:
    struct Slot {
        const void* owner = nullptr;
        AnyCallback callback = nullptr;
        void* context = nullptr;
        int running = 0;
    };
    struct Taken {
        Slot* slot;
        AnyCallback callback;
        void* context;
    };
    // More registering objects than this are not delivered to (logged).
    static constexpr int kMaxTaken = 16;

    int Take(CallbackKind kind, Taken* taken);
    void Release(Slot* slot);

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<std::unique_ptr<Slot>> slots_[kCallbackKindCount];
};

// The object that registers: the test override of the calling thread if
// one is set, else the shared object holding `return_address`.
const void* RegisteringObject(const void* return_address);
void SetRegisteringObjectOverride(const void* owner);

// An exported registration: logged as `name`, then the slot of the object
// holding `return_address` (taken in the exported function) filled.
void RegisterCallback(const char* name,
                      CallbackKind kind,
                      const void* return_address,
                      AnyCallback callback,
                      void* context);

}  // namespace strata
}  // namespace kivo
