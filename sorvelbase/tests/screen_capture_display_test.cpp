// Real capture: the screen capture service over the capture stand-in on a
// virtual X display of the test's own. A one-colour Qt window shows at its
// place in the frames, at the set rate; excluded, it is black.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "entry/in_room_event.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "services/screen_capture/t_screen_capture_service.h"
#include "support/in_room_fixture.h"
#include "testing/qt_wait.h"

using sorvel::services::TScreenCaptureService;

namespace {

const QRect kPlace(300, 200, 240, 160);
const QColor kColour(40, 200, 90);

// The BGRA pixel of a frame at (x, y).
QColor pixelAt(const TCustomVideoFrame& frame, int x, int y) {
    const unsigned char* p = frame.data.get() + y * frame.param.strides[0] + x * 4;
    return QColor(p[2], p[1], p[0]);
}

class ScreenCaptureDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        kivo_screencapture_fake_use_pattern(false);
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, kColour);
        window.setPalette(palette);
        window.setGeometry(kPlace);
        window.show();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return window.windowHandle()->isExposed(); }));

        service = std::make_unique<TScreenCaptureService>();
        sorvel_test::InRoomFixture::postRoomEvent(service.get(), TInRoomEvent::kEnterRoomResult);
        QObject::connect(service.get(), &TScreenCaptureService::videoFrameReady, service.get(),
                         [this](TCustomVideoFrameSharedPtr frame) { frames.push_back(frame); },
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        service->setCaptureReady(true);
    }
    void TearDown() override {
        if (service) {
            service->setCaptureReady(false);
            service->stopScreenCapture();
        }
        service.reset();
    }
    // Waits for a frame that `holds`, from the frames after this call.
    template <typename Holds>
    TCustomVideoFrameSharedPtr waitForFrame(Holds holds) {
        const size_t from = frames.size();
        TCustomVideoFrameSharedPtr found;
        kivo_testing::waitUntil([&] {
            for (size_t i = from; i < frames.size() && !found; ++i) {
                if (holds(*frames[i]))
                    found = frames[i];
            }
            return found != nullptr;
        });
        return found;
    }

    QWidget window;
    std::unique_ptr<TScreenCaptureService> service;
    std::vector<TCustomVideoFrameSharedPtr> frames;
};

TEST_F(ScreenCaptureDisplayTest, AOneColourWindowShowsAtItsPlaceAtTheSetRateAndExcludedShowsWhatIsBelow) {
    ASSERT_TRUE(kivo_screencapture_fake_has_display());
    const QVector<QVariantMap> screens = service->enumScreenList();
    ASSERT_EQ(screens.size(), 1);
    ASSERT_TRUE(service->setScreenCaptureWindow(screens[0].value("name").toUInt()));
    service->startScreenCapture(10);

    const QPoint inside = kPlace.topLeft() + QPoint(5, 5);
    TCustomVideoFrameSharedPtr shown = waitForFrame([&](const TCustomVideoFrame& frame) {
        return frame.param.width > inside.x() && pixelAt(frame, inside.x(), inside.y()) == kColour;
    });
    ASSERT_TRUE(shown) << "the window never showed in a frame";
    EXPECT_EQ(shown->param.width, 1280);
    EXPECT_EQ(shown->param.height, 1024);
    EXPECT_EQ(shown->param.format, KIVO::STRATA::KivoVideoFrameFormatBGRA32);
    const QPoint last = kPlace.bottomRight();
    EXPECT_EQ(pixelAt(*shown, last.x(), last.y()), kColour);
    EXPECT_NE(pixelAt(*shown, kPlace.left() - 1, inside.y()), kColour);
    EXPECT_NE(pixelAt(*shown, inside.x(), kPlace.bottom() + 1), kColour);

    // 10 a second: on average no closer than the period (a slow grab is
    // made up by the next one, so single gaps may be shorter).
    const size_t from = frames.size();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return frames.size() >= from + 5; }));
    const qint64 span = frames.back()->timestamp - frames[from]->timestamp;
    EXPECT_GE(span, qint64(frames.size() - from - 1) * 90) << span;

    // The window itself as the target: its own size, all its colour.
    ASSERT_TRUE(service->setScreenCaptureWindow(window.winId()));
    TCustomVideoFrameSharedPtr own = waitForFrame(
        [&](const TCustomVideoFrame& frame) { return frame.param.width == kPlace.width(); });
    ASSERT_TRUE(own);
    EXPECT_EQ(own->param.height, kPlace.height());
    EXPECT_EQ(pixelAt(*own, 0, 0), kColour);
    EXPECT_EQ(pixelAt(*own, kPlace.width() - 1, kPlace.height() - 1), kColour);

    // Excluded from the screen's picture: what lies below it shows there.
    service->setScreenCaptureWindow(screens[0].value("name").toUInt());
    service->setExcludedWindow(window.winId(), true);
    TCustomVideoFrameSharedPtr hidden = waitForFrame([&](const TCustomVideoFrame& frame) {
        return frame.param.width == 1280 && pixelAt(frame, inside.x(), inside.y()) != kColour;
    });
    ASSERT_TRUE(hidden) << "the excluded window stayed visible";
    EXPECT_NE(pixelAt(*hidden, last.x(), last.y()), kColour);
    int left = 0;
    for (int y = kPlace.top(); y <= kPlace.bottom(); ++y)
        for (int x = kPlace.left(); x <= kPlace.right(); ++x)
            left += pixelAt(*hidden, x, y) == kColour ? 1 : 0;
    EXPECT_EQ(left, 0);
    for (const QPoint& outside : {QPoint(kPlace.left() - 1, inside.y()), QPoint(inside.x(), kPlace.bottom() + 1),
                                  QPoint(10, 10)})
        EXPECT_EQ(pixelAt(*hidden, outside.x(), outside.y()), pixelAt(*shown, outside.x(), outside.y()))
            << "only the window is left out";

    // The thumbnail picker's list has it, with its place.
    bool listed = false;
    for (const QVariantMap& entry : service->enumThumbnailWindowList())
        listed = listed || entry.value("handle").toULongLong() == window.winId();
    EXPECT_TRUE(listed);
    QRect rect;
    ASSERT_TRUE(service->windowRect(window.winId(), rect));
    EXPECT_EQ(rect, kPlace);
}

