// The local screen share's state machine over real capture: the room of the
// real libraries around the machine (sharing_screen_machine.h) with the
// capture stand-in reading a virtual X display of the test's own (with
// Composite, no window manager). What a share sends is what the auxiliary
// stream is given; what the screen shows is read off the X server.
#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>

#include <vector>

#include "common/wordings/kivo_wordings.h"
#include "gateway/sharing_screen_machine.h"
#include "support/kept_shots.h"
#include "support/scoped_wordings.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_controller.h"
#include "old_controllers/room_scene/sharing/desktop_windows/t_screen_share_tool_bar_mgr.h"
#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"
#include "testing/screen_colours.h"
#include "testing/x11/test_window.h"

namespace {

using namespace sorvel_test;

constexpr int kWait = 60000;
// Right of and below the room window (800 x 600 at the origin).
const QRect kRedPlace(900, 600, 320, 240);
constexpr QRgb kRed = 0xffff0000u;
constexpr QRgb kBlack = 0xff000000u;

// A frame's BGRA bytes as an image (alpha ignored).
QImage imageOf(const TCustomVideoFrame& frame) {
    return QImage(frame.data.get(), frame.param.width, frame.param.height, frame.param.strides[0],
                  QImage::Format_RGB32)
        .copy();
}

QRgb rgbAt(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xff000000u; }

// One frame of `target` as the capture thread grabs it (excluded windows
// left out).
QImage grabbed(KivoWindowHandle target) {
    KivoScreenCaptureVideoCaptureFormat format{};
    std::vector<unsigned char> bytes(size_t(4) * 4096 * 4096);
    if (!kivo_screencapture_fake_grab(target, bytes.data(), uint32_t(bytes.size()), &format))
        return QImage();
    return QImage(bytes.data(), int(format.width), int(format.height), int(format.strides[0]),
                  QImage::Format_RGB32)
        .copy();
}

// How many pixels of `area` differ between the two pictures (area in their
// coordinates); the whole of them for an empty area.
int differing(const QImage& a, const QImage& b, QRect area = QRect()) {
    if (a.size() != b.size())
        return -1;
    area = area.isEmpty() ? a.rect() : area.intersected(a.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += rgbAt(a, x, y) != rgbAt(b, x, y) ? 1 : 0;
    return count;
}

class SharingScreenDisplayTest : public SharingScreenMachineTest {
  protected:
    SharingScreenDisplayTest() { onGeneratedScreen = false; }
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        SharingScreenMachineTest::SetUp();
        world.entrance->config.screenShareResolution = QSize(4096, 2160);
        // Its frames and window reports come once the room is entered.
        world.postRoomEvent(capture.get(), TInRoomEvent::kEnterRoomResult);
    }

    // The share of `choose`'s target running and handed to the screen share
    // manager as the room's current share (the room's share manager does).
    void shareAndSend(const std::function<void()>& choose,
                      const std::function<void()>& whileCounting = {}) {
        ASSERT_NO_FATAL_FAILURE(shareTarget(choose, "s1", whileCounting));
        owner->update(shares.queryShareModel("s1"));
        ASSERT_TRUE(owner->isCurrentMemberSharingScreen());
    }
    // The next frame given to the auxiliary stream from now on.
    TCustomVideoFrameSharedPtr nextFrame() {
        const int from = streams.frames.size();
        if (!kivo_testing::waitUntil([&] { return streams.frames.size() > from; }, kWait))
            return nullptr;
        return streams.frames.back();
    }

    kivo::testing::TestWindow red{"FF0000", "share-me", "320x240+900+600"};
};

// The window's pictures fill the table's size for 320 x 240 (640 x 360),
// scaled to 480 x 360 between black bars; its border follows it 4 px around
// its frame once it has stopped moving; unmapped, the share ends and says
// why.
TEST_F(SharingScreenDisplayTest, ASharedWindowIsSentLetterboxedFollowedByItsBorderAndItsUnmapEndsTheShare) {
    ASSERT_NE(red.window(), 0u);
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareAndSend([this] {
        machine()->onTryStartScreenSharing();
        chooseWindow(red.window(), "share-me");
    }));
    EXPECT_EQ(kivo_screencapture_fake_target(), KivoWindowHandle(red.window()));
    const KIVO::STRATA::KivoVideoConfig config = machine()->getPlayParam();
    EXPECT_EQ(QSize(config.encodeWidth, config.encodeHeight), QSize(640, 360));

