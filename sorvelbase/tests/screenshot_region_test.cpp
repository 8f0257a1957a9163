// The region share's desktop widgets on real widgets offscreen: the
// selector's hit test, drawing, limits, mouse resizing and moving, its frame
// pixels; the border, the size label, the full view; the publish tool bar's
// states through its share action.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>

#include <string>
#include <vector>

#include "common/wordings/kivo_wordings.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_border_view.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_coordinator.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_full_view.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_publish_tool_bar.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_selector.h"
#include "platform/widget_toolkit/kivo_spinner.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using kivo_testing::waitUntil;

namespace {

// Compared through rgb(), which always reports full alpha, so these checks match colour only and
// say nothing about opacity.
const QColor kFrame("#0a84fe");

// A shown 1000 × 800 overlay with a selector at (100, 100) 400 × 300.
class SelectorTest : public ::testing::Test {
  protected:
    // The overlay has its size and is shown before the selector exists, because the selector is
    // limited to the overlay's 1000 × 800. The selector itself stays hidden until select() or
    // onMouseChange() shows it.
    void SetUp() override {
        overlay.resize(1000, 800);
        overlay.show();
        // The point (500, 400) is the fixed anchor that onMouseChange() spans from: a pointer at
        // (100, 100) gives 400 × 300.
        selector = new KivoScreenshotSelector(QSharedPointer<QPixmap>::create(), QPoint(500, 400),
                                              &overlay);
    }
    void select() {
        selector->handMove(QRect(100, 100, 400, 300));
        selector->show();
    }
    // Sends a mouse event at a point of the overlay's coordinates.
    void mouse(QEvent::Type type, QPoint parentPoint, Qt::MouseButton button, Qt::MouseButtons held) {
        // The local position is worked out when the event is sent, so a drag that has already
        // moved the selector still lands on the intended overlay point. The global position comes
        // from the overlay, which stays put.
        QMouseEvent event(type, selector->mapFromParent(parentPoint),
                          overlay.mapToGlobal(parentPoint), button, held, Qt::NoModifier);
        QApplication::sendEvent(selector, &event);
    }
    // Plays a full drag: a hover with no button held, then press, move and release. As in Qt's own
    // events, a move names no changed button but lists the held one, and a release no longer lists
    // the button that went up.
    void drag(QPoint from, QPoint to) {
        mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    // Owns the selector as its child, so the raw pointer below is never deleted by hand and is
    // valid only as long as this member.
    QWidget overlay;
    KivoScreenshotSelector* selector = nullptr;
};

// The codes as the cases show them: 0 top, 1 bottom, 2 left, 3 right, 4 top left, 5 bottom left, 6
// bottom right, 7 top right, 8 inside. Points are in the overlay's coordinates, not the
// selector's.
TEST_F(SelectorTest, HitTestByBandsWithCursorShapes) {
    EXPECT_EQ(selector->decideDirection(QPoint(104, 104)), 8) << "no selector shown yet";
    select();
    ASSERT_TRUE(KivoScreenshotSelector::isAvailable());
    struct Case {
        QPoint point;
        int direction;
        Qt::CursorShape cursor;
    };
    // The selection covers columns 100 to 499 and rows 100 to 399. The left band is 9 px deep (108
    // hits, 109 does not) and so is the right one (491 hits, 490 does not), while the top band is
    // 7 px (106 hits, 107 does not). Corners reach deeper than the top band: (108, 108) is still
    // top left, although row 108 in the middle is inside.
    const Case cases[] = {
        {{104, 104}, 4, Qt::SizeFDiagCursor}, {{300, 106}, 0, Qt::SizeVerCursor},
        {{300, 107}, 8, Qt::SizeAllCursor},   {{300, 392}, 1, Qt::SizeVerCursor},
        {{300, 390}, 8, Qt::SizeAllCursor},   {{100, 200}, 2, Qt::SizeHorCursor},
        {{108, 200}, 2, Qt::SizeHorCursor},   {{109, 200}, 8, Qt::SizeAllCursor},
        {{491, 200}, 3, Qt::SizeHorCursor},   {{490, 200}, 8, Qt::SizeAllCursor},
        {{499, 399}, 6, Qt::SizeFDiagCursor}, {{100, 399}, 5, Qt::SizeBDiagCursor},
        {{499, 100}, 7, Qt::SizeBDiagCursor}, {{108, 108}, 4, Qt::SizeFDiagCursor},
    };
    for (const Case& c : cases) {
        // decideDirection() also sets the cursor, so the shape has to be read after the call for
        // the same point; read earlier, it would be the previous case's.
        EXPECT_EQ(selector->decideDirection(c.point), c.direction) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(selector->cursor().shape(), c.cursor) << c.point.x() << "," << c.point.y();
    }
    // Availability is a static question about a shown selector, so hiding is enough to end it; the
    // object still exists here and answers with a null highlight.
    selector->hide();
    EXPECT_FALSE(KivoScreenshotSelector::isAvailable());
    EXPECT_TRUE(selector->highlightRect().isNull());
}

TEST_F(SelectorTest, DrawingSpansFromAnchorAndKeepsMinimumAndIgnoresNegativePoints) {
    // Both spies are attached before the first change, since that change is what shows the
    // selector and reports its size and place.
    QSignalSpy sizes(selector, &KivoScreenshotSelector::sizeChange);
    QSignalSpy positions(selector, &KivoScreenshotSelector::posChange);
    selector->onMouseChange(100, 100);
    EXPECT_TRUE(selector->isVisible());
    EXPECT_EQ(selector->geometry(), QRect(100, 100, 400, 300));
    // The highlight lies 1 px inside the geometry on each side, hence 398 × 298. The reported size
    // is that of the full geometry, 400 × 300.
    EXPECT_EQ(selector->highlightRect(), QRect(101, 101, 398, 298));
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.last(), QVariantList({400, 300}));
    EXPECT_EQ(positions.last(), QVariantList({100, 100}));

