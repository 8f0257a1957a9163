// The screen capture service over the capture stand-in's generated screen:
// what it hands the library, how the library's records become Qt values,
// frames behind the ready flag, callbacks following the room, and a
// destruction while a callback runs.
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include <QDateTime>
#include <QSignalSpy>
#include <QThread>

#include "entry/in_room_event.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "services/screen_capture/t_screen_capture_service.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using sorvel::services::TScreenCaptureService;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// The room test reads this registration's arguments and the destruction test waits on its call
// count. A filled slot is logged as [true,true], a cleared one as [null,null].
constexpr const char* kFrameRegistration = "kivo_screencapture_reg_captured_frame_available_notify";
// The call log prints handles in decimal, so 0x1001 appears there as 4097 and 0x1002 as 4098.
constexpr WId kEditor = 0x1001;
constexpr WId kChat = 0x1002;

// Arguments of a recorded call, counted back from the latest: 0 is the last call, 1 the one before
// it. A negative answer becomes "none", so an expectation on a call that is not in the log fails
// with a readable word instead of an empty string.
std::string lastArgs(const char* function, int back = 0) {
    char args[512] = {};
    if (kivo_screencapture_fake_call_args(function, back, args, sizeof args) < 0)
        return "none";
    return args;
}

int calls(const char* function) {
    return kivo_screencapture_fake_call_count(function);
}