    // The window's pixels as the server has them (its first frames may come
    // before it is painted).
    TCustomVideoFrameSharedPtr frame;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        frame = streams.frames.isEmpty() ? nullptr : streams.frames.back();
        return frame && frame->param.width == 640 && rgbAt(imageOf(*frame), 320, 180) == kRed;
    }, kWait)) << "no red picture reached the auxiliary stream; delivered "
               << kivo_screencapture_fake_frames_delivered() << ", given " << streams.frames.size();
    const QImage picture = imageOf(*frame);
    ASSERT_EQ(picture.size(), QSize(640, 360));
    for (const QPoint& inside : {QPoint(82, 2), QPoint(320, 180), QPoint(557, 357)})
        EXPECT_EQ(rgbAt(picture, inside.x(), inside.y()), kRed) << inside.x() << "," << inside.y();
    for (const QPoint& bar : {QPoint(0, 0), QPoint(77, 180), QPoint(562, 180), QPoint(639, 359)})
        EXPECT_EQ(rgbAt(picture, bar.x(), bar.y()), kBlack) << bar.x() << "," << bar.y();

    EXPECT_TRUE(kivo_testing::waitUntil([] { return border() == QRect(896, 596, 328, 248); }, kWait));
    ASSERT_TRUE(red.Command("move 860 700"));
    EXPECT_TRUE(kivo_testing::waitUntil([] { return border() == QRect(856, 696, 328, 248); }, kWait))
        << "the border at the moved frame";

    modules().script(kClose, reply(0));
    ASSERT_TRUE(red.Command("unmap"));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return lastState() == "PendingStopShare"; }, kWait));
    closeInTheRoom("s1");
    ASSERT_TRUE(reaches("NotShared"));
    EXPECT_EQ(tipDialogs, QStringList({KivoWordings::m_your_share_window_is_close}));
}

// The windows a screen share puts on the desktop are on the screen but out
// of its frames: where they are, the frames show what lies under them, the
// same as a grab before any of them was there.
// In each language the windows' texts change their sizes.
class SharingScreenWindowsTest : public SharingScreenDisplayTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(SharingScreenWindowsTest, AreLeftOutOfAScreensFramesWhichShowWhatIsUnderThem) {
    ASSERT_NE(red.window(), 0u);
    ScopedWordings language(GetParam());
    ASSERT_TRUE(language.loaded());
    sorvel::inroom::mgr::TScreenShareToolBarMgr toolBars;
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface("Sorvel.ITScreenShareToolbarMgr", &toolBars);
    world.postRoomEvent(&toolBars, TInRoomEvent::kEnterRoomResult);
    enterRoom();
    QImage before;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        before = grabbed(1);
        return before.size() == QSize(1280, 1024) &&
               rgbAt(before, kRedPlace.center().x(), kRedPlace.center().y()) == kRed;
    }, kWait));

    // On the screen: it differs there from the picture without it.
    const auto onScreen = [&before](QWidget* window) {
        return exposed(window) &&
               kivo_testing::waitUntil([&] {
                   const QRect area = window->frameGeometry();
                   return differing(kivo_testing::grabScreen(area), before.copy(area)) > 0;
               }, kWait);
    };
    const auto counting = [&] {
        QWidget* countDown = views()->shareCountDown().data();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return exposed(countDown); }, kWait));
        ASSERT_TRUE(onScreen(countDown));
        EXPECT_EQ(differing(grabbed(1), before), 0) << "the count-down is in the picture";
    };
    ASSERT_NO_FATAL_FAILURE(shareAndSend([this] { chooseScreen(); }, counting));

    auto* videos = KivoRoomControllerManager::current()->query<KivoDesktopVideoController>(false);
    ASSERT_TRUE(videos);
    QList<QPair<const char*, QWidget*>> windows = {{"floating tool bar", toolBars.toolBar()},
                                                   {"video window", videos->mainView(false)}};
    ASSERT_TRUE(views()->screenBorder());
    for (QWidget* edge : views()->screenBorder()->edges())
        windows.append({"an edge of the screen border", edge});
    ASSERT_EQ(windows.size(), 6);
    for (const auto& window : windows) {
        SCOPED_TRACE(window.first);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return exposed(window.second); }, kWait));
        EXPECT_TRUE(onScreen(window.second));
    }
    EXPECT_EQ(rgbAt(kivo_testing::grabScreen(kRedPlace), kRedPlace.width() / 2, kRedPlace.height() / 2),
              kRed)
        << "the border leaves the screen inside it visible";

    // Frames grabbed after every window was shown.
    const TCustomVideoFrameSharedPtr first = nextFrame();
    const TCustomVideoFrameSharedPtr frame = nextFrame();
    ASSERT_TRUE(first && frame) << "no frames reached the auxiliary stream";
    const QImage picture = imageOf(*frame);
    EXPECT_EQ(picture.size(), before.size()) << "a screen is sent as it is";
    for (const auto& window : windows)
        EXPECT_EQ(differing(picture, before, window.second->frameGeometry()), 0) << window.first;
    EXPECT_EQ(differing(picture, before), 0) << "nothing else changed";
    keepShot(kivo_testing::grabScreen(QRect(0, 0, 1280, 1024)),
             QStringLiteral("sharing_screen_display_screen_%1.png").arg(GetParam()));
    keepShot(picture, QStringLiteral("sharing_screen_display_frame_%1.png").arg(GetParam()));

    machine()->onRoomDisconnect(1, false);
    ASSERT_EQ(lastState(), "NotShared");
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->removeInterface("Sorvel.ITScreenShareToolbarMgr");
}

