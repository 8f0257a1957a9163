// The windows of a local screen share on a virtual X display of the test's
// own, as the desktop view manager opens them and as a person meets them:
// clicks reach the windows the pointer is over (the shared region's overlay
// lets them through, the floating bar stays above it), the own windows stay
// out of the shared picture while the local recorder runs beside it, and
// without a compositing manager the count-down and the floating bar show
// only their rounded shapes.
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QWindow>

#include "core_service/kivo_core_service.h"
#include "entry/in_room_event.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_scene/sharing/desktop_windows/t_screen_share_tool_bar_mgr.h"
#include "old_controllers/room_scene/sharing/kivo_desktop_view_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/kivo_screenshot_view.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_selector.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/widget_toolkit/kivo_mac_utils.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_translucency.h"
#include "services/screen_capture/t_screen_capture_service.h"
#include "support/app_services_fixture.h"
#include "support/in_room_fixture.h"
#include "support/kept_shots.h"
#include "support/room_doubles.h"
#include "testing/compositing_manager.h"
#include "testing/qt_wait.h"
#include "testing/screen_colours.h"
#include "testing/x_desktop.h"
#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"
#include "ui/in_room/t_count_down_window.h"

namespace {

using kivo_testing::waitUntil;
using sorvel::services::TScreenCaptureService;

// The pointer of the X server, moved and clicked as a person does.
using Pointer = kivo_testing::XDesktop;

// Where `window` lies among the screen's top-level windows, 0 the lowest;
// -1 when it is not there.
int stackingPlace(const QWidget* window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    int place = -1;
    if (tree != nullptr) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            if (children[i] == static_cast<xcb_window_t>(window->winId()))
                place = i;
        }
    }
    std::free(tree);
    xcb_disconnect(connection);
    return place;
}

// A frameless window of one colour, another program's as far as the share
// is concerned.
class PlainWindow : public QWidget {
  public:
    PlainWindow(const QColor& colour, const QRect& place, Qt::WindowFlags flags = {})
        : QWidget(nullptr, flags | Qt::FramelessWindowHint) {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
        setGeometry(place);
        show();
    }
    bool exposed() const { return windowHandle() != nullptr && windowHandle()->isExposed(); }
};

QRgb dominant(const QRect& area) {
    const QImage picture = kivo_testing::grabScreen(area);
    return kivo_testing::colours(picture, picture.rect()).dominant | 0xff000000u;
}

