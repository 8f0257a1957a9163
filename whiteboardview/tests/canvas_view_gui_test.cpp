// The canvas view on real widgets: its overlay bars, the wheel and keys it
// lets through, the scene it keeps at its size, the clicks it synthesises
// and the load it holds back until it can draw.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include "model/whiteboard/canvas/kivo_canvas_item.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "platform/strata_engine/kivo_whiteboard.h"
#include "settings/kivo_whiteboard_settings.h"
#include "testing/qt_wait.h"
#include "view/kivo_float_scroll_bar.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

using namespace KIVOWHITEBOARDVIEW;

namespace {

// Mouse events that reach the view's viewport.
class MouseRecorder : public QObject {
public:
    // The values are copied out because the events are gone once they have been delivered.
    struct Seen {
        QEvent::Type type;
        QPointF local;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
    };
    std::vector<Seen> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            seen.push_back({event->type(), mouse->localPos(), mouse->button(), mouse->buttons()});
            break;
        }
        default:
            break;
        }
        // Returning false passes the event on, so recording does not change what the view does.
        // The filter installed last runs first, so an event is recorded before the view reacts to
        // it, and whatever the view sends in answer comes later in the list.
        return false;
    }
};

void sendMouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, target->mapTo(target->window(), at.toPoint()),
                      target->mapToGlobal(at.toPoint()), button, buttons, Qt::NoModifier);
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and the tests can check the outcome on the next line.
    QCoreApplication::sendEvent(target, &event);
}

void sendWheel(QWidget* target, int delta, Qt::Orientation axis = Qt::Vertical) {
    // The pixel delta stays null, so the angle alone says how far to scroll. 120 is one notch of a
    // common wheel, and a negative value scrolls down or right.
    const QPoint angle = axis == Qt::Vertical ? QPoint(0, delta) : QPoint(delta, 0);
    QWheelEvent wheel(QPointF(20, 20), QPointF(20, 20), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

class CanvasViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The view becomes visible to Qt without a window appearing on screen, so isVisible() and
        // resize events work as they would for a user.
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return view.isVisible(); }));
    }

    // A scene taller than the view, so the view's own vertical bar can move.
    void tallScene() {
        view.setScene(&scene);
        scene.setSceneRect(0, 0, 400, 2000);
    }

    // The scene is declared after the view and so destroyed before it; a QGraphicsScene detaches
    // itself from its views as it goes. The canvases made in the tests and in the derived fixture
    // also go before the view.
    KivoWhiteboardCanvasView view;
    QGraphicsScene scene;
};

TEST_F(CanvasViewTest, StartsWithBothBarsDisabledAndTheWheelSwallowed) {
    EXPECT_EQ(view.objectName(), "canvas");
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        KivoFloatScrollBar* bar = view.floatScrollBar(o);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->objectName(), "floatscrollbar_room");
        EXPECT_FALSE(bar->isEnabled());
        EXPECT_TRUE(bar->isHidden());
        EXPECT_FALSE(view.isScrollBarEnable(o));
    }
    EXPECT_EQ(view.floatScrollBar(Qt::Vertical)->width(), 6);
    EXPECT_EQ(view.floatScrollBar(Qt::Horizontal)->height(), 6);

    // With a scene this tall the bar has room to move, so a value of 0 means the wheel was
    // swallowed and not that there was nothing to scroll.
    tallScene();
    sendWheel(view.viewport(), -120);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

TEST_F(CanvasViewTest, EnableScrollBarKeepsARangeOfZeroOrOneValueAndAPageStepOfZero) {
    KivoFloatScrollBar* bar = view.floatScrollBar(Qt::Vertical);
    view.enableScrollBar(Qt::Vertical, true, 0, 300, 200);
    EXPECT_EQ(bar->maximum(), 300);
    EXPECT_EQ(bar->pageStep(), 200);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_TRUE(view.isScrollBarEnable(Qt::Vertical));

    // The range 0 to 0 holds a single value and the page step is 0, so both are ignored and the
    // earlier 300 and 200 stay.
    view.enableScrollBar(Qt::Vertical, true, 0, 0, 0);
    EXPECT_EQ(bar->maximum(), 300);
    EXPECT_EQ(bar->pageStep(), 200);
    // Range and page step are judged separately: 5 to 5 is refused, while the step of 10 in the
    // same call is taken.
    view.enableScrollBar(Qt::Vertical, true, 5, 5, 10);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 300);
    EXPECT_EQ(bar->pageStep(), 10);

    // Switching the ability off gives the bar the range -2 to -1, which no real content has, and
    // disables it.
    view.enableScrollAbility(Qt::Vertical, false);
    EXPECT_EQ(bar->minimum(), -2);
    EXPECT_EQ(bar->maximum(), -1);
    EXPECT_EQ(bar->pageStep(), 1) << "a step of -1, kept as its size";
    EXPECT_FALSE(bar->isEnabled());

    // Back on with what the last resize recorded.
    view.enableScrollBar(Qt::Vertical, true, 0, 700, 50);
    // The recording is done by the resize, so it has to come after the range of 700 is set and
    // before the ability is switched off. Otherwise the 700 and 50 expected below would not be
    // what is recorded.
    view.resize(420, 320);
    view.enableScrollAbility(Qt::Vertical, false);
    view.enableScrollAbility(Qt::Vertical, true);
    EXPECT_EQ(bar->maximum(), 700);
    EXPECT_EQ(bar->pageStep(), 50);

    // Horizontal is 1 and Vertical is 2, so 0 matches neither; the maximum must stay 700 and not
    // become 5.
    view.enableScrollBar(Qt::Orientation(0), true, 0, 5, 5);  // neither: nothing
    EXPECT_EQ(bar->maximum(), 700);
}