    // One negative coordinate discards the whole point. Used as it is, it would have spanned 501 ×
    // 200 from (-1, 200) to the anchor.
    selector->onMouseChange(-1, 200);
    EXPECT_EQ(selector->geometry(), QRect(100, 100, 400, 300));

    // A 10 × 10 drag grows to the minimum from the smaller corner.
    selector->onMouseChange(490, 390);
    // The result runs past the anchor at (500, 400): the top left corner stays under the pointer
    // and the growth goes right and down.
    EXPECT_EQ(selector->geometry(), QRect(490, 390, 320, 180));
}

TEST_F(SelectorTest, AspectRatioKeptWhileDrawingUntilCancelled) {
    selector->setAspectRatio(QSize(16, 9));
    selector->onMouseChange(0, 0);  // 500 × 400 spanned, direction move
    // The width is kept and the height follows from it: 500 × 9 / 16 = 281.25, cut to 281. The
    // bottom therefore no longer reaches the anchor's row 400.
    EXPECT_EQ(selector->geometry(), QRect(0, 0, 500, 281));
    selector->cancelAspectRatio();
    // The same point gives the full 500 × 400 again, because each call spans anew from the anchor
    // and not from the last geometry.
    selector->onMouseChange(0, 0);
    EXPECT_EQ(selector->geometry(), QRect(0, 0, 500, 400));
}

TEST_F(SelectorTest, LimitsKeepTheSelectionInsideTheOverlay) {
    struct Case {
        QRect in;
        QRect out;
    };
    // A rectangle that fits is shifted, not cut: 900 + 400 ends 300 past the overlay's 1000, so x
    // drops to 600. One that is too large is cut to the overlay's size, and then only (0, 0) is
    // left as its position. One that is too small grows from its own top left corner.
    const Case cases[] = {
        {{900, 100, 400, 300}, {600, 100, 400, 300}},   // past the right edge
        {{-50, -20, 400, 300}, {0, 0, 400, 300}},       // past the top left
        {{100, 700, 400, 300}, {100, 500, 400, 300}},   // past the bottom
        {{0, 0, 1200, 900}, {0, 0, 1000, 800}},         // larger than the overlay
        {{100, 50, 1200, 900}, {0, 0, 1000, 800}},      // and never hangs out
        {{10, 10, 5, 5}, {10, 10, 320, 180}},           // below the minimum
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selector->toLimitedRect(c.in), c.out);
    }
    selector->handMove(QRect(900, 100, 400, 300));
    // handMove() applies the same limits. QRect::right() is the last column inside, so x = 600 and
    // width 400 give 999, not 1000.
    EXPECT_EQ(selector->geometry().right(), 999);
}

