// What the stand-in's tests share: a frame sink registered as the frame
// callback, which keeps the latest frame and waits for a count, and a grab
// of one frame.
#pragma once

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/screen_capture/kivo_screen_capture.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"

namespace capture_test {

inline std::string ThreadName() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

struct Frame {
    std::vector<unsigned char> bytes;
    KivoScreenCaptureVideoCaptureFormat format{};
    uint64_t time_us = 0;
    uint32_t sequence = 0;
    std::string thread;
};

class FrameSink {
  public:
    FrameSink() { kivo_screencapture_reg_captured_frame_available_notify(&FrameSink::OnFrame, this); }
    ~FrameSink() { kivo_screencapture_reg_captured_frame_available_notify(nullptr, nullptr); }

    // The frames from the `count`-th on (counted from construction).
    bool WaitFrames(size_t count, int timeout_ms = 30000) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                 [&] { return frames_.size() >= count; });
    }
    std::vector<Frame> Frames() {
        std::lock_guard<std::mutex> lock(mutex_);
        return frames_;
    }
    Frame Latest() {
        std::lock_guard<std::mutex> lock(mutex_);
        return frames_.empty() ? Frame() : frames_.back();
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return frames_.size();
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        frames_.clear();
    }

  private:
    static void OnFrame(const unsigned char* data, uint32_t length,
                        const KivoScreenCaptureVideoCaptureFormat* format, uint64_t time_us,
                        uint32_t sequence, void* user) {
        auto* sink = static_cast<FrameSink*>(user);
        Frame frame;
        frame.bytes.assign(data, data + length);
        frame.format = *format;
        frame.time_us = time_us;
        frame.sequence = sequence;
        frame.thread = ThreadName();
        std::lock_guard<std::mutex> lock(sink->mutex_);
        // Keep the memory bounded: the older frames' bytes go.
        if (sink->frames_.size() > 8) {
            sink->frames_[sink->frames_.size() - 9].bytes.clear();
        }
        sink->frames_.push_back(std::move(frame));
        sink->changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Frame> frames_;
};

// The BGRA pixel at (x, y) of a frame.
inline const unsigned char* PixelAt(const Frame& frame, int x, int y) {
    return &frame.bytes[static_cast<size_t>(y) * frame.format.strides[0] + static_cast<size_t>(x) * 4];
}

// One frame of a target (a screen, a window, or 0 for the rectangle target),
// grabbed on the calling thread as the capture thread grabs it.
inline Frame Grab(KivoWindowHandle target) {
    Frame frame;
    kivo_screencapture_fake_grab(target, nullptr, 0, &frame.format);
    frame.bytes.resize(static_cast<size_t>(frame.format.strides[0]) * frame.format.height);
    EXPECT_TRUE(kivo_screencapture_fake_grab(target, frame.bytes.data(),
                                             static_cast<uint32_t>(frame.bytes.size()), &frame.format));
    return frame;
}

inline bool IsBlack(const unsigned char* bgra) {
    return bgra[0] == 0 && bgra[1] == 0 && bgra[2] == 0;
}

}  // namespace capture_test
