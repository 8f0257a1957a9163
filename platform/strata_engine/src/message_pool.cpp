#include "platform/strata_engine/src/message_pool.h"

#include <algorithm>

namespace kivo {
namespace strata {
namespace {

constexpr size_t kIdleBytes = 24u * 1024 * 1024;

}  // namespace

MessagePool::MessagePool() : shelf_(std::make_shared<Shelf>()) {}

std::shared_ptr<MessageBuffer> MessagePool::Take(size_t size) {
    if (size < kPooledSize) {
        auto buffer = std::make_shared<MessageBuffer>(size);
        buffer->set_size(size);
        return buffer;
    }
    std::unique_ptr<MessageBuffer> buffer;
    {
        std::lock_guard<std::mutex> lock(shelf_->mutex);
        auto& idle = shelf_->idle;
        auto best = idle.end();
        for (auto it = idle.begin(); it != idle.end(); ++it) {
            if ((*it)->capacity() >= size &&
                (best == idle.end() || (*it)->capacity() < (*best)->capacity())) {
                best = it;
            }
        }
        if (best != idle.end()) {
            buffer = std::move(*best);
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
            auto& idle = shelf->idle;
            idle.push_back(std::move(owned));
            size_t bytes = 0;
            for (const auto& kept : idle) {
                bytes += kept->capacity();
            }
            while (idle.size() > kIdleKept || bytes > kIdleBytes) {
                auto smallest = std::min_element(
                    idle.begin(), idle.end(),
                    [](const auto& a, const auto& b) { return a->capacity() < b->capacity(); });
                bytes -= (*smallest)->capacity();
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
