/*
 * Builds the geometry of the four outline graphics from two sources: a local drag that grows point
 * by point, and engine updates that replace it whole. A local drawing must start with beginDraw,
 * which leaves the geometry untouched when openEngineGraphic refuses and otherwise sets the anchor
 * that addElement extends. Updates take their points through receivedPoints, keep the old geometry
 * when too few arrive, and set the position either way. The rectangle and ellipse get their
 * drawing from KivoCanvasBoxItem, which calls the helpers defined here.
 */
#include "model/whiteboard/canvas/kivo_canvas_shape_items.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionGraphicsItem>
#include <cmath>

#include "settings/kivo_operation_mode.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

QPainterPath rectPath(const QRectF& rect) {
    QPainterPath path;
    path.addRect(rect);
    return path;
}

}  // namespace

// A drag up or left gives negative sizes, which normalized() turns round: (10,10) to (4,30) is
// first -6 by 20, then 6 by 20 at (4,10). A drag without extent stays empty, unlike receivedBox.
QRectF dragRect(const QPointF& start, const QPointF& end) {
    QRectF rect(start, QSizeF(end.x() - start.x(), end.y() - start.y()));
    if (!(rect.width() > 0) || !(rect.height() > 0)) rect = rect.normalized();
    return rect;
}

// Corners may come in either order. (5,9) and (5,5) give a box at (5,5), 1 wide and 4 high.
QRectF receivedBox(const QPointF& a, const QPointF& b) {
    const qreal left = std::min(a.x(), b.x());
    const qreal top = std::min(a.y(), b.y());
    qreal width = std::max(a.x(), b.x()) - left;
    qreal height = std::max(a.y(), b.y()) - top;
    if (width == 0) width = 1;
    if (height == 0) height = 1;
    return QRectF(left, top, width, height);
}

QList<QPointF> receivedPoints(const QList<QVariant>& elements) {
    QList<QPointF> points;
    // Only integer QPoint elements count; the QPointF variants that addElement takes are skipped
    // here.
    for (const QVariant& element : elements)
        if (element.type() == QVariant::Point) points.append(QPointF(element.toPoint()));
    return points;
}

// --- path ---

KivoCanvasPathItem::KivoCanvasPathItem(quint64 whiteboardId) : KivoCanvasPenItem(whiteboardId) {}

unsigned KivoCanvasPathItem::graphicType() const { return KIVO_WHITEBOARD_GRAPHIC_PATH; }

bool KivoCanvasPathItem::beginDraw(const QPointF& scenePos) {
    if (!openEngineGraphic(scenePos)) return false;
    QPainterPath path;
    path.moveTo(convert(scenePos));
    // Has to precede addElement, which extends path(); a lineTo on an empty path would start at
    // the origin.
    setPath(path);
    // A click alone leaves a dot, and the engine gets a second point.
    addElement(QPointF(scenePos.x() + 1, scenePos.y() + 1), true);
    return true;
}

void KivoCanvasPathItem::addElement(const QVariant& element, bool notify) {
    if (element.type() != QVariant::PointF) return;
    const QPointF scenePoint = element.toPointF();
    // path() returns a copy, so the grown path must be set back to take effect.
    QPainterPath grown = path();
    grown.lineTo(convert(scenePoint));
    setPath(grown);
    if (notify) sendDrawPoint(scenePoint);
}

void KivoCanvasPathItem::update(const QPointF& pos, const QList<QVariant>& elements) {
    const QList<QPointF> points = receivedPoints(elements);
    if (!points.isEmpty()) {
        QPainterPath received;
        received.moveTo(convert(points.first()));
        for (int i = 1; i < points.size(); ++i) received.lineTo(convert(points[i]));
        // A single point becomes a short stroke, (3,4) to (4,5), added after conversion and so in
        // item units.
        if (points.size() == 1) received.lineTo(convert(points.first()) + QPointF(1, 1));
        setPath(received);
    }
    setPos(pos);
}

// Makes the whole box around the stroke pickable, not just the thin line.
QPainterPath KivoCanvasPathItem::shape() const { return rectPath(QGraphicsPathItem::shape().controlPointRect()); }

void KivoCanvasPathItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    Q_UNUSED(widget);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    const QPainterPath& drawn = path();
    QVector<QLineF> segments;
    segments.reserve(std::max(0, drawn.elementCount() - 1));
    // Joins neighbouring elements, so n points give n - 1 segments. This relies on paths being one
    // moveTo followed by lineTo calls; a curve's control points would be drawn as corners.
    for (int i = 1; i < drawn.elementCount(); ++i)
        segments.append(QLineF(QPointF(drawn.elementAt(i - 1)), QPointF(drawn.elementAt(i))));
    painter->drawLines(segments);

    if (!(option->state & QStyle::State_Selected)) return;
    // The toolkit's own selection frame of shape items.
    const QRectF bounds = boundingRect();
    const QRectF mapped = painter->worldTransform().mapRect(bounds);
    if (std::max(mapped.width(), mapped.height()) <= 1e-12) return;
    if (std::min(mapped.width(), mapped.height()) < 1) return;
    const qreal pad = pen().widthF() / 2;
    // boundingRect() comes from KivoCanvasPenItem, which adds half a pen width per side; a pen of
    // 10 is inset by 5 here to undo that.
    const QRectF frame = bounds.adjusted(pad, pad, -pad, -pad);
    const QColor ink = option->palette.windowText().color();
    // Each channel is pushed to the opposite extreme: ink (200,10,10) gives (0,255,255).
    const QColor contrast(ink.red() < 128 ? 255 : 0, ink.green() < 128 ? 255 : 0, ink.blue() < 128 ? 255 : 0);
    painter->setPen(QPen(contrast, 0, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame);
    // Drawn over the solid frame so that the contrast colour fills the gaps between dashes. Width
    // 0 is a cosmetic pen, one pixel at any scale.
    painter->setPen(QPen(ink, 0, Qt::DashLine));
    painter->drawRect(frame);
}

QVariant KivoCanvasPathItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    return QGraphicsPathItem::itemChange(change, value);
}

// --- line ---

KivoCanvasLineItem::KivoCanvasLineItem(quint64 whiteboardId) : KivoCanvasPenItem(whiteboardId) {}

unsigned KivoCanvasLineItem::graphicType() const { return KIVO_WHITEBOARD_GRAPHIC_LINE; }

bool KivoCanvasLineItem::beginDraw(const QPointF& scenePos) {
    if (!openEngineGraphic(scenePos)) return false;
    const QPointF start = convert(scenePos);
    setLine(QLineF(start, start));
    return true;
}

void KivoCanvasLineItem::addElement(const QVariant& element, bool notify) {
    if (element.type() != QVariant::PointF) return;
    const QPointF scenePoint = element.toPointF();
    // The first end stays at the press; each further point replaces the second end instead of
    // adding a segment.
    setLine(QLineF(line().p1(), convert(scenePoint)));
    if (notify) sendDrawPoint(scenePoint);
}

void KivoCanvasLineItem::update(const QPointF& pos, const QList<QVariant>& elements) {
    const QList<QPointF> points = receivedPoints(elements);
    if (points.size() >= 2) {
        const QPointF first = convert(points[0]);
        QPointF second = convert(points[1]);
        // Coincident ends would leave a line without length, so (7,7) twice becomes (7,7) to
        // (8,8).
        if (std::fabs(second.x() - first.x()) <= 1e-12 && std::fabs(second.y() - first.y()) <= 1e-12)
            second = first + QPointF(1, 1);
        setLine(QLineF(first, second));
    }
    setPos(pos);
}

QPainterPath KivoCanvasLineItem::shape() const { return rectPath(QGraphicsLineItem::shape().controlPointRect()); }

// --- rectangle and ellipse ---

KivoCanvasRectItem::KivoCanvasRectItem(quint64 whiteboardId) : KivoCanvasBoxItem(whiteboardId) {}

unsigned KivoCanvasRectItem::graphicType() const { return KIVO_WHITEBOARD_GRAPHIC_RECT; }

KivoCanvasEllipseItem::KivoCanvasEllipseItem(quint64 whiteboardId) : KivoCanvasBoxItem(whiteboardId) {}

unsigned KivoCanvasEllipseItem::graphicType() const { return KIVO_WHITEBOARD_GRAPHIC_ELLIPSE; }

QPainterPath KivoCanvasEllipseItem::shape() const {
    // The corners outside the curve are pickable too, as the box replaces the elliptical outline.
    return rectPath(QGraphicsEllipseItem::shape().boundingRect());
}

}  // namespace KIVOWHITEBOARDVIEW