// The page under the strokes is scrolled by the host; a bar's new range must
// not scroll the strokes away from it.
TEST_F(CanvasViewTest, ANewRangeOrADisabledBarLeavesTheCanvasWhereItWasScrolled) {
    tallScene();
    view.verticalScrollBar()->setValue(600);
    // setValue() clamps to the range, so this makes sure that the canvas really starts from 600.
    ASSERT_EQ(view.verticalScrollBar()->value(), 600);
    view.enableScrollAbility(Qt::Vertical, false);
    EXPECT_EQ(view.verticalScrollBar()->value(), 600);
    // 600 lies outside the new range of 0 to 300. If the view's own bar took that range over, its
    // value would be clamped to 300 and the strokes would move.
    view.enableScrollBar(Qt::Vertical, true, 0, 300, 100);
    EXPECT_EQ(view.verticalScrollBar()->value(), 600);
}

TEST_F(CanvasViewTest, TheLastEnableDecidesWhetherTheWheelPasses) {
    tallScene();
    // The scene is made wider than the view too, so that the horizontal bar has somewhere to go.
    scene.setSceneRect(0, 0, 2000, 2000);
    view.enableScrollBar(Qt::Horizontal, true, 0, 0, 0);
    // The horizontal bar stays enabled, yet this call for the other orientation also stops the
    // horizontal wheel: the wheel follows the latest call, not the bar of its own axis.
    view.enableScrollBar(Qt::Vertical, false, 0, 0, 0);
    sendWheel(view.viewport(), -120, Qt::Horizontal);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 0) << "swallowed after a vertical disable";

    view.enableScrollBar(Qt::Horizontal, true, 0, 0, 0);
    sendWheel(view.viewport(), -120, Qt::Horizontal);
    EXPECT_GT(view.horizontalScrollBar()->value(), 0) << "let through again";
}

TEST_F(CanvasViewTest, ArrowKeysScrollOnlyWhenKeyboardScrollingIsOn) {
    tallScene();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &down);
    // A key event starts out accepted, so false here means that the view ignored it on purpose.
    EXPECT_FALSE(down.isAccepted()) << "left to the parent";
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);

    view.enableKeyboardScroll(true);
    // A fresh event is used because the first one already carries the accepted flag left by its
    // delivery.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &again);
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
}

TEST_F(CanvasViewTest, AResizeKeepsTheSceneAtTheViewsSize) {
    view.setScene(&scene);
    view.resize(500, 250);
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 500, 250));
    EXPECT_EQ(view.makeSceneRect(), QRect(0, 0, 500, 250));
    view.setScene(nullptr);
    view.resize(300, 200);  // no scene: nothing to touch
    // The detached scene keeps the rectangle of the last resize it took part in, not 300 by 200.
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 500, 250));
}

// The bar moves that the scene's new size makes are marked as the view's own,
// so the courseware does not take them for a user's scroll and send them on.
TEST_F(CanvasViewTest, BarMovesWhileTheSceneTakesTheViewsSizeAreMarkedAsTheResizes) {
    tallScene();
    view.verticalScrollBar()->setValue(600);
    std::vector<bool> marked;
    QObject::connect(view.verticalScrollBar(), &QScrollBar::valueChanged, &view,
                     [&](int) { marked.push_back(view.isResizingContent()); });
    // The scene shrinks from 2000 high to the view's own size, which leaves the vertical bar
    // nothing to scroll. Its value is forced from 600 to 0, and that emits the valueChanged being
    // recorded.
    view.resize(420, 320);
    // Without a recorded move the loop below would pass without checking anything.
    ASSERT_FALSE(marked.empty());
    for (bool m : marked)
        EXPECT_TRUE(m);
    EXPECT_FALSE(view.isResizingContent());
}

