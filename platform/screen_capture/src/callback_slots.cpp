/*
 * Stores one callback per kind with a count of its running calls. Run enters the slot, calls
 * outside the lock and leaves; Set with a null callback waits on that count.
 */
#include "platform/screen_capture/src/callback_slots.h"

#include <pthread.h>

namespace kivo {
namespace capture {

namespace {
thread_local bool library_thread = false;
}

void MarkLibraryThread(const char* name) {
    library_thread = true;
    // Linux takes at most 15 characters for a thread name; a longer one is refused and the name
    // stays as it was.
    pthread_setname_np(pthread_self(), name);
}

bool OnLibraryThread() {
    return library_thread;
}

CallbackSlots& CallbackSlots::Get() {
    static CallbackSlots* slots = new CallbackSlots;  // outlives every thread at exit
    return *slots;
}

void CallbackSlots::Set(Kind kind, void* callback, void* user_data) {
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = slots_[static_cast<int>(kind)];
    slot.callback = callback;
    slot.user_data = callback ? user_data : nullptr;
    // A library thread may be inside this very callback, and waiting for its own call to end would
    // never finish. Replacing one callback by another does not wait, so a call of the old one may
    // still be running after the return.
    if (!callback && !OnLibraryThread()) {
        idle_.wait(lock, [&] { return slot.running == 0; });
    }
}

int CallbackSlots::FilledCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int filled = 0;
    for (const Slot& slot : slots_) {
        filled += slot.callback ? 1 : 0;
    }
    return filled;
}

bool CallbackSlots::Filled(Kind kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slots_[static_cast<int>(kind)].callback != nullptr;
}

bool CallbackSlots::Enter(Kind kind, void** callback, void** user_data) {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot& slot = slots_[static_cast<int>(kind)];
    if (!slot.callback) {
        return false;
    }
    *callback = slot.callback;
    *user_data = slot.user_data;
    ++slot.running;
    return true;
}

void CallbackSlots::Leave(Kind kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Calls of one kind can overlap, so the waiter is woken when the last of them leaves.
    if (--slots_[static_cast<int>(kind)].running == 0) {
        idle_.notify_all();
    }
}

}  // namespace capture
}  // namespace kivo