class ShareWindowsTest : public sorvel_test::AppServicesFixture {
  protected:
    void SetUp() override {
        const std::string missing = kivo_testing::CompositingManager::missing();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        AppServicesFixture::SetUp();
        ASSERT_TRUE(compositor.stop());
        // As the application does.
        kivo_translucency::installFallback();
        kivo_screencapture_fake_use_pattern(false);
        entrance.config.conferenceType = RoomConfig::kConferenceTypeMeeting;
        meeting.addInterface("Sorvel.ITScreenShareToolbarMgr", &toolBars);
        meeting.addInterface("Sorvel.ITAuthorityMgr", &authority);
        ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, &meeting));
        members.member = QSharedPointer<TMemberModel>::create();
        members.member->setId("me");
        sorvel_test::InRoomFixture::postRoomEvent(&toolBars, TInRoomEvent::kEnterRoomResult);
        KivoRoomControllerManager::installFactory();
        KivoCoreService::instance()->initRoomService();
        manager = new KivoDesktopViewManager;
        manager->setSharingScreenAction(&stop);
        manager->setReadyShareAction(&ready);
        manager->setQuitScreenSharingAction(&quit);
    }
    void TearDown() override {
        if (manager != nullptr) {
            manager->closeAllView();
            kivo_testing::drainEvents();
            delete manager;
        }
        kivo_testing::drainEvents();
        TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting);
        AppServicesFixture::TearDown();
    }
    // The region share's overlay as it is once the share runs.
    KivoScreenshotView* shareRegion() {
        manager->popupRegionScreenshotView();
        KivoScreenshotView* overlay = manager->regionOverlay();
        if (overlay == nullptr)
            return nullptr;
        KivoScreenshotSelector* selector = overlay->selectorWidget();
        if (!waitUntil([&] { return selector->isVisible() && overlay->windowHandle()->isExposed(); }))
            return nullptr;
        manager->putRegionScreenshotViewEffect(0);
        return overlay;
    }
    sorvel::inroom::ui::TScreenShareToolBar* showBar() {
        manager->showDesktopToolBar();
        sorvel::inroom::ui::TScreenShareToolBar* bar = toolBars.toolBar();
        if (bar == nullptr || !waitUntil([&] { return bar->windowHandle()->isExposed(); }))
            return nullptr;
        return bar;
    }
    // The share's count-down as the share opens it, the capture of the
    // screen starting right after; null when it did not come up.
    QPointer<sorvel::inroom::ui::TCountDownWindow> openShareCountDown(TScreenCaptureService* capture) {
        manager->setCountDownTickInterval(60000);
        manager->showCountDownWindow();
        QPointer<sorvel::inroom::ui::TCountDownWindow> countDown = manager->shareCountDown();
        if (!countDown)
            return nullptr;
        sorvel_test::InRoomFixture::postRoomEvent(capture, TInRoomEvent::kEnterRoomResult);
        if (!capture->setScreenCaptureWindow(capture->enumScreenList()[0].value("name").toUInt()))
            return nullptr;
        capture->startScreenCapture(10);
        if (!waitUntil([] { return kivo_screencapture_is_capturing() != 0; }) ||
            !waitUntil([&] { return countDown && countDown->windowHandle()->isExposed(); }))
            return nullptr;
        return countDown;
    }
    static QPoint centreOf(const QWidget* widget) {
        return widget->mapToGlobal(widget->rect().center());
    }

    kivo_testing::CompositingManager compositor;
    TApplicationContext meeting;
    sorvel_test::FakeAuthorityMgr authority;
    sorvel::inroom::mgr::TScreenShareToolBarMgr toolBars;
    QAction stop{"stop"};
    QAction ready{"ready"};
    QAction quit{"quit"};
    KivoDesktopViewManager* manager = nullptr;
};

