/*
 * Builds the nested widgets a courseware view is made of and keeps the zoomed frame and the canvas
 * layer in step with the view. The constructor nests scale area, content frame and stack frame,
 * then gives the scale area two callbacks through which a drag is offered to the canvas view
 * first. A changed scale factor arrives by signal in updateScale, which resizes the content frame
 * and so gives the area's bars something to scroll. The canvas view comes and goes later through
 * replaceCanvasView and removeCanvasView, so the methods that use it test for null.
 */
#include "view/courseware/kivo_courseware_base_ui_data.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QStackedLayout>
#include <QtGlobal>

#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "view/courseware/kivo_courseware_scale_area.h"
#include "view/courseware/kivo_courseware_view.h"
#include "view/kivo_fixed_ratio_layout.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

namespace KIVOWHITEBOARDVIEW {

KivoCoursewareBaseUIData::KivoCoursewareBaseUIData(KivoCoursewareView* courseView)
    : view(courseView) {
    scaleArea = new KivoCoursewareScaleArea(courseView);
    scaleArea->attachCoursewareView(courseView);

    auto* viewLayout = new QHBoxLayout(courseView);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->setSpacing(0);
    viewLayout->addWidget(scaleArea);

    contentFrame = new QFrame(scaleArea);
    contentFrame->setContentsMargins(0, 0, 0, 0);
    contentFrame->setStyleSheet(QStringLiteral("border:none;"));
    scaleArea->setWidget(contentFrame);
    scaleArea->setWidgetResizable(true);

    stackFrame = new QFrame(contentFrame);
    stackedLayout = new QStackedLayout(stackFrame);
    stackedLayout->setSpacing(0);
    stackedLayout->setContentsMargins(0, 0, 0, 0);
    // StackAll keeps every layer visible; the layout's default mode would hide the document under
    // the canvas view.
    stackedLayout->setStackingMode(QStackedLayout::StackAll);

    aspectLayout = new KivoFixedAspectRatioLayout(contentFrame, QSize(-1, -1), -1);
    aspectLayout->setContentsMargins(0, 0, 0, 0);
    aspectLayout->setSpacing(0);
    aspectLayout->addWidget(stackFrame);

    courseView->setStyleSheet(QStringLiteral("border:none;"));
    courseView->setContentsMargins(0, 0, 0, 0);

    QFile style(QStringLiteral(":/qss/floatscrollbar.css"));
    if (style.open(QIODevice::ReadOnly)) {
        const QString sheet = QString::fromUtf8(style.readAll());
        scaleArea->setStyleSheet(sheet);
        // The view's plain "border:none;" outranks the area's sheet on the
        // area's own bars: they would show the platform's wide ones.
        scaleArea->horizontalScrollBar()->setStyleSheet(sheet);
        scaleArea->verticalScrollBar()->setStyleSheet(sheet);
    }

    // Both callbacks hold a bare pointer to this structure, so it has to stay alive as long as the
    // area can still handle a drag.
    scaleArea->registerScrollBarEnableHelper(
        [this](Qt::Orientation orientation) { return canvasViewHasScrollBar(orientation); });
    scaleArea->registerViewMouseMovedHandler(
        [this](int delta, bool horizontal) { return moveCanvasViewBy(delta, horizontal); });

    QObject::connect(courseView, &KivoCoursewareView::scaleFactorChanged, courseView,
                     [this] { updateScale(); });

    // The qualified calls bypass virtual dispatch, so no override runs while the view is still
    // inside its constructor.
    courseView->KivoCoursewareView::setScrollBarEnabled(Qt::Vertical, true);
    courseView->KivoCoursewareView::setScrollBarEnabled(Qt::Horizontal, false);
}

void KivoCoursewareBaseUIData::updateScale() {
    if (!view) {
        return;
    }
    const double scale = view->scaleFactor();
    // An area of 800 x 600 at scale 1.25 gives a frame of 1000 x 750; at 1.0 the frame just fills
    // the area.
    contentFrame->setFixedSize(qRound(scaleArea->width() * scale),
                               qRound(scaleArea->height() * scale));
}

void KivoCoursewareBaseUIData::adjustCanvasViewSize() {
    if (!canvasView || !view) {
        return;
    }
    view->onCanvasViewSizeChanged(canvasView->size());
    canvasView->adjustContentSize();
    if (KivoWhiteboard* board = view->whiteboard()) {
        // The position is the whiteboard's own stored one, so it is passed as a remote change and
        // not as a local scroll.
        view->syncWhiteboardScrollValueToView(board->horizontal, board->vertical, true);
    }
}

KivoWhiteboardCanvasView* KivoCoursewareBaseUIData::replaceCanvasView(KivoWhiteboardCanvas* canvas,
                                                                      QObject* filter) {
    // The old layer goes even when there is no new canvas, so a null canvas simply removes it.
    removeCanvasView();
    if (!canvas) {
        return nullptr;
    }
    canvasView = new KivoWhiteboardCanvasView(stackFrame);
    canvasView->installEventFilter(filter);
    // The previous viewport went with its canvas view; without this call Ctrl+wheel over the new
    // one would not zoom.
    scaleArea->setWheelViewport(canvasView->viewport());
    stackedLayout->addWidget(canvasView);
    // In StackAll mode the current widget is the one raised above the others.
    stackedLayout->setCurrentWidget(canvasView);
    canvasView->setScene(canvas);
    canvas->loadGraphics(0, 0);
    canvas->refreshCursorAndDragMode();
    return canvasView;
}

void KivoCoursewareBaseUIData::removeCanvasView() {
    KivoWhiteboardCanvasView* old = canvasView;
    canvasView = nullptr;
    // Deleting null does nothing, so this may run before any canvas view was made.
    delete old;
}

bool KivoCoursewareBaseUIData::canvasViewHasScrollBar(Qt::Orientation orientation) const {
    return canvasView && canvasView->isScrollBarEnable(orientation);
}

bool KivoCoursewareBaseUIData::moveCanvasViewBy(int delta, bool horizontal) const {
    if (!canvasView) {
        return false;
    }
    QScrollBar* bar =
        horizontal ? canvasView->horizontalScrollBar() : canvasView->verticalScrollBar();
    const int value = bar->value();
    const int maximum = bar->maximum();
    // False tells the caller that the bar is already at its end, so the zoomed frame can move
    // instead. With maximum 300, value 300 and delta 10 the move is refused; from 295 it is taken
    // and the bar stops at 300.
    if (value >= maximum && value + delta > maximum) {
        return false;
    }
    if (value == 0 && value + delta < 0) {
        return false;
    }
    bar->setValue(value + delta);
    return true;
}

}  // namespace KIVOWHITEBOARDVIEW
