// The widget scaffolding every concrete courseware view builds in its
// constructor: the scale area filling the view, the content frame it scrolls
// (zoomed size), and under a fixed-aspect layout the stack frame whose
// stacked layout holds the view's layers (document below, canvas view on
// top). The widgets belong to their Qt parents; the structure itself is
// owned and deleted by its view. Main thread.
#pragma once

#include <QPointer>

#include "kivo_whiteboard_global.h"

class QFrame;
class QStackedLayout;

namespace KIVOWHITEBOARDVIEW {

class KivoCoursewareScaleArea;
class KivoCoursewareView;
class KivoFixedAspectRatioLayout;
class KivoWhiteboardCanvas;
class KivoWhiteboardCanvasView;

struct KIVOWHITEBOARDVIEW_EXPORT KivoCoursewareBaseUIData {
    explicit KivoCoursewareBaseUIData(KivoCoursewareView* view);
    KivoCoursewareBaseUIData(const KivoCoursewareBaseUIData&) = delete;
    KivoCoursewareBaseUIData& operator=(const KivoCoursewareBaseUIData&) = delete;

    // The content frame becomes the scale factor times the area's size.
    void updateScale();
    // Tells the view the canvas view's size, lets the canvas view fit its
    // content and re-applies the whiteboard's position.
    void adjustCanvasViewSize();
    // The canvas layer anew: the old canvas view goes, and with a canvas a
    // new one showing it becomes the top layer, watched by `filter`, its
    // viewport the wheel viewport, the graphics loaded from the top.
    KivoWhiteboardCanvasView* replaceCanvasView(KivoWhiteboardCanvas* canvas, QObject* filter);
    // The slot is cleared before the view is deleted: deleting it shows the
    // layer below, whose notices may look for the canvas view.
    void removeCanvasView();

    KivoFixedAspectRatioLayout* aspectLayout = nullptr;
    QStackedLayout* stackedLayout = nullptr;
    QFrame* stackFrame = nullptr;
    KivoCoursewareScaleArea* scaleArea = nullptr;
    QFrame* contentFrame = nullptr;
    // Made, replaced and deleted by the concrete view.
    KivoWhiteboardCanvasView* canvasView = nullptr;
    QPointer<KivoCoursewareView> view;

  private:
    bool canvasViewHasScrollBar(Qt::Orientation orientation) const;
    bool moveCanvasViewBy(int delta, bool horizontal) const;
};

}  // namespace KIVOWHITEBOARDVIEW
