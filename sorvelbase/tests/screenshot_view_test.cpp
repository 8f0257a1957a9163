// The region share's overlay on real widgets offscreen (one screen): one
// overlay per process held by the room service, Escape as a request, the
// area reported on show and release only, the first selection centred, the
// tool bar's three places, the refused early transparency, and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>

#include "core_service/kivo_core_service.h"
#include "core_service/kivo_room_service.h"
#include "old_controllers/room_scene/sharing/screen_share/kivo_screenshot_view.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_publish_tool_bar.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_selector.h"
#include "platform/desktop/screen_info.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using kivo_testing::waitUntil;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// Drives one overlay per test through a QPointer, which turns null by itself when the widget is
// deleted. That lets a test delete the overlay or replace it while TearDown still knows whether
// anything is left to close. Mouse events go straight to the selector and keys to the widget named
// by the test, so no window system input is involved.
class ScreenshotViewTest : public ::testing::Test {
  protected:
    // The overlay is stored in the room service, so the service has to exist before the first
    // create. The screen count is checked because the place of the first selection depends on it.
    void SetUp() override {
        KivoCoreService::instance()->initRoomService();
        ASSERT_EQ(QGuiApplication::screens().size(), 1);
    }
    void TearDown() override {
        if (view) {
            // The order matters: destroy leaves an active overlay alone, so exit must come first.
            // Some tests have closed the overlay already, so exit also has to bear a second call.
            view->exit();
            KivoScreenshotView::destroy();
            ASSERT_TRUE(waitUntil([this] { return view.isNull(); }));
        }
        // The active state is shared by the whole process: an overlay left over here would make
        // create return null in the next test.
        ASSERT_FALSE(KivoScreenshotView::isActive());
    }
    // Opened as the desktop view manager opens it, then the first selection
    // placed (its zero-delay timer).
    void open(QWidget* bar = nullptr) {
        view = KivoScreenshotView::create();
        ASSERT_NE(view, nullptr);
        view->installToolBar(bar);
        view->clearPixmap();
        // No selector exists yet at this point, so the call is refused with a warning and changes
        // nothing. A test that needs transparency has to ask again after showSelector.
        view->setTransparent(true);
        view->showSelector();
        ASSERT_TRUE(waitUntil([this] { return view->selectorWidget()->isVisible(); }));
    }
    // Takes a point in the selector's own coordinates and derives the global one from where the
    // selector is at that moment. As in Qt, the held buttons are those down after the event: none
    // for a release, the left one for a move that drags.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        KivoScreenshotSelector* selector = view->selectorWidget();
        QMouseEvent event(type, at, selector->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(selector, &event);
    }
    // Tells whether the key was consumed. A key event starts out accepted and QWidget's default
    // handler ignores it, so false means that the target let the key go by.
    static bool sendKey(QWidget* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        return press.isAccepted();
    }

    QPointer<KivoScreenshotView> view;
};

TEST_F(ScreenshotViewTest, NoOverlayIsActiveBeforeTheFirstOpens) {
    EXPECT_FALSE(KivoScreenshotView::isActive());
    view = KivoScreenshotView::create();
    ASSERT_NE(view, nullptr);
    // Creating is enough to become active; no selector has been shown yet.
    EXPECT_TRUE(KivoScreenshotView::isActive());
}

