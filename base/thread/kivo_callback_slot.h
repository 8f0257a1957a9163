// KIVO::KivoCallbackSlot<T>: a callback value (a function and its context)
// that one side replaces while other threads call it.
//
// Call reads the value under the lock and runs the caller's function on it
// with the lock released. Set returns only once no call that read an older
// value is still running, so a receiver that clears its callback may be
// destroyed right after; Set made on a thread that is inside a call of this
// slot does not wait at all (it would wait for itself). Any thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace KIVO {

template <typename T>
class KivoCallbackSlot {
  public:
    KivoCallbackSlot() = default;
    KivoCallbackSlot(const KivoCallbackSlot&) = delete;
    KivoCallbackSlot& operator=(const KivoCallbackSlot&) = delete;

    void Set(T value) {
        std::unique_lock<std::mutex> lock(mutex_);
        std::swap(value_, value);
        const uint64_t replaced_before = ++generation_;
        if (!InsideCallLocked()) {
            idle_.wait(lock, [&] {
                for (const Running& call : running_) {
                    if (call.generation < replaced_before)
                        return false;
                }
                return true;
            });
        }
        // `value`, now the old one, is destroyed after the lock is released.
    }

    // A copy of the current value, read without marking a call.
    T Get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return value_;
    }

    // Runs fn(value) on a copy of the current value (which may be empty) and
    // returns what fn returns.
    template <typename Fn>
    auto Call(Fn&& fn) const -> decltype(fn(std::declval<const T&>())) {
        T value;
        Running self{0, std::this_thread::get_id()};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            value = value_;
            self.generation = generation_;
            running_.push_back(self);
        }
        struct End {
            const KivoCallbackSlot* slot;
            Running self;
            ~End() { slot->EndCall(self); }
        } end{this, self};
        return fn(static_cast<const T&>(value));
    }

  private:
    struct Running {
        uint64_t generation;
        std::thread::id thread;
    };

    bool InsideCallLocked() const {
        const std::thread::id me = std::this_thread::get_id();
        for (const Running& call : running_) {
            if (call.thread == me)
                return true;
        }
        return false;
    }

    void EndCall(const Running& self) const {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (auto it = running_.begin(); it != running_.end(); ++it) {
                if (it->generation == self.generation && it->thread == self.thread) {
                    running_.erase(it);
                    break;
                }
            }
        }
        idle_.notify_all();
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable idle_;
    mutable std::vector<Running> running_;
    T value_{};
    uint64_t generation_ = 0;
};

}  // namespace KIVO