// Each drag starts from the geometry the one before it left, so the order of the steps and their
// press points belong together.
TEST_F(SelectorTest, MouseResizesByHandleAndMovesInside) {
    select();
    drag(QPoint(300, 101), QPoint(300, 50));  // top edge
    // The top edge goes to the pointer's row itself, 50, without keeping the 1 px offset of the
    // press at 101. The bottom stays, so the height grows from 300 to 350.
    EXPECT_EQ(selector->geometry(), QRect(100, 50, 400, 350));
    EXPECT_EQ(selector->cursor().shape(), Qt::SizeAllCursor) << "after a resize";

    // The right edge follows the pointer as the first column past it.
    drag(QPoint(499, 200), QPoint(599, 300));
    // With the left edge at 100 and the pointer at 599, the width is 499. The pointer's vertical
    // travel from 200 to 300 is ignored by a side handle.
    EXPECT_EQ(selector->geometry(), QRect(100, 50, 499, 350));

    drag(QPoint(102, 399), QPoint(50, 450));  // bottom-left corner
    // Both edges of the corner follow: the left goes to 50 while the right end stays at 599,
    // giving width 549, and the bottom goes to 450, giving height 400 from the top at 50.
    EXPECT_EQ(selector->geometry(), QRect(50, 50, 549, 400));

    drag(QPoint(300, 200), QPoint(350, 260));  // move
    // A move adds the pointer's travel, (50, 60), to the position and leaves the size alone.
    EXPECT_EQ(selector->geometry(), QRect(100, 110, 549, 400));
    EXPECT_EQ(selector->highlightRect(), QRect(101, 111, 547, 398));
}

