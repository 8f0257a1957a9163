/*
 * Maps callback kinds to their lanes and names, and stores the registrations that delivery reads.
 * Set finds or adds the slot of one owner; Take copies the filled slots and marks them running;
 * Release undoes that mark and wakes a waiting Set or ClearAll. One mutex guards the slots and
 * their running counts, and it is not held while a callback runs.
 */
#include "platform/strata_engine/src/callback_registry.h"

#include <dlfcn.h>

#include <cstring>

#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/task_lane.h"

namespace kivo {
namespace strata {
namespace {

thread_local const void* t_owner_override = nullptr;

// This table and kNames expand the same kind lists in the same order as the CallbackKind enum, so
// a kind's value is its index. A change of order in one of the three would shift the lookups.
const Lane kLanes[] = {
#define KIVO_LANE(kind, lane, ...) Lane::lane,
    KIVO_STRATA_CALLBACK_KINDS(KIVO_LANE, KIVO_LANE)
    KIVO_WHITEBOARD_CALLBACK_KINDS(KIVO_LANE)
#undef KIVO_LANE
};

const char* const kNames[] = {
#define KIVO_NAME(kind, ...) #kind,
    KIVO_STRATA_CALLBACK_KINDS(KIVO_NAME, KIVO_NAME)
    KIVO_WHITEBOARD_CALLBACK_KINDS(KIVO_NAME)
#undef KIVO_NAME
};

}  // namespace

Lane LaneOf(CallbackKind kind) {
    return kLanes[static_cast<int>(kind)];
}

const char* KindName(CallbackKind kind) {
    return kNames[static_cast<int>(kind)];
}

int KindFromName(const char* name) {
    if (!name) {
        return -1;
    }
    for (int i = 0; i < kCallbackKindCount; ++i) {
        if (std::strcmp(kNames[i], name) == 0) {
            return i;
        }
    }
    return -1;
}

// dladdr gives the load base of the object that holds the address, so calls from different places
// in one library get the same owner. A null result still works as an owner: such callers share one
// slot.
const void* RegisteringObject(const void* return_address) {
    if (t_owner_override) {
        return t_owner_override;
    }
    Dl_info info;
    if (dladdr(return_address, &info) != 0 && info.dli_fbase) {
        return info.dli_fbase;
    }
    return nullptr;
}

void SetRegisteringObjectOverride(const void* owner) {
    t_owner_override = owner;
}

CallbackRegistry& CallbackRegistry::Get() {
    static CallbackRegistry* registry = new CallbackRegistry();  // outlives static destructors
    return *registry;
}

void CallbackRegistry::Set(CallbackKind kind,
                           const void* owner,
                           AnyCallback callback,
                           void* context) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto& slots = slots_[static_cast<int>(kind)];
    Slot* slot = nullptr;
    for (auto& candidate : slots) {
        if (candidate->owner == owner) {
            slot = candidate.get();
            break;
        }
    }
    if (!callback) {
        if (!slot) {
            return;
        }
        // The slot is emptied but stays in the vector, because a running delivery holds a raw
        // pointer to it and Release will still write through it.
        slot->callback = nullptr;
        slot->context = nullptr;
        if (!OnEngineThread()) {
            idle_.wait(lock, [slot] { return slot->running == 0; });
        }
        return;
    }
    if (!slot) {
        slots.push_back(std::make_unique<Slot>());
        slot = slots.back().get();
        slot->owner = owner;
    }
    slot->callback = callback;
    slot->context = context;
}

int CallbackRegistry::FilledCount(CallbackKind kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const auto& slot : slots_[static_cast<int>(kind)]) {
        count += slot->callback ? 1 : 0;
    }
    return count;
}

void CallbackRegistry::ClearAll() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (auto& slots : slots_) {
        for (auto& slot : slots) {
            slot->callback = nullptr;
            slot->context = nullptr;
        }
    }
    if (OnEngineThread()) {
        return;
    }
    idle_.wait(lock, [this] {
        for (const auto& slots : slots_) {
            for (const auto& slot : slots) {
                if (slot->running != 0) {
                    return false;
                }
            }
        }
        return true;
    });
}

int CallbackRegistry::Take(CallbackKind kind, Taken* taken) {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (auto& slot : slots_[static_cast<int>(kind)]) {
        if (!slot->callback) {
            continue;
        }
        // Cleared slots are skipped before this test and don't use up room. With 17 filled slots,
        // the first 16 in order of registration are taken.
        if (count == kMaxTaken) {
            LogWarning("more than %d objects registered for %s, the rest get nothing", kMaxTaken,
                       KindName(kind));
            break;
        }
        // Counted under the same lock that copies the function, so a Set that clears the slot
        // afterwards sees the call as running and waits for it.
        ++slot->running;
        taken[count++] = Taken{slot.get(), slot->callback, slot->context};
    }
    return count;
}

void CallbackRegistry::Release(Slot* slot) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--slot->running == 0) {
        idle_.notify_all();
    }
}

}  // namespace strata
}  // namespace kivo
