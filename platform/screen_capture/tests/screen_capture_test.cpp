// The stand-in on its generated screen: lists, scripted desktops, capture at
// the set rate on its own thread, excluded and private windows black,
// injected notifications, registrations and the call log.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "platform/screen_capture/kivo_screen_capture.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/screen_capture/tests/capture_test_support.h"
#include "platform/strata_engine/kivo_strata_fake.h"

using capture_test::Frame;
using capture_test::FrameSink;
using capture_test::Grab;
using capture_test::IsBlack;
using capture_test::PixelAt;

namespace {

// Notification lines print handles in decimal, so this one appears there as 4097 and kChat as
// 4098.
constexpr KivoWindowHandle kEditor = 0x1001;
constexpr KivoWindowHandle kChat = 0x1002;

// The capture module is initialised once for the whole suite and its state is shared by the tests.
// Each test therefore starts and ends with a fake reset, so targets, exclusions, black bars and
// the call log don't carry over.
class ScreenCaptureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Switched on ahead of init; the first test then expects fake_has_display() to be false.
        kivo_screencapture_fake_use_pattern(true);
        kivo_screencapture_init();
    }
    static void TearDownTestSuite() { kivo_screencapture_uninit(); }
    void SetUp() override { kivo_screencapture_fake_reset(); }
    void TearDown() override { kivo_screencapture_fake_reset(); }

    // One screen and two windows that don't overlap: the editor is 320 x 240 at (100, 80), the
    // chat 300 x 200 at (600, 300). Sizes and probe pixels in the tests below are worked out from
    // these rectangles, so a change here shifts them too.
    void ScriptTwoWindows() {
        // Rectangles are left, top, right, bottom with right and bottom exclusive. The array order
        // is the front-to-back order in which the windows are later listed.
        const kivo_screencapture_fake_window windows[] = {
            {kEditor, "Editor", {100, 80, 420, 320}, true, true},
            {kChat, "Chat", {600, 300, 900, 500}, false, false},
        };
        kivo_screencapture_fake_script_desktop(1, windows, 2);
    }
};

// Reads the hue from the first plane, with that plane's own stride. The frame must be BGRA, the
// byte order the hue reader takes.
int FrameHue(const Frame& frame) {
    return kivo_screencapture_fake_frame_hue(frame.bytes.data(), frame.format.width,
                                             frame.format.height, frame.format.strides[0]);
}

TEST_F(ScreenCaptureTest, TheGeneratedScreenIsOneListedScreenInItsNamesHue) {
    EXPECT_FALSE(kivo_screencapture_fake_has_display());
    // Starts at a value no list here has, so a call that leaves the count unwritten fails the
    // check.
    uint32_t count = 99;
    KivoScreenCaptureScreenItem* screens = kivo_screencapture_enum_screen_list(&count);
    ASSERT_EQ(count, 1u);
    ASSERT_NE(screens, nullptr);
    EXPECT_EQ(screens[0].screen_id, 1u);
    EXPECT_NE(screens[0].is_primary, 0);
    kivo_screencapture_free_screen_list(screens);

    KivoScreenCaptureRect rect{};
    // A screen's id also serves as its window handle: 1 is the first screen, while 0 stands for
    // the region in the calls below.
    ASSERT_TRUE(kivo_screencapture_get_window_rect(1, &rect));
    EXPECT_EQ(rect.right - rect.left, KIVO_SCREENCAPTURE_FAKE_SCREEN_WIDTH);
    EXPECT_EQ(rect.bottom - rect.top, KIVO_SCREENCAPTURE_FAKE_SCREEN_HEIGHT);

    KivoThumbnailWindowInfo* list = kivo_windowthumbnail_find_windows(&count);
    ASSERT_EQ(count, 2u) << "the screen, then the region";
    EXPECT_TRUE(list[0].is_screen);
    EXPECT_EQ(list[0].thumbnail_id, 1u);
    EXPECT_EQ(list[0].window, 1u);
    EXPECT_STREQ(list[0].title, "desk 1");
    EXPECT_EQ(list[0].icon, nullptr);
    ASSERT_NE(list[0].thumbnail, nullptr);
    const KivoThumbnailImage& image = *list[0].thumbnail;
    EXPECT_EQ(image.format, KIVO_THUMBNAIL_FORMAT_RGBA);
    // The 1280 x 720 screen scaled into 176 x 99: both are 16:9, so the whole box is filled.
    EXPECT_EQ(image.width, 176);
    EXPECT_EQ(image.height, 99);
    ASSERT_EQ(image.length, 176u * 99u * 4u);
    // RGBA: the hue reader takes BGRA, so swap one bottom-row pixel back.
    const unsigned char* rgba = image.bits + (98 * 176 + 44) * 4;
    // Row 98 is the last of 99, and the pixel sits at column 44. Red and blue trade places to give
    // BGRA, and the single pixel is then read as a 1 x 1 image with a stride of 4 bytes.
    const unsigned char bgra[4] = {rgba[2], rgba[1], rgba[0], rgba[3]};
    EXPECT_NEAR(kivo_screencapture_fake_frame_hue(bgra, 1, 1, 4),
                kivo_strata_fake_stream_hue(KIVO_SCREENCAPTURE_FAKE_SCREEN_NAME), 1);
    // The region entry has neither an id nor a window and is no screen, yet it comes with a
    // picture.
    const KivoThumbnailWindowInfo& region = list[1];
    EXPECT_EQ(region.thumbnail_id, 0u);
    EXPECT_EQ(region.window, 0u);
    EXPECT_FALSE(region.is_screen);
    EXPECT_NE(region.thumbnail, nullptr);
    // Takes the count that came with this list, so `count` must not be reused between the find and
    // the free.
    kivo_windowthumbnail_free_windows(list, count);
}

