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

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QWindow>

#include "core_service/kivo_core_service.h"
#include "managers/in_room/ui/chat_frame/t_chat_popup_ui_mgr.h"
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
#include "support/compositing_fixture.h"
#include "support/in_room_fixture.h"
#include "support/kept_shots.h"
#include "support/room_doubles.h"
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

class ShareWindowsTest : public sorvel_test::CompositingFixture {
  protected:
    void SetUp() override {
        CompositingFixture::SetUp();
        if (setUpStopped())
            return;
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

// While a region is shared, the floating bar's 聊天 opens the pop-up chat
// clear of the region and of the bar, on the screen; the button follows
// the window whether the window's own close or the button closes it.
TEST_F(ShareWindowsTest, TheBarsChatOpensClearOfTheSharedRegionAndItsButtonFollowsTheWindow) {
    sorvel::inroom::mgr::TChatPopupUIMgr chat;
    meeting.addInterface("Sorvel.ITChatPopupUIMgr", &chat);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    KivoScreenshotView* overlay = shareRegion();
    ASSERT_NE(overlay, nullptr);
    sorvel::inroom::ui::TScreenShareToolBar* bar = showBar();
    ASSERT_NE(bar, nullptr);
    QToolButton* talk = bar->toCentralToolButton(QStringLiteral("talk"));
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(talk->isVisible());
    // A region over the screen's top left, with room beside it.
    QWidget* selector = overlay->selectorWidget();
    selector->setGeometry(QRect(screen.topLeft() + QPoint(20, 120), QSize(500, 360)));
    const QRect region(selector->mapToGlobal(QPoint(0, 0)), selector->size());

    Pointer pointer;
    const struct {
        const char* name;
        std::function<void()> close;
    } closings[] = {
        {"by its own close", [&] { chat.onHidePopupChat(); }},
        {"by the bar's button", [&] { pointer.click(centreOf(talk)); }},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        pointer.click(centreOf(talk));
        QWidget* window = chat.getView();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible() && window->windowHandle()->isExposed(); }));
        EXPECT_TRUE(talk->isChecked());
        const QRect place = window->frameGeometry();
        EXPECT_FALSE(place.intersects(region)) << "at " << place.x() << "," << place.y() << " in the region at "
                                               << region.x() << "," << region.y();
        EXPECT_FALSE(place.intersects(bar->frameGeometry()));
        EXPECT_TRUE(screen.contains(place));
        sorvel_test::keepShot(kivo_testing::grabScreen(screen), QStringLiteral("chat_beside_shared_region.png"));
        // Out of the shared picture wherever it is moved.
        KivoWindowHandle left[16] = {};
        const uint32_t count = kivo_screencapture_fake_private_windows(left, 16);
        EXPECT_NE(std::find(left, left + count, static_cast<KivoWindowHandle>(window->winId())), left + count);
        closing.close();
        ASSERT_TRUE(waitUntil([&] { return window->isHidden(); }));
        EXPECT_FALSE(talk->isChecked());
    }

    // A bar made while the pop-up is open (the share moved to another
    // target) shows it open.
    pointer.click(centreOf(talk));
    ASSERT_TRUE(waitUntil([&] { return chat.getView()->isVisible(); }));
    manager->closeDesktopToolBar();
    bar = showBar();
    ASSERT_NE(bar, nullptr);
    QToolButton* again = bar->toCentralToolButton(QStringLiteral("talk"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isChecked());
    chat.hideView();
    EXPECT_FALSE(again->isChecked());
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

int countColour(const TCustomVideoFrame& frame, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < frame.param.height; ++y) {
        for (int x = 0; x < frame.param.width; ++x)
            count += pixelAt(frame, x, y) == colour ? 1 : 0;
    }
    return count;
}

// Top-level windows the capture marks as its own background, on the screen.
int captureBackgrounds() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char name[] = "_KIVO_CAPTURE_UNDER";
    xcb_intern_atom_reply_t* mark =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    int found = 0;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (mark != nullptr && mark->atom != XCB_ATOM_NONE && tree != nullptr) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, children[i], mark->atom, XCB_ATOM_ANY, 0, 0),
                nullptr);
            found += property != nullptr && property->type != XCB_NONE ? 1 : 0;
            std::free(property);
        }
    }
    std::free(tree);
    std::free(mark);
    xcb_disconnect(connection);
    return found;
}