TEST_F(SelectorTest, RightButtonAndForbiddenMoveLeaveTheSelectionAlone) {
    select();
    QSignalSpy doubles(selector, &KivoScreenshotSelector::doubleClick);
    // The hover puts the pointer on an inside point, where a left drag would move the selection,
    // so only the button can be why nothing happens.
    mouse(QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, QPoint(300, 200), Qt::RightButton, Qt::RightButton);
    mouse(QEvent::MouseMove, QPoint(350, 250), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(selector->geometry(), QRect(100, 100, 400, 300));
    mouse(QEvent::MouseButtonDblClick, QPoint(300, 200), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(doubles.count(), 0);
    mouse(QEvent::MouseButtonDblClick, QPoint(300, 200), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(doubles.count(), 1);

    // The drag below starts inside and would otherwise bring the selection to (150, 150).
    selector->forbidMove();
    EXPECT_TRUE(selector->isForbidMove());
    drag(QPoint(300, 200), QPoint(350, 250));
    EXPECT_EQ(selector->geometry(), QRect(100, 100, 400, 300));
}

TEST_F(SelectorTest, SizeLabelDragsTheSelection) {
    select();
    KivoScreenshotCoordinator label(&overlay);
    // The selector watches the label's mouse events as its event filter, so dragging the label
    // moves the selection although the selector gets no mouse event of its own.
    label.installEventFilter(selector);
    label.show();
    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPoint(35, 45), label.mapToGlobal(QPoint(35, 45)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
    QTest::mouseRelease(&label, Qt::LeftButton, Qt::NoModifier, QPoint(35, 45));
    // The travel on the label, from (5, 5) to (35, 45), is (30, 40), which takes the selection
    // from (100, 100) to (130, 140).
    EXPECT_EQ(selector->geometry(), QRect(130, 140, 400, 300));

    selector->forbidMove();
    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The same event serves again, since nothing here moves the label. Without the ban the
    // selection would go on to (160, 180).
    QApplication::sendEvent(&label, &move);
    EXPECT_EQ(selector->geometry(), QRect(130, 140, 400, 300));
}

TEST_F(SelectorTest, QuitClosesTheSelectorThenTheOverlayLater) {
    select();
    // Called by name through the meta-object, which returns false if no such invokable method
    // exists; the assert keeps a renamed slot from looking like a quit that never closes.
    ASSERT_TRUE(QMetaObject::invokeMethod(selector, "quitScreenshot"));
    EXPECT_TRUE(overlay.isVisible()) << "closed on a timer, not at once";
    EXPECT_TRUE(waitUntil([&] { return !overlay.isVisible(); }));
    EXPECT_FALSE(selector->isVisible());
    EXPECT_FALSE(KivoScreenshotSelector::isAvailable());
}

// Pixels are in the selector's own 400 × 300 coordinates, so columns 1 and 398 and row 298 are the
// lines one pixel in from the edge. The painted top bar reaches at least row 12, deeper than the
// top resize band.
TEST_F(SelectorTest, PaintsTheBlueFrameAndTopBarOnly) {
    select();
    const QImage image = selector->grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 150).rgb(), kFrame.rgb());
    EXPECT_EQ(image.pixelColor(398, 150).rgb(), kFrame.rgb());
    EXPECT_EQ(image.pixelColor(200, 298).rgb(), kFrame.rgb());
    EXPECT_EQ(image.pixelColor(200, 12).rgb(), kFrame.rgb()) << "top bar";
    EXPECT_NE(image.pixelColor(200, 30).rgb(), kFrame.rgb()) << "below the top bar";
    EXPECT_NE(image.pixelColor(200, 150).rgb(), kFrame.rgb());
}

// Transparent, the frame's handle bands still hold a nearly invisible
// stroke, 8 px deep on every side, so clicks there land on the selector.
TEST_F(SelectorTest, TheHandleBandsKeepANearlyInvisibleStrokeWhenTransparent) {
    select();
    selector->setTransparent(true);
    const QImage image = selector->grab().toImage();
    // The points below are only meaningful at this size, and switching to transparent also changes
    // the selector's minimum size.
    ASSERT_EQ(image.size(), QSize(400, 300));
    const auto alpha = [&image](int x, int y) { return image.pixelColor(x, y).alpha(); };
    // The last 8 rows are 292 to 299, the left columns 0 to 7 and the right ones 392 to 399; 291,
    // 8 and 391 are the first pixels inside them and must be fully clear. Alpha must be above 0
    // yet below 8 of 255, about 3 %.
    for (const QPoint& band : {QPoint(200, 292), QPoint(200, 295), QPoint(4, 150), QPoint(7, 150),
                               QPoint(392, 150), QPoint(395, 150)}) {
        EXPECT_GT(alpha(band.x(), band.y()), 0) << band.x() << "," << band.y();
        EXPECT_LT(alpha(band.x(), band.y()), 8) << band.x() << "," << band.y();
    }
    for (const QPoint& inside : {QPoint(200, 291), QPoint(8, 150), QPoint(391, 150), QPoint(200, 150)})
        EXPECT_EQ(alpha(inside.x(), inside.y()), 0) << inside.x() << "," << inside.y();
}

TEST(ScreenshotBorderTest, FramesTheTargetAndLetsClicksThrough) {
    // The frame lies outside the target, 4 px on each side: 100 - 4 = 96 and 800 + 2 × 4 = 808.
    EXPECT_EQ(KivoScreenshotBorderView::borderGeometry(QRect(100, 50, 800, 600)),
              QRect(96, 46, 808, 608));

    // Made with new because the window deletes itself on close; an object on the stack would be
    // destroyed twice.
    auto* window = new KivoScreenshotBorderView;
    EXPECT_TRUE(window->isWindow());
    // No title bar and no shadow from the window manager: only the frame shows.
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    window->resize(200, 100);
    const QImage image = window->grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 50).rgb(), kFrame.rgb());
    EXPECT_EQ(image.pixelColor(197, 50).rgb(), kFrame.rgb());
    EXPECT_NE(image.pixelColor(100, 50).rgb(), kFrame.rgb());
    // Turns null when the window is destroyed. Deletion on close is deferred to the event loop,
    // which is why the end of this part waits and does not check at once.
    QPointer<KivoScreenshotBorderView> guard(window);
    window->show();
    // What shows of it are its edges, in its colour and under its name; a
    // frame as thin as an edge is its top edge alone.
    for (QWidget* edge : window->edges()) {
        EXPECT_EQ(edge->grab().toImage().pixelColor(1, 1).rgb(), kFrame.rgb());
        EXPECT_EQ(edge->windowTitle(), window->windowTitle());
    }
    window->setGeometry(10, 10, 200, 4);
    QList<bool> shown;
    for (QWidget* edge : window->edges())
        shown << edge->isVisible();
    // The list starts with the top edge, so a height of 4 leaves just the first entry visible.
    EXPECT_EQ(shown, QList<bool>({true, false, false, false}));
    window->close();
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }));

    QWidget host;
    host.resize(300, 300);
    auto* below = new QPushButton(&host);
    below->setGeometry(0, 0, 300, 300);
    auto* border = new KivoScreenshotBorderView(&host);
    border->setGeometry(0, 0, 300, 300);
    host.show();
    // The border was created last and so lies over the button, and (2, 2) is on its frame.
    // childAt() skips widgets that are transparent for mouse events and so finds the button.
    EXPECT_EQ(host.childAt(QPoint(2, 2)), below);
}