TEST_F(ScreenCaptureTest, AScriptedDesktopListsItsWindowsAndAnswersForThem) {
    ScriptTwoWindows();
    // Marked before the list is taken: the three entries are then the screen, the region and the
    // editor.
    kivo_screencapture_set_private_window(kChat, true);
    uint32_t count = 0;
    KivoThumbnailWindowInfo* list = kivo_windowthumbnail_find_windows(&count);
    ASSERT_EQ(count, 3u) << "the private window is left out";
    EXPECT_TRUE(list[0].is_screen);
    EXPECT_EQ(list[1].thumbnail_id, 0u) << "the region";
    EXPECT_EQ(list[2].window, kEditor);
    EXPECT_EQ(list[2].thumbnail_id, kEditor);
    EXPECT_STREQ(list[2].title, "Editor");
    EXPECT_FALSE(list[2].is_screen);
    ASSERT_NE(list[2].icon, nullptr);
    EXPECT_EQ(list[2].icon->width, 32);
    EXPECT_EQ(list[2].icon->length, 32u * 32u * 4u);
    ASSERT_NE(list[2].thumbnail, nullptr);
    // The smaller of the two scales wins: 176 / 320 = 0.55 and 99 / 240 = 0.4125, so the width is
    // 320 * 0.4125 = 132 and the height fills the 99.
    EXPECT_EQ(list[2].thumbnail->width, 132) << "320 x 240 scaled into 176 x 99 keeps its shape";
    EXPECT_EQ(list[2].thumbnail->height, 99);
    kivo_windowthumbnail_free_windows(list, count);

    kivo_screencapture_set_private_window(kChat, false);
    list = kivo_windowthumbnail_find_windows(&count);
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(list[2].window, kEditor) << "front to back";
    EXPECT_EQ(list[3].window, kChat);
    EXPECT_STREQ(list[3].title, "Chat");
    kivo_windowthumbnail_free_windows(list, count);
    // Takes away only the shareable status; the editor stays known, so the table below still
    // expects it to register.
    kivo_screencapture_fake_set_window_shareable(kEditor, false);
    // `known` and `shareable` are separate answers. The region can be shared but not registered,
    // the editor is the reverse at this point, and a handle that is on no list gets false for
    // both.
    struct Case {
        KivoWindowHandle window;
        bool known;
        bool shareable;
    } cases[] = {{1, true, true},        {2, false, false},   {0, false, true} /* the region */,
                 {kEditor, true, false}, {kChat, true, true}, {0x2000, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(kivo_windowthumbnail_register(c.window), c.known) << c.window;
        EXPECT_EQ(kivo_windowthumbnail_show_source_window(c.window, 1), c.known) << c.window;
        EXPECT_EQ(kivo_windowthumbnail_window_checkStatus(c.window), c.shareable) << c.window;
    }
    KivoScreenCaptureRect rect{};
    EXPECT_TRUE(kivo_screencapture_get_window_rect(kChat, &rect));
    EXPECT_EQ(rect.left, 600);
    EXPECT_EQ(rect.bottom, 500);
    EXPECT_FALSE(kivo_screencapture_get_window_rect(0x2000, &rect));
    // Zero means refused. No target was chosen before this call, so the 1 read back next is also
    // the target a reset leaves: the first screen.
    EXPECT_EQ(kivo_screencapture_set_target_window(0x2000), 0);
    EXPECT_EQ(kivo_screencapture_fake_target(), 1u) << "a refused target keeps the old one";
    EXPECT_NE(kivo_screencapture_set_target_window(kChat), 0);
    EXPECT_EQ(kivo_screencapture_fake_target(), kChat);

    kivo_screencapture_fake_set_window_shareable(kEditor, true);
    EXPECT_TRUE(kivo_windowthumbnail_window_checkStatus(kEditor)) << "shareable again";

    // A title longer than the field is cut whole characters short of the NUL.
    std::string title = "a";
    // Grows by 3 bytes from 1, so it stops at 301. The leading "a" keeps the character ends off
    // multiples of three: they fall at 1, 4, ... 253, 256, which makes a cut in the middle of a
    // character show up in the comparison.
    while (title.size() < 300) {
        title += "\xE4\xBC\x9A";  // a three-byte character
    }
    const kivo_screencapture_fake_window long_title[] = {{kEditor, title.c_str(), {0, 0, 10, 10}, false, false}};
    // With no screens scripted there is no region entry either, so the window is the first and
    // only item.
    kivo_screencapture_fake_script_desktop(0, long_title, 1);
    list = kivo_windowthumbnail_find_windows(&count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(std::string(list[0].title), title.substr(0, 253)) << "1 + 84 characters of 3 bytes";
    kivo_windowthumbnail_free_windows(list, count);

    EXPECT_FALSE(kivo_windowthumbnail_window_checkStatus(0)) << "no screen, no region";

    // An empty desktop gives a null list and a count written as 0, not an empty allocation; there
    // is nothing to free.
    kivo_screencapture_fake_script_desktop(0, nullptr, 0);
    EXPECT_EQ(kivo_windowthumbnail_find_windows(&count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(kivo_screencapture_enum_screen_list(&count), nullptr);
    EXPECT_EQ(count, 0u);
}

TEST_F(ScreenCaptureTest, FramesComeFromTheCaptureThreadAtTheSetRateInTheScreensHue) {
    FrameSink sink;
    kivo_screencapture_set_fps(20);
    kivo_screencapture_start_capture();
    EXPECT_NE(kivo_screencapture_is_capturing(), 0);
    // Eight frames give seven gaps for the spacing check below.
    ASSERT_TRUE(sink.WaitFrames(8));
    kivo_screencapture_stop_capture();
    EXPECT_EQ(kivo_screencapture_is_capturing(), 0);

    // Taken after the stop, so the set is final. `last` points into this local vector, and the
    // wait above guarantees that it isn't empty.
    const std::vector<Frame> frames = sink.Frames();
    const Frame& last = frames.back();
    // Frames arrive on the capture thread itself, unlike errors and window notes, which come on
    // "kivo_capture_cb".
    EXPECT_EQ(last.thread, "kivo_capture");
    EXPECT_EQ(last.format.pixel_format, KIVO_CAPTURE_PIXEL_BGRA);
    EXPECT_EQ(last.format.width, KIVO_SCREENCAPTURE_FAKE_SCREEN_WIDTH);
    EXPECT_EQ(last.format.height, KIVO_SCREENCAPTURE_FAKE_SCREEN_HEIGHT);
    EXPECT_EQ(last.format.strides[0], last.format.width * 4);
    // Asserted, not just expected, because the hue and frame number reads below go into these
    // bytes.
    ASSERT_EQ(last.bytes.size(), static_cast<size_t>(last.format.width) * last.format.height * 4);
    EXPECT_NEAR(FrameHue(last), kivo_strata_fake_stream_hue(KIVO_SCREENCAPTURE_FAKE_SCREEN_NAME), 1);
    // The generated picture carries its frame number in its pixels; matching it with the sequence
    // ties the picture to the frame it was delivered as.
    EXPECT_EQ(kivo_strata_fake_frame_number(last.bytes.data()), last.sequence) << "the pattern moves";

    // Never faster than the rate: 20 fps is a tick due each 50 ms.
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].sequence, frames[i - 1].sequence + 1);
        // Only the lower bound is checked. A busy machine may deliver late without failing the
        // test, but a late tick must not be made up for by a shorter gap after it.
        EXPECT_GE(frames[i].time_us - frames[i - 1].time_us, 50000u) << i;
    }
    // Once the stop returned, nothing more comes.
    const size_t after_stop = sink.Count();
    // The fake's own count equals the sink's, so each frame it delivered reached the sink.
    EXPECT_EQ(kivo_screencapture_fake_frames_delivered(), after_stop);
}

TEST_F(ScreenCaptureTest, AWindowTargetIsCapturedAtItsSizeAndExcludedOrPrivateWindowsAreBlack) {
    ScriptTwoWindows();
    FrameSink sink;
    kivo_screencapture_set_fps(60);
    const KivoWindowHandle editor = kEditor;
    // Exclusion and private mark are set before the start, so the very first frame must already
    // have both windows black and a wait for one frame is enough.
    kivo_screencapture_set_excluded_windows(&editor, 1, true);
    kivo_screencapture_set_private_window(kChat, true);
    kivo_screencapture_start_capture();
    ASSERT_TRUE(sink.WaitFrames(1));
    Frame frame = sink.Latest();
    EXPECT_TRUE(IsBlack(PixelAt(frame, 200, 200))) << "excluded";
    EXPECT_TRUE(IsBlack(PixelAt(frame, 700, 400))) << "private";
    // The editor's left edge is x = 100, so x = 99 is the last column that must keep the screen's
    // picture. The point (1000, 600) lies outside both windows.
    EXPECT_FALSE(IsBlack(PixelAt(frame, 99, 200))) << "just outside the excluded window";
    EXPECT_FALSE(IsBlack(PixelAt(frame, 1000, 600)));

    kivo_screencapture_set_excluded_windows(nullptr, 0, false);
    kivo_screencapture_set_private_window(kChat, false);
    // The capture is running, so the first frame after the clear may have been grabbed before the
    // change. Waiting for two makes the latest one a frame begun after it; the later tests repeat
    // this pattern after a change in mid-capture.
    sink.Clear();
    ASSERT_TRUE(sink.WaitFrames(2));
    frame = sink.Latest();
    EXPECT_FALSE(IsBlack(PixelAt(frame, 200, 200)));
    EXPECT_FALSE(IsBlack(PixelAt(frame, 700, 400)));

    // Changing the target needs no restart: the running capture goes from screen size to 420 - 100
    // by 320 - 80.
    ASSERT_NE(kivo_screencapture_set_target_window(kEditor), 0);
    sink.Clear();
    ASSERT_TRUE(sink.WaitFrames(2));
    frame = sink.Latest();
    EXPECT_EQ(frame.format.width, 320);
    EXPECT_EQ(frame.format.height, 240);
    EXPECT_EQ(frame.bytes.size(), 320u * 240u * 4u);
    kivo_screencapture_stop_capture();
}

// Compares all four bytes, alpha included. Both points must lie inside their frames.
bool SamePixel(const Frame& a, int ax, int ay, const Frame& b, int bx, int by) {
    return std::memcmp(PixelAt(a, ax, ay), PixelAt(b, bx, by), 4) == 0;
}

TEST_F(ScreenCaptureTest, ARectangleTargetIsCroppedFromTheDesktopAndBadOnesAreRefused) {
    // The reference for the crops below. The comparisons need it and the region grabs to show the
    // same picture of a pattern that moves, so the capture is started only after the last of them.
    const Frame screen = Grab(1);
    ASSERT_NE(kivo_screencapture_set_target_rect(KivoScreenCaptureRect{100, 50, 420, 230}), 0);
    // A rectangle target reads back as handle 0, the region's; the rectangle itself comes from the
    // call below.
    EXPECT_EQ(kivo_screencapture_fake_target(), 0u);
    KivoScreenCaptureRect rect{};
    ASSERT_TRUE(kivo_screencapture_fake_target_rect(&rect));
    EXPECT_EQ(rect.right, 420);
    Frame region = Grab(0);
    ASSERT_EQ(region.format.width, 320);
    ASSERT_EQ(region.format.height, 180);
    EXPECT_EQ(Grab(1).format.width, KIVO_SCREENCAPTURE_FAKE_SCREEN_WIDTH) << "a screen asked for by name";
    // First, middle and last row, each compared over its full 320 pixels. Region row y is screen
    // row 50 + y, starting at column 100.
    for (int y : {0, 90, 179}) {
        EXPECT_EQ(std::memcmp(PixelAt(region, 0, y), PixelAt(screen, 100, 50 + y), 320 * 4), 0) << y;
    }

    // Past the desktop's edge: black.
    ASSERT_NE(kivo_screencapture_set_target_rect(KivoScreenCaptureRect{1200, 700, 1300, 740}), 0);
    region = Grab(0);
    ASSERT_EQ(region.format.width, 100);
    EXPECT_TRUE(SamePixel(region, 79, 19, screen, 1279, 719));
    EXPECT_TRUE(IsBlack(PixelAt(region, 80, 19)));
    EXPECT_TRUE(IsBlack(PixelAt(region, 10, 20)));

    // No width, right before left, too wide, and a width of 4294967294, which overflows a 32-bit
    // int if right minus left is taken without widening.
    const KivoScreenCaptureRect refused[] = {
        {10, 10, 10, 20}, {50, 50, 40, 60}, {0, 0, 20000, 10}, {-2147483647, 0, 2147483647, 10}};
    for (const KivoScreenCaptureRect& bad : refused) {
        EXPECT_EQ(kivo_screencapture_set_target_rect(bad), 0) << bad.left << "," << bad.right;
    }
    ASSERT_TRUE(kivo_screencapture_fake_target_rect(&rect));
    EXPECT_EQ(rect.left, 1200) << "a refused rectangle leaves the target";

    // The capture thread grabs the rectangle; a screen target replaces it.
    FrameSink sink;
    kivo_screencapture_set_fps(60);
    kivo_screencapture_start_capture();
    // The rectangle was set before the start, so one frame is enough here; the change of target
    // below needs two.
    ASSERT_TRUE(sink.WaitFrames(1));
    EXPECT_EQ(sink.Latest().format.width, 100);
    kivo_screencapture_set_target_screen(1);
    EXPECT_FALSE(kivo_screencapture_fake_target_rect(&rect));
    EXPECT_EQ(kivo_screencapture_fake_target(), 1u);
    sink.Clear();
    ASSERT_TRUE(sink.WaitFrames(2));
    EXPECT_EQ(sink.Latest().format.width, KIVO_SCREENCAPTURE_FAKE_SCREEN_WIDTH);
    kivo_screencapture_stop_capture();
}

TEST_F(ScreenCaptureTest, BlackBarsFitTheTargetIntoTheOutputSizeCentredOnBlack) {
    ScriptTwoWindows();
    ASSERT_NE(kivo_screencapture_set_target_window(kEditor), 0);  // 320 x 240
    // Grabbed while the bars are still off: this is the source picture that the fitted ones are
    // compared with.
    const Frame plain = Grab(kEditor);
    kivo_screencapture_set_black_bar(true);
    EXPECT_TRUE(kivo_screencapture_fake_black_bar());

    // No output size: the smallest 16:9 frame that holds it unscaled.
    Frame boxed = Grab(kEditor);
    // 240 * 16 / 9 = 426.7, rounded up to 427 and then to the even 428. The bars are (428 - 320) /
    // 2 = 54 columns each, so the picture fills columns 54 to 373, and 53 and 374 are the black
    // neighbours probed below.
    ASSERT_EQ(boxed.format.width, 428);
    ASSERT_EQ(boxed.format.height, 240);
    EXPECT_EQ(boxed.format.strides[0], 428 * 4);
    EXPECT_TRUE(IsBlack(PixelAt(boxed, 53, 120)));
    for (int y = 0; y < 240; ++y) {
        ASSERT_EQ(std::memcmp(PixelAt(boxed, 54, y), PixelAt(plain, 0, y), 320 * 4), 0) << y;
    }
    EXPECT_TRUE(IsBlack(PixelAt(boxed, 374, 120)));
    // Wider than 16:9: bars above and below, sides made even.
    ASSERT_NE(kivo_screencapture_set_target_rect(KivoScreenCaptureRect{0, 0, 335, 180}), 0);
    boxed = Grab(0);
    // 335 becomes the even 336. The height comes from 335 * 9 / 16 = 188.4, rounded up to 189 and
    // then to 190.
    EXPECT_EQ(boxed.format.width, 336);
    EXPECT_EQ(boxed.format.height, 190);
    // Between 16:10 and 16:9: bars left and right.
    ASSERT_NE(kivo_screencapture_set_target_rect(KivoScreenCaptureRect{0, 0, 320, 190}), 0);
    boxed = Grab(0);
    // 190 * 16 / 9 = 337.8, rounded up to 338, which is already even.
    EXPECT_EQ(boxed.format.width, 338);
    EXPECT_EQ(boxed.format.height, 190);
    ASSERT_NE(kivo_screencapture_set_target_window(kEditor), 0);

    // The first pair is the size asked for, the second the frame size expected, and the rest is
    // the place and size of the picture inside it. The rows depend on their order: a refused size
    // expects the 640 x 800 left by the row before. For 1280 x 720 the scale is min(1280 / 320,
    // 720 / 240) = 3, giving 960 x 720 with (1280 - 960) / 2 = 160 on each side.
    struct Case {
        int set_width, set_height;
        int width, height;
        int left, top, inner_width, inner_height;
    } cases[] = {
        {1280, 720, 1280, 720, 160, 0, 960, 720},   // taller than 16:9: bars left and right
        {641, 801, 640, 800, 0, 160, 640, 480},     // made even; bars above and below
        {1, 5, 640, 800, 0, 160, 640, 480},         // refused: the size stays
        {0, 360, 640, 800, 0, 160, 640, 480},       // refused
        {16386, 720, 640, 800, 0, 160, 640, 480},   // refused
        {320, 240, 320, 240, 0, 0, 320, 240},       // the target's own size: no bars
    };
    for (const Case& c : cases) {
        kivo_screencapture_set_output_size(c.set_width, c.set_height);
        boxed = Grab(kEditor);
        // The frame size is asserted first so that the pixel lookups below stay inside the frame.
        ASSERT_EQ(boxed.format.width, c.width) << c.set_width;
        ASSERT_EQ(boxed.format.height, c.height) << c.set_width;
        const int middle_x = c.left + c.inner_width / 2;
        const int middle_y = c.top + c.inner_height / 2;
        // Without a left bar, left - 1 would be column -1, outside the frame; the top bar has the
        // same guard.
        if (c.left > 0) {
            EXPECT_TRUE(IsBlack(PixelAt(boxed, c.left - 1, middle_y))) << c.set_width;
        }
        if (c.top > 0) {
            EXPECT_TRUE(IsBlack(PixelAt(boxed, middle_x, c.top - 1))) << c.set_width;
        }
        // Corners and middle of the fitted picture are the target's.
        const int sx = c.inner_width, sy = c.inner_height;
        // The corner and middle points are relative to the fitted picture; left and top are added
        // when the frame is read.
        for (const auto& point : {std::make_pair(0, 0), std::make_pair(sx - 1, sy - 1),
                                  std::make_pair(sx / 2, sy / 2)}) {
            // Maps the centre of a fitted pixel back to the source pixel it falls in, without
            // blending. At width 960, pixel 0 gives 320 / 1920 = 0, pixel 480 gives 961 * 320 /
            // 1920 = 160 and pixel 959 gives 1919 * 320 / 1920 = 319, so the result stays within
            // the source.
            const int from_x = (point.first * 2 + 1) * 320 / (2 * sx);
            const int from_y = (point.second * 2 + 1) * 240 / (2 * sy);
            EXPECT_TRUE(SamePixel(boxed, c.left + point.first, c.top + point.second, plain, from_x, from_y))
                << c.set_width << " at " << point.first << "," << point.second;
        }
    }
    int width = 0, height = 0;
    // The last row's size is still held after the loop; the refused ones left no trace.
    kivo_screencapture_fake_output_size(&width, &height);
    EXPECT_EQ(width, 320);

    // Frames of the capture thread carry the bars too; off, the target's size.
    kivo_screencapture_set_output_size(1280, 720);
    FrameSink sink;
    kivo_screencapture_set_fps(60);
    kivo_screencapture_start_capture();
    ASSERT_TRUE(sink.WaitFrames(1));
    EXPECT_EQ(sink.Latest().format.width, 1280);
    EXPECT_EQ(sink.Latest().bytes.size(), 1280u * 720u * 4u);
    // The output size of 1280 x 720 stays set, but it has no effect once the bars are off: frames
    // return to the window's own 320 x 240.
    kivo_screencapture_set_black_bar(false);
    sink.Clear();
    ASSERT_TRUE(sink.WaitFrames(2));
    EXPECT_EQ(sink.Latest().format.width, 320);
    kivo_screencapture_stop_capture();
}

TEST_F(ScreenCaptureTest, TheExcludedSetAndThePrivateMarksAreReportedApart) {
    // Given in descending order, to show that the set is reported sorted by handle. No desktop is
    // scripted here, so handles that belong to no listed window are kept as well.
    const KivoWindowHandle excluded[] = {0x3003, 0x1001};
    kivo_screencapture_set_excluded_windows(excluded, 2, true);
    kivo_screencapture_set_private_window(0x2002, true);
    KivoWindowHandle listed[4] = {};
    ASSERT_EQ(kivo_screencapture_fake_excluded_windows(listed, 4), 2u);
    EXPECT_EQ(listed[0], 0x1001u);
    EXPECT_EQ(listed[1], 0x3003u);
    // The return value is the full count even when fewer entries fit, so a caller can ask with a
    // null buffer and capacity 0 first, as done below.
    EXPECT_EQ(kivo_screencapture_fake_excluded_windows(listed, 1), 2u) << "the count past the capacity";
    kivo_screencapture_set_excluded_windows(nullptr, 0, false);
    EXPECT_EQ(kivo_screencapture_fake_excluded_windows(nullptr, 0), 0u);
    ASSERT_EQ(kivo_screencapture_fake_private_windows(listed, 4), 1u) << "clearing keeps the marks";
    EXPECT_EQ(listed[0], 0x2002u);

    // Black bars, output size and target rectangle are all given values first, so that the checks
    // after the reset can't pass on state that was never set.
    kivo_screencapture_set_black_bar(true);
    kivo_screencapture_set_output_size(640, 360);
    ASSERT_NE(kivo_screencapture_set_target_rect(KivoScreenCaptureRect{0, 0, 64, 36}), 0);
    kivo_screencapture_fake_reset();
    EXPECT_EQ(kivo_screencapture_fake_private_windows(nullptr, 0), 0u);
    EXPECT_FALSE(kivo_screencapture_fake_black_bar());
    EXPECT_FALSE(kivo_screencapture_fake_target_rect(nullptr));
    // Starts at -1 so that an unwritten output is noticed: the sum would not be 0.
    int width = -1, height = -1;
    kivo_screencapture_fake_output_size(&width, &height);
    EXPECT_EQ(width + height, 0);
}

TEST_F(ScreenCaptureTest, ALostTargetIsReportedOnceAsErrorOne) {
    // Filled on the notification thread and read by the test, hence the mutex. The condition
    // variable wakes the wait below as soon as an error comes.
    struct Errors {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<int> seen;
        std::string thread;
    } errors;
    kivo_screencapture_reg_capture_error_notify(
        [](KivoScreenCaptureCaptureError error, void* user) {
            auto* e = static_cast<Errors*>(user);
            std::lock_guard<std::mutex> lock(e->mutex);
            e->seen.push_back(error);
            e->thread = capture_test::ThreadName();
            e->changed.notify_all();
        },
        &errors);
    ScriptTwoWindows();
    ASSERT_NE(kivo_screencapture_set_target_window(kChat), 0);
    FrameSink sink;
    kivo_screencapture_set_fps(60);
    kivo_screencapture_start_capture();
    ASSERT_TRUE(sink.WaitFrames(1));
    // The screen stays but the window list is now empty, so the running capture loses its target
    // between two ticks.
    kivo_screencapture_fake_script_desktop(1, nullptr, 0);  // the window is gone
    {
        // The lock is held only for this block: the callback needs the same mutex, and the stop
        // and the injected error that follow must not hold it up.
        std::unique_lock<std::mutex> lock(errors.mutex);
        ASSERT_TRUE(errors.changed.wait_for(lock, std::chrono::seconds(30),
                                            [&] { return !errors.seen.empty(); }));
    }
    // Later ticks of the same loss stay silent: an injected error marks the end.
    kivo_screencapture_stop_capture();
    kivo_screencapture_fake_fire_error(4);
    // Cleared before the mutex is taken. A null registration waits for a running callback, and
    // that callback takes this mutex, so the reverse order could deadlock.
    kivo_screencapture_reg_capture_error_notify(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(errors.mutex);
    // Any repeat of error 1 from a later tick would stand before the 4. `thread` is overwritten by
    // each call, so the next check speaks for the last error.
    EXPECT_EQ(errors.seen, (std::vector<int>{1, 4}));
    EXPECT_EQ(errors.thread, "kivo_capture_cb");
}

// Turns each notification into one line of text, so a single comparison checks values and order.
// It has no lock: the test reads the lines only after clearing the slots, and that doesn't return
// while a callback runs.
struct Notes {
    std::vector<std::string> lines;
    static void Status(KivoScreenCaptureWindowStatus status, KivoWindowHandle window,
                       KivoScreenCaptureRect rect, void* user) {
        static_cast<Notes*>(user)->lines.push_back(
            "status " + std::to_string(status) + " " + std::to_string(window) + " " +
            std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
            std::to_string(rect.right) + "," + std::to_string(rect.bottom));
    }
    static void Process(KivoScreenCaptureWindowStatus status, KivoScreenCaptureProcessWindow window,
                        void* user) {
        static_cast<Notes*>(user)->lines.push_back("process " + std::to_string(status) + " " +
                                                   window.process_path + " " + window.window_title +
                                                   " " + std::to_string(window.window));
    }
    static void Thumbnail(KivoThumbnailWindowStatus status, const KivoThumbnailWindowInfo* info,
                          void* user) {
        // A null info is allowed for injected thumbnail notes and is written as "null".
        static_cast<Notes*>(user)->lines.push_back(
            "thumbnail " + std::to_string(status) + " " + (info ? info->title : "null"));
    }
};

TEST_F(ScreenCaptureTest, InjectedNotificationsReachTheirSlotsAsGiven) {
    Notes notes;
    kivo_screencapture_reg_captured_window_status_change_notify(&Notes::Status, &notes);
    kivo_screencapture_reg_capture_process_window_change_notify(&Notes::Process, &notes);
    kivo_windowthumbnail_reg_window_status_change_notify(&Notes::Thumbnail, &notes);
    EXPECT_EQ(kivo_screencapture_fake_registered_count(), 3);

    // Right is less than left on purpose: the rectangle must pass through unchanged, not be put in
    // order or refused. The handle 0xABCD is printed as 43981.
    kivo_screencapture_fake_fire_window_status(8, 0xABCD, KivoScreenCaptureRect{10, 20, 5, 60});
    kivo_screencapture_fake_fire_process_window(2, "/usr/bin/slides", "Deck", 0x77);
    KivoThumbnailWindowInfo info{};
    std::strcpy(info.title, "Board");
    kivo_screencapture_fake_fire_thumbnail_status(3, &info);
    kivo_screencapture_fake_fire_thumbnail_status(1, nullptr);

    kivo_screencapture_reg_captured_window_status_change_notify(nullptr, nullptr);
    kivo_screencapture_reg_capture_process_window_change_notify(nullptr, nullptr);
    kivo_windowthumbnail_reg_window_status_change_notify(nullptr, nullptr);
    EXPECT_EQ(kivo_screencapture_fake_registered_count(), 0);
    kivo_screencapture_fake_fire_window_status(1, 1, KivoScreenCaptureRect{});  // no slot: dropped
    EXPECT_EQ(notes.lines, (std::vector<std::string>{"status 8 43981 10,20,5,60",
                                                     "process 2 /usr/bin/slides Deck 119",
                                                     "thumbnail 3 Board", "thumbnail 1 null"}));
}

// What a registered window's live thumbnail hears, with the thread it ran on.
struct ThumbnailNotes {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> lines;
    std::string thread;
    // Writes "status id title", with " WxH" added when there is a picture. A title change thus
    // reads "4 4097 Editor - notes", and a fresh picture "5 4097 Editor 132x99".
    static void Note(KivoThumbnailWindowStatus status, const KivoThumbnailWindowInfo* info, void* user) {
        auto* notes = static_cast<ThumbnailNotes*>(user);
        std::lock_guard<std::mutex> lock(notes->mutex);
        std::string line = std::to_string(status) + " " + std::to_string(info->thumbnail_id) + " " + info->title;
        if (info->thumbnail) {
            line += " " + std::to_string(info->thumbnail->width) + "x" + std::to_string(info->thumbnail->height);
        }
        notes->lines.push_back(line);
        notes->thread = capture_test::ThreadName();
        notes->changed.notify_all();
    }
    // Matches a whole line, and lines are kept after a match. A note that came before the call
    // therefore counts too, and the order of arrival doesn't matter.
    bool WaitFor(const std::string& line) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        });
    }
    // Waits for `count` lines that begin with `prefix`.
    bool WaitForCount(const std::string& prefix, long count) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] {
            return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
                       return l.rfind(prefix, 0) == 0;
                   }) >= count;
        });
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex);
        lines.clear();
    }
};