// A whiteboard canvas takes the view's rectangle and stretches it by its
// aspect along its content direction, and learns the view's size.
TEST_F(CanvasViewTest, AResizeGivesAWhiteboardCanvasTheViewsRectangleAndSize) {
    KivoWhiteboardCanvas canvas;
    canvas.setContentDirection(Qt::Vertical);
    canvas.setAspectRatio(QSize(16, 27));  // three 16:9 pages stacked
    view.setScene(&canvas);
    view.resize(400, 225);
    // The width stays at the view's 400 and the height follows the aspect: 400 × 27 / 16 = 675,
    // three pages of 225. The bar then runs to 675 - 225 = 450, with one page as its step.
    EXPECT_EQ(canvas.sceneRect(), QRectF(0, 0, 400, 675));
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 675 - 225);
    EXPECT_EQ(view.verticalScrollBar()->pageStep(), 225);
}

TEST_F(CanvasViewTest, AForcedOrientationIsRequestedOnEveryResize) {
    view.enableScrollValueSyncSignal(true);
    // Neither bar is enabled in this view at this point, so the requests counted below come from
    // the forcing and not from an enabled orientation.
    view.forceScrollValueSyncSignal(Qt::Horizontal);
    QSignalSpy requests(&view, &KivoWhiteboardCanvasView::scrollValueSyncRequest);
    view.resize(410, 300);
    view.resize(420, 300);
    view.adjustContentSize();
    // The process's first sync may come first; the forced ones follow.
    int forced = 0;
    for (const QList<QVariant>& args : requests)
        forced += args.at(0).value<Qt::Orientation>() == Qt::Horizontal;
    EXPECT_GE(forced, 2);

    requests.clear();
    view.enableScrollBar(Qt::Vertical, true, 0, 10, 5);
    // The second argument limits the request to an enabled orientation. Vertical is enabled and
    // passes; horizontal is dropped with true and sent with false, which makes two requests from
    // three calls.
    view.syncScrollValue(Qt::Vertical, true);
    view.syncScrollValue(Qt::Horizontal, true);  // not enabled: nothing
    view.syncScrollValue(Qt::Horizontal, false);
    ASSERT_EQ(requests.count(), 2);
    EXPECT_EQ(requests.at(0).at(0).value<Qt::Orientation>(), Qt::Vertical);
    EXPECT_EQ(requests.at(1).at(0).value<Qt::Orientation>(), Qt::Horizontal);

    view.enableScrollValueSyncSignal(false);
    requests.clear();
    // Even a request that does not depend on the bar being enabled is held back while the sync
    // signals are off.
    view.syncScrollValue(Qt::Vertical, false);
    EXPECT_EQ(requests.count(), 0);
}

TEST_F(CanvasViewTest, HoveringABarIsSignalled) {
    QSignalSpy hover(&view, &KivoWhiteboardCanvasView::scrollBarHoverStateChanged);
    QHoverEvent enter(QEvent::HoverEnter, QPointF(1, 1), QPointF(-1, -1));
    // The events go straight to the bars, with no real pointer involved. Entering one bar and
    // leaving the other shows both orientations and both states, and the bars report hovering
    // although neither has been enabled.
    QCoreApplication::sendEvent(view.floatScrollBar(Qt::Vertical), &enter);
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(1, 1));
    QCoreApplication::sendEvent(view.floatScrollBar(Qt::Horizontal), &leave);
    ASSERT_EQ(hover.count(), 2);
    EXPECT_EQ(hover.at(0).at(0).value<Qt::Orientation>(), Qt::Vertical);
    EXPECT_TRUE(hover.at(0).at(1).toBool());
    EXPECT_EQ(hover.at(1).at(0).value<Qt::Orientation>(), Qt::Horizontal);
    EXPECT_FALSE(hover.at(1).at(1).toBool());
}