TEST(ScreenshotCoordinatorTest, SitsAboveOrInsideTheSelectionAndReadsTheSize) {
    QWidget overlay;
    overlay.resize(800, 600);
    overlay.show();
    auto* other = new QWidget(&overlay);
    auto* label = new KivoScreenshotCoordinator(&overlay);
    other->show();
    EXPECT_FALSE(label->isVisible());
    label->onScreenHighlightPosChange(50, 100);
    EXPECT_TRUE(label->isVisible());
    // The label is 20 px high and sits directly above the selection: 100 - 20 = 80. At y = 10
    // there is no room above, so it goes inside at the selection's own top, and a negative x is
    // held at 0.
    EXPECT_EQ(label->pos(), QPoint(50, 80));
    other->raise();
    label->onScreenHighlightPosChange(50, 10);
    EXPECT_EQ(label->pos(), QPoint(50, 10));
    // Qt keeps child widgets in stacking order, so the last child is the topmost one. The other
    // widget was raised just before to make the label climb back.
    EXPECT_EQ(overlay.children().last(), label) << "raised over the selection";
    label->onScreenHighlightPosChange(-5, 30);
    EXPECT_EQ(label->pos(), QPoint(0, 10));

    label->onScreenHighlightSizeChange(1920, 1080);
    EXPECT_EQ(label->text(), "1920 * 1080");
    auto* text = label->findChild<QLabel*>();
    EXPECT_GE(label->width(), text->fontMetrics().horizontalAdvance("1920 * 1080"));
    EXPECT_EQ(text->alignment(), Qt::AlignCenter) << "the size centred in its pill";
    EXPECT_EQ(label->height(), 20);

    auto* first = new QWidget;
    auto* last = new QWidget;
    // LeftToRight puts a widget at the front of the row and RightToLeft at its end; a null widget
    // is ignored, so the last index still holds. The added widgets become the label's children and
    // are shown at once, without an event loop run.
    label->addWidget(first, Qt::LeftToRight);
    label->addWidget(last, Qt::RightToLeft);
    label->addWidget(nullptr, Qt::LeftToRight);
    EXPECT_EQ(label->layout()->indexOf(first), 0);
    EXPECT_EQ(label->layout()->indexOf(last), label->layout()->count() - 1);
    EXPECT_TRUE(first->isVisible());
}

TEST(ScreenshotFullViewTest, ShownWhileSharingClosedAtTheEnd) {
    QAction first("first");
    QAction sharing("stop");
    // The action's data carries the sharing state: 1 is not sharing, 0 is sharing and 2 is
    // starting or switching. The view is shown for 0 and 2 and hidden for 1.
    sharing.setData(1);
    KivoScreenshotFullView view;
    view.attachSharingAction(nullptr);
    view.attachSharingAction(&first);
    // Attaching replaces the earlier action and does not add to it, so the button keeps a single
    // one.
    view.attachSharingAction(&sharing);
    EXPECT_EQ(view.button()->defaultAction(), &sharing);
    EXPECT_EQ(view.button()->actions().size(), 1);
    EXPECT_EQ(view.button()->text(), "stop");
    view.attachSharingAction(nullptr);
    EXPECT_EQ(view.button()->defaultAction(), &sharing) << "no action keeps the attached one";

    sharing.setData(0);
    EXPECT_TRUE(view.isVisible());
    sharing.setData(2);
    EXPECT_TRUE(view.isVisible());
    // If the first action were still listened to, its 1 would hide the view.
    first.setData(1);
    EXPECT_TRUE(view.isVisible()) << "a detached action changes nothing";
    sharing.setData(1);
    EXPECT_FALSE(view.isVisible());
}

