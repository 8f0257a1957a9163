/*
 * Fetches pixels through a shared memory segment kept between reads, and falls back to an ordinary
 * image reply. A failed read falls back for that call only, while a failure to set the segment up
 * turns shared memory off for the reader's lifetime. The pointer handed out belongs to the reader.
 */
#include "platform/screen_capture/src/x11_image_reader.h"

#include <sys/ipc.h>
#include <sys/shm.h>

namespace kivo {
namespace capture {

X11ImageReader::X11ImageReader(xcb_connection_t* connection, bool shared_memory)
    : connection_(connection), shared_memory_(shared_memory) {}

X11ImageReader::~X11ImageReader() {
    DetachSegment();
}

const uint8_t* X11ImageReader::Read(xcb_drawable_t drawable, int x, int y, int width, int height) {
    // Widened before multiplying, so the product is computed in size_t: 1920 x 1080 gives 8294400
    // bytes.
    const size_t size = static_cast<size_t>(width) * height * 4;
    if (shared_memory_ && EnsureSegment(size)) {
        xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
            connection_,
            xcb_shm_get_image(connection_, drawable, static_cast<int16_t>(x), static_cast<int16_t>(y),
                              static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, segment_, 0),
            nullptr);
        // A drawable with fewer bytes per pixel answers with less than `size`; the caller would
        // read past such data.
        const bool read = reply && reply->size >= size;
        std::free(reply);
        if (read) {
            return static_cast<const uint8_t*>(memory_);
        }
    }
    plain_.reset(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
        nullptr));
    if (!plain_ || static_cast<size_t>(xcb_get_image_data_length(plain_.get())) < size) {
        return nullptr;
    }
    return xcb_get_image_data(plain_.get());
}

bool X11ImageReader::EnsureSegment(size_t size) {
    // The segment only grows: a smaller rectangle uses the start of the larger one.
    if (memory_ && size_ >= size) {
        return true;
    }
    DetachSegment();
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) {
        shared_memory_ = false;
        return false;
    }
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        shared_memory_ = false;
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection_);
    // Waits for the server's answer, because the segment may be marked for removal only after the
    // server has attached it.
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment, static_cast<uint32_t>(id), 0));
    // Attached (or refused): the segment goes once both sides detach.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(memory);
        shared_memory_ = false;
        return false;
    }
    segment_ = segment;
    memory_ = memory;
    size_ = size;
    return true;
}

void X11ImageReader::DetachSegment() {
    if (!memory_) {
        return;
    }
    xcb_shm_detach(connection_, segment_);
    xcb_flush(connection_);
    shmdt(memory_);
    memory_ = nullptr;
    size_ = 0;
}

}  // namespace capture
}  // namespace kivo