TEST_F(ScreenCaptureTest, ARegisteredWindowGetsItsNewTitleAndFreshPicturesEverySecondUntilUnregistered) {
    ScriptTwoWindows();
    ThumbnailNotes notes;
    kivo_windowthumbnail_reg_window_status_change_notify(&ThumbnailNotes::Note, &notes);
    // The callback is in place before the window is registered, so its first note can't be missed.
    ASSERT_TRUE(kivo_windowthumbnail_register(kEditor));
    ASSERT_TRUE(notes.WaitFor("5 4097 Editor 132x99")) << "pictures without a title change";
    {
        // Callbacks go on adding lines from their own thread while the window is registered, so
        // even reading needs the lock.
        std::lock_guard<std::mutex> lock(notes.mutex);
        EXPECT_EQ(std::count(notes.lines.begin(), notes.lines.end(), "4 4097 Editor"), 0);
        EXPECT_EQ(notes.thread, "kivo_capture_cb");
    }

    // Handles and rectangles are the same as before; only the editor's title differs, so a status
    // 4 can come from nothing else.
    const kivo_screencapture_fake_window renamed[] = {{kEditor, "Editor - notes", {100, 80, 420, 320}, true, true},
                                                      {kChat, "Chat", {600, 300, 900, 500}, false, false}};
    kivo_screencapture_fake_script_desktop(1, renamed, 2);
    ASSERT_TRUE(notes.WaitFor("4 4097 Editor - notes"));
    ASSERT_TRUE(notes.WaitFor("5 4097 Editor - notes 132x99"));
    {
        std::lock_guard<std::mutex> lock(notes.mutex);
        // The chat is on the desktop but not registered. The editor's notes awaited above show
        // that notifications were running in the meantime.
        EXPECT_EQ(std::count_if(notes.lines.begin(), notes.lines.end(),
                                [](const std::string& l) { return l.rfind("5 4098", 0) == 0; }),
                  0)
            << "the unregistered window hears nothing";
    }

    // Unregistered, then the chat registered: its notes mark the end of the
    // editor's, which stop.
    EXPECT_TRUE(kivo_windowthumbnail_unregister(kEditor));
    // Cleared after the unregister, not before: an editor note arriving between the two would
    // otherwise stay in the list and fail the check below.
    notes.Clear();
    ASSERT_TRUE(kivo_windowthumbnail_register(kChat));
    // One picture could come from the registration alone; a second shows that they repeat.
    ASSERT_TRUE(notes.WaitForCount("5 4098 Chat", 2)) << "every second";
    {
        std::lock_guard<std::mutex> lock(notes.mutex);
        for (const std::string& line : notes.lines) {
            EXPECT_EQ(line.find("4097"), std::string::npos) << line;
        }
    }
    EXPECT_FALSE(kivo_windowthumbnail_register(0x2000)) << "unknown";
    // `notes` lives on this stack frame and the chat is still registered, so the slot must be
    // empty before the test returns.
    kivo_windowthumbnail_reg_window_status_change_notify(nullptr, nullptr);
}

