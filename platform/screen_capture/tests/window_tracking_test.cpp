// The shared window followed from the X server's events (a virtual display
// of the test's own): moves, resizes, iconify and restore, unmap and map,
// being covered by other windows (never by left-out ones) and its end, each
// reported once with its status number on the notification thread; other
// windows' changes and a window that is no longer the target report nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/screen_capture/kivo_screen_capture.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/screen_capture/tests/capture_test_support.h"
#include "testing/x11/test_window.h"

using kivo::testing::TestWindow;

namespace {

struct Status {
    int status;
    KivoWindowHandle window;
    KivoScreenCaptureRect rect;
    std::string thread;
};

class StatusSink {
  public:
    StatusSink() { kivo_screencapture_reg_captured_window_status_change_notify(&StatusSink::OnStatus, this); }
    ~StatusSink() { kivo_screencapture_reg_captured_window_status_change_notify(nullptr, nullptr); }

    // The next status after those taken; false when none came in time.
    bool Next(Status* status, int timeout_ms = 30000) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                               [&] { return statuses_.size() > taken_; })) {
            return false;
        }
        *status = statuses_[taken_++];
        return true;
    }
    // The statuses up to and including the next one of `window` with `number`.
    std::vector<int> Until(KivoWindowHandle window, int number) {
        std::vector<int> seen;
        Status status{};
        while (Next(&status)) {
            seen.push_back(status.status);
            if (status.window == window && status.status == number) {
                break;
            }
        }
        return seen;
    }

  private:
    static void OnStatus(KivoScreenCaptureWindowStatus status, KivoWindowHandle window, KivoScreenCaptureRect rect,
                         void* user) {
        auto* sink = static_cast<StatusSink*>(user);
        std::lock_guard<std::mutex> lock(sink->mutex_);
        sink->statuses_.push_back(Status{status, window, rect, capture_test::ThreadName()});
        sink->changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Status> statuses_;
    size_t taken_ = 0;
};

class WindowTrackingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { kivo_screencapture_init(); }
    static void TearDownTestSuite() { kivo_screencapture_uninit(); }
    void TearDown() override { kivo_screencapture_fake_reset(); }
};

void ExpectRect(const Status& status, int left, int top, int right, int bottom) {
    EXPECT_EQ(status.rect.left, left) << status.status;
    EXPECT_EQ(status.rect.top, top) << status.status;
    EXPECT_EQ(status.rect.right, right) << status.status;
    EXPECT_EQ(status.rect.bottom, bottom) << status.status;
}

TEST_F(WindowTrackingTest, TheSharedWindowsChangesAreReportedWithTheirNumbers) {
    ASSERT_TRUE(kivo_screencapture_fake_has_display());
    StatusSink sink;
    TestWindow shared("FF0000", "share-me", "320x240+200+150");
    // Chosen while unmapped: its map is the first change.
    ASSERT_TRUE(shared.Command("unmap"));
    ASSERT_NE(kivo_screencapture_set_target_window(shared.window()), 0);
    ASSERT_TRUE(shared.Command("map"));
    Status shown{};
    ASSERT_TRUE(sink.Next(&shown));
    EXPECT_EQ(shown.status, KIVO_CAPTURE_WINDOW_SHOWN);

    ASSERT_TRUE(shared.Command("move 300 200"));
    Status status{};
    ASSERT_TRUE(sink.Next(&status));
    EXPECT_EQ(status.status, KIVO_CAPTURE_WINDOW_MOVED);
    EXPECT_EQ(status.window, shared.window());
    EXPECT_EQ(status.thread, "kivo_capture_cb");
    ExpectRect(status, 300, 200, 620, 440);

    ASSERT_TRUE(shared.Command("resize 400 300"));
    ASSERT_TRUE(sink.Next(&status));
    EXPECT_EQ(status.status, KIVO_CAPTURE_WINDOW_RESIZED);
    ExpectRect(status, 300, 200, 700, 500);

    // A window manager may mark a minimized window only in _NET_WM_STATE;
    // other states there leave an unmapped window hidden.
    struct Step {
        const char* command;
        int status;  // 0: none comes
    } steps[] = {
        {"iconify", KIVO_CAPTURE_WINDOW_MINIMIZED}, {"map", KIVO_CAPTURE_WINDOW_RESTORED},
        {"unmap", KIVO_CAPTURE_WINDOW_HIDDEN},      {"map", KIVO_CAPTURE_WINDOW_SHOWN},
        {"netstate _NET_WM_STATE_ABOVE", 0},        {"unmap", KIVO_CAPTURE_WINDOW_HIDDEN},
        {"map", KIVO_CAPTURE_WINDOW_SHOWN},
        {"netstate _NET_WM_STATE_ABOVE _NET_WM_STATE_HIDDEN", 0},
        {"unmap", KIVO_CAPTURE_WINDOW_MINIMIZED},   {"map", KIVO_CAPTURE_WINDOW_RESTORED},
        {"move 310 200", KIVO_CAPTURE_WINDOW_MOVED}, {"destroy", KIVO_CAPTURE_WINDOW_DESTROYED},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(shared.Command(step.command)) << step.command;
        if (step.status == 0)
            continue;
        ASSERT_TRUE(sink.Next(&status)) << step.command;
        EXPECT_EQ(status.status, step.status) << step.command;
        ExpectRect(status, step.status == KIVO_CAPTURE_WINDOW_DESTROYED ? 310 : status.rect.left, 200,
                   status.rect.left + 400, 500);
    }
}

