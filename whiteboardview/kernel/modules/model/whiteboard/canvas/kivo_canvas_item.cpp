/*
 * Ties a canvas shape to its graphic in the whiteboard engine and keeps reference geometry for
 * rescaling. Drawing opens the graphic in openEngineGraphic(), feeds it through sendDrawPoint()
 * and closes it in endDraw(); a drag reports positions from syncMovedItems() and is closed by
 * afterMouseRelease(). An item ID of 0 means that the shape has no engine graphic, and a
 * whiteboard ID of 0 keeps a drawing local.
 */
#include "model/whiteboard/canvas/kivo_canvas_item.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QVector>
#include <cmath>

#include "model/whiteboard/canvas/kivo_canvas_item_p.h"
#include "service/whiteboard/kivo_whiteboard_service.h"

namespace KIVOWHITEBOARDVIEW {

KivoCanvasItem::KivoCanvasItem(quint64 whiteboardId)
    : d(std::make_unique<KivoCanvasItemPrivate>(this, whiteboardId)) {}

KivoCanvasItem::~KivoCanvasItem() = default;

unsigned KivoCanvasItem::graphicType() const { return 0; }

bool KivoCanvasItem::beginDraw(const QPointF&) { return d->whiteboardId != 0; }

void KivoCanvasItem::addElement(const QVariant&, bool) {}

void KivoCanvasItem::endDraw() {
    // A local drawing, or one the engine refused, has no item ID and so nothing to close.
    if (d->whiteboardId != 0 && d->itemId != 0) KivoWhiteboardService::instance()->endDraw(d->whiteboardId);
}

void KivoCanvasItem::update(const QPointF&, const QList<QVariant>&) {}

quint64 KivoCanvasItem::itemId() const { return d->itemId; }

void KivoCanvasItem::setItemId(quint64 id) { d->itemId = id; }

QString KivoCanvasItem::operatorId() const { return d->operatorId; }

QString KivoCanvasItem::operatorName() const { return d->operatorName; }

void KivoCanvasItem::setOperatorInfo(const QString& id, const QString& name) {
    d->operatorId = id;
    d->operatorName = name;
}

bool KivoCanvasItem::isHighlight() const { return d->highlight; }

void KivoCanvasItem::setHighlight(bool on) { d->highlight = on; }

quint64 KivoCanvasItem::whiteboardId() const { return d->whiteboardId; }

bool KivoCanvasItem::isValid() const { return d->itemId != 0; }

void KivoCanvasItem::ignoreMoveEvent(bool ignore) { d->ignoreMove = ignore; }

bool KivoCanvasItem::isIgnoreMoveEvent() const { return d->ignoreMove; }

void KivoCanvasItem::updatePrePos(const QPointF& pos) { d->referencePos = pos; }

QList<QVariant>& KivoCanvasItem::getPreElemsForWrite() { return d->referenceElements; }

// Position and points are measured at this width, so the three are replaced together;
// adjustBySizeChange() scales both by the change in width.
void KivoCanvasItem::updatePreInfo(int width, const QPointF& pos, const QList<QVariant>& elements) {
    d->referenceWidth = width;
    d->referencePos = pos;
    d->referenceElements = elements;
}

void KivoCanvasItem::adjustBySizeChange(int width) {
    // A local drawing whose graphic has not come back holds no reference
    // geometry yet; its own scale already follows the view.
    if (d->referenceWidth <= 0 || width <= 0) return;
    // From width 800 to 1200 the ratio is 1.5: position (10, 20) becomes (15, 30) and may keep a
    // fraction, while point (3, 5) becomes (4.5, 7.5) and is stored as (5, 8). Elements that are
    // not a QPoint stay unchanged.
    const double ratio = double(width) / double(d->referenceWidth);
    d->referenceWidth = width;
    d->referencePos *= ratio;
    for (QVariant& element : d->referenceElements) {
        if (element.type() != QVariant::Point) continue;
        const QPoint p = element.toPoint();
        // std::round rounds half away from zero.
        element = QPoint(int(std::round(p.x() * ratio)), int(std::round(p.y() * ratio)));
    }
    update(d->referencePos, d->referenceElements);
}

void KivoCanvasItem::setPointConverterFunc(const KivoPointConverter& converter) { m_converter = converter; }

QGraphicsItem* KivoCanvasItem::graphicsItem() const {
    // A cast sideways: it succeeds if the complete object also derives from QGraphicsItem and
    // gives null otherwise, as it does while this base class is still being constructed.
    return dynamic_cast<QGraphicsItem*>(const_cast<KivoCanvasItem*>(this));
}

QPointF KivoCanvasItem::enginePos() const {
    const QGraphicsItem* item = graphicsItem();
    return item ? item->pos() : QPointF();
}

int KivoCanvasItem::referenceWidth() const { return d->referenceWidth; }

QPointF KivoCanvasItem::referencePos() const { return d->referencePos; }

QPointF KivoCanvasItem::convert(const QPointF& scenePoint) const {
    return m_converter ? m_converter(scenePoint) : scenePoint;
}

// True means that drawing may go on, with or without the engine: whiteboard 0 answers true and
// leaves the item ID at 0, so sendDrawPoint() sends nothing. False comes back if the item already
// has a graphic or the engine returns no ID.
bool KivoCanvasItem::openEngineGraphic(const QPointF& scenePos) {
    if (d->itemId != 0) return false;
    if (d->whiteboardId == 0) return true;
    const quint64 id = KivoWhiteboardService::instance()->beginDraw(
        d->whiteboardId, static_cast<KivoWhiteboardGraphic>(graphicType()), scenePos);
    if (id == 0) return false;
    setItemId(id);
    return true;
}

void KivoCanvasItem::sendDrawPoint(const QPointF& scenePoint) {
    if (d->itemId == 0) return;
    KivoWhiteboardService* service = KivoWhiteboardService::instance();
    switch (graphicType()) {
    case KIVO_WHITEBOARD_GRAPHIC_PATH: service->drawPath(d->whiteboardId, scenePoint); break;
    case KIVO_WHITEBOARD_GRAPHIC_LINE: service->drawLine(d->whiteboardId, scenePoint); break;
    case KIVO_WHITEBOARD_GRAPHIC_RECT: service->drawRect(d->whiteboardId, scenePoint); break;
    case KIVO_WHITEBOARD_GRAPHIC_ELLIPSE: service->drawEillpse(d->whiteboardId, scenePoint); break;
    default: break;
    }
}

// Ignoring set through ignoreMoveEvent() lasts only until the next press handled here.
void KivoCanvasItem::afterMousePress() { d->ignoreMove = false; }

bool KivoCanvasItem::shouldIgnoreMove(QGraphicsSceneMouseEvent* event) const {
    if (!d->ignoreMove) return false;
    event->ignore();
    return true;
}

void KivoCanvasItem::syncMovedItems(QGraphicsSceneMouseEvent* event) {
    QGraphicsItem* self = graphicsItem();
    if (!self || !(event->buttons() & Qt::LeftButton) || !(self->flags() & QGraphicsItem::ItemIsMovable)) return;
    KivoWhiteboardService* service = KivoWhiteboardService::instance();
    const QList<QGraphicsItem*> selected = self->scene() ? self->scene()->selectedItems() : QList<QGraphicsItem*>();
    // The engine takes whole pixels; the reference keeps the rounding offset
    // so that a later rescale starts from what was sent.
    auto engineTarget = [](KivoCanvasItem* item, int* x, int* y) {
        // The conversion to int drops the fraction, so 0.5 is added first: 10.6 becomes 11.1 and
        // is sent as 11, 10.4 becomes 10.9 and is sent as 10. The unrounded 11.1 or 10.9 goes into
        // the reference.
        const QPointF pos = item->enginePos() + QPointF(0.5, 0.5);
        *x = int(pos.x());
        *y = int(pos.y());
        return pos;
    };
    if (selected.size() > 1) {
        QVector<KivoWhiteboardMoveInfo> moves;
        for (QGraphicsItem* graphics : selected) {
            KivoCanvasItem* item = toCanvasItem(graphics);
            // Selected graphics of other kinds are left out of the batch.
            if (!item) continue;
            KivoWhiteboardMoveInfo info{};
            info.gid = item->itemId();
            item->updatePrePos(engineTarget(item, &info.x, &info.y));
            moves.append(info);
        }
        service->moveGraphics(d->whiteboardId, moves.data(), moves.size());
    } else if (selected.size() == 1) {
        KivoCanvasItem* item = toCanvasItem(selected.first());
        if (item) {
            int x = 0;
            int y = 0;
            updatePrePos(engineTarget(item, &x, &y));
            service->moveGraphic(d->whiteboardId, d->itemId, x, y);
        }
    }
    service->begineUpdate(d->whiteboardId);
}

void KivoCanvasItem::afterMouseRelease() {
    QGraphicsItem* self = graphicsItem();
    // The same movable test as in syncMovedItems(), so a shape that reports no moves sends no
    // closing call either.
    if (self && (self->flags() & QGraphicsItem::ItemIsMovable))
        KivoWhiteboardService::instance()->endUpdate(d->whiteboardId);
}

KivoCanvasItem* toCanvasItem(QGraphicsItem* item) { return dynamic_cast<KivoCanvasItem*>(item); }

}  // namespace KIVOWHITEBOARDVIEW
