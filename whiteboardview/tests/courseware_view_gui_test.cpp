// The courseware view base and its zoom scaffolding: the zoom state and its
// clamping, what a view does with and without a model, scroll notices, the
// document's load result, and the scale area's wheel zoom, drag pan and the
// bars kept in step with the offsets. The base is abstract: a small paged
// view of the test stands for the concrete ones and records what the base
// asks of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QWheelEvent>
#include <memory>

#include "model/kivo_file_model_p.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "support/courseware_models.h"
#include "testing/qt_wait.h"
#include "view/courseware/kivo_courseware_base_ui_data.h"
#include "view/courseware/kivo_courseware_scale_area.h"
#include "view/courseware/kivo_courseware_view.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

using namespace KIVOWHITEBOARDVIEW;
using courseware_testing::canvasOf;
using courseware_testing::documentModel;
using courseware_testing::DocumentSpec;
using courseware_testing::fileOf;
using courseware_testing::plainModel;
using courseware_testing::whiteboardOf;

namespace {

// The paging calls do nothing. What matters is the recording: syncs counts the positions offered
// to the view, and initialised lists each model it was told to build for, null included.
class PagedView : public KivoCoursewareView {
  public:
    PagedView() : ui(new KivoCoursewareBaseUIData(this)) {}
    // The scaffolding is freed here, before the base class destructors run.
    ~PagedView() override { delete ui; }

    void nextPage() override {}
    void prevPage() override {}
    void flipPage(unsigned) override {}
    bool whiteboardIsHorizontal() override { return horizontalPaging; }
    // The answer tells the base whether the position was taken; the base emits scrollChanged only
    // after true. The counter rises in either case.
    bool syncWhiteboardScrollValueToView(float, float, bool) override {
        ++syncs;
        return takesPositions;
    }
    void initFromModel(KivoWhiteboardModel* bound) override { initialised << bound; }
    KivoFileModel* fileModel() override { return model() ? model()->fileModel() : nullptr; }
    // The content size is the scale times the area, so it has to be worked out again whenever the
    // area changes.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        ui->updateScale();
    }
    // Opens the base's flag to the tests, so that they can act as if a whiteboard position were
    // just being applied to the view.
    void setSyncing(bool on) { m_syncingScrollToView = on; }

    KivoCoursewareBaseUIData* ui;
    bool horizontalPaging = false;
    bool takesPositions = true;
    int syncs = 0;
    QList<KivoWhiteboardModel*> initialised;
};

// A view shown at 400 × 300 (the scale area fills it, without a frame so
// that its bars' ranges are the content's excess exactly).
std::unique_ptr<PagedView> shownView() {
    auto view = std::make_unique<PagedView>();
    view->ui->scaleArea->setFrameShape(QFrame::NoFrame);
    view->ui->scaleArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->ui->scaleArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets show() run the usual layout and resize steps without a window appearing on the screen.
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->resize(400, 300);
    view->show();
    // Layout and resize work may be posted as events. Without this the sizes and bar ranges the
    // tests rely on might not be in place yet.
    kivo_testing::drainEvents();
    return view;
}

// Sends a vertical turn and returns whether it was taken. The position is fixed at (10, 10), so a
// test that needs the pointer elsewhere moves the real cursor.
bool sendWheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(10, 10);
    QWheelEvent wheel(at, target->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    // Cleared before delivery so that the answer comes from the handling and not from the state in
    // which the event was built.
    wheel.setAccepted(false);
    QApplication::sendEvent(target, &wheel);
    return wheel.isAccepted();
}

