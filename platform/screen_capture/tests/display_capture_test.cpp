// The stand-in on a real X display (a virtual one of the test's own, with
// Composite): its own connection lists the display's screen and windows,
// grabs them through shared memory, letterboxes, crops a region, and leaves
// excluded and private windows out, showing what lies below them.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/screen_capture/kivo_screen_capture.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/screen_capture/tests/capture_test_support.h"
#include "testing/x11/test_window.h"

using capture_test::Frame;
using capture_test::FrameSink;
using capture_test::Grab;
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
    xcb_connection_t* connection() const { return connection_; }
    void Unmap() {
        xcb_unmap_window(connection_, window_);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

  private:
    xcb_connection_t* connection_;
    xcb_window_t window_;
};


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
    ASSERT_EQ(count, 3u);
    EXPECT_TRUE(list[0].is_screen);
    EXPECT_STREQ(list[0].title, "desk 1");
    EXPECT_EQ(list[1].thumbnail_id, 0u) << "the region";
    EXPECT_FALSE(list[1].is_screen);
    EXPECT_EQ(list[2].window, window.handle());
    EXPECT_EQ(list[2].thumbnail_id, window.handle());
    EXPECT_STREQ(list[2].title, "Colour board");
    EXPECT_EQ(list[2].icon, nullptr) << "the window has no icon property";
    ASSERT_NE(list[2].thumbnail, nullptr);
    EXPECT_EQ(list[2].thumbnail->width, 132);
    EXPECT_EQ(list[2].thumbnail->height, 99);
    const unsigned char* rgba = list[2].thumbnail->bits;
    EXPECT_EQ(rgba[0], 0xFF);
    EXPECT_EQ(rgba[1], 0x80);
    EXPECT_EQ(rgba[2], 0x20);
    kivo_windowthumbnail_free_windows(list, count);

    EXPECT_TRUE(kivo_windowthumbnail_window_checkStatus(window.handle()));
    EXPECT_TRUE(kivo_windowthumbnail_window_checkStatus(1));
    EXPECT_FALSE(kivo_windowthumbnail_window_checkStatus(2)) << "one screen";
    kivo_screencapture_set_private_window(window.handle(), true);
    list = kivo_windowthumbnail_find_windows(&count);
    EXPECT_EQ(count, 2u) << "a private window is not offered";
    kivo_windowthumbnail_free_windows(list, count);
    EXPECT_FALSE(kivo_windowthumbnail_window_checkStatus(window.handle()));
    kivo_screencapture_set_private_window(window.handle(), false);
    window.Unmap();
    EXPECT_FALSE(kivo_windowthumbnail_window_checkStatus(window.handle())) << "not shown, not shareable";
}

// A window manager's frame holds the client: the client is listed, by its
// own number and title, never the frame.
TEST_F(DisplayCaptureTest, AFramedWindowIsListedAsItsClient) {
    ColourWindow frame;
    xcb_connection_t* connection = frame.connection();
    const xcb_window_t client = xcb_generate_id(connection);
    const uint32_t values[] = {0x2040FF};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, client, frame.handle(), 0, 20, kWidth, kHeight - 20, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
    const std::string title = "Framed notes";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, client, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(title.size()), title.data());
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 8, "WM_STATE"), nullptr);
    ASSERT_NE(atom, nullptr);
    const uint32_t state[] = {1, 0};  // normal, no icon window
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, client, atom->atom, atom->atom, 32, 2, state);
    std::free(atom);
    xcb_map_window(connection, client);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    uint32_t count = 0;
    KivoThumbnailWindowInfo* list = kivo_windowthumbnail_find_windows(&count);
    bool listed = false;
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_NE(list[i].window, frame.handle()) << "the frame is not offered";
        if (list[i].window == client) {
            listed = true;
            EXPECT_STREQ(list[i].title, "Framed notes");
            ASSERT_NE(list[i].thumbnail, nullptr);
            EXPECT_EQ(list[i].thumbnail->bits[2], 0xFF) << "the client's own pixels (blue)";
        }
    }
    kivo_windowthumbnail_free_windows(list, count);
    EXPECT_TRUE(listed);
}

bool IsColour(const unsigned char* bgra, uint32_t rgb) {
    return bgra[2] == (rgb >> 16 & 0xFF) && bgra[1] == (rgb >> 8 & 0xFF) && bgra[0] == (rgb & 0xFF);
}

// How many pixels of a frame have the colour.
int CountColour(const Frame& frame, uint32_t rgb) {
    int count = 0;
    for (size_t i = 0; i + 3 < frame.bytes.size(); i += 4) {
        count += IsColour(&frame.bytes[i], rgb) ? 1 : 0;
    }
    return count;
}

