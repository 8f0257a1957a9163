// The canvas's state and the operations the whiteboard manager, the drawing
// settings and the courseware views call: the engine's item notifications
// become items here, the settings' mode changes become flags and cursors.
#pragma once

#include <QCursor>
#include <QGraphicsView>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QTransform>
#include <QVariant>
#include <functional>

#include "model/whiteboard/canvas/kivo_canvas_item.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"

class QGraphicsItem;
class QGraphicsProxyWidget;

namespace KIVOWHITEBOARDVIEW {

struct KivoPendingRemoteMove {
    quint64 graphicId = 0;
    QPoint position;
};

// What an operation mode makes of the items and the views.
struct KivoModeParams {
    bool movable = false;
    bool selectable = false;
    QGraphicsView::DragMode dragMode = QGraphicsView::NoDrag;
    QCursor cursor = Qt::ArrowCursor;
};

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardCanvasPrivate : public QObject {
    Q_OBJECT

public:
    explicit KivoWhiteboardCanvasPrivate(KivoWhiteboardCanvas* canvas);
    ~KivoWhiteboardCanvasPrivate() override;

    void init(quint64 whiteboardId, const QString& name);
    quint64 id() const { return whiteboardId; }
    QSize aspectRatio() const { return m_aspectRatio; }
    // The aspect-ratio rule; false when refused (0 sides, the same ratio to
    // within about 0.01). (-1, -1) is unset, so any first ratio is taken.
    bool setAspectRatio(QSize ratio, bool notify);

    void modeSwitched(unsigned mode, unsigned graphic);
    void graphicsCursorSwitched(unsigned graphic);
    void enableOperate(bool on);
    void scroll(int direction, float percent, bool notify);

    QString loadFontFamilyFromFiles(const QString& path);
    double fontSizeScaleValue() const { return 1.0; }

    // The engine's notifications for this whiteboard.
    void updateItem(quint64 graphicId, unsigned graphicType, const QMap<QString, QVariant>& properties,
                    const QList<QVariant>& elements);
    void deleteItem(quint64 graphicId);
    void moveItem(quint64 graphicId, QPoint position);
    void changeItemZorder(quint64 graphicId, quint64 zOrder);
    void clear();

    KivoCanvasItem* makeCanvasItem(unsigned graphicType);
    void itemWillRemove(QGraphicsItem* item);
    void makeHighlight(QGraphicsItem* item, bool on);
    void doMoveItem(quint64 graphicId, QPoint position);
    void setItemZorder(KivoCanvasItem* item, quint64 zOrder);
    void resetDrawingGraphic() { drawingItem = nullptr; }

    // The canvas item of the scene with that graphic id, or null.
    KivoCanvasItem* findSceneItem(quint64 graphicId) const;
    QList<KivoCanvasItem*> canvasItems() const;

    KivoModeParams paramsOfMode(unsigned mode, unsigned graphic) const;
    QCursor graphicsCursor(unsigned graphic) const;
    void clearSelectionAndFocus();
    void setItemMode(bool movable, bool selectable);
    void applyModeToViews(const KivoModeParams& params);
    // Ends a drawing other than text; with endText, a text drawing too (by
    // taking its focus).
    void endLocalDrawing(bool endText);
    // Takes an item out of the scene; it is deleted once control returns to
    // the event loop (it may be inside one of its own handlers).
    void removeFromScene(KivoCanvasItem* item);
    void deleteRemovedItems();
    // Text items stop reporting to a canvas that is going away.
    void detachTextItems();
    // The held eraser went from `from` to `to`: every canvas item it crossed
    // joins the trail, highlighted until the release erases it.
    void eraseAlong(const QPointF& from, const QPointF& to, const QTransform& viewTransform);
    // Ends a swipe without erasing (the mode changed under it).
    void dropEraserTrail();

    KivoWhiteboardCanvas* q;
    quint64 whiteboardId = 0;
    QString canvasName;
    QSize sceneSize{-1, -1};
    QSize viewSize{-1, -1};
    double scale = 1.0;
    Qt::Orientation contentDirection = Qt::Horizontal;
    bool ignoreContentDirection = false;
    bool changingSceneRect = false;
    QSize m_aspectRatio{-1, -1};
    QMap<int, float> scrollPercentages;
    QMap<quint64, KivoCanvasItem*> items;
    KivoCanvasItem* drawingItem = nullptr;
    QGraphicsItem* hoverItem = nullptr;
    int hideToken = 0;
    KivoPointConverter pointConverter;
    std::function<void(quint64, bool)> textFocusOutHandler;
    std::function<bool()> doubleClickPermission;
    QGraphicsProxyWidget* background = nullptr;
    bool enabled = true;
    bool localDragging = false;
    QList<KivoPendingRemoteMove> pendingRemoteMoves;
    bool firstZOrderPending = true;
    quint64 baseZOrder = 0;
    quint64 highestZOrder = 0;
    bool waitState = false;
    bool clickedMode = false;
    bool dragMode = false;
    QList<QGraphicsItem*> selectionBackup;
    // What the held eraser crossed since its press, and where it was last.
    QList<QGraphicsItem*> eraserTrail;
    QPointF eraserAt;
    bool eraserHeld = false;
    // Out of the scene, waiting for the event loop to delete them.
    QList<KivoCanvasItem*> removedItems;

signals:
    void textFocusOutItemRemoveRequest(quint64 itemId);

public slots:
    void onLoadFinished(const QString& canvasName, int errorCode);
    void onTextFocusOutItemRemoveRequest(quint64 itemId);
    void onOnlyScrolledByRemoteNotify(quint64 whiteboardId);
};

}  // namespace KIVOWHITEBOARDVIEW
