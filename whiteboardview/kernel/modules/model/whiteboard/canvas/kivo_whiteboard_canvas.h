// The drawing surface of one whiteboard: a scene whose items are the drawn
// graphics. It keeps its scene rectangle in step with the view that shows it
// and with the whiteboard's aspect ratio, tells the engine the drawing area's
// size, turns the current tool into item flags, a drag mode and a cursor,
// draws, selects, moves and erases with the mouse, and forwards whiteboard-
// wide commands to the whiteboard service.
//
// Scene coordinates are view pixels of the whole content; the engine is told
// the same size, so the points exchanged with it are scene coordinates.
//
// Main thread only. Commands on a canvas without whiteboard, or while the
// local user draws, answer false and send nothing.
#pragma once

#include <QGraphicsScene>
#include <QSize>

#include "kivo_whiteboard_global.h"

class QGraphicsProxyWidget;

namespace KIVOWHITEBOARDVIEW {

class KivoWhiteboardCanvasPrivate;

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardCanvas : public QGraphicsScene {
    Q_OBJECT

public:
    explicit KivoWhiteboardCanvas(QObject* parent = nullptr);
    ~KivoWhiteboardCanvas() override;

    quint64 id() const;
    QString name() const;

    // The view's rectangle (its origin is not used); the scene stretches it
    // along the content direction by the aspect ratio.
    void setSceneRect(const QRectF& rect);
    void setSceneRect(qreal x, qreal y, qreal w, qreal h) { setSceneRect(QRectF(x, y, w, h)); }
    // True while the scene rectangle changes: the bars of every view on the
    // scene move then, which no user did.
    bool isChangingSceneRect() const;
    // The pixel size of the view; sizes not above 0, or the same size, are
    // ignored. Set the scene rectangle first.
    void setViewSize(QSize size);

    Qt::Orientation contentDirection() const;
    void setContentDirection(Qt::Orientation direction);
    void ignoreContentDirection(bool ignore);

    QSize aspectRatio() const;
    void setAspectRatio(QSize ratio);

    bool loadGraphics(float horizontal, float vertical);
    bool clearGraphics();
    bool undo();
    bool redo();
    void hideGraphics(int token);
    void restoreGraphics(int token);

    bool isEnable() const;
    bool isClickedMode() const;
    bool isDragMode() const;
    bool isDrawingText() const;

    // The earlier background item goes; the new one sits below every item.
    void setBackground(QGraphicsProxyWidget* background);
    void setBackground(QWidget* background);

    void refreshCursorAndDragMode();
    void abortDrawing();

    // Aborting a selection (a remote scroll): back up the selection, stop a
    // drag in progress, restore the items' flags.
    void selectWillAbort();
    void onSelectAbort();
    void selectDidAbort();

    float scrollValue(int direction) const;

    KivoWhiteboardCanvasPrivate* d_func() const { return d; }

public slots:
    void onWaitStateChanged(bool waitState);

signals:
    void aspectRatioChanged(const QString& canvasName, QSize aspectRatio);
    void loadFinished(const QString& canvasName, int errorCode);
    void scrolled(int direction, float percent);
    void textFocusChanged(bool isFocused);
    void clickedModeChanged(bool isClickedMode);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    friend class KivoWhiteboardCanvasPrivate;
    KivoWhiteboardCanvasPrivate* d;
};

}  // namespace KIVOWHITEBOARDVIEW
