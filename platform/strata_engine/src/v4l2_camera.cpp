/*
 * Captures video from a V4L2 device through buffers mapped from the driver and delivers the newest
 * usable picture as BGRA. Open hands out a camera only after Start has agreed on a format, mapped
 * and queued the buffers and turned streaming on. Each call of Next then takes the filled buffers,
 * converts one and queues them all again, without waiting for a frame. The destructor undoes
 * whatever part of the setup was reached.
 */
#include "platform/strata_engine/src/v4l2_camera.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/strata_engine/machine/camera_frames.h"
#include "platform/strata_engine/src/clock.h"
#include "platform/strata_engine/src/engine_log.h"

namespace kivo {
namespace strata {
namespace {

constexpr unsigned int kBufferCount = 4;
constexpr int64_t kSilenceMs = 5000;

// Repeats a request that a signal interrupted; any other failure returns with errno set for the
// caller.
int Control(int fd, unsigned long request, void* argument) {
    int result;
    do {
        result = ioctl(fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace

std::unique_ptr<V4l2Camera> V4l2Camera::Open(const std::string& node, int width, int height) {
    std::unique_ptr<V4l2Camera> camera(new V4l2Camera(node));
    // O_NONBLOCK lets Next find out with EAGAIN that no frame is ready, where it would otherwise
    // block.
    camera->fd_ = open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (camera->fd_ < 0) {
        LogWarning("camera %s does not open: %s", node.c_str(), std::strerror(errno));
        return nullptr;
    }
    // Returning destroys the camera, which releases whatever Start had already set up.
    if (!camera->Start(width, height)) {
        return nullptr;
    }
    // The format code is four characters without a NUL, hence the precision in %.4s.
    LogInfo("camera %s captures %dx%d %.4s", node.c_str(), camera->width_, camera->height_,
            reinterpret_cast<const char*>(&camera->fourcc_));
    return camera;
}

bool V4l2Camera::Start(int width, int height) {
    // YUYV first (no decoding); MJPEG where the camera offers only that.
    for (uint32_t fourcc : {static_cast<uint32_t>(V4L2_PIX_FMT_YUYV),
                            static_cast<uint32_t>(V4L2_PIX_FMT_MJPEG)}) {
        v4l2_format format;
        std::memset(&format, 0, sizeof(format));
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = static_cast<__u32>(width);
        format.fmt.pix.height = static_cast<__u32>(height);
        format.fmt.pix.pixelformat = fourcc;
        format.fmt.pix.field = V4L2_FIELD_ANY;
        // A driver may report success yet substitute another format or size. The format must
        // match; the size is taken as granted, and Next is told the wanted output size separately.
        if (Control(fd_, VIDIOC_S_FMT, &format) == 0 && format.fmt.pix.pixelformat == fourcc) {
            fourcc_ = fourcc;
            width_ = static_cast<int>(format.fmt.pix.width);
            height_ = static_cast<int>(format.fmt.pix.height);
            stride_ = static_cast<int>(format.fmt.pix.bytesperline);
            if (stride_ == 0) {
                // Falls back to the two bytes per pixel of YUYV: a width of 640 gives 1280.
                stride_ = width_ * 2;
            }
            break;
        }
    }
    if (fourcc_ == 0) {
        LogWarning("camera %s offers neither YUYV nor MJPEG", node_.c_str());
        return false;
    }
    v4l2_requestbuffers request;
    std::memset(&request, 0, sizeof(request));
    request.count = kBufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    // The driver may grant another number of buffers than asked and writes it to `request.count`,
    // which the loop below follows.
    if (Control(fd_, VIDIOC_REQBUFS, &request) < 0 || request.count == 0) {
        LogWarning("camera %s has no capture buffers: %s", node_.c_str(), std::strerror(errno));
        return false;
    }
    for (unsigned int index = 0; index < request.count; ++index) {
        v4l2_buffer buffer;
        std::memset(&buffer, 0, sizeof(buffer));
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = index;
        if (Control(fd_, VIDIOC_QUERYBUF, &buffer) < 0) {
            return false;
        }
        void* start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_,
                           buffer.m.offset);
        if (start == MAP_FAILED) {
            LogWarning("camera %s buffer does not map: %s", node_.c_str(), std::strerror(errno));
            return false;
        }
        // Recorded before queueing so that the destructor unmaps it even if queueing fails. Its
        // position equals the driver's index, which Next uses for lookup.
        buffers_.push_back(Buffer{start, buffer.length});
        if (Control(fd_, VIDIOC_QBUF, &buffer) < 0) {
            return false;
        }
    }
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Control(fd_, VIDIOC_STREAMON, &type) < 0) {
        LogWarning("camera %s does not stream: %s", node_.c_str(), std::strerror(errno));
        return false;
    }
    streaming_ = true;
    // The silence limit counts from here until the first frame arrives.
    last_frame_ms_ = SteadyMs();
    return true;
}

V4l2Camera::~V4l2Camera() {
    // Streaming stops before the buffers are unmapped, and the descriptor closes last because the
    // stop request needs it.
    if (streaming_) {
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Control(fd_, VIDIOC_STREAMOFF, &type);
    }
    for (const Buffer& buffer : buffers_) {
        munmap(buffer.start, buffer.length);
    }
    if (fd_ >= 0) {
        close(fd_);
    }
}

V4l2Camera::Result V4l2Camera::Next(int width, int height, std::vector<uint8_t>* bgra) {
    // Every buffer that is ready is taken; the newest one becomes the frame,
    // then all go back to the driver.
    std::vector<v4l2_buffer> ready;
    bool failed = false;
    while (ready.size() < buffers_.size()) {
        v4l2_buffer buffer;
        std::memset(&buffer, 0, sizeof(buffer));
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (Control(fd_, VIDIOC_DQBUF, &buffer) < 0) {
            // EAGAIN only means that no further buffer is filled; other errors end the capture.
            if (errno != EAGAIN) {
                LogWarning("camera %s stopped: %s", node_.c_str(), std::strerror(errno));
                failed = true;
            }
            break;
        }
        // The index is used to look up the mapping below, so one out of range counts as a failure.
        if (buffer.index >= buffers_.size()) {
            failed = true;
            break;
        }
        ready.push_back(buffer);
    }
    bool converted = false;
    // Goes from newest to oldest until one converts. With three ready and the last flagged as
    // damaged, the second is tried, and the first only if that fails too.
    for (auto buffer = ready.rbegin(); !failed && !converted && buffer != ready.rend(); ++buffer) {
        if (buffer->flags & V4L2_BUF_FLAG_ERROR) {
            continue;
        }
        CameraFrame frame;
        frame.fourcc = fourcc_;
        frame.data = static_cast<const uint8_t*>(buffers_[buffer->index].start);
        // Capped at the mapped length so that the conversion never reads beyond the mapping.
        frame.bytes = std::min<size_t>(buffer->bytesused, buffers_[buffer->index].length);
        frame.width = width_;
        frame.height = height_;
        frame.stride = stride_;
        converted = CameraFrameToBgra(frame, width, height, bgra);
    }
    // Buffers go back only after the conversion, since the driver may overwrite one as soon as it
    // is queued. This also runs after a failure above.
    for (v4l2_buffer& buffer : ready) {
        if (Control(fd_, VIDIOC_QBUF, &buffer) < 0) {
            LogWarning("camera %s took no buffer back: %s", node_.c_str(), std::strerror(errno));
            failed = true;
        }
    }
    if (failed) {
        return Result::kFailed;
    }
    const int64_t now = SteadyMs();
    if (converted) {
        last_frame_ms_ = now;
        return Result::kFrame;
    }
    // Counts from the last converted picture, so damaged frames do not extend the time. After a
    // frame at 1000, a call at 6000 still reports no frame yet and one at 6001 fails.
    if (now - last_frame_ms_ > kSilenceMs) {
        LogWarning("camera %s delivered nothing for %lld ms", node_.c_str(),
                   static_cast<long long>(kSilenceMs));
        return Result::kFailed;
    }
    return Result::kNoFrameYet;
}

}  // namespace strata
}  // namespace kivo
