// What the four outline kinds (path, line, rectangle, ellipse) share: a round
// pen and no brush, pen width as size, the highlight as the pen's alpha, the
// stacking value as z-order, and the mouse handling that syncs moves.
#pragma once

#include <QAbstractGraphicsShapeItem>
#include <QGraphicsSceneMouseEvent>
#include <QPen>
#include <type_traits>

#include "model/whiteboard/canvas/kivo_canvas_item.h"

namespace KIVOWHITEBOARDVIEW {

constexpr int kHighlightAlpha = 60;
constexpr double kFallbackSize = 24.0;

template <typename StandardItem>
class KivoCanvasPenItem : public StandardItem, public KivoCanvasItem {
public:
    explicit KivoCanvasPenItem(quint64 whiteboardId) : KivoCanvasItem(whiteboardId) {
        QPen pen = StandardItem::pen();
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        StandardItem::setPen(pen);
        if constexpr (std::is_base_of_v<QAbstractGraphicsShapeItem, StandardItem>) StandardItem::setBrush(Qt::NoBrush);
    }

    double size() const override { return StandardItem::pen().width(); }
    void setSize(double size) override {
        if (!(size > 0)) size = StandardItem::pen().width();
        if (!(size > 0)) size = kFallbackSize;
        QPen pen = StandardItem::pen();
        pen.setWidth(int(size));
        StandardItem::setPen(pen);
    }
    QColor color() const override { return StandardItem::pen().color(); }
    void setColor(QColor color) override {
        color.setAlpha(isHighlight() ? kHighlightAlpha : 255);
        QPen pen = StandardItem::pen();
        pen.setColor(color);
        StandardItem::setPen(pen);
    }
    int zOrder() const override { return int(StandardItem::zValue()); }
    void setZOrder(int z) override { StandardItem::setZValue(z); }
    void setBold(bool) override {}
    bool bold() const override { return false; }
    void setItatic(bool) override {}
    bool itatic() const override { return false; }
    void enableHighlight(bool on) override {
        if (on == isHighlight()) return;
        setHighlight(on);
        setColor(color());
    }

    QRectF boundingRect() const override {
        const qreal pad = StandardItem::pen().widthF() / 2;
        return StandardItem::boundingRect().adjusted(-pad, -pad, pad, pad);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
        StandardItem::mousePressEvent(event);
        afterMousePress();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override {
        if (shouldIgnoreMove(event)) return;
        StandardItem::mouseMoveEvent(event);
        syncMovedItems(event);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override {
        StandardItem::mouseReleaseEvent(event);
        afterMouseRelease();
    }
};

// The QPoint elements of a received list, in order; others are skipped.
QList<QPointF> receivedPoints(const QList<QVariant>& elements);
// The rectangle a drag from start to end spans, turned the right way round.
QRectF dragRect(const QPointF& start, const QPointF& end);
// The box of two received corners; a flat side is one unit so it still shows.
QRectF receivedBox(const QPointF& a, const QPointF& b);

// The rectangle and the ellipse: both are drawn as a box dragged from the
// press, and received as two opposite corners.
template <typename StandardItem>
class KivoCanvasBoxItem : public KivoCanvasPenItem<StandardItem> {
public:
    using KivoCanvasPenItem<StandardItem>::KivoCanvasPenItem;

    bool beginDraw(const QPointF& scenePos) override {
        if (!this->openEngineGraphic(scenePos)) return false;
        m_start = this->convert(scenePos);
        return true;
    }
    void addElement(const QVariant& element, bool notify) override {
        if (element.type() != QVariant::PointF) return;
        const QPointF scenePoint = element.toPointF();
        StandardItem::setRect(dragRect(m_start, this->convert(scenePoint)));
        if (notify) this->sendDrawPoint(scenePoint);
    }
    void update(const QPointF& pos, const QList<QVariant>& elements) override {
        const QList<QPointF> points = receivedPoints(elements);
        if (points.size() >= 2) StandardItem::setRect(receivedBox(this->convert(points[0]), this->convert(points[1])));
        StandardItem::setPos(pos);
    }

private:
    QPointF m_start;  // converted
};

}  // namespace KIVOWHITEBOARDVIEW