// A wallpaper as desktops set one for compositing managers: a pixmap of
// one colour over the screen, named by the root's _XROOTPMAP_ID; gone
// with the object.
class Wallpaper {
  public:
    explicit Wallpaper(const QColor& colour) : m_connection(xcb_connect(nullptr, nullptr)) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_pixmap = xcb_generate_id(m_connection);
        xcb_create_pixmap(m_connection, screen->root_depth, m_pixmap, m_root, screen->width_in_pixels,
                          screen->height_in_pixels);
        const xcb_gcontext_t paint = xcb_generate_id(m_connection);
        const uint32_t pixel = colour.rgb() & 0xffffffu;
        xcb_create_gc(m_connection, paint, m_pixmap, XCB_GC_FOREGROUND, &pixel);
        const xcb_rectangle_t all{0, 0, screen->width_in_pixels, screen->height_in_pixels};
        xcb_poly_fill_rectangle(m_connection, m_pixmap, paint, 1, &all);
        xcb_free_gc(m_connection, paint);
        const char name[] = "_XROOTPMAP_ID";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        m_atom = atom != nullptr ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(atom);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_atom, XCB_ATOM_PIXMAP, 32, 1, &m_pixmap);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~Wallpaper() {
        xcb_delete_property(m_connection, m_root, m_atom);
        xcb_free_pixmap(m_connection, m_pixmap);
        // Carried out before the disconnect, which drops what was not sent:
        // the root would keep naming the freed pixmap, which a later
        // compositing manager cannot draw.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        xcb_disconnect(m_connection);
    }

  private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_pixmap_t m_pixmap = 0;
    xcb_atom_t m_atom = XCB_ATOM_NONE;
};

// The desktop of one round, blended or not: blended, a compositing manager
// runs over a wallpaper of one colour (kept in `wallpaper`). False when the
// manager did not come up.
bool setDesktop(bool composited, kivo_testing::CompositingManager* compositor,
                std::unique_ptr<Wallpaper>* wallpaper) {
    if (!composited)
        return true;
    *wallpaper = std::make_unique<Wallpaper>(QColor(50, 80, 120));
    return compositor->start();
}

// The frames of a capture service, kept as they come.
struct SharedFrames {
    explicit SharedFrames(TScreenCaptureService* service) {
        QObject::connect(service, &TScreenCaptureService::videoFrameReady, service,
                         [this](TCustomVideoFrameSharedPtr frame) { frames.push_back(frame); },
                         Qt::QueuedConnection);
    }
    // True once `count` frames came after the call.
    bool next(size_t count) {
        frames.clear();
        return waitUntil([&] { return frames.size() >= count; });
    }
    std::vector<TCustomVideoFrameSharedPtr> frames;
};