// Walks one overlay through its states: active and stored, closed but still stored, replaced by a
// new one, and deleted from outside. The active state and the stored pointer change at different
// moments, so both are checked after each step.
TEST_F(ScreenshotViewTest, OneOverlayAtATimeHeldByTheRoomService) {
    view = KivoScreenshotView::create();
    ASSERT_NE(view, nullptr);
    KivoRoomService* room = KivoCoreService::instance()->roomService();
    EXPECT_EQ(room->screenshotView(), view.data());
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(view->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(view->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(view->geometry(), QGuiApplication::primaryScreen()->geometry());
    // The hot spot is half the pixmap's size rounded up: 29 / 2 gives 15 and 45 / 2 gives 23.
    EXPECT_EQ(view->cursor().hotSpot(), QPoint(15, 23));
    EXPECT_EQ(view->cursor().pixmap().size(), QSize(29, 45));

    // The second caller gets null, not the existing overlay, so the result of create has to be
    // checked before use.
    EXPECT_EQ(KivoScreenshotView::create(), nullptr) << "an active overlay exists";
    KivoScreenshotView::destroy();
    EXPECT_EQ(room->screenshotView(), view.data()) << "an active overlay is not destroyed";

    view->stayOnTop(false);
    EXPECT_TRUE(view->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(KivoScreenshotView::isActive());

    // The signal comes from within exit itself: the count is read right after the call, with no
    // wait.
    QSignalSpy finished(view.data(), &KivoScreenshotView::finished);
    view->exit();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(KivoScreenshotView::isActive());
    EXPECT_EQ(room->screenshotView(), view.data()) << "closed, still stored until destroy";

    // A create while the closed one is stored replaces it.
    QPointer<KivoScreenshotView> old = view;
    // `old` keeps watch on the closed overlay, since `view` now follows the new one and TearDown
    // will close just that.
    view = KivoScreenshotView::create();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view.data(), old.data());
    // The old overlay may go some time after its successor is stored. The checks below come after
    // that moment on purpose: a late destructor that cleared the slot or the active state without
    // looking whose they are would hit the new overlay.
    EXPECT_TRUE(waitUntil([&old] { return old.isNull(); }));
    EXPECT_EQ(room->screenshotView(), view.data());
    EXPECT_TRUE(KivoScreenshotView::isActive()) << "the old one's deletion leaves the new one active";
    EXPECT_EQ(KivoScreenshotView::create(), nullptr);

    // A deleted overlay leaves no dangling slot.
    delete view.data();
    // The delete has also nulled `view`, so TearDown skips exit and destroy. Its last check then
    // proves that deletion alone ends the active state.
    EXPECT_EQ(room->screenshotView(), nullptr);
}

TEST_F(ScreenshotViewTest, EscapeIsARequestWithAPressCountAndIsNotPassedOn) {
    open();
    QSignalSpy escapes(view.data(), &KivoScreenshotView::escapeRequested);
    EXPECT_TRUE(sendKey(view, Qt::Key_Escape));
    EXPECT_TRUE(sendKey(view, Qt::Key_Escape));
    ASSERT_EQ(escapes.count(), 2);
    // The argument is a running count. The test compares two neighbouring presses and leaves the
    // starting value open.
    EXPECT_EQ(escapes.at(1).at(0).toULongLong(), escapes.at(0).at(0).toULongLong() + 1);
    EXPECT_FALSE(sendKey(view, Qt::Key_A)) << "other keys are passed on";
    EXPECT_EQ(escapes.count(), 2);
    EXPECT_TRUE(KivoScreenshotView::isActive()) << "Escape alone closes nothing";
}

// Does not use open(), because both spies must be attached before showSelector: readyForLive comes
// during that call, and the first area soon after it.
TEST_F(ScreenshotViewTest, FirstSelectionIsCentredAndReleasesReportTheArea) {
    view = KivoScreenshotView::create();
    ASSERT_NE(view, nullptr);
    QSignalSpy ready(view.data(), &KivoScreenshotView::readyForLive);
    QSignalSpy changes(view.data(), &KivoScreenshotView::selectorChange);
    view->showSelector();
    EXPECT_EQ(ready.count(), 1);
    KivoScreenshotSelector* selector = view->selectorWidget();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(waitUntil([&changes] { return changes.count() > 0; }));
    // The expected place follows the overlay's size. On an overlay of 1000 by 800, for example, it
    // would be x = 500 - 384 = 116 and y = 400 - 216 = 184.
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(768, 432),
                                              view->rect());
    EXPECT_EQ(selector->geometry(), centred);
    ASSERT_EQ(changes.count(), 1) << "shown once";
    EXPECT_EQ(changes.at(0).at(0).toRect(), selector->highlightRect()) << "one screen at 0, 0, ratio 1";
    view->showSelector();
    EXPECT_EQ(view->selectorWidget(), selector) << "a second showSelector changes nothing";

    // A drag moves it and reports nothing; the release reports once.
    changes.clear();
    const QPoint inside(300, 200);
    // A move with no button held comes first, as with a real pointer that hovers before it
    // presses.
    mouse(QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, inside - QPoint(10, 20), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(selector->geometry().topLeft(), centred.topLeft() - QPoint(10, 20));
    EXPECT_EQ(changes.count(), 0);
    // The selector has moved since the last event, so the same local point now lies another 10 px
    // left and 20 px up on the screen. The area must stay where the drag left it: a release
    // reports and does not move.
    mouse(QEvent::MouseButtonRelease, inside - QPoint(10, 20), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toRect(), selector->highlightRect());
    // With the selector first at (116, 184), the highlight 1 px inside it and the drag of (-10,
    // -20), this would be (107, 165).
    EXPECT_EQ(changes.at(0).at(0).toRect().topLeft(), centred.topLeft() + QPoint(1, 1) - QPoint(10, 20));
}

TEST_F(ScreenshotViewTest, WithTwoScreensTheFirstSelectionIsAtAFixedPlace) {
    // Qt still has its single offscreen screen; two screens exist just for code that asks
    // ScreenInfo.
    ScreenInfo::setBackend(std::make_unique<TestScreenBackend>(QList<ScreenDescription>{
        {"one", QRect(0, 0, 1600, 1200), QRect(0, 0, 1600, 1200), 1.0, true},
        {"two", QRect(1600, 0, 1600, 1200), QRect(1600, 0, 1600, 1200), 1.0, false}}));
    view = KivoScreenshotView::create();
    ASSERT_NE(view, nullptr);
    // Room for the selection at its place (the offscreen screen is smaller).
    view->showNormal();
    view->setGeometry(0, 0, 1600, 1200);
    view->showSelector();
    KivoScreenshotSelector* selector = view->selectorWidget();
    ASSERT_TRUE(waitUntil([selector] { return selector->isVisible(); }));
    // The two-screen backend has to last until the selection is placed, which happens on a timer
    // after showSelector. It is then taken out so that later tests do not see it.
    ScreenInfo::setBackend(nullptr);
    // Centred in 1600 by 1200 the selection would start at (416, 384), so this place cannot be
    // mistaken for the centred one.
    EXPECT_EQ(selector->geometry(), QRect(400, 200, 768, 432));
}

TEST_F(ScreenshotViewTest, AnOverlayAwayFromTheOriginReportsRootCoordinates) {
    view = KivoScreenshotView::create();
    ASSERT_NE(view, nullptr);
    // As on a second screen right of the first.
    view->showNormal();
    view->setGeometry(800, 40, 1000, 700);
    // The window system may apply the new position late, and the reported area is derived from it.
    ASSERT_TRUE(waitUntil([this] { return view->mapToGlobal(QPoint(0, 0)) == QPoint(800, 40); }));
    view->showSelector();
    KivoScreenshotSelector* selector = view->selectorWidget();
    ASSERT_TRUE(waitUntil([selector] { return selector->isVisible(); }));
    QSignalSpy changes(view.data(), &KivoScreenshotView::selectorChange);
    selector->handMove(QRect(99, 49, 402, 202));
    ASSERT_EQ(selector->highlightRect(), QRect(100, 50, 400, 200));
    // No press came before: a release on its own is enough to report the area.
    mouse(QEvent::MouseButtonRelease, selector->rect().center(), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(changes.count(), 1);
    // The overlay's origin is added to the highlight: 800 + 100 = 900 and 40 + 50 = 90. The size
    // stays as it is at ratio 1.
    EXPECT_EQ(changes.at(0).at(0).toRect(), QRect(900, 90, 400, 200));
}

TEST_F(ScreenshotViewTest, ToolBarGoesBelowAboveOrInsideTheTopEdge) {
    auto* bar = new KivoScreenshotPublishToolBar;
    open(bar);
    // Installing makes the overlay the bar's parent, so the bar is deleted with it at the latest.
    EXPECT_EQ(bar->parentWidget(), view.data());
    ASSERT_TRUE(bar->isVisible());
    KivoScreenshotSelector* selector = view->selectorWidget();
    const int w = bar->width();
    const int h = bar->height();
    const QRect overlay = view->rect();
    struct Case {
        const char* name;
        QRect selection;  // the selector's geometry; the highlight is 1 px inside
        QPoint expected;  // from the highlight h
    };
    // Reaches down to the overlay's last row, which leaves no room for a bar below it.
    const QRect fromBottom(100, overlay.height() - 250, 400, 250);
    // First row traced: the selector (100, 100, 400, 300) has its highlight at (101, 101, 398,
    // 298), whose last row is 398. The bar starts 10 px further down at 408 and ends at the
    // selector's right edge, so its x is 500 - w. The second row keeps the same x and the 10 px
    // gap, above the highlight. With no room on either side the bar is centred inside, at the
    // highlight's top row.
    const Case cases[] = {
        {"room below", QRect(100, 100, 400, 300), QPoint(100 + 398 - w + 2, 100 + 298 + 10)},
        {"room above", fromBottom,
         QPoint(100 + 398 - w + 2, fromBottom.top() + 1 - h - 10)},
        {"full overlay", overlay, QPoint(overlay.center().x() - w / 2, 1)},
    };
    for (const Case& c : cases) {
        selector->handMove(c.selection);
        const QRect highlight = selector->highlightRect();
        // For the full overlay just the highlight's horizontal centre is compared; the other rows
        // pin down the whole rectangle.
        if (std::string(c.name) == "full overlay")
            EXPECT_EQ(highlight.center().x(), overlay.adjusted(1, 1, -1, -1).center().x());
        else
            EXPECT_EQ(highlight, c.selection.adjusted(1, 1, -1, -1)) << c.name;
        EXPECT_EQ(bar->pos(), c.expected) << c.name;
    }
    // The bar's size change places it again.
    QObject::connect(bar, &KivoScreenshotPublishToolBar::sizeChanged, view.data(),
                     &KivoScreenshotView::adjustToolBarGeometry);
    selector->handMove(QRect(100, 100, 400, 300));
    // Pushed away first, so that the right position below can come from nothing but the signal.
    bar->move(0, 0);
    emit bar->sizeChanged();
    EXPECT_EQ(bar->pos(), QPoint(100 + 398 - w + 2, 408));

    // A second tool bar replaces the first, which is closed and goes.
    QPointer<QWidget> first = bar;
    // A plain widget will do: the overlay asks nothing of a bar's type.
    auto* second = new QWidget;
    second->resize(50, 20);
    view->installToolBar(second);
    EXPECT_EQ(view->toolBar(), second);
    EXPECT_TRUE(waitUntil([&first] { return first.isNull(); }));
    EXPECT_FALSE(second->isVisible()) << "hidden until placed";
    // Placing is also what shows the bar.
    view->adjustToolBarGeometry();
    EXPECT_TRUE(second->isVisible());
}

TEST_F(ScreenshotViewTest, TransparencyBeforeTheSelectorIsOnlyAWarning) {
    LogCapture log;
    view = KivoScreenshotView::create();
    ASSERT_NE(view, nullptr);
    QSignalSpy switched(view.data(), &KivoScreenshotView::transparentStateChanged);
    // Drops whatever creating the overlay has logged, so the single warning counted below belongs
    // to setTransparent.
    log.clear();
    view->setTransparent(true);
    EXPECT_EQ(switched.count(), 0);
    const auto warnings = log.lines(LogChannel::kWarn);
    ASSERT_EQ(warnings.size(), 1u);
    // The line is matched in two pieces, which leaves open what stands between the second pair of
    // brackets.
    EXPECT_NE(warnings[0].find("[WARN][Screenshot]["), std::string::npos);
    EXPECT_NE(warnings[0].find("] NOT ready for live"), std::string::npos);

    view->showSelector();
    KivoScreenshotSelector* selector = view->selectorWidget();
    // The same call works as soon as showSelector has returned; the selector need not be visible
    // yet.
    view->setTransparent(true);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_TRUE(switched.at(0).at(0).toBool());
    EXPECT_TRUE(selector->isTransparent());
    view->setTransparent(false);
    EXPECT_FALSE(selector->isTransparent());
    EXPECT_EQ(switched.count(), 2);
}

TEST_F(ScreenshotViewTest, ClosingEndsTheSelectionAndTheSelectorsQuitClosesTheOverlay) {
    auto* bar = new KivoScreenshotPublishToolBar;
    open(bar);
    QPointer<KivoScreenshotSelector> selector = view->selectorWidget();
    QSignalSpy finished(view.data(), &KivoScreenshotView::finished);
    QSignalSpy changes(view.data(), &KivoScreenshotView::selectorChange);
    // Called by name through the meta-object, which works whatever the method's access. The result
    // is asserted because a name that is not found gives just false.
    ASSERT_TRUE(QMetaObject::invokeMethod(selector.data(), "quitScreenshot"));
    ASSERT_TRUE(waitUntil([&finished] { return finished.count() == 1; }));
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->isReady());
    // The overlay lets go of its selector at once, while the selector object itself may live a
    // little longer; hence the wait below.
    EXPECT_EQ(view->selectorWidget(), nullptr);
    EXPECT_TRUE(waitUntil([&selector] { return selector.isNull(); }));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(KivoScreenshotView::isActive());
    // Ending a selection must not look like a new area to whoever listens.
    EXPECT_EQ(changes.count(), 0);
    // Nothing of the ended selection answers any more.
    view->adjustToolBarGeometry();
    // This call shows a hidden bar while a selection exists, so without one it has to do nothing.
    EXPECT_FALSE(bar->isVisible());
    // Ending a second time must not announce the end again.
    view->endSelect();
    EXPECT_EQ(finished.count(), 1);
}

}  // namespace