// The stop button fills the small window; the desktop shows through its
// 60 % dark ground, nothing of a window's own ground around or under it.
TEST(ScreenshotFullViewTest, TheStopButtonFillsTheWindowOverAClearGround) {
    KivoScreenshotFullView view;
    view.show();
    ASSERT_TRUE(waitUntil([&view] { return view.button()->isVisible(); }));
    EXPECT_EQ(view.size(), QSize(120, 30));
    EXPECT_EQ(view.button()->geometry(), QRect(0, 0, 120, 30));
    const QImage picture = view.grab().toImage();
    // 60 % of 255 is 153, with 1 allowed for rounding. An opaque window ground under the button
    // would push the alpha to 255, and a gap around the button would show at these corner points.
    for (const QPoint& at : {QPoint(1, 1), QPoint(118, 28), QPoint(1, 28)})
        EXPECT_NEAR(picture.pixelColor(at).alpha(), 153, 1) << at.x() << "," << at.y();
}

class PublishToolBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(english.loaded());
        KivoThemer::instance()->setThemeItem(Theme::Color::kDominant, "#2b6cf6");
        // State 1 is set before the action is handed over, so each test starts from a bar that is
        // not sharing.
        share.setData(1);
        bar.setQuitAction(&quit);
        bar.setShareAction(&share);
    }
    KivoToolButton* button(const char* name) { return bar.findChild<KivoToolButton*>(name); }
    // The spinner is searched for inside the share button, so that button must exist before this
    // is called.
    KivoSpinner* spinner() { return button("share_button")->findChild<KivoSpinner*>(); }

    // The order of these members matters: the wordings, actions and overlay are constructed before
    // the bar and destroyed after it, so the bar never outlives what it was given.
    sorvel_test::EnglishWordings english;
    QAction quit;
    QAction share;
    QWidget overlay;  // a child, as on the overlay: windows never shrink below 200
    KivoScreenshotPublishToolBar bar{&overlay};
};

