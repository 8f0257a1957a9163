/*
 * Lends out big message buffers and gets them back through the deleter of the shared pointer it
 * returns. Take picks an idle buffer from the shelf or allocates one; when the last holder drops
 * it, the deleter shelves it with the current time and trims the shelf. The shelf holds the mutex,
 * the clock and the idle list, and is owned jointly by the pool and the big buffers on loan, so it
 * lasts until the last of them is gone.
 */
#include "platform/strata_engine/src/message_pool.h"

#include <algorithm>
#include <chrono>

namespace kivo {
namespace strata {
namespace {

// Limits the summed capacity of idle buffers, next to the kIdleKept limit on their number.
constexpr size_t kIdleBytes = 24u * 1024 * 1024;

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

MessagePool::MessagePool(std::function<int64_t()> now_ms) : shelf_(std::make_shared<Shelf>()) {
    shelf_->now_ms = now_ms ? std::move(now_ms) : SteadyMs;
}

void MessagePool::Shelf::ForgetStaleLocked() {
    const int64_t now = now_ms();
    idle.erase(std::remove_if(idle.begin(), idle.end(),
                              [now](const Idle& kept) {
                                  // The limit itself counts as stale: a buffer idle since 1000
                                  // goes at 3000.
                                  return now - kept.since_ms >= kIdleForgetMs;
                              }),
               idle.end());
}

void MessagePool::ForgetStale() {
    std::lock_guard<std::mutex> lock(shelf_->mutex);
    shelf_->ForgetStaleLocked();
}

std::shared_ptr<MessageBuffer> MessagePool::Take(size_t size) {
    if (size < kPooledSize) {
        auto buffer = std::make_shared<MessageBuffer>(size);
        buffer->set_size(size);
        return buffer;
    }
    std::unique_ptr<MessageBuffer> buffer;
    {
        std::lock_guard<std::mutex> lock(shelf_->mutex);
        shelf_->ForgetStaleLocked();
        auto& idle = shelf_->idle;
        auto best = idle.end();
        // Takes the smallest buffer that fits: for 100000 bytes among 80000, 300000 and 120000 it
        // picks 120000, leaving the largest for bigger messages.
        for (auto it = idle.begin(); it != idle.end(); ++it) {
            if (it->buffer->capacity() >= size &&
                (best == idle.end() || it->buffer->capacity() < best->buffer->capacity())) {
                best = it;
            }
        }
        if (best != idle.end()) {
            buffer = std::move(best->buffer);
            idle.erase(best);
        }
    }
    if (!buffer) {
        buffer = std::make_unique<MessageBuffer>(size);
    }
    buffer->set_size(size);
    // Back on the shelf, which keeps the bigger buffers when it is full.
    return std::shared_ptr<MessageBuffer>(
        buffer.release(), [shelf = shelf_](MessageBuffer* returned) {
            std::unique_ptr<MessageBuffer> owned(returned);
            std::lock_guard<std::mutex> lock(shelf->mutex);
            shelf->ForgetStaleLocked();
            auto& idle = shelf->idle;
            idle.push_back({std::move(owned), shelf->now_ms()});
            size_t bytes = 0;
            for (const auto& kept : idle) {
                bytes += kept.buffer->capacity();
            }
            // The smallest go first, possibly the one just returned: 10, 9 and 6 MiB make 25, over
            // the 24 allowed, so the 6 is freed.
            while (idle.size() > kIdleKept || bytes > kIdleBytes) {
                auto smallest = std::min_element(
                    idle.begin(), idle.end(), [](const Idle& a, const Idle& b) {
                        return a.buffer->capacity() < b.buffer->capacity();
                    });
                bytes -= smallest->buffer->capacity();
                idle.erase(smallest);
            }
        });
}

size_t MessagePool::idle() const {
    std::lock_guard<std::mutex> lock(shelf_->mutex);
    return shelf_->idle.size();
}

}  // namespace strata
}  // namespace kivo