// The left button is given both as the changed button and as the held one, so a move sent this way
// counts as part of a drag without a press having to set that state.
void sendMouse(QWidget* target, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST(CoursewareView, ZoomValuesAreClampedAndAnUnchangedValueDoesNothing) {
    PagedView view;
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 1.0);
    EXPECT_DOUBLE_EQ(view.scaleXOffset(), 0.5);
    EXPECT_DOUBLE_EQ(view.scaleYOffset(), 0.5);

    QSignalSpy scale(&view, &KivoCoursewareView::scaleFactorChanged);
    QSignalSpy xOffset(&view, &KivoCoursewareView::scaleXOffsetChanged);
    QSignalSpy yOffset(&view, &KivoCoursewareView::scaleYOffsetChanged);
    view.setScaleFactor(0.5);
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 1.0);
    EXPECT_EQ(scale.count(), 0) << "0.5 clamps to the factor already stored";
    // 5 clamps to 3.0 and is announced; the following 3 equals the stored factor and stays silent.
    // That is why one signal is expected for two calls.
    view.setScaleFactor(5);
    view.setScaleFactor(3);
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 3.0);
    ASSERT_EQ(scale.count(), 1);
    EXPECT_DOUBLE_EQ(scale.at(0).at(0).toDouble(), 3.0);

    // From 0.5, −1 clamps to 0.0 and 2 clamps to 1.0, which makes two signals. The last call asks
    // for the stored 1.0 and emits nothing, although its flag differs from the call before.
    view.setScaleXOffset(-1, false);
    view.setScaleXOffset(2, true);
    view.setScaleXOffset(1, false);
    view.setScaleYOffset(0.25, true);
    ASSERT_EQ(xOffset.count(), 2);
    EXPECT_DOUBLE_EQ(xOffset.at(0).at(0).toDouble(), 0.0);
    EXPECT_FALSE(xOffset.at(0).at(1).toBool());
    EXPECT_DOUBLE_EQ(xOffset.at(1).at(0).toDouble(), 1.0);
    EXPECT_TRUE(xOffset.at(1).at(1).toBool());
    ASSERT_EQ(yOffset.count(), 1);
    EXPECT_DOUBLE_EQ(view.scaleYOffset(), 0.25);
}

TEST(CoursewareView, WithoutAModelEveryAnswerIsNeutral) {
    PagedView view;
    // The view has no model yet, so this is no change of model, but initFromModel still has to run
    // with null.
    view.setModel(nullptr);
    EXPECT_EQ(view.initialised, (QList<KivoWhiteboardModel*>{nullptr}))
        << "null always tears the layers down";
    // Page numbers start at 1, so even a view with no pages at all answers 1 and not 0.
    EXPECT_EQ(view.currentPage(), 1);
    EXPECT_EQ(view.pageCount(), 0u);
    EXPECT_EQ(view.canvas(), nullptr);
    EXPECT_EQ(view.whiteboard(), nullptr);
    EXPECT_FLOAT_EQ(view.verticalScrollValue(), 0.0f);
    EXPECT_FALSE(view.canvasEnabled());
    EXPECT_EQ(view.backgroundColor(), QColor(Qt::white));
    EXPECT_TRUE(view.scrollBarEnabled(Qt::Vertical)) << "the scaffolding's flags";
    EXPECT_FALSE(view.scrollBarEnabled(Qt::Horizontal));
    // From here each call would need a model, a canvas or a file. The test is that they return
    // quietly, and that none of them offers a position to the view.
    view.scroll(0.5f, 0.5f);
    view.scrollWhiteboardToModel([](float) { return 0.5f; });
    view.undo();
    view.clear();
    view.reloadFile();
    view.setCanvasEnabled(true);
    EXPECT_EQ(view.syncs, 0);
}

TEST(CoursewareView, ABoundModelGivesItsWhiteboardPagesAndGoesWithTheModel) {
    PagedView view;
    auto model = plainModel(7, 10);
    KivoWhiteboard* board = whiteboardOf(model.get());
    view.setModel(model.get());
    view.setModel(model.get());
    ASSERT_EQ(view.initialised, (QList<KivoWhiteboardModel*>{model.get()}))
        << "binding the bound model again does nothing";
    EXPECT_EQ(view.whiteboard(), board);
    EXPECT_EQ(view.canvas(), canvasOf(model.get()));
    EXPECT_EQ(view.pageCount(), 10u);

    // 0.25 × 10 + 1 is 3.5, which qRound takes up to 4. With horizontal paging the other fraction
    // counts: 0.5 × 10 + 1 = 6.
    board->vertical = 0.25f;
    board->horizontal = 0.5f;
    EXPECT_EQ(view.currentPage(), 4) << "qRound(0.25 × 10 + 1)";
    view.horizontalPaging = true;
    EXPECT_EQ(view.currentPage(), 6);
    view.horizontalPaging = false;

    QSignalSpy published(board, &KivoWhiteboard::scrolledNotify);
    // The function receives the fraction on the paging axis, here the vertical 0.25, and returns
    // the new one. 0.25 + 0.9 = 1.15 is beyond the end and is stored as 1.0.
    view.scrollWhiteboardToModel([](float fraction) { return fraction + 0.9f; });
    EXPECT_FLOAT_EQ(board->vertical, 1.0f) << "clamped to the range";
    EXPECT_FLOAT_EQ(board->horizontal, 0.5f) << "the other axis stays";
    ASSERT_EQ(published.count(), 1);
    EXPECT_FALSE(published.at(0).at(2).toBool());

    // While a whiteboard position is being applied, the view's own scroll calls must not reach the
    // model, or each notice would answer itself with another.
    view.setSyncing(true);
    view.scroll(0.5f, 0.1f);
    EXPECT_FLOAT_EQ(board->vertical, 1.0f) << "a position from the whiteboard is not written back";
    view.setSyncing(false);

    // The view outlives the model here. It must drop its pointer and run initFromModel with null
    // by itself, without a call to setModel.
    model.reset();
    EXPECT_EQ(view.model(), nullptr);
    EXPECT_EQ(view.initialised.last(), nullptr) << "the layers go with the model";
}