// A floating panel that stays on top (as the sharer's self-video does, at
// the screen's top right) over the shared window's corner: the shared
// window's frames are its own colour throughout, the panel left out of the
// share or not.
TEST_F(ScreenCaptureDisplayTest, ASharedWindowReachesTheFramesWholeUnderAFloatingPanel) {
    QWidget panel;
    panel.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    panel.setAutoFillBackground(true);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, QColor(20, 20, 20));
    panel.setPalette(palette);
    panel.setGeometry(kPlace.right() - 100, kPlace.top() - 40, 160, 120);
    panel.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return panel.windowHandle()->isExposed(); }));
    ASSERT_TRUE(service->setScreenCaptureWindow(window.winId()));
    service->startScreenCapture(10);
    const auto whole = [&](const TCustomVideoFrame& frame) {
        if (frame.param.width != kPlace.width() || frame.param.height != kPlace.height())
            return false;
        for (int y = 0; y < kPlace.height(); ++y)
            for (int x = 0; x < kPlace.width(); ++x)
                if (pixelAt(frame, x, y) != kColour)
                    return false;
        return true;
    };
    EXPECT_TRUE(waitForFrame(whole)) << "the panel's corner reached the share";
    service->setExcludedWindow(panel.winId(), true);
    frames.clear();
    EXPECT_TRUE(waitForFrame(whole)) << "the left-out panel's corner reached the share";
}

TEST_F(ScreenCaptureDisplayTest, TheSharedWindowsMoveReachesTheMainThreadAsStatusEight) {
    std::vector<std::tuple<int, WId, QRect>> states;
    QObject::connect(service.get(), &TScreenCaptureService::screenCaptureWindowStateChanged, service.get(),
                     [&](KivoScreenCaptureWindowStatus status, WId handle, QRect rect) {
                         EXPECT_EQ(QThread::currentThread(), qApp->thread());
                         states.emplace_back(status, handle, rect);
                     });
    ASSERT_TRUE(service->setScreenCaptureWindow(window.winId()));
    window.move(kPlace.topLeft() + QPoint(50, 40));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !states.empty(); }));
    EXPECT_EQ(std::get<0>(states.front()), KIVO_CAPTURE_WINDOW_MOVED);
    EXPECT_EQ(std::get<1>(states.front()), window.winId());
    EXPECT_EQ(std::get<2>(states.front()), kPlace.translated(50, 40));
}

}  // namespace
