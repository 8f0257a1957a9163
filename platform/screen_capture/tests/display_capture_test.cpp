// The stand-in on a real X display (a virtual one of the test's own): its
// own connection lists the display's screen and a window made here, grabs
// them through shared memory, and paints excluded and private windows black.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/screen_capture/kivo_screen_capture.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/screen_capture/tests/capture_test_support.h"

using capture_test::Frame;
using capture_test::FrameSink;
using capture_test::IsBlack;
using capture_test::PixelAt;

namespace {

constexpr uint32_t kOrange = 0xFF8020;  // red 0xFF, green 0x80, blue 0x20
constexpr int kLeft = 200, kTop = 150, kWidth = 320, kHeight = 240;

// A top-level window of one colour that the server paints itself.
class ColourWindow {
  public:
    ColourWindow() {
        connection_ = xcb_connect(nullptr, nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const uint32_t values[] = {kOrange, 1};  // background pixel, override redirect off
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, kLeft, kTop,
                          kWidth, kHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL, values);
        const std::string title = "Colour board";
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, static_cast<uint32_t>(title.size()), title.data());
        xcb_map_window(connection_, window_);
        // A round trip: the map and the server's painting are done after it.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~ColourWindow() { xcb_disconnect(connection_); }
    KivoWindowHandle handle() const { return window_; }

  private:
    xcb_connection_t* connection_;
    xcb_window_t window_;
};

bool IsOrange(const unsigned char* bgra) {
    return bgra[0] == 0x20 && bgra[1] == 0x80 && bgra[2] == 0xFF && bgra[3] == 0xFF;
}

class DisplayCaptureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { kivo_screencapture_init(); }
    static void TearDownTestSuite() { kivo_screencapture_uninit(); }
    void TearDown() override { kivo_screencapture_fake_reset(); }
};

TEST_F(DisplayCaptureTest, TheDisplaysScreenAndAMappedWindowAreListed) {
    ASSERT_TRUE(kivo_screencapture_fake_has_display());
    EXPECT_TRUE(kivo_screencapture_fake_uses_shared_memory());
    ColourWindow window;
    uint32_t count = 0;
    KivoScreenCaptureScreenItem* screens = kivo_screencapture_enum_screen_list(&count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(screens[0].screen_id, 1u);
    kivo_screencapture_free_screen_list(screens);
    KivoScreenCaptureRect rect{};
    ASSERT_TRUE(kivo_screencapture_get_window_rect(1, &rect));
    EXPECT_EQ(rect.right, 1280);
    EXPECT_EQ(rect.bottom, 1024);
    ASSERT_TRUE(kivo_screencapture_get_window_rect(window.handle(), &rect));
    EXPECT_EQ(rect.left, kLeft);
    EXPECT_EQ(rect.top, kTop);
    EXPECT_EQ(rect.right, kLeft + kWidth);

    KivoThumbnailWindowInfo* list = kivo_windowthumbnail_find_windows(&count);
    ASSERT_EQ(count, 2u);
    EXPECT_TRUE(list[0].is_screen);
    EXPECT_EQ(list[1].window, window.handle());
    EXPECT_STREQ(list[1].title, "Colour board");
    EXPECT_EQ(list[1].icon, nullptr) << "the window has no icon property";
    ASSERT_NE(list[1].thumbnail, nullptr);
    EXPECT_EQ(list[1].thumbnail->width, 144);
    EXPECT_EQ(list[1].thumbnail->height, 108);
    const unsigned char* rgba = list[1].thumbnail->bits;
    EXPECT_EQ(rgba[0], 0xFF);
    EXPECT_EQ(rgba[1], 0x80);
    EXPECT_EQ(rgba[2], 0x20);
    kivo_windowthumbnail_free_windows(list, count);

    kivo_screencapture_set_private_window(window.handle(), true);
    list = kivo_windowthumbnail_find_windows(&count);
    EXPECT_EQ(count, 1u) << "a private window is not offered";
    kivo_windowthumbnail_free_windows(list, count);
    EXPECT_FALSE(kivo_windowthumbnail_window_checkStatus(window.handle()));
}

TEST_F(DisplayCaptureTest, TheScreenAndTheWindowAreGrabbedAndExcludedWindowsAreBlack) {
    ColourWindow window;
    FrameSink sink;
    kivo_screencapture_set_fps(30);
    kivo_screencapture_set_target_screen(1);
    kivo_screencapture_start_capture();
    ASSERT_TRUE(sink.WaitFrames(2));
    Frame frame = sink.Latest();
    EXPECT_EQ(frame.format.width, 1280);
    EXPECT_EQ(frame.format.height, 1024);
    EXPECT_TRUE(IsOrange(PixelAt(frame, kLeft + 10, kTop + 10)));
    EXPECT_FALSE(IsOrange(PixelAt(frame, kLeft - 1, kTop + 10)));

    ASSERT_NE(kivo_screencapture_set_target_window(window.handle()), 0);
    sink.Clear();
    ASSERT_TRUE(sink.WaitFrames(2));
    frame = sink.Latest();
    ASSERT_EQ(frame.format.width, kWidth);
    ASSERT_EQ(frame.format.height, kHeight);
    EXPECT_TRUE(IsOrange(PixelAt(frame, 0, 0)));
    EXPECT_TRUE(IsOrange(PixelAt(frame, kWidth - 1, kHeight - 1)));

    kivo_screencapture_set_target_screen(1);
    const KivoWindowHandle excluded = window.handle();
    kivo_screencapture_set_excluded_windows(&excluded, 1, true);
    sink.Clear();
    ASSERT_TRUE(sink.WaitFrames(2));
    frame = sink.Latest();
    EXPECT_TRUE(IsBlack(PixelAt(frame, kLeft + 10, kTop + 10)));
    EXPECT_TRUE(IsBlack(PixelAt(frame, kLeft + kWidth - 1, kTop + kHeight - 1)));
    kivo_screencapture_stop_capture();
}

}  // namespace
