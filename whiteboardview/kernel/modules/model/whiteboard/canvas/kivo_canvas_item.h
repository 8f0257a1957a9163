// The interface every drawn graphic of a canvas implements beside its
// standard scene item: which whiteboard and engine graphic it is, who drew
// it, the last geometry the engine sent (so that a view-size change can lay
// it out again), and the drawing protocol beginDraw / addElement / endDraw /
// update.
//
// Scene coordinates are view pixels; an item's scale is the view width / 1280
// so that pen widths and font sizes grow with the view. The point converter
// divides a scene offset by that scale, so geometry lands where it was given.
// Points sent to the engine are never converted.
//
// Main thread only. The scene owns items that are in it.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "kivo_whiteboard_global.h"

class QGraphicsItem;
class QGraphicsSceneMouseEvent;

namespace KIVOWHITEBOARDVIEW {

class KivoCanvasItemPrivate;

using KivoPointConverter = std::function<QPointF(const QPointF&)>;

class KIVOWHITEBOARDVIEW_EXPORT KivoCanvasItem {
public:
    explicit KivoCanvasItem(quint64 whiteboardId);
    virtual ~KivoCanvasItem();
    KivoCanvasItem(const KivoCanvasItem&) = delete;
    KivoCanvasItem& operator=(const KivoCanvasItem&) = delete;

    // 1 path, 2 text, 4 line, 8 rectangle, 16 ellipse; 0 in the base.
    virtual unsigned graphicType() const;
    // Starts a local drawing at a scene position; false when the item already
    // has an engine id or the engine refused (graphic id 0).
    virtual bool beginDraw(const QPointF& scenePos);
    // A further scene point (a QPointF variant; others are ignored); with
    // notify, it also goes to the engine.
    virtual void addElement(const QVariant& element, bool notify);
    virtual void endDraw();
    // Geometry received from the engine: a position and element offsets.
    virtual void update(const QPointF& pos, const QList<QVariant>& elements);

    virtual quint64 itemId() const;
    virtual void setItemId(quint64 id);
    virtual QString operatorId() const;
    virtual QString operatorName() const;
    virtual void setOperatorInfo(const QString& id, const QString& name);

    virtual double size() const = 0;
    virtual void setSize(double size) = 0;
    virtual QColor color() const = 0;
    virtual void setColor(QColor color) = 0;
    virtual int zOrder() const = 0;
    virtual void setZOrder(int z) = 0;
    virtual void setBold(bool bold) = 0;
    virtual bool bold() const = 0;
    virtual void setItatic(bool italic) = 0;
    virtual bool itatic() const = 0;
    virtual void enableHighlight(bool on) = 0;
    virtual bool isHighlight() const;
    virtual void setHighlight(bool on);

    quint64 whiteboardId() const;
    bool isValid() const;
    // Moves of the item are ignored until the next press on it.
    void ignoreMoveEvent(bool ignore);
    bool isIgnoreMoveEvent() const;
    void updatePrePos(const QPointF& pos);
    QList<QVariant>& getPreElemsForWrite();
    void updatePreInfo(int width, const QPointF& pos, const QList<QVariant>& elements);
    // Lays the item out again from its reference geometry for a new content
    // width; nothing while no geometry came from the engine (width 0).
    void adjustBySizeChange(int width);
    void setPointConverterFunc(const KivoPointConverter& converter);

    // This item as the scene item it also is.
    QGraphicsItem* graphicsItem() const;
    // The position the engine knows: the item's position, minus the text's
    // start offset for a text item.
    virtual QPointF enginePos() const;

    int referenceWidth() const;
    QPointF referencePos() const;

protected:
    QPointF convert(const QPointF& scenePoint) const;
    // The engine half of beginDraw: false when the item already has an id or
    // the engine gives none; true without a whiteboard (drawn locally only).
    bool openEngineGraphic(const QPointF& scenePos);
    // A drawing step of this kind to the engine, when the item has an id.
    void sendDrawPoint(const QPointF& scenePoint);
    // The shared mouse handling of every kind, around the standard one.
    void afterMousePress();
    bool shouldIgnoreMove(QGraphicsSceneMouseEvent* event) const;
    void syncMovedItems(QGraphicsSceneMouseEvent* event);
    void afterMouseRelease();

    KivoCanvasItemPrivate* d_func() const { return d.get(); }

private:
    KivoPointConverter m_converter;
    std::unique_ptr<KivoCanvasItemPrivate> d;
};

// The canvas item of a scene item, or null for the background and others.
KIVOWHITEBOARDVIEW_EXPORT KivoCanvasItem* toCanvasItem(QGraphicsItem* item);

}  // namespace KIVOWHITEBOARDVIEW

#define KivoCanvasItem_iid "KivoCanvasItem"
Q_DECLARE_INTERFACE(KIVOWHITEBOARDVIEW::KivoCanvasItem, KivoCanvasItem_iid)