INSTANTIATE_TEST_SUITE_P(Languages, SharingScreenWindowsTest, ::testing::Values("en", "zh_CN"));

// A region is cropped from the screen as it is, the overlay around it (its
// frame in "#0a84fe") left out.
TEST_F(SharingScreenDisplayTest, ARegionsFramesAreTheScreensPixelsOfItsRectangleWithoutTheOverlay) {
    ASSERT_NE(red.window(), 0u);
    enterRoom();
    QImage before;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        before = grabbed(1);
        return !before.isNull() && rgbAt(before, kRedPlace.center().x(), kRedPlace.center().y()) == kRed;
    }, kWait));
    // The room window's corner, the red window and the bare root; 640 x 360
    // stays 640 x 360 through the table.
    const QRect region(600, 520, 640, 360);
    ASSERT_NO_FATAL_FAILURE(shareAndSend([&] {
        machine()->onTryStartScreenSharing();
        emit views()->thumbnailSelectFinished(RoomService::kScreenSharingTypeRegion, {});
        ASSERT_NO_FATAL_FAILURE(selectRegion(region));
        ASSERT_TRUE(regionStartAction(machine()));
        regionStartAction(machine())->trigger();
    }));
    KivoScreenCaptureRect target{};
    ASSERT_TRUE(kivo_screencapture_fake_target_rect(&target));
    EXPECT_EQ(QRect(target.left, target.top, target.right - target.left, target.bottom - target.top), region);

    // The overlay's frame is on the screen around the region.
    const QRect around = region.adjusted(-3, -3, 3, 3);
    int framePixels = 0;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        const QImage screen = kivo_testing::grabScreen(around);
        framePixels = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                framePixels += rgbAt(screen, x, y) == 0xff0a84feu ? 1 : 0;
        return framePixels > 0;
    }, kWait)) << "no frame on the screen";

    nextFrame();
    const TCustomVideoFrameSharedPtr frame = nextFrame();
    ASSERT_TRUE(frame);
    const QImage picture = imageOf(*frame);
    ASSERT_EQ(picture.size(), region.size());
    EXPECT_EQ(differing(picture, before.copy(region)), 0);
    int blue = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            blue += rgbAt(picture, x, y) == 0xff0a84feu ? 1 : 0;
    EXPECT_EQ(blue, 0);

    machine()->onRoomDisconnect(1, false);
    ASSERT_EQ(lastState(), "NotShared");
}

}  // namespace