TEST(CoursewareView, AWhiteboardNoticeIsReportedOnlyWhenTheViewTakesIt) {
    PagedView view;
    auto model = plainModel(7, 10);
    view.setModel(model.get());
    QSignalSpy changed(&view, &KivoCoursewareView::scrollChanged);
    // The horizontal fraction comes first in the notice. Two different values are used so that
    // swapped axes would show in the checks below.
    view.onWhiteboardScrollValueChanged(0.25f, 0.75f, true);
    ASSERT_EQ(changed.count(), 1);
    const auto value = changed.at(0).at(0).value<KivoWhiteboardScrollValue>();
    EXPECT_DOUBLE_EQ(value.horizontal, 0.25);
    EXPECT_DOUBLE_EQ(value.vertical, 0.75);
    view.takesPositions = false;
    view.onWhiteboardScrollValueChanged(0.5f, 0.5f, true);
    EXPECT_EQ(changed.count(), 1);
    // The view was asked both times; only the report was held back after it answered false.
    EXPECT_EQ(view.syncs, 2);
}

TEST(CoursewareView, TheDocumentsLoadResultIsReportedMapped) {
    PagedView view;
    // The spy has to exist before setModel, because a document that is already loaded reports its
    // result inside that call.
    QSignalSpy finished(&view, &KivoCoursewareView::loadFileFinished);
    auto ready = documentModel(20, DocumentSpec{});
    view.setModel(ready.get());
    ASSERT_EQ(finished.count(), 1) << "a ready document answers at once";
    EXPECT_EQ(finished.at(0).at(0).value<KivoWhiteboardError>(), kWhiteboardNoError);

    DocumentSpec loading;
    loading.loaded = false;
    auto later = documentModel(30, loading);
    view.setModel(later.get());
    EXPECT_EQ(finished.count(), 1) << "nothing while it loads";
    // The file's raw code is not passed on: −110 arrives at the listener as 2030002.
    emit fileOf(later.get())->loadFinished(-110);
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(int(finished.at(1).at(0).value<KivoWhiteboardError>()), 2030002);
    // The first model is still alive, so its file can still emit. Only a connection dropped at the
    // change of model keeps the count at 2.
    emit fileOf(ready.get())->loadFinished(-102);
    EXPECT_EQ(finished.count(), 2) << "the previous model's file is no longer followed";
}

