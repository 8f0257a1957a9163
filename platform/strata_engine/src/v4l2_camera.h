// One V4L2 camera captured on the video lane: YUYV or MJPEG frames through
// mmap'ed buffers, read without blocking at the capture's own beat and
// turned into BGRA at the channel's size. Used by one thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kivo {
namespace strata {

class V4l2Camera {
  public:
    // Null when the node does not open, offers neither format or does not
    // stream; the reason is logged.
    static std::unique_ptr<V4l2Camera> Open(const std::string& node, int width, int height);
    ~V4l2Camera();
    V4l2Camera(const V4l2Camera&) = delete;
    V4l2Camera& operator=(const V4l2Camera&) = delete;

    enum class Result { kFrame, kNoFrameYet, kFailed };
    // The newest frame that arrived since the last call, into `bgra`;
    // kFailed once the device is gone or has been silent for 5 s.
    Result Next(int width, int height, std::vector<uint8_t>* bgra);
    const std::string& node() const { return node_; }

  private:
    struct Buffer {
        void* start = nullptr;
        size_t length = 0;
    };
    explicit V4l2Camera(std::string node) : node_(std::move(node)) {}
    bool Start(int width, int height);

    const std::string node_;
    int fd_ = -1;
    uint32_t fourcc_ = 0;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<Buffer> buffers_;
    bool streaming_ = false;
    int64_t last_frame_ms_ = 0;
};

}  // namespace strata
}  // namespace kivo