// The first pixel where two frames of one size differ, as "x,y", or "".
std::string FirstDifference(const Frame& a, const Frame& b) {
    if (a.format.width != b.format.width || a.format.height != b.format.height) {
        return "sizes differ";
    }
    for (int y = 0; y < a.format.height; ++y) {
        for (int x = 0; x < a.format.width; ++x) {
            if (std::memcmp(PixelAt(a, x, y), PixelAt(b, x, y), 3) != 0) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

// The root window's background colour for a test, black again after it.
class RootBackground {
  public:
    explicit RootBackground(uint32_t colour) : connection_(xcb_connect(nullptr, nullptr)) {
        Paint(colour);
    }
    ~RootBackground() {
        Paint(0);
        xcb_disconnect(connection_);
    }

  private:
    void Paint(uint32_t colour) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_change_window_attributes(connection_, root, XCB_CW_BACK_PIXEL, &colour);
        xcb_clear_area(connection_, 0, root, 0, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    xcb_connection_t* connection_;
};

// The number of top-level windows on the display.
int RootChildren() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    const int count = tree ? xcb_query_tree_children_length(tree) : -1;
    std::free(tree);
    xcb_disconnect(connection);
    return count;
}

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kUnused = 0x13AB57;  // no other window's, nor the root's
const char kUnusedText[] = "13AB57";
constexpr uint32_t kGreen = 0x20C040;
constexpr uint32_t kOverlay = 0x0A84FE;

TEST_F(DisplayCaptureTest, TheSharedWindowIsRedAndLetterboxedToTheOutputSize) {
    kivo::testing::TestWindow shared("FF0000", "share-me", "320x240+200+150");
    ASSERT_NE(shared.window(), 0u);
    FrameSink sink;
    kivo_screencapture_set_fps(30);
    kivo_screencapture_set_target_screen(1);
    kivo_screencapture_start_capture();
    ASSERT_TRUE(sink.WaitFrames(2));
    Frame frame = sink.Latest();
    EXPECT_EQ(frame.format.width, 1280);
    EXPECT_EQ(frame.format.height, 1024);
    EXPECT_TRUE(IsColour(PixelAt(frame, 210, 160), kRed));
    EXPECT_FALSE(IsColour(PixelAt(frame, 199, 160), kRed));

    ASSERT_NE(kivo_screencapture_set_target_window(shared.window()), 0);
    kivo_screencapture_set_black_bar(true);
    kivo_screencapture_set_output_size(1280, 720);
    sink.Clear();
    ASSERT_TRUE(sink.WaitFrames(2));
    frame = sink.Latest();
    ASSERT_EQ(frame.format.width, 1280);
    ASSERT_EQ(frame.format.height, 720);
    EXPECT_EQ(CountColour(frame, kRed), 960 * 720) << "fitted: 960 x 720, all red";
    EXPECT_TRUE(IsBlack(PixelAt(frame, 159, 360)));
    EXPECT_TRUE(IsColour(PixelAt(frame, 160, 0), kRed));
    EXPECT_TRUE(IsColour(PixelAt(frame, 1119, 719), kRed));
    EXPECT_TRUE(IsBlack(PixelAt(frame, 1120, 360)));
    kivo_screencapture_stop_capture();
}

// Excluded and private windows are left out: the frame is the desktop as
// if they were not there, whatever lies below or above them.
TEST_F(DisplayCaptureTest, ALeftOutWindowShowsWhatLiesBelowItAndWindowsAboveItStay) {
    RootBackground wallpaper(0x445566);  // not black: the root's own pixels show
    kivo::testing::TestWindow shared("FF0000", "share-me", "320x240+200+150");
    kivo::testing::TestWindow hidden(kUnusedText, "floating bar", "200x200+400+300");
    kivo::testing::TestWindow above("20C040", "chat", "100x100+550+450");
    ASSERT_NE(above.window(), 0u);
    ASSERT_TRUE(hidden.Command("unmap"));
    const Frame without = Grab(1);
    ASSERT_EQ(CountColour(without, kUnused), 0);
    ASSERT_GT(CountColour(without, 0x445566), 0);
    ASSERT_GT(CountColour(without, kGreen), 0);
    ASSERT_TRUE(hidden.Command("map"));
    ASSERT_TRUE(above.Command("raise"));
    ASSERT_GT(CountColour(Grab(1), kUnused), 0);

    struct Case {
        const char* name;
        std::function<void(bool)> leave_out;
    } cases[] = {
        {"excluded", [&](bool on) {
             const KivoWindowHandle window = hidden.window();
             kivo_screencapture_set_excluded_windows(&window, 1, on);
         }},
        {"private", [&](bool on) { kivo_screencapture_set_private_window(hidden.window(), on); }},
    };
    for (const Case& c : cases) {
        c.leave_out(true);
        Frame frame = Grab(1);
        EXPECT_EQ(CountColour(frame, kUnused), 0) << c.name;
        EXPECT_EQ(FirstDifference(frame, without), "") << c.name;
        // A window target it covers: the shared window's own pixels.
        frame = Grab(shared.window());
        EXPECT_EQ(CountColour(frame, kRed), 320 * 240) << c.name;
        c.leave_out(false);
        EXPECT_GT(CountColour(Grab(1), kUnused), 0) << c.name;
    }

    // Frames of the capture thread too, with no window of the library's
    // own added frame after frame.
    kivo_screencapture_set_private_window(hidden.window(), true);
    const int windows = RootChildren();
    FrameSink sink;
    kivo_screencapture_set_fps(30);
    kivo_screencapture_set_target_screen(1);
    kivo_screencapture_start_capture();
    ASSERT_TRUE(sink.WaitFrames(4));
    EXPECT_EQ(FirstDifference(sink.Latest(), without), "");
    kivo_screencapture_stop_capture();
    EXPECT_EQ(RootChildren(), windows);
}

// A shared window reaches the frames whole, as it draws itself: a panel
// that stays over its top right, left out of the share or not, and the
// screen's edge cut nothing out of it.
TEST_F(DisplayCaptureTest, ASharedWindowsFramesAreItsOwnPictureWhateverLiesOverIt) {
    kivo::testing::TestWindow shared("FF0000", "share-me", "320x240+200+150");
    kivo::testing::TestWindow panel("20C040", "self video", "160x120+420+120");
    ASSERT_NE(panel.window(), 0u);
    ASSERT_TRUE(panel.Command("raise"));
    ASSERT_GT(CountColour(Grab(1), kGreen), 0) << "the panel is on the screen";
    const KivoWindowHandle over = panel.window();
    const struct {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"covered", [] {}},
        {"covered by a left-out window", [&] { kivo_screencapture_set_excluded_windows(&over, 1, true); }},
        {"half off the screen", [&] { ASSERT_TRUE(shared.Command("move -160 150")); }},
    };
    for (const auto& c : cases) {
        c.arrange();
        const Frame frame = Grab(shared.window());
        EXPECT_EQ(frame.format.width, 320) << c.name;
        EXPECT_EQ(CountColour(frame, kRed), 320 * 240) << c.name;
    }

    // The capture thread's frames, the window back under the panel.
    kivo_screencapture_set_excluded_windows(&over, 1, false);
    ASSERT_TRUE(shared.Command("move 300 100"));
    FrameSink sink;
    kivo_screencapture_set_fps(30);
    ASSERT_NE(kivo_screencapture_set_target_window(shared.window()), 0);
    kivo_screencapture_start_capture();
    ASSERT_TRUE(sink.WaitFrames(3));
    EXPECT_EQ(CountColour(sink.Latest(), kRed), 320 * 240);
    kivo_screencapture_stop_capture();
}

// A window's thumbnail in the picker shows the window itself, not the
// window that lies over part of it.
TEST_F(DisplayCaptureTest, ACoveredWindowsThumbnailShowsOnlyItself) {
    kivo::testing::TestWindow covered("FF0000", "covered", "320x180+200+150");
    kivo::testing::TestWindow panel("20C040", "over it", "160x120+360+120");
    ASSERT_NE(covered.window(), 0u);
    ASSERT_TRUE(panel.Command("raise"));
    ASSERT_GT(CountColour(Grab(1), kGreen), 0) << "the panel is on the screen";
    uint32_t count = 0;
    KivoThumbnailWindowInfo* list = kivo_windowthumbnail_find_windows(&count);
    const KivoThumbnailImage* thumbnail = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        if (list[i].window == covered.window())
            thumbnail = list[i].thumbnail;
    }
    ASSERT_NE(thumbnail, nullptr);
    int red = 0;
    const int pixels = thumbnail->width * thumbnail->height;
    for (int i = 0; i < pixels; ++i) {
        const unsigned char* rgba = thumbnail->bits + static_cast<size_t>(i) * 4;
        red += rgba[0] == 0xFF && rgba[1] == 0 && rgba[2] == 0 ? 1 : 0;
    }
    EXPECT_EQ(red, pixels) << "the panel shows in the covered window's thumbnail";
    kivo_windowthumbnail_free_windows(list, count);
}

// The live region overlay: a full-screen left-out window open during the
// share, shaped to its frame. The region's frames are the desktop's pixels.
TEST_F(DisplayCaptureTest, ARegionsFramesAreTheDesktopsPixelsUnderTheLiveOverlay) {
    kivo::testing::TestWindow shared("FF0000", "share-me", "320x240+200+150");
    ASSERT_NE(shared.window(), 0u);
    const Frame desktop = Grab(1);
    kivo::testing::TestWindow overlay("0A84FE", "overlay", "1280x1024+0+0");
    ASSERT_TRUE(overlay.Command("hole 104 104 392 292"));  // a 4-pixel frame round (100,100) 400 x 300
    kivo_screencapture_set_private_window(overlay.window(), true);
    ASSERT_NE(kivo_screencapture_set_target_rect(KivoScreenCaptureRect{100, 100, 500, 400}), 0);

    FrameSink sink;
    kivo_screencapture_set_fps(30);
    kivo_screencapture_start_capture();
    ASSERT_TRUE(sink.WaitFrames(2));
    const Frame frame = sink.Latest();
    ASSERT_EQ(frame.format.width, 400);
    ASSERT_EQ(frame.format.height, 300);
    EXPECT_EQ(CountColour(frame, kOverlay), 0);
    for (int y = 0; y < 300; ++y) {
        ASSERT_EQ(std::memcmp(PixelAt(frame, 0, y), PixelAt(desktop, 100, 100 + y), 400 * 4), 0) << y;
    }
    kivo_screencapture_stop_capture();
}

}  // namespace