TEST(CoursewareView, DrawingSettingsReachTheCanvas) {
    PagedView view;
    auto model = plainModel(7, 1);
    view.setModel(model.get());
    KivoWhiteboardCanvas* scene = canvasOf(model.get());
    view.setBackgroundColor(QColor(10, 20, 30));
    EXPECT_EQ(view.backgroundColor(), QColor(10, 20, 30));
    // The colour is checked on the scene as well as on the view, since it is the scene that has to
    // paint it.
    EXPECT_EQ(scene->backgroundBrush().color(), QColor(10, 20, 30));
    view.setCanvasEnabled(true);
    EXPECT_TRUE(view.canvasEnabled());
    view.setCanvasEnabled(false);
    EXPECT_FALSE(view.canvasEnabled());

    // Undo, redo and clear go to the engine for the canvas's whiteboard.
    const char* requests[] = {"kivo_whiteboard_canvas_undo", "kivo_whiteboard_canvas_redo",
                              "kivo_whiteboard_canvas_clear", "kivo_whiteboard_set_viewport_size"};
    int before[4];
    // The counts are taken just before the requests and compared as differences, so calls the
    // engine fake has already counted, for example while the model was bound, do not matter.
    for (int i = 0; i < 4; ++i) {
        before[i] = kivo_strata_fake_call_count(requests[i]);
    }
    view.undo();
    view.redo();
    view.clear();
    view.onCanvasViewSizeChanged(QSize(300, 200));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kivo_strata_fake_call_count(requests[i]), before[i] + 1) << requests[i];
    }
    char args[64] = {};
    kivo_strata_fake_call_args("kivo_whiteboard_set_viewport_size", 0, args, sizeof args);
    // 7 is the number the model was made with; the width and height of the new size follow it.
    EXPECT_STREQ(args, "[7,300,200]");
}

TEST(CoursewareScaleArea, ContentIsTheScaleTimesTheArea) {
    auto view = shownView();
    // With the 400 × 300 area, factor 2.0 gives 800 × 600. Going back to 1.0 must shrink the
    // content again and not only let it grow.
    view->setScaleFactor(2.0);
    EXPECT_EQ(view->ui->contentFrame->size(), QSize(800, 600));
    view->setScaleFactor(1.0);
    EXPECT_EQ(view->ui->contentFrame->size(), QSize(400, 300));
}

// The expected factor and the taken flag are separate, because a turn can be taken and still leave
// the factor as it was.
struct WheelCase {
    const char* name;
    double scale;
    int delta;
    Qt::KeyboardModifiers modifiers;
    bool wheelEnabled;
    double expectedScale;
    bool consumed;
};

TEST(CoursewareScaleArea, ControlWheelOverTheViewportZoomsByAQuarter) {
    // A turn of −120 adds 0.25 and a turn of 120 takes 0.25 away: 2.9 becomes 3.15 and clamps to
    // 3.0, 2.0 becomes 1.75, and 1.0 would become 0.75 but stays at the lower limit.
    const WheelCase cases[] = {
        {"down at 2.9 clamps to 3.0", 2.9, -120, Qt::ControlModifier, true, 3.0, true},
        {"up at 2.0", 2.0, 120, Qt::ControlModifier, true, 1.75, true},
        {"up at 1.0 stays but is taken", 1.0, 120, Qt::ControlModifier, true, 1.0, true},
        {"no turn is no zoom", 2.0, 0, Qt::ControlModifier, true, 2.0, true},
        {"Control with Shift is not zoom", 2.0, -120, Qt::ControlModifier | Qt::ShiftModifier, true,
         2.0, false},
        {"a plain wheel is not zoom", 2.0, -120, Qt::NoModifier, true, 2.0, false},
        {"wheel zoom switched off", 2.0, -120, Qt::ControlModifier, false, 2.0, false},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each row, so that no factor, offset or switch is carried into the next
        // one.
        auto view = shownView();
        // A child of the view that lives on the stack: being declared later, it is destroyed first
        // and leaves its parent, so the view does not try to delete it.
        QWidget viewport(view.get());
        view->ui->scaleArea->setWheelViewport(&viewport);
        view->enableWheelScale(c.wheelEnabled);
        view->setScaleFactor(c.scale);
        // 0.2 differs from the centre anchor's 0.5, so the check below can tell whether the anchor
        // was applied.
        view->setScaleXOffset(0.2, false);
        view->setScaleYOffset(0.2, false);
        const bool consumed = sendWheel(&viewport, c.delta, c.modifiers);
        EXPECT_DOUBLE_EQ(view->scaleFactor(), c.expectedScale);
        EXPECT_EQ(consumed, c.consumed);
        // Taken turns recentre even when the factor does not change, as in the rows at 1.0 and
        // with no turn. Turns that are not taken must leave 0.2 alone.
        EXPECT_DOUBLE_EQ(view->scaleXOffset(), c.consumed ? 0.5 : 0.2)
            << "the centre anchor is set before the zoom";
    }
}