// A region share from its start (the overlay with its frame and its
// 退出 / 开始共享 bar over a room window that then goes) to its end, then a
// share of the whole screen, with and without a compositing manager: the
// region's frames hold neither the overlay's frame nor the gone window,
// nothing of the share stays on the desktop after it, and the next share
// sends the desktop as it is.
TEST_F(ShareWindowsTest, ARegionShareLeavesNoPictureOfItselfOnTheDesktopOrInLaterShares) {
    ASSERT_TRUE(kivo_screencapture_fake_has_display());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QColor frameColour("#0a84fe");
    const QColor roomColour(200, 40, 90);
    for (const bool composited : {false, true}) {
        SCOPED_TRACE(composited ? "with a compositing manager" : "without one");
        // Blended, the desktop shows the wallpaper the compositing manager is given.
        std::unique_ptr<Wallpaper> wallpaper;
        ASSERT_TRUE(setDesktop(composited, &compositor, &wallpaper));
        // A place of the desktop that nothing covers at any time.
        const QRect bare(screen.bottomRight() - QPoint(40, 40), QSize(16, 16));
        auto room = std::make_unique<PlainWindow>(roomColour, QRect(300, 320, 400, 300));
        ASSERT_TRUE(waitUntil([&] { return room->exposed(); }));

        manager->popupRegionScreenshotView();
        QPointer<KivoScreenshotView> overlay = manager->regionOverlay();
        ASSERT_TRUE(overlay);
        ASSERT_TRUE(waitUntil([&] {
            return overlay->selectorWidget()->isVisible() && overlay->windowHandle()->isExposed();
        }));
        const QRect region = overlay->selectedArea();
        const QRect toolBar(overlay->toolBar()->mapToGlobal(QPoint(0, 0)), overlay->toolBar()->size());
        ASSERT_TRUE(region.contains(QRect(300, 320, 400, 300))) << "the room window lies in the region";

        // 开始共享: the capture starts while the bar still offers it.
        auto service = std::make_unique<TScreenCaptureService>();
        sorvel_test::InRoomFixture::postRoomEvent(service.get(), TInRoomEvent::kEnterRoomResult);
        SharedFrames shared(service.get());
        service->setCaptureReady(true);
        service->setScreenCaptureRect(region);
        service->startScreenCapture(10);
        ASSERT_TRUE(shared.next(2));
        manager->putRegionScreenshotViewEffect(0);
        room->hide();
        ASSERT_TRUE(shared.next(3));
        const TCustomVideoFrame& seen = *shared.frames.back();
        EXPECT_EQ(seen.param.width, region.width());
        EXPECT_EQ(countColour(seen, frameColour), 0) << "the selection's frame in the region's picture";
        EXPECT_EQ(countColour(seen, roomColour), 0) << "the gone room window in the region's picture";
        EXPECT_EQ(pixelAt(seen, 480 - region.x(), 460 - region.y()).rgb(), dominant(bare))
            << "the desktop where the room window was, as the screen shows it";
        sorvel_test::keepShot(QImage(seen.data.get(), seen.param.width, seen.param.height, seen.param.strides[0],
                                     QImage::Format_RGB32)
                                  .copy(),
                              composited ? QStringLiteral("shared_region_blended.png")
                                         : QStringLiteral("shared_region_unblended.png"));

        // 结束共享.
        service->stopScreenCapture();
        manager->closeAllView();
        ASSERT_TRUE(waitUntil([&] { return overlay.isNull(); }));
        EXPECT_EQ(captureBackgrounds(), 0) << "a window of the share's own on the desktop";
        const QRect band(region.topLeft() + QPoint(30, 6), QSize(16, 12));
        for (const QRect& place : {band, QRect(toolBar.center(), QSize(8, 8)), QRect(QPoint(480, 460), QSize(16, 16))})
            EXPECT_TRUE(waitUntil([&] { return dominant(place) == dominant(bare); }))
                << "the bare desktop at " << place.x() << "," << place.y() << ": "
                << QColor(dominant(place)).name().toStdString() << " for "
                << QColor(dominant(bare)).name().toStdString();
        sorvel_test::keepShot(kivo_testing::grabScreen(screen),
                              composited ? QStringLiteral("after_region_share_blended.png")
                                         : QStringLiteral("after_region_share_unblended.png"));

        // The whole screen next: the desktop as it is, where the region's
        // frame, its bar and the room window were.
        ASSERT_TRUE(service->setScreenCaptureWindow(service->enumScreenList()[0].value("name").toUInt()));
        service->startScreenCapture(10);
        ASSERT_TRUE(shared.next(3));
        const TCustomVideoFrame& whole = *shared.frames.back();
        EXPECT_EQ(countColour(whole, frameColour), 0) << "the old frame in the screen's picture";
        EXPECT_EQ(countColour(whole, roomColour), 0) << "the gone room window in the screen's picture";
        EXPECT_EQ(pixelAt(whole, toolBar.center().x(), toolBar.center().y()), pixelAt(whole, bare.x(), bare.y()));
        service->setCaptureReady(false);
        service->stopScreenCapture();
        service.reset();
        EXPECT_EQ(captureBackgrounds(), 0);
        ASSERT_TRUE(compositor.stop());
        wallpaper.reset();
    }
}