TEST_F(ScreenCaptureTest, ANullRegistrationReturnsOnlyAfterTheRunningCallback) {
    // `entered` tells that the callback is running, `release` lets it go on, and `returned` is set
    // as its last step. A promise can be set only once, so the callback must run exactly once.
    struct Gate {
        std::promise<void> entered;
        std::promise<void> release;
        std::atomic<bool> returned{false};
    } gate;
    kivo_screencapture_reg_capture_error_notify(
        [](KivoScreenCaptureCaptureError, void* user) {
            auto* g = static_cast<Gate*>(user);
            g->entered.set_value();
            g->release.get_future().wait();
            g->returned = true;
        },
        &gate);
    // Fired from a thread of its own, so this one stays free to open the gate even if the call
    // lasts as long as the callback.
    std::thread firing([] { kivo_screencapture_fake_fire_error(2); });
    gate.entered.get_future().wait();
    // launch::async forces a real thread; a deferred task would not run until get() and the wait
    // below would not report a timeout. The flag is read right after the registration returns,
    // which is the moment under test.
    auto cleared = std::async(std::launch::async, [&] {
        kivo_screencapture_reg_capture_error_notify(nullptr, nullptr);
        return gate.returned.load();
    });
    // Still blocked after 300 ms, with the callback held at the gate.
    EXPECT_EQ(cleared.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    gate.release.set_value();
    EXPECT_TRUE(cleared.get()) << "returned before the callback had";
    // Joined before `gate` goes out of scope; destroying a thread that is still joinable ends the
    // program.
    firing.join();
}

TEST_F(ScreenCaptureTest, ACallbackMayClearItsOwnSlotAndStopTheCapture) {
    struct Self {
        std::promise<void> done;
    } self;
    kivo_screencapture_reg_captured_frame_available_notify(
        [](const unsigned char*, uint32_t, const KivoScreenCaptureVideoCaptureFormat*, uint64_t,
           uint32_t, void* user) {
            // Run inside the callback whose slot it clears, so waiting for a running callback, as
            // another thread has to, would never end here. The empty slot also keeps a second
            // frame from setting the promise twice.
            kivo_screencapture_reg_captured_frame_available_notify(nullptr, nullptr);
            kivo_screencapture_stop_capture();
            // Set last, so that by the time the test wakes the stop has already returned and
            // is_capturing can be checked at once.
            static_cast<Self*>(user)->done.set_value();
        },
        &self);
    kivo_screencapture_start_capture();
    ASSERT_EQ(self.done.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(kivo_screencapture_is_capturing(), 0);
    // A new start after a stop from the capture thread runs again.
    FrameSink sink;
    kivo_screencapture_start_capture();
    EXPECT_TRUE(sink.WaitFrames(1));
    kivo_screencapture_stop_capture();
}

TEST_F(ScreenCaptureTest, EveryCallIsLoggedWithItsArguments) {
    kivo_screencapture_set_fps(90);
    kivo_screencapture_set_fps(0);
    EXPECT_EQ(kivo_screencapture_fake_fps(), 1) << "clamped to 1 to 60";
    const KivoWindowHandle windows[] = {7, 9};
    kivo_screencapture_set_excluded_windows(windows, 2, true);
    kivo_screencapture_set_log_level(4, "/tmp/logs");
    kivo_screencapture_enable_click_animation(true);

    EXPECT_EQ(kivo_screencapture_fake_call_count("kivo_screencapture_set_fps"), 2);
    char args[128];
    // Index 0 is the latest call and 1 the one before it. The log keeps arguments as passed: 90
    // here, not the rate it was clamped to.
    ASSERT_GT(kivo_screencapture_fake_call_args("kivo_screencapture_set_fps", 1, args, sizeof args), 0);
    EXPECT_STREQ(args, "[90]");
    // The handle array is logged as one quoted string with commas, followed by the count and the
    // flag.
    kivo_screencapture_fake_call_args("kivo_screencapture_set_excluded_windows", 0, args, sizeof args);
    EXPECT_STREQ(args, "[\"7,9\",2,true]");
    kivo_screencapture_fake_call_args("kivo_screencapture_set_log_level", 0, args, sizeof args);
    EXPECT_STREQ(args, "[4,\"/tmp/logs\"]");
    // Init did run, in the suite's set-up, but the reset ahead of this test emptied the log; -1
    // means there is no such call.
    EXPECT_EQ(kivo_screencapture_fake_call_args("kivo_screencapture_init", 0, args, sizeof args), -1)
        << "the reset cleared the log";
    // The call was already made above, so the wait is met without waiting.
    EXPECT_TRUE(kivo_screencapture_fake_wait_call_count("kivo_screencapture_enable_click_animation", 1, 0));
}

}  // namespace