TEST(CoursewareScaleArea, TheMouseAnchorKeepsThePointUnderThePointer) {
    auto view = shownView();
    QWidget viewport(view.get());
    view->ui->scaleArea->setWheelViewport(&viewport);
    view->enableWheelScale(true);
    view->setScaleViewAnchor(kScaleViewAnchorMouse);
    KivoCoursewareScaleArea* area = view->ui->scaleArea;
    // The anchor follows the real cursor, since the sent event is always at (10, 10). The point
    // (200, 150) in a 400 × 300 area is 0.5 on both axes.
    QCursor::setPos(area->mapToGlobal(QPoint(200, 150)));
    // The new ranges put the bars at the offsets, to the nearest whole step,
    // and the bars write that back.
    const double step = 0.01;
    // At 1.25 the ranges are 100 and 75. Half of 75 is 37.5, so the bar stands at 37 or 38 and
    // writes back about 0.493 or 0.507, within the tolerance of 0.5.
    sendWheel(&viewport, -120, Qt::ControlModifier);
    EXPECT_NEAR(view->scaleXOffset(), 0.5, step);
    EXPECT_NEAR(view->scaleYOffset(), 0.5, step);
    QCursor::setPos(area->mapToGlobal(QPoint(0, 75)));
    sendWheel(&viewport, -120, Qt::ControlModifier);
    // The left edge is offset 0, which is a whole step on any range, so no tolerance is needed.
    // Vertically 75 / 300 is 0.25, and on a range of 150 that is 37.5, again rounded.
    EXPECT_DOUBLE_EQ(view->scaleXOffset(), 0.0);
    EXPECT_NEAR(view->scaleYOffset(), 0.25, step);
    // Two turns of a quarter from 1.0.
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 1.5);
}

TEST(CoursewareScaleArea, ADragOverAZoomedViewPansTheArea) {
    auto view = shownView();
    QScrollBar* bar = view->ui->scaleArea->horizontalScrollBar();
    view->setScaleFactor(2.0);
    kivo_testing::drainEvents();
    // The expected pan below is worked out from this width and this range, so the test stops here
    // if either is different.
    ASSERT_EQ(view->ui->scaleArea->width(), 400);
    ASSERT_EQ(bar->maximum(), 400);
    // Starts in the middle, so that the bar has room to move either way and a limit cannot hide a
    // wrong step.
    bar->setValue(200);
    sendMouse(view.get(), QEvent::MouseButtonPress, QPoint(100, 100));
    sendMouse(view.get(), QEvent::MouseMove, QPoint(110, 100));
    EXPECT_EQ(bar->value(), 190) << "qRound(400 × −10 / 400): the content follows the pointer";

    // The press from before is still in force and the move still carries the button; only the
    // switch keeps the bar where it is.
    view->ui->scaleArea->setDragEnabled(false);
    sendMouse(view.get(), QEvent::MouseMove, QPoint(150, 100));
    EXPECT_EQ(bar->value(), 190) << "dragging switched off";

    view->ui->scaleArea->setDragEnabled(true);
    // At 1.0 the content is as large as the area, so the range shrinks to 0 and takes the bar's
    // value with it.
    view->setScaleFactor(1.0);
    sendMouse(view.get(), QEvent::MouseButtonPress, QPoint(100, 100));
    sendMouse(view.get(), QEvent::MouseMove, QPoint(300, 100));
    EXPECT_EQ(bar->value(), 0) << "nothing to pan at 1.0";
}