TEST_F(PublishToolBarTest, StartsWideWithTheFilterOverTheShareButton) {
    EXPECT_EQ(bar.width(), 297);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(button("exit_button")->text(), "Exit");
    EXPECT_EQ(button("share_button")->text(), "Start Sharing");
    auto* area = bar.findChild<QStackedLayout*>();
    ASSERT_NE(area, nullptr);
    // Until sharing is enabled, another page of the stacked layout takes the share button's place
    // and its clicks. Each click on it reports a denial, not only the first.
    EXPECT_NE(area->currentWidget(), button("share_button"));

    QSignalSpy denied(&bar, &KivoScreenshotPublishToolBar::sigOperationDenied);
    QTest::mouseClick(area->currentWidget(), Qt::LeftButton);
    QTest::mouseClick(area->currentWidget(), Qt::LeftButton);
    ASSERT_EQ(denied.count(), 2);
    EXPECT_EQ(denied.at(1).at(0).toString(), KivoWordings::m_screen_sharing_failure_region_invalid);
    // The check before this one would pass whatever the wording held; this one proves that the
    // English text was loaded.
    EXPECT_TRUE(denied.at(1).at(0).toString().startsWith("The selected area is too small"));

    bar.enableShare(true);
    EXPECT_EQ(area->currentWidget(), button("share_button"));
    QSignalSpy triggered(&quit, &QAction::triggered);
    QTest::mouseClick(button("exit_button"), Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(PublishToolBarTest, StartingSpinsInTheDominantColourThenSharingNarrowsOnce) {
    // Started after SetUp(), so the state 1 set there is not among the lines compared at the end.
    sorvel_test::LogCapture log;
    QSignalSpy sized(&bar, &KivoScreenshotPublishToolBar::sizeChanged);
    share.setData(2);
    EXPECT_TRUE(bar.isShareButtonSpinning());
    // The bar is never shown in this test, so isVisible() would be false throughout; isHidden()
    // tells whether the spinner itself was hidden explicitly.
    EXPECT_FALSE(spinner()->isHidden());
    EXPECT_EQ(spinner()->color(), QColor("#2b6cf6"));
    EXPECT_FALSE(button("share_button")->isEnabled());
    EXPECT_TRUE(button("share_button")->text().isEmpty());
    EXPECT_EQ(sized.count(), 0);

    share.setData(0);
    EXPECT_FALSE(bar.isShareButtonSpinning());
    EXPECT_TRUE(spinner()->isHidden());
    EXPECT_TRUE(button("share_button")->isEnabled());
    EXPECT_EQ(button("share_button")->property("publishing").toString(), "true");
    EXPECT_EQ(button("share_button")->text(), "Stop Sharing");
    EXPECT_TRUE(button("exit_button")->isHidden());
    EXPECT_TRUE(bar.findChild<QFrame*>("line")->isHidden());
    EXPECT_EQ(bar.findChild<QFrame*>("maintools_container")->width(), 148);
    EXPECT_EQ(bar.width(), 148);
    // The only size report comes from entering state 0, when the exit button and the line go away
    // and the width drops from 297 to 148. Spinning and the later return to state 1 add none.
    EXPECT_EQ(sized.count(), 1);

    // A running share switching to a new region spins red.
    share.setData(2);
    EXPECT_TRUE(bar.isShareButtonSpinning());
    EXPECT_EQ(spinner()->color(), QColor("#ea4328"));
    share.setData(1);
    EXPECT_FALSE(bar.isShareButtonSpinning());
    EXPECT_EQ(button("share_button")->text(), "Start Sharing");
    EXPECT_EQ(sized.count(), 1);

    std::vector<std::string> states;
    for (const std::string& line : log.lines(sorvel_test::LogChannel::kNotice)) {
        const size_t at = line.find("screen sharing state: ");
        // Drops the log prefix before the text and the line end after it: with the text at index
        // 10 and the last non-blank character at 30, 30 + 1 - 10 = 21 characters are kept.
        if (at != std::string::npos)
            states.push_back(line.substr(at, line.find_last_not_of(" \r\n") + 1 - at));
    }
    EXPECT_EQ(states, (std::vector<std::string>{
                          "screen sharing state: 2, show loading",
                          "screen sharing state: 0, hide loading, show stop button and hide quit button",
                          "screen sharing state: 2, show loading",
                          "screen sharing state: 1, hide loading, show start button"}));
}

TEST(PublishToolBarLifeTest, TheBarsMakingAndEndAreLogged) {
    sorvel_test::LogCapture log;
    {
        QWidget overlay;
        KivoScreenshotPublishToolBar bar(&overlay);
        // Counted while the bar is alive; the inner scope then destroys it, so its closing line is
        // in the log before the lines are read.
        EXPECT_EQ(log.count(sorvel_test::LogChannel::kNotice, "[Screenshot]"), 1);
    }
    const std::vector<std::string> lines = log.lines(sorvel_test::LogChannel::kNotice);
    ASSERT_EQ(lines.size(), 2u);
    // rfind() with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(lines[0].rfind("[Screenshot][", 0), 0u);
    EXPECT_NE(lines[0].find("PublishToolBar("), std::string::npos);
    EXPECT_NE(lines[0].find("] construct"), std::string::npos);
    EXPECT_NE(lines[1].find("~KivoScreenshotPublishToolBar()] destruct"), std::string::npos);
}

TEST_F(PublishToolBarTest, FollowsTheLaterActionAndReportsMaskedClicks) {
    QAction sharing;
    sharing.setData(1);
    bar.setShareAction(&sharing);
    // If the bar took its state from the action that changed, this 2 would start the spinner; the
    // later action still says 1.
    share.setData(2);  // the earlier action only repeats the current state
    EXPECT_FALSE(bar.isShareButtonSpinning());
    sharing.setData(2);
    EXPECT_TRUE(bar.isShareButtonSpinning());
    // Leaves state 2, in which the share button is disabled. A disabled parent disables its
    // children, and click() does nothing on a disabled button, so the mask below would stay
    // silent.
    sharing.setData(0);

    bar.enableShare(true);
    bar.enableShareButtonMask(true);
    QSignalSpy masked(&bar, &KivoScreenshotPublishToolBar::shareButtonMaskClicked);
    auto* mask = button("share_button")->findChild<QPushButton*>("mask_button");
    ASSERT_NE(mask, nullptr);
    mask->click();
    EXPECT_EQ(masked.count(), 1);
}

}  // namespace
