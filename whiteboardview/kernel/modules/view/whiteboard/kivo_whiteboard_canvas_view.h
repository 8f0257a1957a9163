// The transparent layer that shows a whiteboard's drawing scene over the
// courseware. It keeps the scene rectangle and the canvas's view size equal
// to its own size, owns two thin overlay scroll bars whose state its owner
// sets, swallows the wheel while scrolling is off, turns a click into the
// double click a text item needs while text is drawn, and signals scroll
// synchronisation requests and hovering over its bars. GUI thread only.
#pragma once

#include <QEvent>
#include <QGraphicsView>
#include <QPointF>
#include <QVector>
#include <functional>

#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

class KivoFloatScrollBar;

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardCanvasView : public QGraphicsView {
    Q_OBJECT

public:
    explicit KivoWhiteboardCanvasView(QWidget* parent = nullptr);
    ~KivoWhiteboardCanvasView() override;

    // Horizontal and vertical only. The range is kept when max is 0 or equal
    // to min, the page step when pageStep is 0.
    void enableScrollBar(Qt::Orientation orientation, bool enable, int min, int max,
                         int pageStep);
    bool isScrollBarEnable(Qt::Orientation orientation) const;
    void enableKeyboardScroll(bool enable);
    void enableScrollValueSyncSignal(bool enable);
    // Re-enables with the range recorded at the last resize, or disables.
    void enableScrollAbility(Qt::Orientation orientation, bool enable);
    // From now on every content resize asks to sync that orientation.
    void forceScrollValueSyncSignal(Qt::Orientation orientation);
    void syncScrollValue(Qt::Orientation orientation, bool onlyWhenEnabled);
    void adjustContentSize();
    void resizeInner(bool skipFirstSync);
    // Runs `load` with the scene once the view is visible and has been
    // larger than 100 x 100; a later call replaces a waiting one.
    void awaitCanlLoadGraphics(std::function<void(QGraphicsScene*)> load);
    bool isDrawingText() const;
    void enableSimulatedMouseClick(bool enable);
    void handClearDragRect();
    QRect makeSceneRect() const;

    // True while resizeInner runs, or another view's resize changes the
    // scene this one shows: scroll values it causes are not the user's.
    bool isResizingContent() const;
    KivoFloatScrollBar* floatScrollBar(Qt::Orientation orientation) const;

signals:
    void scrollValueSyncRequest(Qt::Orientation orient);
    void scrollBarHoverStateChanged(Qt::Orientation orient, bool hover);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct BarState {
        int pageStep = 0;
        int minimum = 0;
        int maximum = 0;
    };

    bool sceneIsDrawingText() const;
    void recordPress(const QMouseEvent* event);
    // The recorded positions, else the event's own.
    QVector<QPointF> syntheticPositions(const QMouseEvent* event) const;
    void sendToViewport(QEvent::Type type, const QVector<QPointF>& positions,
                        Qt::MouseButton button, Qt::MouseButtons buttons);

    bool m_keyboardScroll = false;
    bool m_verticalScroll = false;
    bool m_horizontalScroll = false;
    bool m_syncSignals = false;
    bool m_forceSync = false;
    Qt::Orientation m_forcedOrientation = Qt::Vertical;
    std::function<void(QGraphicsScene*)> m_pendingLoad;
    bool m_sized = false;
    BarState m_hBarState;
    BarState m_vBarState;
    KivoFloatScrollBar* m_hBar = nullptr;
    KivoFloatScrollBar* m_vBar = nullptr;
    bool m_simulatedClick = false;
    bool m_clickPending = false;
    bool m_doubleClickPending = false;
    QVector<QPointF> m_pressPositions;
    bool m_scrollEnabled = false;
    bool m_resizingContent = false;
};

}  // namespace KIVOWHITEBOARDVIEW