// Frames of the service as its receivers get them: queued to the main thread.
struct FrameReceiver : QObject {
    // The lambda runs in the receiver's thread once its event loop turns. A test must therefore
    // drain or wait before it reads the frames; right after a frame is fired the list still lacks
    // it.
    explicit FrameReceiver(TScreenCaptureService* service) {
        connect(service, &TScreenCaptureService::videoFrameReady, this,
                [this](TCustomVideoFrameSharedPtr frame) {
                    frames.push_back(frame);
                    // The flag is only ever and-ed, so one frame delivered on another thread
                    // leaves it false for the rest of the test.
                    onMainThread = onMainThread && QThread::currentThread() == thread();
                },
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    std::vector<TCustomVideoFrameSharedPtr> frames;
    bool onMainThread = true;
};

class ScreenCaptureServiceTest : public ::testing::Test {
  protected:
    // The fake is reset before the service is built, so the calls the constructor makes are still
    // in the log when a test counts them. The ready flag starts off; a test that wants frames
    // turns it on itself.
    void SetUp() override {
        kivo_screencapture_fake_use_pattern(true);
        kivo_screencapture_fake_reset();
        service = std::make_unique<TScreenCaptureService>();
        service->setCaptureReady(false);
    }
    // The service goes first because its destruction still calls the library. The reset after it
    // then wipes those calls and whatever desktop the test scripted.
    void TearDown() override {
        service.reset();
        kivo_screencapture_fake_reset();
    }
    void post(int type) { sorvel_test::InRoomFixture::postRoomEvent(service.get(), type); }
    // One screen and two windows. The rectangles hold left, top, right and bottom, so the editor
    // is 420 - 100 = 320 wide and 320 - 80 = 240 high. Chat, with both flags off, is the one
    // listed later without icon and image.
    void scriptWindows() {
        const kivo_screencapture_fake_window windows[] = {
            {static_cast<KivoWindowHandle>(kEditor), "Editor", {100, 80, 420, 320}, true, true},
            {static_cast<KivoWindowHandle>(kChat), "Chat", {600, 300, 900, 500}, false, false},
        };
        kivo_screencapture_fake_script_desktop(1, windows, 2);
    }
    // Each frame is 4 x 2 with 16 bytes a row, which makes the 32 bytes the frame test passes. The
    // other strides 1, 2 and 3 differ from each other so that a swapped or dropped entry shows.
    // The format is a local, gone when this returns, so a queued receiver can only see copied
    // values.
    static void fireFrame(const std::vector<unsigned char>& bytes, int pixelFormat) {
        const KivoScreenCaptureVideoCaptureFormat format{4, 2, {16, 1, 2, 3}, 90, pixelFormat};
        kivo_screencapture_fake_fire_frame(bytes.data(), static_cast<uint32_t>(bytes.size()), &format);
    }

    std::unique_ptr<TScreenCaptureService> service;
};

// Four callbacks follow the room and the thumbnail callback follows its own connect and
// disconnect. The filled slot count tells the two groups apart: 4 is the room alone, 1 the
// thumbnail alone.
TEST_F(ScreenCaptureServiceTest, ConstructionOpensTheLibraryAndRoomEventsMoveTheFourCallbacks) {
    EXPECT_EQ(calls("kivo_screencapture_set_log_level"), 1);
    const std::string logLevel = lastArgs("kivo_screencapture_set_log_level");
    // rfind with position 0 can match only at the start, so this is a prefix check. The directory
    // in the middle depends on the machine; just the level and the end of the path are compared.
    EXPECT_EQ(logLevel.rfind("[4,\"", 0), 0u) << logLevel;
    EXPECT_NE(logLevel.find("/logs\"]"), std::string::npos) << logLevel;
    EXPECT_EQ(calls("kivo_screencapture_init"), 1);
    EXPECT_EQ(kivo_screencapture_fake_registered_count(), 0) << "nothing before the room";

    // The steps run on one service, so each count also depends on the step before. A kick leaves
    // the four filled by the reconnection alone, leaving the room clears them, and the attend
    // result does not fill them again.
    struct Step {
        int event;
        int filled;
    } steps[] = {{TInRoomEvent::kEnterRoomResult, 4},    {TInRoomEvent::kDisconnected, 0},
                 {TInRoomEvent::kTemporaryReconnected, 4}, {TInRoomEvent::kKickedOut, 4},
                 {TInRoomEvent::kLeaveRoom, 0},           {TInRoomEvent::kAttendResult, 0}};
    for (const Step& step : steps) {
        post(step.event);
        EXPECT_EQ(kivo_screencapture_fake_registered_count(), step.filled) << step.event;
    }
    EXPECT_EQ(lastArgs(kFrameRegistration), "[null,null]");
    // The last two registrations are the fill of the reconnection and the clear of leaving. Had
    // kAttendResult cleared once more, the call before the last would read [null,null] too.
    EXPECT_EQ(lastArgs(kFrameRegistration, 1), "[true,true]");

    // The thumbnail callback follows its own calls only.
    service->connectThumbnailStatusChange();
    EXPECT_EQ(kivo_screencapture_fake_registered_count(), 1);
    post(TInRoomEvent::kDisconnected);
    EXPECT_EQ(kivo_screencapture_fake_registered_count(), 1);
    service->disconnectThumbnailStatusChange();
    EXPECT_EQ(kivo_screencapture_fake_registered_count(), 0);

    post(TInRoomEvent::kEnterRoomResult);
    service->connectThumbnailStatusChange();
    // Both groups are filled here, four by the room and one by the thumbnail connection, so zero
    // afterwards shows that the destructor clears each of them. TearDown then resets an already
    // empty pointer, which does nothing.
    service.reset();
    EXPECT_EQ(kivo_screencapture_fake_registered_count(), 0) << "destruction clears all five";
    EXPECT_EQ(calls("kivo_screencapture_uninit"), 1);
}

TEST_F(ScreenCaptureServiceTest, FramesPassOnlyWhileReadyCopiedOnTheMainThreadWithTheEngineFormat) {
    post(TInRoomEvent::kEnterRoomResult);
    FrameReceiver receiver(service.get());
    LogCapture log;
    std::vector<unsigned char> bytes(32);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i);
    fireFrame(bytes, KIVO_CAPTURE_PIXEL_BGRA);
    // Delivery is queued, so the list would be empty at this point even for a frame that passed.
    // Only after the drain does an empty list prove that the frame was dropped.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(receiver.frames.empty()) << "not ready yet";
    EXPECT_EQ(log.countAnywhere("screen capture counter"), 0) << "dropped frames are not counted";

    service->setCaptureReady(true);
    EXPECT_EQ(log.countAnywhere("capture ready: true"), 1);
    // Library pixel formats beside the engine formats they become. 100 maps to NV12 just as 2
    // does, while 0, 6 and -1 fall to Unknown. An unknown format does not drop the frame: all nine
    // cases are expected to arrive.
    struct Case {
        int pixelFormat;
        KIVO::STRATA::KivoVideoFrameFormat engine;
    } cases[] = {{0, KIVO::STRATA::KivoVideoFrameFormatUnknown}, {1, KIVO::STRATA::KivoVideoFrameFormatI420},
                 {2, KIVO::STRATA::KivoVideoFrameFormatNV12},    {3, KIVO::STRATA::KivoVideoFrameFormatNV21},
                 {4, KIVO::STRATA::KivoVideoFrameFormatBGRA32},  {5, KIVO::STRATA::KivoVideoFrameFormatRGBA32},
                 {6, KIVO::STRATA::KivoVideoFrameFormatUnknown}, {100, KIVO::STRATA::KivoVideoFrameFormatNV12},
                 {-1, KIVO::STRATA::KivoVideoFrameFormatUnknown}};
    // Taken before the first frame and again after the drain, the two times bracket each
    // timestamp, whether the service stamps a frame in the callback or later.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    for (const Case& c : cases)
        fireFrame(bytes, c.pixelFormat);
    // The frames are still queued when the first byte changes. Reading 0 from data[0] below
    // therefore shows that the bytes were copied during the callback and not at delivery.
    bytes[0] = 0xEE;  // the library's buffer is its own again
    ASSERT_TRUE(kivo_testing::drainQueued());
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    ASSERT_EQ(receiver.frames.size(), std::size(cases));
    EXPECT_TRUE(receiver.onMainThread);
    // Counted over the process' life (each test runs in its own): one line in 30.
    EXPECT_EQ(log.countAnywhere("screen capture counter:  0"), 1);
    // Nine frames are too few for a second line. That the single line carries 0 also shows that
    // the frame dropped earlier did not use up a count.
    EXPECT_EQ(log.countAnywhere("screen capture counter:"), 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TCustomVideoFrame& frame = *receiver.frames[i];
        EXPECT_EQ(frame.param.format, cases[i].engine) << cases[i].pixelFormat;
        EXPECT_EQ(frame.length, 32u);
        EXPECT_EQ(frame.data[0], 0);
        EXPECT_EQ(frame.data[31], 31);
        EXPECT_EQ(frame.param.width, 4);
        EXPECT_EQ(frame.param.height, 2);
        EXPECT_EQ(frame.param.rotation, 90);
        // The strides 1, 2 and 3 make no sense for a 4 x 2 picture, so finding them here means
        // that the service passes the library's values on and does not work them out from the
        // width.
        EXPECT_EQ(std::vector<int>(frame.param.strides, frame.param.strides + 4),
                  (std::vector<int>{16, 1, 2, 3}));
        EXPECT_GE(frame.timestamp, before);
        EXPECT_LE(frame.timestamp, after);
    }
    // Both frames are alive here, so different addresses mean that each has a buffer of its own.
    // With a shared one, a later frame would overwrite pixels a receiver still holds.
    EXPECT_NE(receiver.frames[0]->data.get(), receiver.frames[1]->data.get());

    // A null pointer: two warnings saying which, no frame; the stop keeps the flag.
    const KivoScreenCaptureVideoCaptureFormat format{4, 2, {16, 0, 0, 0}, 0, 4};
    kivo_screencapture_fake_fire_frame(nullptr, 0, &format);
    kivo_screencapture_fake_fire_frame(bytes.data(), 32, nullptr);
    // Each of the four texts is expected exactly once, so the two calls must print opposite values
    // for both fields. A warning that mixed up the pointers would show one text twice and another
    // not at all.
    EXPECT_EQ(log.count(LogChannel::kWarn, "callback data is empty:  true"), 1);
    EXPECT_EQ(log.count(LogChannel::kWarn, "callback data is empty:  false"), 1);
    EXPECT_EQ(log.count(LogChannel::kWarn, "callback video_frame_format: false"), 1);
    EXPECT_EQ(log.count(LogChannel::kWarn, "callback video_frame_format: true"), 1);
    service->stopScreenCapture();
    fireFrame(bytes, 4);
    service->setCaptureReady(false);
    fireFrame(bytes, 4);
    ASSERT_TRUE(kivo_testing::drainQueued());
    // Only one of the last two frames arrives, giving 9 + 1 = 10. The one after the stop passes
    // because the ready flag is still on; the one after setCaptureReady(false) is dropped, and the
    // two null calls added nothing.
    EXPECT_EQ(receiver.frames.size(), std::size(cases) + 1);
}

TEST_F(ScreenCaptureServiceTest, TheGeneratedScreenReachesReceiversAtTheSetRate) {
    post(TInRoomEvent::kEnterRoomResult);
    FrameReceiver receiver(service.get());
    service->setCaptureReady(true);
    ASSERT_TRUE(service->setScreenCaptureWindow(1));
    service->startScreenCapture(25);
    EXPECT_EQ(lastArgs("kivo_screencapture_set_fps"), "[25]");
    EXPECT_TRUE(service->isScreenCapture());
    // Frames come through the event loop at the library's pace, so the test waits for a condition
    // and not for a fixed time. Three of them show a running stream, where one could be a single
    // first picture.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return receiver.frames.size() >= 3; }));
    const TCustomVideoFrame& frame = *receiver.frames.back();
    EXPECT_EQ(frame.param.format, KIVO::STRATA::KivoVideoFrameFormatBGRA32);
    EXPECT_EQ(frame.param.width, KIVO_SCREENCAPTURE_FAKE_SCREEN_WIDTH);
    EXPECT_EQ(frame.length, static_cast<uint32_t>(frame.param.strides[0] * frame.param.height));
    // The hue is computed back from the copied pixels using the frame's own width, height and
    // stride, and compared with the hue belonging to the screen's name, give or take 1. Pixels
    // copied with a wrong stride or length would be caught here.
    EXPECT_NEAR(kivo_screencapture_fake_frame_hue(frame.data.get(), frame.param.width,
                                                  frame.param.height, frame.param.strides[0]),
                kivo_strata_fake_stream_hue(KIVO_SCREENCAPTURE_FAKE_SCREEN_NAME), 1);
    service->setScreenCaptureFps(7);
    EXPECT_EQ(kivo_screencapture_fake_fps(), 7);

    // Created only now, so the counts below cover the black bar calls and the stop, not the start
    // or the rate change. The black bar line with false comes from the stop, since the test itself
    // only sets true.
    LogCapture log;
    service->setScreenCaptureBlackBar(true);
    EXPECT_TRUE(service->screenCaptureBlackBar());
    service->stopScreenCapture();
    EXPECT_FALSE(service->isScreenCapture());
    EXPECT_FALSE(service->screenCaptureBlackBar());
    EXPECT_EQ(log.countAnywhere("set screen capture stream black bar: false"), 1);
    EXPECT_EQ(log.countAnywhere("ENTRY"), 1);
}

TEST_F(ScreenCaptureServiceTest, WindowsReachTheLibraryAsTheirLow32Bits) {
    scriptWindows();
    // 5 * 2^32 + 4097 = 21474840577, a handle that is the editor only in its low 32 bits. The
    // shift needs a 64-bit WId.
    const WId wide = (WId(0x5) << 32) | kEditor;
    EXPECT_TRUE(service->setScreenCaptureWindow(wide));
    EXPECT_EQ(lastArgs("kivo_screencapture_set_target_window"), "[4097]");
    EXPECT_EQ(kivo_screencapture_fake_target(), static_cast<KivoWindowHandle>(kEditor));
    EXPECT_FALSE(service->setScreenCaptureWindow(0x2000));

    LogCapture log;
    // A zero handle is turned away before both the log line and the library call, so neither count
    // moves.
    service->setExcludedWindow(0, true);
    EXPECT_EQ(calls("kivo_screencapture_set_excluded_windows"), 0);
    EXPECT_EQ(log.countAnywhere("excluded window handle"), 0);
    service->setExcludedWindow(wide, true);
    EXPECT_EQ(lastArgs("kivo_screencapture_set_excluded_windows"), "[\"4097\",1,true]");
    // The log keeps the full 64-bit handle although the library got 4097, so a line in the log can
    // differ from what the library received.
    EXPECT_EQ(log.countAnywhere("excluded window handle:  21474840577 , exclude: true"), 1);
    service->setExcludedWindow(kChat, false);
    EXPECT_EQ(lastArgs("kivo_screencapture_set_excluded_windows"), "[\"4098\",1,false]");
    // Clearing is a call of its own form, a null list with a count of 0, and not one call for each
    // window excluded before.
    service->clearAllExcludedWindow();
    EXPECT_EQ(lastArgs("kivo_screencapture_set_excluded_windows"), "[null,0,false]");

    // The window is registered under the wide handle and unregistered under the plain 0x1001. Both
    // reach the library as 4097, so they name the same window there. The cases run in order, with
    // the unregistration last.
    struct Case {
        const char* function;
        bool answer;
        std::function<bool()> call;
    } cases[] = {
        {"kivo_windowthumbnail_register", true, [&] { return service->registerThumbnailWindow(wide); }},
        {"kivo_windowthumbnail_show_source_window", true,
         [&] { return service->showSourceThumbnailWindow(wide, 1); }},
        {"kivo_windowthumbnail_window_checkStatus", true, [&] { return service->isEnableScreenShare(wide); }},
        {"kivo_windowthumbnail_unregister", true, [&] { return service->unRegisterThumbnailWindow(0x1001); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.answer) << c.function;
        EXPECT_EQ(lastArgs(c.function).rfind("[4097", 0), 0u) << c.function << lastArgs(c.function);
    }
    // Switching the window's answer in the library shows that the true in the table above came
    // from there and is not a constant of the service.
    kivo_screencapture_fake_set_window_shareable(static_cast<KivoWindowHandle>(kEditor), false);
    EXPECT_FALSE(service->isEnableScreenShare(kEditor));

    // The rectangle starts with other values, so the success case must overwrite it. Edges 100,
    // 80, 420, 320 become position 100, 80 and size 320 x 240.
    QRect rect(1, 2, 3, 4);
    EXPECT_TRUE(service->windowRect(wide, rect));
    EXPECT_EQ(rect, QRect(100, 80, 320, 240));
    rect = QRect(1, 2, 3, 4);
    EXPECT_FALSE(service->windowRect(0x2000, rect));
    EXPECT_EQ(rect, QRect(1, 2, 3, 4)) << "a failed lookup leaves it";

    service->setScreenCaptureScreen(3);
    EXPECT_EQ(lastArgs("kivo_screencapture_set_target_screen"), "[3]");
    service->setScreenCaptureClickedAnimation(true);
    EXPECT_EQ(lastArgs("kivo_screencapture_enable_click_animation"), "[true]");
    service->setThumbnailWindowFindWindowsAsync(true);
    EXPECT_EQ(lastArgs("kivo_windowthumbnail_find_windows_async"), "[true]");
    // The log is emptied so that the zero below speaks of the two calls after it alone: neither
    // the window mode nor the cover exclusion sets a target or an excluded window.
    kivo_screencapture_fake_clear_call_log();
    EXPECT_FALSE(service->setScreenCaptureWindowMode(KIVO_CAPTURE_WINDOW_MODE_PROCESS));
    service->setCoverExcludedWindow(kChat, true);
    EXPECT_EQ(calls("kivo_screencapture_set_target_window") + calls("kivo_screencapture_set_excluded_windows"), 0);
    EXPECT_FALSE(service->getcurrentFrame());
}

TEST_F(ScreenCaptureServiceTest, ARegionBlackBarsAndTheirSizeReachTheLibrary) {
    LogCapture log;
    service->setScreenCaptureRect(QRect(10, 20, 300, 200));
    // The library's right and bottom lie one past the last pixel: 10 + 300 = 310 and 20 + 200 =
    // 220. QRect::right() and bottom() would give 309 and 219 and lose a column and a row.
    EXPECT_EQ(lastArgs("kivo_screencapture_set_target_rect"), "[10,20,310,220]");
    KivoScreenCaptureRect rect{};
    ASSERT_TRUE(kivo_screencapture_fake_target_rect(&rect));
    // Zero width, a null rectangle, and corners in reverse order, whose width is 10 - 50 + 1 =
    // -39. Each one is logged as refused and leaves the earlier region in place.
    for (const QRect& bad : {QRect(5, 5, 0, 10), QRect(), QRect(QPoint(50, 50), QPoint(10, 10))}) {
        service->setScreenCaptureRect(bad);
        EXPECT_EQ(lastArgs("kivo_screencapture_set_target_rect").front(), '[');
    }
    EXPECT_EQ(log.countAnywhere("capture region refused"), 3);
    ASSERT_TRUE(kivo_screencapture_fake_target_rect(&rect));
    EXPECT_EQ(rect.bottom, 220) << "the region stays";

    service->setScreenCaptureBlackBar(true);
    EXPECT_TRUE(kivo_screencapture_fake_black_bar());
    service->setScreenCaptureOutputSize(QSize(1280, 720));
    int width = 0, height = 0;
    kivo_screencapture_fake_output_size(&width, &height);
    EXPECT_EQ(QSize(width, height), QSize(1280, 720));
    // A default QSize is -1 by -1. The library must end up with 0 by 0, not with negative sizes.
    service->setScreenCaptureOutputSize(QSize());
    kivo_screencapture_fake_output_size(&width, &height);
    EXPECT_EQ(QSize(width, height), QSize(0, 0));
    // No capture was started in this test, so the stop has to end the bars even when nothing is
    // running.
    service->stopScreenCapture();
    EXPECT_FALSE(kivo_screencapture_fake_black_bar()) << "a stop ends the bars";
}

TEST_F(ScreenCaptureServiceTest, ListsBecomeMapsThatOutliveTheLibrarysList) {
    scriptWindows();
    const QVector<QVariantMap> screens = service->enumScreenList();
    ASSERT_EQ(screens.size(), 1);
    EXPECT_EQ(screens[0].value("name").toUInt(), 1u);
    EXPECT_EQ(screens[0].value("is_primary").toInt(), 1);
    EXPECT_EQ(screens[0].value("index").toUInt(), 0u);
    EXPECT_EQ(calls("kivo_screencapture_free_screen_list"), 1);

    const QVector<QVariantMap> list = service->enumThumbnailWindowList();
    EXPECT_EQ(lastArgs("kivo_windowthumbnail_free_windows"), "[true,4]");
    // One screen, then the region entry, then the two scripted windows in their order. The indexes
    // below rely on it.
    ASSERT_EQ(list.size(), 4);
    EXPECT_TRUE(list[0].value("isScreen").toBool());
    EXPECT_EQ(list[0].value("window_title").toString(), QStringLiteral("desk 1"));
    EXPECT_EQ(list[1].value("thumbnail_id").toUInt(), 0u) << "the region";
    EXPECT_EQ(list[1].value("handle").toULongLong(), 0u);
    EXPECT_FALSE(list[1].value("isScreen").toBool());
    const QVariantMap& editor = list[2];
    EXPECT_EQ(editor.value("thumbnail_id").toUInt(), 0x1001u);
    // The stored type is checked by itself because toULongLong() would also convert a narrower
    // integer and hide a handle stored too small.
    EXPECT_EQ(editor.value("handle").userType(), QMetaType::ULongLong);
    EXPECT_EQ(editor.value("handle").toULongLong(), 0x1001u);
    EXPECT_EQ(editor.value("window_title").toString(), QStringLiteral("Editor"));
    EXPECT_FALSE(editor.value("isScreen").toBool());
    EXPECT_FALSE(editor.value("isSDKRender").toBool());
    const QVariantMap icon = editor.value("icon_bits").toMap();
    EXPECT_EQ(icon.value("width").toInt(), 32);
    EXPECT_EQ(icon.value("format").toInt(), KIVO_THUMBNAIL_FORMAT_RGBA);
    EXPECT_EQ(icon.value("len").toUInt(), 32u * 32u * 4u);
    EXPECT_EQ(icon.value("bits").toByteArray().size(), 32 * 32 * 4);
    EXPECT_EQ(editor.value("image_bits").toMap().value("height").toInt(), 99);
    EXPECT_FALSE(list[3].contains("icon_bits")) << "no icon, no key";
    EXPECT_FALSE(list[3].contains("image_bits"));

    // With no screens and no windows the library hands out null lists. The log is cleared first,
    // or the frees made for the full lists above would be counted.
    kivo_screencapture_fake_script_desktop(0, nullptr, 0);
    kivo_screencapture_fake_clear_call_log();
    EXPECT_TRUE(service->enumScreenList().isEmpty());
    EXPECT_TRUE(service->enumThumbnailWindowList().isEmpty());
    EXPECT_EQ(calls("kivo_screencapture_free_screen_list") + calls("kivo_windowthumbnail_free_windows"), 0)
        << "a null list is not freed";
}

TEST_F(ScreenCaptureServiceTest, NotificationsBecomeSignalsAndBadRecordsStayInBounds) {
    post(TInRoomEvent::kEnterRoomResult);
    QSignalSpy errors(service.get(), &TScreenCaptureService::screenCaptureWindowError);
    QSignalSpy states(service.get(), &TScreenCaptureService::screenCaptureWindowStateChanged);
    QSignalSpy processes(service.get(), &TScreenCaptureService::screenProcessWindowChanged);
    QSignalSpy thumbnails(service.get(), &TScreenCaptureService::thumbnailStatusChanged);

    // Of the six codes only 1, 3 and 5 come out as signals. 0 and the values outside the range, 6
    // and -1, are dropped.
    for (int error : {0, 1, 3, 5, 6, -1})
        kivo_screencapture_fake_fire_error(error);
    // The right edge 5 lies left of 10, so 5 - 10 = -5 is turned into a width of 5 while the left
    // edge stays 10. The height is 60 - 20 = 40.
    kivo_screencapture_fake_fire_window_status(8, 0xFFFFFFF0u, KivoScreenCaptureRect{10, 20, 5, 60});
    kivo_screencapture_fake_fire_process_window(2, "/usr/bin/slides", "Deck", 0x77);

    KivoThumbnailWindowInfo info{};
    info.thumbnail_id = 9;
    info.window = 0x99;
    // With the field full and no terminator, a conversion that looks for a NUL would read on into
    // the next members. It has to stop at the field's size, hence the 256 characters expected
    // below.
    std::memset(info.title, 'A', sizeof info.title);  // no NUL inside the field
    info.is_sdk_render = true;
    unsigned char pixels[16] = {};
    // The array behind the image has 16 bytes, so copying the claimed 4096 would read far past it.
    // The copy is limited by the dimensions: 2 x 2 x 4 = 16.
    KivoThumbnailImage image{2, 2, 1, 4096, pixels};  // claims more than 2 x 2 x 4
    info.thumbnail = &image;
    kivo_screencapture_fake_fire_thumbnail_status(2, &info);  // not connected: nothing
    service->connectThumbnailStatusChange();
    kivo_screencapture_fake_fire_thumbnail_status(2, &info);
    kivo_screencapture_fake_fire_thumbnail_status(1, nullptr);
    ASSERT_TRUE(kivo_testing::drainQueued());

    ASSERT_EQ(errors.size(), 3);
    EXPECT_EQ(errors[0][0].toInt(), 1);
    EXPECT_EQ(errors[2][0].toInt(), 5);
    ASSERT_EQ(states.size(), 1);
    EXPECT_EQ(states[0][0].value<KivoScreenCaptureWindowStatus>(), KIVO_CAPTURE_WINDOW_MOVED);
    // The handle has its top bit set. Widened through a signed type it would become
    // 0xFFFFFFFFFFFFFFF0 and no longer match.
    EXPECT_EQ(states[0][1].value<WId>(), WId(0xFFFFFFF0u));
    EXPECT_EQ(states[0][2].toRect(), QRect(10, 20, 5, 40)) << "right left of left: a positive width";
    ASSERT_EQ(processes.size(), 1);
    const QVariantMap process = processes[0][1].toMap();
    EXPECT_EQ(process.value("process_path").toString(), QStringLiteral("/usr/bin/slides"));
    EXPECT_EQ(process.value("window_title").toString(), QStringLiteral("Deck"));
    EXPECT_EQ(process.value("handle").toULongLong(), 0x77u);
    ASSERT_EQ(thumbnails.size(), 2);
    const QVariantMap thumbnail = thumbnails[0][1].toMap();
    EXPECT_EQ(thumbnails[0][0].toInt(), 2);
    EXPECT_EQ(thumbnail.value("window_title").toString().size(), 256);
    EXPECT_TRUE(thumbnail.value("isSDKRender").toBool());
    EXPECT_EQ(thumbnail.value("image_bits").toMap().value("len").toUInt(), 16u);
    EXPECT_EQ(thumbnail.value("image_bits").toMap().value("bits").toByteArray().size(), 16);
    EXPECT_TRUE(thumbnails[1][1].toMap().isEmpty()) << "a null entry gives an empty map";

    // While disconnected nothing comes through.
    post(TInRoomEvent::kDisconnected);
    kivo_screencapture_fake_fire_error(2);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(errors.size(), 3);
}

// A receiver on the library's thread still runs when the service goes: the
// destruction waits for it, so what it touches is alive (memcheck reads this).
TEST_F(ScreenCaptureServiceTest, DestructionWaitsForACallbackInFlight) {
    // The order is forced by two promises. The callback reports that it is inside the receiver,
    // the destruction starts, and only when that has asked to clear the frame slot is the callback
    // let go.
    post(TInRoomEvent::kEnterRoomResult);
    service->setCaptureReady(true);
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The lambda needs this raw pointer: unique_ptr::reset() empties the pointer before it
    // deletes, so service.get() would already be null inside the callback.
    TScreenCaptureService* raw = service.get();
    // Starts as true so that the false expected at the end can only come from the read inside the
    // callback.
    bool blackBarSeen = true;
    // The direct connection runs the lambda on the firing thread, within the library's callback.
    // Queued, it would wait for the main thread's event loop and no callback would be in flight.
    QObject::connect(raw, &TScreenCaptureService::videoFrameReady, raw,
                     [&, raw](TCustomVideoFrameSharedPtr) {
                         entered.set_value();
                         released.wait();
                         blackBarSeen = raw->screenCaptureBlackBar();
                     },
                     Qt::DirectConnection);
    const int registrations = calls(kFrameRegistration);
    // The callback blocks until it is released, so it needs a thread of its own. Fired on the main
    // thread it would never return to start the destruction.
    std::thread firing([] {
        const unsigned char bytes[4] = {};
        const KivoScreenCaptureVideoCaptureFormat format{1, 1, {4, 0, 0, 0}, 0, 4};
        kivo_screencapture_fake_fire_frame(bytes, 4, &format);
    });
    // Without this wait the destruction could clear the slot before the frame enters, and then
    // nothing would be left to wait for.
    entered.get_future().wait();
    // Released once the destruction has asked to clear the frame slot.
    std::thread releasing([&] {
        // The count was taken before the destruction, so the next registration call is its clear.
        // Releasing earlier could let the callback finish first, and the test would pass without
        // the destructor having waited.
        kivo_screencapture_fake_wait_call_count(kFrameRegistration, registrations + 1, 30000);
        release.set_value();
    });
    service.reset();
    // Both joins come before blackBarSeen is read, since the firing thread writes it. They are
    // also required because destroying a joinable std::thread ends the process.
    firing.join();
    releasing.join();
    EXPECT_FALSE(blackBarSeen);
    EXPECT_EQ(kivo_screencapture_fake_registered_count(), 0);
}

}  // namespace