// A student's window beside and under the shared region takes its clicks,
// the floating bar's stop button its own, shown before or after the
// overlay; the selection's handle still resizes the region.
TEST_F(ShareWindowsTest, TheSharedRegionsOverlayPassesClicksToTheWindowsBeneathAndTheBarStaysAbove) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const bool barFirst : {false, true}) {
        SCOPED_TRACE(barFirst ? "the bar shown first (a switch to the region)" : "the overlay first");
        const QColor desk(40, 160, 80);
        PlainWindow student(desk, screen);
        auto* beside = new QPushButton(QStringLiteral("side by side"), &student);
        beside->setGeometry(20, screen.height() - 80, 160, 40);
        auto* within = new QPushButton(QStringLiteral("inside"), &student);
        within->setGeometry(screen.width() / 2 - 80, screen.height() / 2 - 20, 160, 40);
        beside->show();
        within->show();
        ASSERT_TRUE(waitUntil([&] { return student.exposed() && within->isVisible(); }));
        QSignalSpy besideClicked(beside, &QPushButton::clicked);
        QSignalSpy withinClicked(within, &QPushButton::clicked);
        QSignalSpy stopped(&stop, &QAction::triggered);

        sorvel::inroom::ui::TScreenShareToolBar* bar = barFirst ? showBar() : nullptr;
        KivoScreenshotView* overlay = shareRegion();
        ASSERT_NE(overlay, nullptr);
        if (!barFirst)
            bar = showBar();
        ASSERT_NE(bar, nullptr);
        const QRect selected = overlay->selectorWidget()->geometry();
        ASSERT_TRUE(selected.contains(overlay->mapFromGlobal(centreOf(within))));
        // The pointer stays the overlay's on the frame as deep as its
        // handles reach, and on the tool bar.
        const int band = overlay->selectorWidget()->handleMargin() + 1;
        EXPECT_EQ(overlay->inputRegion(),
                  QRegion(selected).subtracted(QRegion(selected.adjusted(band, band, -band, -band))) +
                      overlay->toolBar()->geometry());

        // Unblended, the student's window shows beside and inside the region.
        for (const QPoint& seen : {QPoint(screen.width() - 40, screen.height() / 2), centreOf(within) - QPoint(120, 0)})
            EXPECT_TRUE(waitUntil([&] { return dominant(QRect(seen, QSize(8, 8))) == desk.rgb(); }))
                << "the desk at " << seen.x() << "," << seen.y();
        EXPECT_TRUE(waitUntil([&] { return stackingPlace(bar) > stackingPlace(overlay); }))
            << "the floating bar lies above the overlay";

        Pointer pointer;
        pointer.click(centreOf(beside));
        EXPECT_TRUE(waitUntil([&] { return besideClicked.count() == 1; })) << "beside the region";
        pointer.click(centreOf(within));
        EXPECT_TRUE(waitUntil([&] { return withinClicked.count() == 1; })) << "inside the region";
        pointer.click(centreOf(bar->stopButton()));
        EXPECT_TRUE(waitUntil([&] { return stopped.count() == 1; })) << "the floating bar's stop";

        // The bottom-right handle, dragged out by 60 x 40.
        const QPoint corner = overlay->mapToGlobal(selected.bottomRight() - QPoint(2, 2));
        pointer.drag(corner, corner + QPoint(60, 40));
        EXPECT_TRUE(waitUntil([&] {
            // The grip sits a few pixels inside the corner.
            const QSize now = overlay->selectorWidget()->geometry().size();
            return now.width() >= selected.width() + 55 && now.height() >= selected.height() + 35;
        })) << "the handle resizes the region: " << overlay->selectorWidget()->geometry().width() << "x"
            << overlay->selectorWidget()->geometry().height() << " from " << selected.width() << "x"
            << selected.height();
        EXPECT_EQ(besideClicked.count() + withinClicked.count(), 2);
        sorvel_test::keepShot(kivo_testing::grabScreen(screen), QStringLiteral("shared_region.png"));

        QPointer<KivoScreenshotView> closing(overlay);
        manager->closeAllView();
        ASSERT_TRUE(waitUntil([&] { return closing.isNull() && toolBars.toolBar() == nullptr; }));
    }
}

QColor pixelAt(const TCustomVideoFrame& frame, int x, int y) {
    const unsigned char* p = frame.data.get() + y * frame.param.strides[0] + x * 4;
    return QColor(p[2], p[1], p[0]);
}

// The local recorder the application starts, recording the screen.
class Recorder {
  public:
    Recorder() : m_server(QStringLiteral("application"), QWebSocketServer::NonSecureMode) {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, [this] {
            m_link.reset(m_server.nextPendingConnection());
            QObject::connect(m_link.get(), &QWebSocket::binaryMessageReceived,
                             [this](const QByteArray&) { ++m_messages; });
        });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(KIVO_RECORDER_PROGRAM),
                        {"--savepath=" + m_folder.filePath("share.mp4"), "--mode=0", "--wndhandle=0",
                         "--ipc=", "--screenid=0", QStringLiteral("--port=%1").arg(m_server.serverPort()),
                         "--appversion=1.0.0", "--deviceid=device", "--uploadfilename=", "--zippath=",
                         "--tokenid=room", "--thredshold=0"});
    }
    ~Recorder() {
        m_process.kill();
        m_process.waitForFinished();
    }
    // Its first message is its state once it records (or its error).
    bool recording() const { return m_messages > 0; }

  private:
    QTemporaryDir m_folder;
    QWebSocketServer m_server;
    std::unique_ptr<QWebSocket> m_link;
    QProcess m_process;
    int m_messages = 0;
};

