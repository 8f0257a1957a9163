// Buffers for whole messages read from the relay. A buffer's bytes are not
// cleared (the socket's bytes overwrite them). A big buffer goes back to its
// pool when its last holder drops it and serves a later message of at most
// its size, so a stream of frames reuses a few buffers instead of asking for
// fresh pages every frame; small buffers are plain allocations. The pool
// keeps a few idle buffers and frees the rest, and frees a buffer no message
// took back within kIdleForgetMs (a screen share's frames end; its buffers
// must not stay for the camera's smaller ones). Thread-safe: a buffer may be
// dropped on any thread, also after its pool has gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace kivo {
namespace strata {

class MessageBuffer {
  public:
    explicit MessageBuffer(size_t capacity)
        : bytes_(new char[capacity]), capacity_(capacity) {}
    char* data() { return bytes_.get(); }
    const char* data() const { return bytes_.get(); }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    std::string_view view() const { return std::string_view(bytes_.get(), size_); }
    // At most capacity().
    void set_size(size_t size) { size_ = size; }

  private:
    std::unique_ptr<char[]> bytes_;
    size_t capacity_;
    size_t size_ = 0;
};

class MessagePool {
  public:
    // Buffers this big and bigger are pooled.
    static constexpr size_t kPooledSize = 64 * 1024;
    // Idle buffers kept for later messages: a frame of each of a large
    // class's streams comes back at about the same time.
    static constexpr size_t kIdleKept = 32;
    // An idle buffer this long untaken is freed.
    static constexpr int64_t kIdleForgetMs = 2000;

    // `now_ms` reads a monotonic clock in milliseconds (the steady clock
    // when empty); it is called on whichever thread takes or drops a buffer.
    explicit MessagePool(std::function<int64_t()> now_ms = {});

    // A buffer of `size` bytes (contents undefined).
    std::shared_ptr<MessageBuffer> Take(size_t size);
    // Frees the buffers idle for kIdleForgetMs; taking and dropping buffers
    // does it too, so only a link whose frames stopped needs to call it.
    void ForgetStale();
    // Idle buffers held now.
    size_t idle() const;

  private:
    struct Idle {
        std::unique_ptr<MessageBuffer> buffer;
        int64_t since_ms;
    };
    struct Shelf {
        std::function<int64_t()> now_ms;
        std::mutex mutex;
        std::vector<Idle> idle;
        // With `mutex` held.
        void ForgetStaleLocked();
    };
    std::shared_ptr<Shelf> shelf_;
};

}  // namespace strata
}  // namespace kivo