TEST(CanvasViewLoad, WaitsUntilTheViewIsLargerThanAHundredAndVisible) {
    KivoWhiteboardCanvasView view;
    QGraphicsScene scene;
    view.setScene(&scene);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(100, 300);
    view.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return view.isVisible(); }));

    QGraphicsScene* loaded = nullptr;
    int calls = 0;
    auto replaced = std::make_shared<int>(0);
    // The lambda holds its own copy of the shared pointer, so the use count tells whether the view
    // still keeps the callback: it falls back to 1 once the second call has replaced it.
    view.awaitCanlLoadGraphics([replaced](QGraphicsScene*) { ++*replaced; });
    view.awaitCanlLoadGraphics([&](QGraphicsScene* s) {
        loaded = s;
        ++calls;
    });
    EXPECT_EQ(replaced.use_count(), 1) << "the replaced callback is released";
    view.resize(100, 300);
    EXPECT_EQ(calls, 0) << "exactly 100 wide is not sized";
    view.resize(300, 100);
    EXPECT_EQ(calls, 0) << "nor exactly 100 high";
    // One pixel over the limit in width, with the height well above it, is enough for the waiting
    // load to run, and it is handed the view's current scene.
    view.resize(101, 300);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loaded, &scene);
    view.resize(120, 300);
    EXPECT_EQ(calls, 1) << "dropped once called";

    // No resize follows this call, so the count can only rise if the callback runs inside it.
    view.awaitCanlLoadGraphics([&](QGraphicsScene*) { ++calls; });
    EXPECT_EQ(calls, 2) << "a sized, visible view loads at once";
    EXPECT_EQ(*replaced, 0);
}

TEST(CanvasViewLoad, ALoadWaitingWithoutASceneIsDroppedUncalled) {
    KivoWhiteboardCanvasView view;
    int calls = 0;
    view.awaitCanlLoadGraphics([&](QGraphicsScene*) { ++calls; });
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(300, 300);
    // The view is now large enough and visible but has no scene, and this is where the waiting
    // load is given up. The scene set further down comes too late, even with another resize after
    // it.
    view.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return view.isVisible(); }));
    QGraphicsScene scene;
    view.setScene(&scene);
    view.resize(320, 320);
    EXPECT_EQ(calls, 0) << "dropped, not kept for a later scene";
}

// After a right-button press every focus loss arms a synthetic double click
// for the next release, at the recorded position or the release's own.
TEST_F(CanvasViewTest, ARightClickArmsASyntheticDoubleClickAfterEachFocusLoss) {
    MouseRecorder recorder;
    view.viewport()->installEventFilter(&recorder);
    sendMouse(view.viewport(), QEvent::MouseButtonPress, {30, 40}, Qt::RightButton,
              Qt::RightButton);
    // No focus event is sent before this release: the right-button press is enough by itself for
    // the first synthetic double click. It comes as a left-button one, at the place of the press.
    sendMouse(view.viewport(), QEvent::MouseButtonRelease, {30, 40}, Qt::RightButton,
              Qt::NoButton);
    // The list is built anew from the recorder on each call, so the count covers everything since
    // the filter was installed, and the sizes expected below add up.
    const auto doubleClicks = [&] {
        std::vector<MouseRecorder::Seen> found;
        for (const auto& seen : recorder.seen)
            if (seen.type == QEvent::MouseButtonDblClick)
                found.push_back(seen);
        return found;
    };
    ASSERT_EQ(doubleClicks().size(), 1u);
    EXPECT_EQ(doubleClicks()[0].local, QPointF(30, 40));
    EXPECT_EQ(doubleClicks()[0].button, Qt::LeftButton);
    EXPECT_EQ(doubleClicks()[0].buttons, Qt::MouseButtons(Qt::LeftButton));

    sendMouse(view.viewport(), QEvent::MouseButtonRelease, {50, 60}, Qt::LeftButton,
              Qt::NoButton);
    EXPECT_EQ(doubleClicks().size(), 1u) << "nothing armed without a focus loss";

    // The focus loss is sent by hand, so the test does not depend on the window system moving the
    // focus. The same event serves again below.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&view, &out);
    sendMouse(view.viewport(), QEvent::MouseButtonRelease, {70, 80}, Qt::LeftButton,
              Qt::NoButton);
    ASSERT_EQ(doubleClicks().size(), 2u);
    // The first double click used up the recorded press at (30, 40), so this one takes the
    // position of the release that triggers it.
    EXPECT_EQ(doubleClicks()[1].local, QPointF(70, 80)) << "no press recorded: the release's";

    // The same focus loss and release that gave the second double click are repeated, so the
    // switch is the only difference.
    view.enableSimulatedMouseClick(false);
    QCoreApplication::sendEvent(&view, &out);
    sendMouse(view.viewport(), QEvent::MouseButtonRelease, {70, 80}, Qt::LeftButton,
              Qt::NoButton);
    EXPECT_EQ(doubleClicks().size(), 2u) << "switched off";
}