// The share's own windows come up once the screen is captured, as in a
// share; the recorder starts while they are up. The shared frames never
// show them, with or without a compositing manager.
TEST_F(ShareWindowsTest, TheOwnWindowsStayOutOfTheSharedPictureWhileTheRecorderRuns) {
    ASSERT_TRUE(kivo_screencapture_fake_has_display());
    const QColor own(200, 40, 90);
    const QRect place(300, 200, 200, 150);
    for (const bool composited : {false, true}) {
        SCOPED_TRACE(composited ? "with a compositing manager" : "without one");
        if (composited) {
            ASSERT_TRUE(compositor.start());
        }
        auto service = std::make_unique<TScreenCaptureService>();
        sorvel_test::InRoomFixture::postRoomEvent(service.get(), TInRoomEvent::kEnterRoomResult);
        std::vector<TCustomVideoFrameSharedPtr> frames;
        QObject::connect(service.get(), &TScreenCaptureService::videoFrameReady, service.get(),
                         [&](TCustomVideoFrameSharedPtr frame) { frames.push_back(frame); },
                         Qt::QueuedConnection);
        service->setCaptureReady(true);
        ASSERT_TRUE(service->setScreenCaptureWindow(service->enumScreenList()[0].value("name").toUInt()));
        service->startScreenCapture(10);
        ASSERT_TRUE(waitUntil([&] { return frames.size() >= 2; }));

        PlainWindow panel(own, place, Qt::WindowStaysOnTopHint | Qt::Tool);
        KivoMacUtils::setSharingTypeNone(&panel);
        ASSERT_TRUE(waitUntil([&] { return panel.exposed(); }));
        const auto shown = [&](const TCustomVideoFrame& frame) {
            return pixelAt(frame, place.center().x(), place.center().y()) == own;
        };
        const auto framesAfter = [&](size_t count) {
            frames.clear();
            return waitUntil([&] { return frames.size() >= count; });
        };
        ASSERT_TRUE(framesAfter(3));
        EXPECT_FALSE(shown(*frames.back())) << "before the recording";

        {
            Recorder recorder;
            ASSERT_TRUE(waitUntil([&] { return recorder.recording(); }));
            ASSERT_TRUE(framesAfter(10));
            int showing = 0;
            for (const TCustomVideoFrameSharedPtr& frame : frames)
                showing += shown(*frame) ? 1 : 0;
            EXPECT_EQ(showing, 0) << "frames that showed the own window while recording";
            const TCustomVideoFrame& last = *frames.back();
            sorvel_test::keepShot(QImage(last.data.get(), last.param.width, last.param.height,
                                         last.param.strides[0], QImage::Format_RGB32)
                                      .copy(),
                                  QStringLiteral("shared_while_recording.png"));
        }
        ASSERT_TRUE(framesAfter(3));
        EXPECT_FALSE(shown(*frames.back())) << "after the recording";
        service->setCaptureReady(false);
        service->stopScreenCapture();
        service.reset();
        ASSERT_TRUE(compositor.stop());
    }
}

