// The four outline kinds of drawn graphics. Geometry a kind builds passes
// through the point converter; what goes to the engine is the scene point.
#pragma once

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>

#include "model/whiteboard/canvas/kivo_canvas_pen_item.h"

namespace KIVOWHITEBOARDVIEW {

// A freehand stroke: each added point lengthens it, whereas the other kinds only move their far
// end or corner.
class KIVOWHITEBOARDVIEW_EXPORT KivoCanvasPathItem : public KivoCanvasPenItem<QGraphicsPathItem> {
public:
    explicit KivoCanvasPathItem(quint64 whiteboardId);

    unsigned graphicType() const override;
    bool beginDraw(const QPointF& scenePos) override;
    void addElement(const QVariant& element, bool notify) override;
    // Hides QGraphicsItem::update() by name, so a repaint request on this type must be qualified
    // with the base class.
    void update(const QPointF& pos, const QList<QVariant>& elements) override;

    QPainterPath shape() const override;
    // Replaces the standard painting entirely, which is why it also has to draw the selection
    // frame.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
};

// Defined by two ends only; received points after the second are ignored.
class KIVOWHITEBOARDVIEW_EXPORT KivoCanvasLineItem : public KivoCanvasPenItem<QGraphicsLineItem> {
public:
    explicit KivoCanvasLineItem(quint64 whiteboardId);

    unsigned graphicType() const override;
    bool beginDraw(const QPointF& scenePos) override;
    void addElement(const QVariant& element, bool notify) override;
    void update(const QPointF& pos, const QList<QVariant>& elements) override;

    QPainterPath shape() const override;
};

// Supplies just the kind; dragging and receiving corners are inherited from KivoCanvasBoxItem, and
// picking uses the standard rectangle shape.
class KIVOWHITEBOARDVIEW_EXPORT KivoCanvasRectItem : public KivoCanvasBoxItem<QGraphicsRectItem> {
public:
    explicit KivoCanvasRectItem(quint64 whiteboardId);
    unsigned graphicType() const override;
};

// Shares the rectangle's box geometry, with the ellipse inscribed in it, but overrides shape() to
// be picked by that box.
class KIVOWHITEBOARDVIEW_EXPORT KivoCanvasEllipseItem : public KivoCanvasBoxItem<QGraphicsEllipseItem> {
public:
    explicit KivoCanvasEllipseItem(quint64 whiteboardId);
    unsigned graphicType() const override;
    QPainterPath shape() const override;
};

}  // namespace KIVOWHITEBOARDVIEW