TEST_F(WindowTrackingTest, CoveringCountsOtherWindowsButNeverLeftOutOnes) {
    StatusSink sink;
    TestWindow shared("FF0000", "share-me", "320x240+200+150");
    ASSERT_NE(kivo_screencapture_set_target_window(shared.window()), 0);
    TestWindow cover("20C040", "editor", "400x300+180+120");  // above, all of it
    Status status{};
    struct Step {
        const char* command;
        int status;
    } steps[] = {
        {"unmap", KIVO_CAPTURE_WINDOW_UNCOVERED},
        {"map", KIVO_CAPTURE_WINDOW_COVERED},
        {"move 300 120", KIVO_CAPTURE_WINDOW_UNCOVERED},  // half of it shows again
    };
    ASSERT_TRUE(sink.Next(&status));
    EXPECT_EQ(status.status, KIVO_CAPTURE_WINDOW_COVERED);
    for (const Step& step : steps) {
        ASSERT_TRUE(cover.Command(step.command)) << step.command;
        ASSERT_TRUE(sink.Next(&status)) << step.command;
        EXPECT_EQ(status.status, step.status) << step.command;
        EXPECT_EQ(status.window, shared.window()) << step.command;
    }

    // A left-out window over it, and other windows' moves: nothing, up to
    // the shared window's own move.
    ASSERT_TRUE(cover.Command("unmap"));
    kivo_screencapture_set_private_window(cover.window(), true);
    ASSERT_TRUE(cover.Command("move 180 120"));
    ASSERT_TRUE(cover.Command("map"));
    TestWindow other("2040C0", "other", "100x100+900+700");
    ASSERT_TRUE(other.Command("move 950 700"));
    ASSERT_TRUE(shared.Command("move 201 150"));
    EXPECT_EQ(sink.Until(shared.window(), KIVO_CAPTURE_WINDOW_MOVED),
              std::vector<int>{KIVO_CAPTURE_WINDOW_MOVED});

    // Another target: the old one's changes report nothing.
    ASSERT_NE(kivo_screencapture_set_target_window(other.window()), 0);
    ASSERT_TRUE(shared.Command("move 220 150"));
    ASSERT_TRUE(shared.Command("destroy"));
    ASSERT_TRUE(other.Command("move 960 700"));
    ASSERT_TRUE(sink.Next(&status));
    EXPECT_EQ(status.window, other.window());
    EXPECT_EQ(status.status, KIVO_CAPTURE_WINDOW_MOVED);
    // A screen or a rectangle as the target: nothing of the window, up to
    // the next window target's first report.
    kivo_screencapture_set_target_screen(1);
    ASSERT_TRUE(other.Command("move 970 700"));
    ASSERT_NE(kivo_screencapture_set_target_window(other.window()), 0);
    ASSERT_NE(kivo_screencapture_set_target_rect(KivoScreenCaptureRect{0, 0, 100, 100}), 0);
    ASSERT_TRUE(other.Command("move 980 700"));
    TestWindow marker("C04020", "marker", "50x50+10+10");
    ASSERT_NE(kivo_screencapture_set_target_window(marker.window()), 0);
    ASSERT_TRUE(marker.Command("move 20 10"));
    ASSERT_TRUE(sink.Next(&status));
    EXPECT_EQ(status.window, marker.window());
    EXPECT_EQ(status.status, KIVO_CAPTURE_WINDOW_MOVED);
}

}  // namespace

namespace {

struct ErrorSink {
    ErrorSink() {
        kivo_screencapture_reg_capture_error_notify(
            [](KivoScreenCaptureCaptureError error, void* user) {
                auto* sink = static_cast<ErrorSink*>(user);
                std::lock_guard<std::mutex> lock(sink->mutex);
                sink->seen.push_back(error);
                sink->changed.notify_all();
            },
            this);
    }
    ~ErrorSink() { kivo_screencapture_reg_capture_error_notify(nullptr, nullptr); }
    bool WaitFor(int error) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] {
            return std::find(seen.begin(), seen.end(), error) != seen.end();
        });
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> seen;
};

bool WaitTicks(uint32_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (kivo_screencapture_fake_capture_ticks() < count) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

// A shared window closed while its capture runs ends as a closed window
// (its destroy notice), never as a capture error as well: the capture
// thread's ticks on the gone window stay silent.
TEST_F(WindowTrackingTest, ASharedWindowClosedDuringTheCaptureIsToldOnlyAsItsEnd) {
    ASSERT_TRUE(kivo_screencapture_fake_has_display());
    StatusSink statuses;
    ErrorSink errors;
    TestWindow shared("00FF00", "closes-while-shared", "320x240+100+100");
    ASSERT_NE(kivo_screencapture_set_target_window(shared.window()), 0);
    kivo_screencapture_set_fps(60);
    kivo_screencapture_start_capture();
    ASSERT_TRUE(WaitTicks(2));
    // A count since this start, a tick at a time.
    ASSERT_LT(kivo_screencapture_fake_capture_ticks(), 600u);
    const KivoWindowHandle window = shared.window();
    ASSERT_TRUE(shared.Command("destroy"));
    const std::vector<int> seen = statuses.Until(window, KIVO_CAPTURE_WINDOW_DESTROYED);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), KIVO_CAPTURE_WINDOW_DESTROYED);
    // Ticks after the end, on the gone window.
    ASSERT_TRUE(WaitTicks(kivo_screencapture_fake_capture_ticks() + 3));
    kivo_screencapture_stop_capture();
    // An injected error marks the end of what the callbacks deliver.
    kivo_screencapture_fake_fire_error(KIVO_CAPTURE_ERROR_DISPLAY_LOST);
    ASSERT_TRUE(errors.WaitFor(KIVO_CAPTURE_ERROR_DISPLAY_LOST));
    std::lock_guard<std::mutex> lock(errors.mutex);
    EXPECT_EQ(errors.seen, std::vector<int>{KIVO_CAPTURE_ERROR_DISPLAY_LOST});
}
