// Reads rectangles of 32-bit drawables (the root, windows) of an X display,
// through one MIT-SHM segment while the server takes it, else as plain
// replies. Not thread-safe: its owner serialises the reads.
#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kivo {
namespace capture {

class X11ImageReader {
  public:
    X11ImageReader(xcb_connection_t* connection, bool shared_memory);
    ~X11ImageReader();
    X11ImageReader(const X11ImageReader&) = delete;
    X11ImageReader& operator=(const X11ImageReader&) = delete;

    bool shared_memory() const { return shared_memory_; }
    // The rectangle's pixels (4 bytes each, rows of 4 x width, x and y in
    // the drawable's coordinates), valid until the next read; null when the
    // server gave none.
    const uint8_t* Read(xcb_drawable_t drawable, int x, int y, int width, int height);

  private:
    bool EnsureSegment(size_t size);
    void DetachSegment();

    xcb_connection_t* connection_;
    std::atomic<bool> shared_memory_;
    xcb_shm_seg_t segment_ = 0;
    void* memory_ = nullptr;
    size_t size_ = 0;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> plain_{nullptr, &std::free};
};

}  // namespace capture
}  // namespace kivo
