// Qt tests against the engine stand-in through the engine wrapper: a fresh
// stand-in per test, the engine created with the handlers a test installs,
// destroyed and its shutdown awaited at the end; reads of the stand-in's call
// log; BGRA test frames. Main thread; needs the application of
// kivo_qt_test_main.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include <QStringList>
#include <QThread>

#include "engine/kivo_strata_sdk.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "testing/qt_wait.h"

namespace sorvel_test {

inline int engineCalls(const char* function) {
    return kivo_strata_fake_call_count(function);
}

// The JSON arguments of the `back`-th latest call ("" when none).
inline std::string engineArgs(const char* function, int back = 0) {
    char buffer[8192];
    const int length = kivo_strata_fake_call_args(function, back, buffer, sizeof(buffer));
    return length < 0 ? std::string() : std::string(buffer);
}

// Every kept call's arguments, oldest first.
inline std::vector<std::string> allEngineArgs(const char* function) {
    std::vector<std::string> all;
    for (int back = engineCalls(function) - 1; back >= 0; --back) {
        const std::string args = engineArgs(function, back);
        if (!args.empty())
            all.push_back(args);
    }
    return all;
}

// The stand-in's device list of that kind becomes `ids`, each named
// "<id> name"; the added and removed devices are reported as events.
inline void setEngineDevices(kivo_strata_fake_device_kind kind, const QStringList& ids) {
    std::vector<kivo_device_info> devices(ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        devices[i] = kivo_device_info{};
        snprintf(devices[i].device_id, sizeof(devices[i].device_id), "%s", qPrintable(ids[i]));
        snprintf(devices[i].device_name, sizeof(devices[i].device_name), "%s name",
                 qPrintable(ids[i]));
    }
    kivo_strata_fake_set_devices(kind, devices.data(), static_cast<int>(devices.size()));
}

// A width x height BGRA frame, every pixel (b, g, r, a), with `stride` bytes a
// line (4 x width when 0).
struct TestFrame {
    TestFrame(int width, int height, unsigned char b, unsigned char g, unsigned char r,
              unsigned char a, int stride = 0) {
        param.format = KIVO::STRATA::KivoVideoFrameFormatBGRA32;
        param.width = width;
        param.height = height;
        param.strides[0] = stride ? stride : 4 * width;
        bytes.assign(static_cast<size_t>(param.strides[0]) * height, 0);
        // A stride shorter than a line holds no whole pixels to set.
        for (int y = 0; param.strides[0] >= 4 * width && y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                unsigned char* pixel = &bytes[static_cast<size_t>(y) * param.strides[0] + 4 * x];
                pixel[0] = b, pixel[1] = g, pixel[2] = r, pixel[3] = a;
            }
        }
        planes[0] = bytes.data();
        lengths[0] = static_cast<unsigned int>(bytes.size());
    }
    // Pixel (x, y) set to (b, g, r, a).
    void setPixel(int x, int y, unsigned char b, unsigned char g, unsigned char r, unsigned char a) {
        unsigned char* pixel = &bytes[static_cast<size_t>(y) * param.strides[0] + 4 * x];
        pixel[0] = b, pixel[1] = g, pixel[2] = r, pixel[3] = a;
    }
    kivo_video_frame_param library() const {
        kivo_video_frame_param out{};
        out.format = static_cast<kivo_video_frame_format>(param.format);
        for (int i = 0; i < 4; ++i)
            out.strides[i] = param.strides[i];
        out.width = param.width;
        out.height = param.height;
        return out;
    }

    KIVO::STRATA::KivoVideoFrameParam param;
    std::vector<unsigned char> bytes;
    unsigned char* planes[4] = {};
    unsigned int lengths[4] = {};
};

// Destroys the wrapper's engine, if any, and waits for the end of its
// shutdown.
inline void destroyCurrentEngine() {
    KIVO::STRATA::IKivoStrataEngine* engine = KIVO::STRATA::KivoStrataSDK::getEngine();
    if (!engine)
        return;
    auto done = std::make_shared<std::atomic<bool>>(false);
    KIVO::STRATA::KivoStrataSDK::destroyEngine(engine, [done] { *done = true; });
    EXPECT_TRUE(kivo_testing::waitUntil([done] { return done->load(); }));
}

class StrataEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kivo_strata_fake_reset();
        kivo_strata_fake_set_relay("");
    }
    void TearDown() override {
        destroyEngine();
        kivo_testing::drainEvents();
        kivo_strata_fake_reset();
    }

    KIVO::STRATA::IKivoStrataEngine* createEngine(
        std::shared_ptr<KIVO::STRATA::IKivoEventHandler> handler = nullptr) {
        return KIVO::STRATA::KivoStrataSDK::createEngine(1234, std::string(64, 's'), false,
                                                         KIVO::STRATA::KivoScenarioGeneral,
                                                         handler);
    }
    void destroyEngine() { destroyCurrentEngine(); }
};

}  // namespace sorvel_test