// A received text item of the canvas, given the focus while a drawing tool
// is on: the canvas is drawing text.
QGraphicsItem* focusedText(KivoWhiteboardCanvasView& view, KivoWhiteboardCanvas& canvas) {
    view.setScene(&canvas);
    view.resize(400, 300);
    // A window that is kept off the screen is not activated by the window system, and a graphics
    // item holds the focus only while its scene is active.
    QApplication::setActiveWindow(&view);
    KivoWhiteboardSettings::global()->setToolType(KivoWhiteboardSettings::kToolPen);
    canvas.d_func()->updateItem(
        77, KIVO_WHITEBOARD_GRAPHIC_TEXT,
        {{"color", 0xFF000000u}, {"size", 24u}, {"zorder", quint64(1)}, {"pos", QPointF(100, 100)}},
        {QPoint(0, 0), QString("typed")});
    KivoCanvasItem* text = canvas.d_func()->items.value(77);
    // A null result covers every way the preparation can fail, here and at the final
    // isDrawingText() check, so the caller needs a single assertion.
    if (!text)
        return nullptr;
    QGraphicsItem* graphics = text->graphicsItem();
    // The flag has to be set first, because setFocus() does nothing on an item that is not
    // focusable.
    graphics->setFlag(QGraphicsItem::ItemIsFocusable, true);
    graphics->setFocus();
    return view.isDrawingText() ? graphics : nullptr;
}

// The view over a canvas drawing text; the mouse events its viewport gets.
class CanvasViewTextTest : public CanvasViewTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the view must be visible before its text item can be
        // given the focus.
        CanvasViewTest::SetUp();
        QGraphicsItem* text = focusedText(view, canvas);
        ASSERT_NE(text, nullptr);
        view.viewport()->installEventFilter(&recorder);
        // mapFromScene() gives viewport coordinates, the ones sendMouse() needs when the viewport
        // is its target.
        at = view.mapFromScene(text->sceneBoundingRect().center());
    }

    KivoWhiteboardCanvas canvas;
    MouseRecorder recorder;
    QPointF at;
};

// A press and release turn into the double click that opens the text.
TEST_F(CanvasViewTextTest, AClickBecomesADoubleClickAtThePress) {
    sendMouse(view.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // The release is three pixels off the press, so that the position of the double click shows
    // which of the two was used.
    sendMouse(view.viewport(), QEvent::MouseButtonRelease, at + QPointF(3, 0), Qt::LeftButton,
              Qt::NoButton);
    std::vector<MouseRecorder::Seen> doubleClicks;
    for (const auto& seen : recorder.seen)
        if (seen.type == QEvent::MouseButtonDblClick)
            doubleClicks.push_back(seen);
    ASSERT_EQ(doubleClicks.size(), 1u);
    EXPECT_EQ(doubleClicks[0].local, at) << "at the press, not the release";
    EXPECT_EQ(doubleClicks[0].button, Qt::LeftButton);
}

// A double click of the user's own: the release after it sends a press and
// a button-less release there.
TEST_F(CanvasViewTextTest, AUsersDoubleClickIsFollowedByAPressAndRelease) {
    sendMouse(view.viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    // Clearing drops the user's own double click, so the three events counted below all date from
    // the release.
    recorder.seen.clear();
    sendMouse(view.viewport(), QEvent::MouseButtonRelease, at + QPointF(6, 0), Qt::LeftButton,
              Qt::NoButton);
    // The release comes first because the recorder sees it before the view handles it and sends
    // its own pair.
    ASSERT_EQ(recorder.seen.size(), 3u) << "the release, then the press and release sent";
    EXPECT_EQ(recorder.seen[1].type, QEvent::MouseButtonPress);
    // The pair goes to the place of the double click, not to the release six pixels away.
    EXPECT_EQ(recorder.seen[1].local, at);
    EXPECT_EQ(recorder.seen[1].buttons, Qt::MouseButtons(Qt::LeftButton));
    EXPECT_EQ(recorder.seen[2].type, QEvent::MouseButtonRelease);
    EXPECT_EQ(recorder.seen[2].local, at);
    EXPECT_EQ(recorder.seen[2].button, Qt::NoButton);
}

TEST_F(CanvasViewTest, ClearingTheDragRectSendsAButtonlessReleaseAtOneOne) {
    MouseRecorder recorder;
    view.viewport()->installEventFilter(&recorder);
    // No press comes before this call, so the one event recorded is the release that the view
    // sends by itself.
    view.handClearDragRect();
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].type, QEvent::MouseButtonRelease);
    EXPECT_EQ(recorder.seen[0].local, QPointF(1, 1));
    EXPECT_EQ(recorder.seen[0].button, Qt::NoButton);
}

}  // namespace
