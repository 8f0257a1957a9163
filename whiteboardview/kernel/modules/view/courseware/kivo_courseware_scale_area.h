// The zoom and pan surface of a courseware view: a scroll area whose content
// frame is the zoomed size, its bars kept in step with the view's two scale
// offsets. Ctrl+wheel over the wheel viewport zooms by 0.25 around the
// view's anchor; a drag over a zoomed view first offers each movement to the
// canvas view (the registered handler) and pans the frame with what is left.
// Made and attached by the scaffolding; main thread.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <functional>

#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

class KivoCoursewareView;

class KIVOWHITEBOARDVIEW_EXPORT KivoCoursewareScaleArea : public QScrollArea {
    Q_OBJECT
  public:
    static constexpr double kWheelScaleStep = 0.25;
    // Exactly this; Shift or any other key with it leaves the wheel alone.
    static constexpr Qt::KeyboardModifiers kZoomModifiers = Qt::ControlModifier;

    using ScrollBarEnableHelper = std::function<bool(Qt::Orientation)>;
    // (delta in pixels, horizontal) → whether the canvas view took it.
    using ViewMouseMovedHandler = std::function<bool(int, bool)>;

    explicit KivoCoursewareScaleArea(QWidget* parent = nullptr);
    ~KivoCoursewareScaleArea() override;

    // Only the latest widget's wheel zooms.
    void setWheelViewport(QWidget* viewport);
    QWidget* wheelViewport() const { return m_wheelViewport.data(); }
    void attachCoursewareView(KivoCoursewareView* view);
    void registerScrollBarEnableHelper(const ScrollBarEnableHelper& helper);
    void registerViewMouseMovedHandler(const ViewMouseMovedHandler& handler);

    bool dragEnabled() const { return m_dragEnabled; }
    void setDragEnabled(bool enabled) { m_dragEnabled = enabled; }

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool zoomByWheel(QWheelEvent* event);
    void panBy(int dx, int dy);

    QPointer<KivoCoursewareView> m_view;
    QPointer<QWidget> m_wheelViewport;
    ScrollBarEnableHelper m_scrollBarEnableHelper;
    ViewMouseMovedHandler m_viewMouseMovedHandler;
    QPoint m_lastMousePos;
    bool m_dragEnabled = true;
};

}  // namespace KIVOWHITEBOARDVIEW
