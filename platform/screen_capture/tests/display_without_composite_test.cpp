// The stand-in on an X display without the Composite extension (an Xvfb of
// the test's own): left-out windows are black, but only inside their X
// shapes, so the live region overlay (full screen, shaped to its frame)
// keeps the region it surrounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen_capture/kivo_screen_capture.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/screen_capture/tests/capture_test_support.h"
#include "testing/virtual_x_server.h"
#include "testing/x11/test_window.h"

using capture_test::Frame;
using capture_test::Grab;
using capture_test::IsBlack;
using capture_test::PixelAt;

namespace {

// One X server and one library session serve the whole suite: the server starts first, DISPLAY
// then points at it, and only after that is the library initialised. Teardown runs the other way
// round, so the library shuts down while its display still exists.
class DisplayWithoutCompositeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<kivo::testing::VirtualXServer>(
            std::vector<std::string>{"1280x1024x24"}, std::vector<std::string>{"Composite"});
        // A failed assertion returns from here, leaving DISPLAY and the library untouched.
        ASSERT_TRUE(server_->started()) << server_->error();
        setenv("DISPLAY", server_->display().c_str(), 1);
        kivo_screencapture_fake_use_pattern(false);
        kivo_screencapture_init();
    }
    static void TearDownTestSuite() {
        kivo_screencapture_uninit();
        server_.reset();
    }
    void TearDown() override { kivo_screencapture_fake_reset(); }

    static std::unique_ptr<kivo::testing::VirtualXServer> server_;
};

std::unique_ptr<kivo::testing::VirtualXServer> DisplayWithoutCompositeTest::server_;

TEST_F(DisplayWithoutCompositeTest, LeftOutWindowsAreBlackInsideTheirShapesOnly) {
    ASSERT_TRUE(kivo_screencapture_fake_has_display());
    kivo::testing::TestWindow shared("FF0000", "share-me", "320x240+200+150");
    ASSERT_NE(shared.window(), 0u);
    // Taken before the bar and the overlay exist, as the reference for both comparisons below.
    const Frame desktop = Grab(1);
    kivo::testing::TestWindow bar("13AB57", "floating bar", "100x40+600+20");
    kivo::testing::TestWindow overlay("0A84FE", "overlay", "1280x1024+0+0");
    // The hole spans x 104 to 495 and y 104 to 395, so part of the red window (x from 200, y 150
    // to 389) shows through it.
    ASSERT_TRUE(overlay.Command("hole 104 104 392 292"));
    ASSERT_TRUE(bar.Command("raise"));
    const KivoWindowHandle excluded = bar.window();
    kivo_screencapture_set_excluded_windows(&excluded, 1, true);
    kivo_screencapture_set_private_window(overlay.window(), true);

    const Frame screen = Grab(1);
    EXPECT_TRUE(IsBlack(PixelAt(screen, 650, 40))) << "the bar";
    EXPECT_TRUE(IsBlack(PixelAt(screen, 101, 300))) << "the overlay's frame";
    EXPECT_TRUE(IsBlack(PixelAt(screen, 1000, 900))) << "the overlay beyond its frame";
    // Row by row over the hole only: 392 pixels of 4 bytes from x = 104 stop just before the
    // overlay's right side.
    for (int y = 104; y < 396; ++y) {
        ASSERT_EQ(std::memcmp(PixelAt(screen, 104, y), PixelAt(desktop, 104, y), 392 * 4), 0) << y;
    }

    // Right and bottom are exclusive: 496 - 104 = 392 wide, 396 - 104 = 292 high, exactly the
    // hole.
    ASSERT_NE(kivo_screencapture_set_target_rect(KivoScreenCaptureRect{104, 104, 496, 396}), 0);
    const Frame region = Grab(0);
    ASSERT_EQ(region.format.width, 392);
    for (int y = 0; y < 292; ++y) {
        // Region row 0 is desktop row 104, and row 291 is 395.
        ASSERT_EQ(std::memcmp(PixelAt(region, 0, y), PixelAt(desktop, 104, 104 + y), 392 * 4), 0) << y;
    }
}

}  // namespace