// Framing a region, the user sees the desktop: blended, through the clear
// overlay; unblended, as a picture of it taken before the overlay showed,
// dimmed round the selection. Once the region is shared the live desktop
// shows in it, not the picture.
TEST_F(ShareWindowsTest, WhileFramingARegionTheDesktopShowsBeneathTheOverlayWithOrWithoutCompositing) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QColor desk(40, 160, 80);
    for (const bool composited : {false, true}) {
        SCOPED_TRACE(composited ? "with a compositing manager" : "without one");
        std::unique_ptr<Wallpaper> wallpaper;
        ASSERT_TRUE(setDesktop(composited, &compositor, &wallpaper));
        ASSERT_EQ(kivo_translucency::compositingActive(), composited);
        auto backdrop = std::make_unique<PlainWindow>(desk, screen);
        ASSERT_TRUE(waitUntil([&] { return backdrop->exposed(); }));
        ASSERT_TRUE(waitUntil([&] { return dominant(QRect(screen.center(), QSize(8, 8))) == desk.rgb(); }));

        manager->popupRegionScreenshotView();
        QPointer<KivoScreenshotView> overlay = manager->regionOverlay();
        ASSERT_TRUE(overlay);
        KivoScreenshotSelector* selector = overlay->selectorWidget();
        ASSERT_TRUE(waitUntil([&] { return selector->isVisible() && overlay->windowHandle()->isExposed(); }));
        const QRect frame(selector->mapToGlobal(QPoint(0, 0)), selector->size());
        const QRect inside(frame.center(), QSize(8, 8));
        const QRect outside(screen.topLeft() + QPoint(20, 20), QSize(8, 8));
        ASSERT_FALSE(frame.intersects(outside));
        const int kept = composited ? 255 : 145;
        const QColor veiled(desk.red() * kept / 255, desk.green() * kept / 255, desk.blue() * kept / 255);
        const auto near = [](QRgb seen, const QColor& wanted) {
            const QColor c(seen);
            return std::abs(c.red() - wanted.red()) <= 3 && std::abs(c.green() - wanted.green()) <= 3 &&
                   std::abs(c.blue() - wanted.blue()) <= 3;
        };
        // The overlay is on the screen once its frame is.
        const QRect band(frame.topLeft() + QPoint(30, 6), QSize(16, 12));
        ASSERT_TRUE(waitUntil([&] { return dominant(band) == QColor("#0a84fe").rgb(); }));
        EXPECT_TRUE(waitUntil([&] { return dominant(inside) == desk.rgb() && near(dominant(outside), veiled); }))
            << "in the frame " << QColor(dominant(inside)).name().toStdString() << ", round it "
            << QColor(dominant(outside)).name().toStdString() << " for " << veiled.name().toStdString();
        // The frame's corner dragged out by 60 x 40: what it takes in is no
        // longer dimmed.
        const QPoint corner = frame.bottomRight() - QPoint(2, 2);
        Pointer().drag(corner, corner + QPoint(60, 40));
        const QRect takenIn(frame.bottomRight() + QPoint(20, 10), QSize(8, 8));
        EXPECT_TRUE(waitUntil([&] { return dominant(takenIn) == desk.rgb(); }))
            << "taken into the frame " << QColor(dominant(takenIn)).name().toStdString();
        sorvel_test::keepShot(kivo_testing::grabScreen(screen),
                              composited ? QStringLiteral("framing_region_blended.png")
                                         : QStringLiteral("framing_region_unblended.png"));

        manager->putRegionScreenshotViewEffect(0);
        backdrop.reset();
        const QRect bare(screen.bottomRight() - QPoint(40, 40), QSize(16, 16));
        EXPECT_TRUE(waitUntil([&] { return dominant(bare) != desk.rgb() && dominant(inside) == dominant(bare); }))
            << "the shared region shows " << QColor(dominant(inside)).name().toStdString()
            << " where the desktop is " << QColor(dominant(bare)).name().toStdString();
        manager->closeAllView();
        ASSERT_TRUE(waitUntil([&] { return overlay.isNull(); }));
        if (composited) {
            ASSERT_TRUE(compositor.stop());
        }
    }
}

// Unblended, the share's count-down is its dark circle over what lies
// beneath, the floating bar shows its rounded parts and nothing round
// them (no box in the window's own colour, light or dark), and the picker
// and the pop-up chat their rounded corners.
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
    // Its rounded corners show what lies beneath, as the pop-up chat's do.
    const auto expectRoundCorners = [&](QWidget* window, const char* name) {
        const QRect frame = window->frameGeometry();
        ASSERT_TRUE(waitUntil([&] { return dominant(QRect(frame.center(), QSize(8, 8))) != under.rgb(); }))
            << name << " is drawn";
        for (const QPoint& corner : {frame.topLeft(), frame.topRight() - QPoint(1, 0),
                                     frame.bottomLeft() - QPoint(0, 1), frame.bottomRight() - QPoint(1, 1)})
            EXPECT_EQ(QColor(dominant(QRect(corner, QSize(2, 2)))).name().toStdString(), under.name().toStdString())
                << name << " at " << corner.x() << "," << corner.y();
        sorvel_test::keepShot(kivo_testing::grabScreen(frame.adjusted(-20, -20, 20, 20)),
                              QStringLiteral("unblended_rounded_%1.png").arg(QString::fromLatin1(name)));
    };
    expectRoundCorners(picker, "share_picker");
    picker->close();
    sorvel::inroom::mgr::TChatPopupUIMgr chat;
    QWidget* chatWindow = chat.getView();
    chatWindow->move(screen.center() - QPoint(170, 209));
    chat.showView();
    ASSERT_TRUE(waitUntil([&] { return chatWindow->windowHandle()->isExposed(); }));
    expectRoundCorners(chatWindow, "chat_popup");
    chat.hideView();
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
