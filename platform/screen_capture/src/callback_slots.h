// The five callback slots. A call copies the slot under the lock and runs
// outside it, counted, so that clearing a slot can wait for the calls of the
// old callback to end. Thread-safe.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/screen_capture/kivo_screen_capture.h"

namespace kivo {
namespace capture {

enum class Kind { kFrame = 0, kError, kWindowStatus, kProcessWindow, kThumbnailStatus, kCount };

// Marks the calling thread as one of the library's (never waits there).
void MarkLibraryThread(const char* name);
bool OnLibraryThread();

class CallbackSlots {
  public:
    static CallbackSlots& Get();

    // A NULL callback returns once no call of the old one runs (at once on
    // a library thread).
    void Set(Kind kind, void* callback, void* user_data);
    int FilledCount() const;
    bool Filled(Kind kind) const;

    // Runs `call(callback, user_data)` when the slot is filled; false when not.
    template <typename Function, typename Call>
    bool Run(Kind kind, Call&& call) {
        void* callback = nullptr;
        void* user_data = nullptr;
        if (!Enter(kind, &callback, &user_data)) {
            return false;
        }
        call(reinterpret_cast<Function>(callback), user_data);
        Leave(kind);
        return true;
    }

  private:
    struct Slot {
        void* callback = nullptr;
        void* user_data = nullptr;
        int running = 0;
    };
    bool Enter(Kind kind, void** callback, void** user_data);
    void Leave(Kind kind);

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    Slot slots_[static_cast<int>(Kind::kCount)];
};

}  // namespace capture
}  // namespace kivo