TEST(CoursewareScaleArea, ADragFirstScrollsTheCanvasViewUpToItsEnds) {
    auto view = shownView();
    // The frame is given as parent and owns the canvas view, so the test does not delete it.
    auto* canvasView = new KivoWhiteboardCanvasView(view->ui->stackFrame);
    view->ui->canvasView = canvasView;
    view->ui->stackedLayout->addWidget(canvasView);
    canvasView->enableScrollBar(Qt::Vertical, true, 0, 500, 100);
    QScrollBar* pages = canvasView->verticalScrollBar();
    QScrollBar* pan = view->ui->scaleArea->verticalScrollBar();
    view->setScaleFactor(2.0);
    kivo_testing::drainEvents();
    ASSERT_GT(pan->maximum(), 0);
    pan->setValue(100);

    // A positive dy is a step forward, towards the end of the pages. The pan is worked out from
    // the bar's real maximum: were it 300, 300 × 10 / 300 would make a step of 10, and 100 would
    // become 110 or 90.
    const struct {
        const char* name;
        int pagesAt;
        int dy;
        int pagesAfter;
        int panAfter;
    } cases[] = {
        {"between the ends the pages move", 200, 10, 210, 100},
        {"from the start forward the pages move", 0, 10, 10, 100},
        {"up to the end the pages move", 495, 10, 500, 100},
        {"at the end the frame pans", 500, 10, 500, 100 + qRound(pan->maximum() * 10.0 / 300)},
        {"at the start the frame pans back", 0, -10, 0, 100 - qRound(pan->maximum() * 10.0 / 300)},
    };
    // In the row that starts at 495, ten more would be 505. The pages stop at 500, and the five
    // left over are not handed to the frame: the pan stays at 100.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas view's own range follows its scene; here it is set.
        pages->setRange(0, 500);
        // The value is set after the range, because a scroll bar cuts a value to the range it has
        // at that moment.
        pages->setValue(c.pagesAt);
        // One view serves all the rows, so the pan is put back to the same start each time.
        pan->setValue(100);
        sendMouse(view.get(), QEvent::MouseButtonPress, QPoint(100, 100));
        // The pointer moves against the scrolling: dy 10 takes it from y 100 up to 90, and the
        // value grows.
        sendMouse(view.get(), QEvent::MouseMove, QPoint(100, 100 - c.dy));
        EXPECT_EQ(pages->value(), c.pagesAfter);
        EXPECT_EQ(pan->value(), c.panAfter);
    }
}

TEST(CoursewareScaleArea, BarsAndOffsetsFollowEachOther) {
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        SCOPED_TRACE(orientation == Qt::Horizontal ? "horizontal" : "vertical");
        const bool horizontal = orientation == Qt::Horizontal;
        auto view = shownView();
        KivoCoursewareScaleArea* area = view->ui->scaleArea;
        // No view, or the attached one again, changes nothing.
        area->attachCoursewareView(nullptr);
        area->attachCoursewareView(view.get());
        QScrollBar* bar = horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
        // The two helpers pick the axis, so the same steps below run for both orientations. The
        // setter passes false, which marks a change that does not come from a bar.
        const auto offset = [&] {
            return horizontal ? view->scaleXOffset() : view->scaleYOffset();
        };
        const auto setOffset = [&](double value) {
            horizontal ? view->setScaleXOffset(value, false) : view->setScaleYOffset(value, false);
        };
        // 400 × 300 at 2.0: ranges 400 and 300.
        view->setScaleFactor(2.0);
        kivo_testing::drainEvents();
        const int maximum = horizontal ? 400 : 300;
        ASSERT_EQ(bar->maximum(), maximum);
        EXPECT_EQ(bar->value(), maximum / 2) << "a zoom puts the bar at the stored offset";

        QSignalSpy offsets(view.get(), horizontal ? &KivoCoursewareView::scaleXOffsetChanged
                                                  : &KivoCoursewareView::scaleYOffsetChanged);
        // 100 of 400 and 75 of 300 are both exactly 0.25, so the written offset can be compared
        // without a tolerance on either axis.
        bar->setValue(maximum / 4);
        ASSERT_EQ(offsets.count(), 1);
        EXPECT_DOUBLE_EQ(offsets.at(0).at(0).toDouble(), 0.25);
        // True marks an offset that came from the bar itself. The area must not move the bar for
        // it, or the two would keep driving each other.
        EXPECT_TRUE(offsets.at(0).at(1).toBool());
        EXPECT_EQ(bar->value(), maximum / 4) << "the user's own scrolling does not move the bar";

        setOffset(0.5);
        EXPECT_EQ(bar->value(), maximum / 2) << "an offset set from outside moves the bar";
        // The moved bar writes its place back. Half of either range is a whole step, so the offset
        // comes out unchanged.
        EXPECT_DOUBLE_EQ(offset(), 0.5);
        // The smaller maximum forces the value to 0. With no range there is nothing to divide by,
        // so the offset has to be given as 0.
        bar->setMaximum(0);
        EXPECT_DOUBLE_EQ(offset(), 0.0) << "a bar without range is at offset 0";
    }
}

}  // namespace