// Unblended, the share's count-down is its dark circle over what lies
// beneath, and the floating bar shows its rounded parts and nothing round
// them: no box in the window's own colour, light or dark.
TEST_F(ShareWindowsTest, UnblendedTheCountDownAndTheFloatingBarShowOnlyTheirShapes) {
    const QColor under(40, 160, 80);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    PlainWindow backdrop(under, screen);
    ASSERT_TRUE(waitUntil([&] { return backdrop.exposed(); }));
    ASSERT_FALSE(kivo_translucency::compositingActive());
    // The picker, a translucent window over the screen's middle, closes as
    // the count-down opens.
    auto* picker = new KivoShareThumbnailNSWindow(nullptr, 2);
    picker->move(screen.center() - QPoint(picker->width() / 2, picker->height() / 2));
    picker->show();
    ASSERT_TRUE(waitUntil([&] { return picker->windowHandle()->isExposed(); }));
    picker->close();
    auto room = std::make_unique<PlainWindow>(QColor(30, 30, 30), screen.adjusted(100, 100, -100, -100));
    ASSERT_TRUE(waitUntil([&] { return room->exposed(); }));
    TScreenCaptureService capture;
    QPointer<sorvel::inroom::ui::TCountDownWindow> countDown = openShareCountDown(&capture);
    ASSERT_TRUE(countDown);
    // The room window goes out of the way as the count-down runs.
    room->hide();
    const QRect circle = countDown->frameGeometry();
    EXPECT_EQ(circle.size(), QSize(270, 270));
    const QRect digit(circle.center() - QPoint(50, 50), QSize(100, 100));
    EXPECT_TRUE(waitUntil([&] {
        const QImage picture = kivo_testing::grabScreen(digit);
        const kivo_testing::Colours inside = kivo_testing::colours(picture, picture.rect());
        return qGray(inside.dominant) < 60 && inside.contrast > 150;
    })) << "the dark circle with its light digit";
    for (const QPoint& corner : {circle.topLeft(), circle.topRight() - QPoint(15, 0),
                                 circle.bottomLeft() - QPoint(0, 15), circle.bottomRight() - QPoint(15, 15),
                                 screen.topLeft(), screen.bottomRight() - QPoint(15, 15)})
        EXPECT_EQ(QColor(dominant(QRect(corner, QSize(16, 16)))).name().toStdString(), under.name().toStdString())
            << "at " << corner.x() << "," << corner.y();
    sorvel_test::keepShot(kivo_testing::grabScreen(screen), QStringLiteral("unblended_share_count_down.png"));
    manager->closeCountDownWindow();

    sorvel::inroom::ui::TScreenShareToolBar* bar = showBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dominant(QRect(centreOf(bar->stopButton()), QSize(4, 4))) != under.rgb(); }));
    const QRect frame = bar->frameGeometry();
    // The bar's corners, the gap between the tool row and the button row,
    // and the ends of the stop button's pill.
    const QWidget* stopButton = bar->stopButton();
    const QPoint stopLeft = stopButton->mapToGlobal(QPoint(0, 0));
    const QPoint stopRight = stopButton->mapToGlobal(QPoint(stopButton->width() - 3, 0));
    const QPoint gap(frame.center().x(), bar->toolBar()->mapToGlobal(QPoint(0, 0)).y() - 5);
    for (const QPoint& clear : {frame.topLeft(), frame.topRight() - QPoint(2, 0), frame.bottomLeft() - QPoint(0, 2),
                                frame.bottomRight() - QPoint(2, 2), stopLeft, stopRight, gap})
        EXPECT_EQ(QColor(dominant(QRect(clear, QSize(3, 3)))).name().toStdString(), under.name().toStdString())
            << "at " << clear.x() << "," << clear.y();
    sorvel_test::keepShot(kivo_testing::grabScreen(frame.adjusted(-20, -20, 20, 20)),
                          QStringLiteral("unblended_floating_bar.png"));
    capture.stopScreenCapture();
}

// On a bare desktop (a dark X root, nothing else shown) the share's
// count-down still shows its circle: its edge stands out from the desktop
// round it, with or without a compositing manager.
TEST_F(ShareWindowsTest, OnABareDesktopTheCountDownShowsItsCircle) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const bool composited : {false, true}) {
        SCOPED_TRACE(composited ? "with a compositing manager" : "without one");
        if (composited) {
            ASSERT_TRUE(compositor.start());
        }
        ASSERT_EQ(kivo_translucency::compositingActive(), composited);
        TScreenCaptureService capture;
        QPointer<sorvel::inroom::ui::TCountDownWindow> countDown = openShareCountDown(&capture);
        ASSERT_TRUE(countDown);
        const QRect circle = countDown->frameGeometry();
        const int radius = circle.width() / 2;
        const QPoint centre = circle.topLeft() + QPoint(radius, radius);
        // Its edge on four sides, a few pixels in, and the desktop just past it.
        const auto edgeShows = [&] {
            for (const QPoint& way : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QRgb edge = dominant(QRect(centre + way * (radius - 3), QSize(1, 1)));
                const QRgb desktop = dominant(QRect(centre + way * (radius + 12), QSize(1, 1)));
                if (std::abs(qGray(edge) - qGray(desktop)) < 25)
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(waitUntil(edgeShows)) << "the circle's edge against the desktop";
        sorvel_test::keepShot(kivo_testing::grabScreen(screen),
                              composited ? QStringLiteral("bare_desktop_count_down_blended.png")
                                         : QStringLiteral("bare_desktop_count_down_unblended.png"));
        manager->closeCountDownWindow();
        capture.stopScreenCapture();
        kivo_testing::drainEvents();
        ASSERT_TRUE(compositor.stop());
    }
}

}  // namespace
