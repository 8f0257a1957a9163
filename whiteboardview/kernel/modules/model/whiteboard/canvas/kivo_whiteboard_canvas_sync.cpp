// The canvas between the user's mouse and the engine: drawing, selecting,
// moving and erasing per operation mode, and the engine's notifications
// about graphics turned into scene changes.
#include <QFocusEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMetaObject>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QVector>

#include "model/whiteboard/canvas/kivo_canvas_shape_items.h"
#include "model/whiteboard/canvas/kivo_canvas_text_item.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "service/whiteboard/kivo_whiteboard_graphic_setting.h"
#include "service/whiteboard/kivo_whiteboard_service.h"
#include "settings/kivo_operation_mode.h"
#include "settings/kivo_whiteboard_settings.h"
#include "settings/kivo_whiteboard_settings_p.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

constexpr char kTextFontFamily[] = "Microsoft YaHei";
// Last resort of updateItem, when neither the engine's properties nor the item itself give a
// colour.
constexpr unsigned kOpaqueBlack = 0xFF000000u;
// How wide the eraser's tip sweeps, in scene pixels.
constexpr qreal kEraserWidth = 8;

unsigned currentMode() { return KivoWhiteboardSettingsPrivate::currentMode(); }

unsigned currentGraphic() { return KivoWhiteboardSettingsPrivate::currentGraphicType(); }

bool isText(const KivoCanvasItem* item) { return item && item->graphicType() == KIVO_WHITEBOARD_GRAPHIC_TEXT; }

// Hit tests need the transform of the view the event came from: the event's widget is the
// viewport, whose parent is the view. An event without a view falls back to the identity.
QTransform viewTransformOf(const QGraphicsSceneMouseEvent* event) {
    const QWidget* viewport = event->widget();
    const auto* view = viewport ? qobject_cast<const QGraphicsView*>(viewport->parentWidget()) : nullptr;
    return view ? view->transform() : QTransform();
}

}  // namespace

// ---- items ----

KivoCanvasItem* KivoWhiteboardCanvasPrivate::makeCanvasItem(unsigned graphicType) {
    // Gives null for an unknown type, and both callers then leave the scene as it was. The new
    // item has no engine id yet and belongs to no scene; adding and registering it is the caller's
    // part.
    KivoCanvasItem* item = nullptr;
    switch (graphicType) {
    case KIVO_WHITEBOARD_GRAPHIC_PATH: item = new KivoCanvasPathItem(whiteboardId); break;
    case KIVO_WHITEBOARD_GRAPHIC_LINE: item = new KivoCanvasLineItem(whiteboardId); break;
    case KIVO_WHITEBOARD_GRAPHIC_RECT: item = new KivoCanvasRectItem(whiteboardId); break;
    case KIVO_WHITEBOARD_GRAPHIC_ELLIPSE: item = new KivoCanvasEllipseItem(whiteboardId); break;
    case KIVO_WHITEBOARD_GRAPHIC_TEXT: {
        auto* text = new KivoCanvasTextItem(whiteboardId);
        // Only the family is replaced, so size and style stay as the item had set them.
        QFont font = text->font();
        font.setFamily(QString::fromLatin1(kTextFontFamily));
        text->setFont(font);
        text->setNotifyFocusOutFunc(textFocusOutHandler);
        text->setNotifyMouseDoubleClickFunc(doubleClickPermission);
        // The connection ends with the item.
        connect(text, &KivoCanvasTextItem::focusChanged, q, &KivoWhiteboardCanvas::textFocusChanged);
        item = text;
        break;
    }
    default: return nullptr;
    }
    item->setPointConverterFunc(pointConverter);
    return item;
}

// Drops the borrowed pointers to an item about to go, so that no later hover, swipe or selection
// abort touches it. The id map and the drawing item are left alone; those are the callers' to
// settle.
void KivoWhiteboardCanvasPrivate::itemWillRemove(QGraphicsItem* item) {
    selectionBackup.removeOne(item);
    eraserTrail.removeAll(item);
    if (hoverItem == item) hoverItem = nullptr;
}

void KivoWhiteboardCanvasPrivate::eraseAlong(const QPointF& from, const QPointF& to,
                                             const QTransform& viewTransform) {
    // Where it stands still, the press has selected what lies there.
    if (from == to) return;
    // The way between two mouse events becomes an area, so a fast swipe also catches items no
    // event landed on. From (0,0) to (100,0) it covers y from -4 to 4 and, with the round caps, x
    // from -4 to 104.
    QPainterPath segment(from);
    segment.lineTo(to);
    QPainterPathStroker stroker;
    stroker.setWidth(kEraserWidth);
    stroker.setCapStyle(Qt::RoundCap);
    const QPainterPath sweep = stroker.createStroke(segment);
    for (QGraphicsItem* item : q->items(sweep, Qt::IntersectsItemShape, Qt::DescendingOrder, viewTransform)) {
        // Successive sweeps overlap at their joints; the check keeps each item in the trail once.
        if (!toCanvasItem(item) || eraserTrail.contains(item)) continue;
        eraserTrail.append(item);
        makeHighlight(item, true);
    }
}

// Takes back the marks of a swipe without erasing anything. The item under the pointer keeps its
// highlight, since that mark belongs to hovering.
void KivoWhiteboardCanvasPrivate::dropEraserTrail() {
    for (QGraphicsItem* item : eraserTrail)
        if (item != hoverItem) makeHighlight(item, false);
    eraserTrail.clear();
    eraserHeld = false;
}

void KivoWhiteboardCanvasPrivate::removeFromScene(KivoCanvasItem* item) {
    QGraphicsItem* graphics = item->graphicsItem();
    // The borrowed pointers go first, while the item is still whole and in the scene. The id map
    // is not touched here, so callers that registered the item remove its id themselves.
    itemWillRemove(graphics);
    if (graphics->scene() == q) q->removeItem(graphics);
    // A drawing goes on outside the scene until it ends (endLocalDrawing
    // releases it then).
    if (item == drawingItem || removedItems.contains(item)) return;
    // Deleted once control is back in the event loop: the item may be inside
    // one of its own handlers (a text's focus loss).
    removedItems.append(item);
    // Only the first entry posts the call; later ones join the list it will empty. Erasing five
    // items in one release posts one deletion.
    if (removedItems.size() == 1)
        QMetaObject::invokeMethod(this, &KivoWhiteboardCanvasPrivate::deleteRemovedItems, Qt::QueuedConnection);
}

void KivoWhiteboardCanvasPrivate::deleteRemovedItems() {
    // The list is taken over before anything is deleted: a removal set off by a destructor then
    // starts a fresh list and posts its own call instead of changing the one being walked.
    const QList<KivoCanvasItem*> removed = std::move(removedItems);
    removedItems.clear();
    qDeleteAll(removed);
}

void KivoWhiteboardCanvasPrivate::makeHighlight(QGraphicsItem* item, bool on) {
    if (KivoCanvasItem* canvasItem = toCanvasItem(item)) canvasItem->enableHighlight(on);
}

// Shapes end in either case, a text only with endText. So the release after a text press leaves
// the typing open, and the next drawing press closes it.
void KivoWhiteboardCanvasPrivate::endLocalDrawing(bool endText) {
    KivoCanvasItem* item = drawingItem;
    if (!item) return;
    if (isText(item)) {
        if (!endText) return;
        // Its end of typing clears the drawing item; it ends so even while
        // its window has not the focus.
        static_cast<KivoCanvasTextItem*>(item)->endTyping();
    } else {
        item->endDraw();
    }
    // Has to precede the removal below, because removeFromScene does not queue the current drawing
    // item for deletion.
    drawingItem = nullptr;
    // Without a scene the item was removed while still being drawn, and its deletion is made up
    // for here. Should the end of typing have queued it already, removeFromScene sees that and
    // does not queue it twice.
    if (!item->graphicsItem()->scene()) removeFromScene(item);
}

// ---- the engine's notifications ----

void KivoWhiteboardCanvasPrivate::updateItem(quint64 graphicId, unsigned graphicType,
                                             const QMap<QString, QVariant>& properties,
                                             const QList<QVariant>& elements) {
    // Creates or updates by id. A locally drawn item is registered under its id at the press, so
    // the engine's notice about it updates that item and adds no second one.
    KivoCanvasItem* item = items.value(graphicId);
    if (!item) {
        item = makeCanvasItem(graphicType);
        if (!item) return;
        item->setItemId(graphicId);
        QGraphicsItem* graphics = item->graphicsItem();
        q->addItem(graphics);
        graphics->setScale(scale);
        // A new item takes the flags of the mode in force now; on a disabled canvas it gets those
        // of a default KivoModeParams.
        const KivoModeParams params = enabled ? paramsOfMode(currentMode(), currentGraphic()) : KivoModeParams{};
        graphics->setFlag(QGraphicsItem::ItemIsMovable, params.movable);
        graphics->setFlag(QGraphicsItem::ItemSendsGeometryChanges, params.movable);
        graphics->setFlag(QGraphicsItem::ItemIsSelectable, params.selectable);
        items.insert(graphicId, item);
    }
    // A missing colour reads as 0 and so counts as unset: the item's own colour is kept, and if
    // that is 0 too, black is used.
    unsigned argb = properties.value(QStringLiteral("color")).toUInt();
    if (argb == 0) argb = item->color().rgba();
    if (argb == 0) argb = kOpaqueBlack;
    item->setColor(QColor::fromRgba(argb));
    // Unlike the colour, these have no fallback: a missing key reads as false or 0 and overwrites
    // what the item had, so each call has to bring the full set.
    item->setBold(properties.value(QStringLiteral("bold")).toBool());
    item->setItatic(properties.value(QStringLiteral("itatic")).toBool());
    item->setSize(properties.value(QStringLiteral("size")).toUInt());
    setItemZorder(item, properties.value(QStringLiteral("zorder")).toULongLong());
    item->setOperatorInfo(properties.value(QStringLiteral("operator_id")).toString(),
                          properties.value(QStringLiteral("operator_name")).toString());
    const QPointF pos = properties.value(QStringLiteral("pos")).toPointF();
    item->updatePreInfo(int(q->sceneRect().width()), pos, elements);
    item->update(pos, elements);
}

void KivoWhiteboardCanvasPrivate::deleteItem(quint64 graphicId) {
    if (!items.contains(graphicId)) return;
    if (KivoCanvasItem* item = findSceneItem(graphicId)) removeFromScene(item);
    items.remove(graphicId);
}

void KivoWhiteboardCanvasPrivate::moveItem(quint64 graphicId, QPoint position) {
    // A local drag's own moves come first; the remote one follows at release.
    if (localDragging) {
        // Kept in order of arrival, so of two moves for one graphic the later one wins at release.
        pendingRemoteMoves.append({graphicId, position});
        return;
    }
    doMoveItem(graphicId, position);
}

void KivoWhiteboardCanvasPrivate::doMoveItem(quint64 graphicId, QPoint position) {
    if (graphicId == 0 || !items.contains(graphicId)) return;
    KivoCanvasItem* item = findSceneItem(graphicId);
    if (!item) return;
    // For a text the engine's position is an offset from where the text began: begun at (40,10)
    // and moved to (5,5), it stands at (45,15). updatePrePos gets the plain engine position,
    // without that offset.
    QPointF target(position);
    if (auto* text = dynamic_cast<KivoCanvasTextItem*>(item)) target += text->getStartPos();
    item->graphicsItem()->setPos(target);
    item->updatePrePos(QPointF(position));
}

void KivoWhiteboardCanvasPrivate::changeItemZorder(quint64 graphicId, quint64 zOrder) {
    if (!items.contains(graphicId)) return;
    if (KivoCanvasItem* item = findSceneItem(graphicId)) setItemZorder(item, zOrder);
}

void KivoWhiteboardCanvasPrivate::setItemZorder(KivoCanvasItem* item, quint64 zOrder) {
    // With a first value of 5000, that item stacks at 1, 5003 at 4 and 4998 at -1: the unsigned
    // difference wraps and turns negative as an int, so order is kept below the base as well.
    if (firstZOrderPending) {
        baseZOrder = zOrder;
        firstZOrderPending = false;
    }
    // Holds the engine's full number, not the rebased one; a local drawing counts on from it.
    if (zOrder > highestZOrder) highestZOrder = zOrder;
    // The first value received stacks at 1; the engine's numbers are large.
    item->setZOrder(int(quint32(zOrder) - quint32(baseZOrder) + 1u));
}

// The stacking base and the highest value survive, so graphics arriving later are still measured
// against the first value ever received.
void KivoWhiteboardCanvasPrivate::clear() {
    for (KivoCanvasItem* item : canvasItems()) removeFromScene(item);
    selectionBackup.clear();
    items.clear();
    hideToken = 0;
}

// Purely local: the item leaves scene and map, and no delete request goes to the engine.
void KivoWhiteboardCanvasPrivate::onTextFocusOutItemRemoveRequest(quint64 itemId) {
    KivoCanvasItem* item = items.value(itemId);
    if (!item) return;
    removeFromScene(item);
    items.remove(itemId);
}

// A shape in progress ends while a text stays open. The three steps then run in this order because
// the first saves the selection that the second clears.
void KivoWhiteboardCanvasPrivate::onOnlyScrolledByRemoteNotify(quint64 id) {
    if (id != whiteboardId) return;
    endLocalDrawing(false);
    q->selectWillAbort();
    q->onSelectAbort();
    q->selectDidAbort();
}

// ---- aborting a selection ----

void KivoWhiteboardCanvas::selectWillAbort() { d->selectionBackup = selectedItems(); }

void KivoWhiteboardCanvas::onSelectAbort() {
    // A text may be removed as it loses the focus here; itemWillRemove then takes it out of the
    // backup, so the loop has to come afterwards.
    d->clearSelectionAndFocus();
    // Unmovable, a drag in progress stops at the next move.
    for (QGraphicsItem* item : d->selectionBackup) {
        item->setFlag(QGraphicsItem::ItemIsMovable, false);
        item->setFlag(QGraphicsItem::ItemIsSelectable, false);
    }
}

// Works on the backup, as the selection itself is empty by now, and gives both flags back whatever
// the current mode is.
void KivoWhiteboardCanvas::selectDidAbort() {
    for (QGraphicsItem* item : d->selectionBackup) {
        item->setFlag(QGraphicsItem::ItemIsMovable, true);
        item->setFlag(QGraphicsItem::ItemIsSelectable, true);
        if (KivoCanvasItem* canvasItem = toCanvasItem(item)) canvasItem->ignoreMoveEvent(true);
    }
    d->selectionBackup.clear();
}

// The text being drawn counts even without the focus; any other text counts only while it has the
// keyboard focus.
bool KivoWhiteboardCanvas::isDrawingText() const {
    if (isText(d->drawingItem)) return true;
    QGraphicsItem* focus = focusItem();
    return focus && isText(toCanvasItem(focus)) && focus->hasFocus();
}

// ---- the mouse ----

void KivoWhiteboardCanvas::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (!d->enabled || event->button() != Qt::LeftButton || d->clickedMode) {
        QGraphicsScene::mousePressEvent(event);
        return;
    }
    switch (currentMode()) {
    case kModeSelection:
        // Set before the scene sees the press, so remote moves are held back from the very start
        // of the drag.
        d->localDragging = true;
        QGraphicsScene::mousePressEvent(event);
        return;
    case kModeDrawing:
        break;
    case kModeErasing:
        // Each press begins a new swipe; its position is the start of the first sweep.
        d->dropEraserTrail();
        d->eraserHeld = true;
        d->eraserAt = event->scenePos();
        QGraphicsScene::mousePressEvent(event);
        return;
    default:
        QGraphicsScene::mousePressEvent(event);
        return;
    }
    // Also closes a text still being typed, before the new item takes its place as the drawing
    // item.
    d->endLocalDrawing(true);
    d->drawingItem = nullptr;
    const unsigned graphic = currentGraphic();
    KivoCanvasItem* item = d->makeCanvasItem(graphic);
    if (!item) {
        QGraphicsScene::mousePressEvent(event);
        return;
    }
    // A text press first lets the scene take the focus from what had it.
    if (isText(item)) QGraphicsScene::mousePressEvent(event);
    // Assigned only after the press above: ending a text clears the drawing item, and would clear
    // the new one if it were already set.
    d->drawingItem = item;
    KivoWhiteboardGraphicSetting* engine = KivoWhiteboardGraphicSetting::instance();
    item->setColor(engine->getGraphicColor(asGraphic(graphic)));
    item->setSize(engine->getGraphicSize(asGraphic(graphic)));
    // The raw engine scale, not the rebased one: after a base of 5000 and a highest value of 5003,
    // whose item stands at 4, the new drawing gets 5004 and lies on top.
    item->setZOrder(int(quint32(++d->highestZOrder)));
    item->setBold(engine->getFontBold());
    item->setItatic(engine->getFontItalic());
    QGraphicsItem* graphics = item->graphicsItem();
    addItem(graphics);
    graphics->setScale(d->scale);
    if (item->beginDraw(event->scenePos())) {
        d->items.insert(item->itemId(), item);
    } else {
        // As it is the drawing item, it only leaves the scene here; endLocalDrawing queues its
        // deletion later.
        d->removeFromScene(item);
    }
    if (!isText(item)) QGraphicsScene::mousePressEvent(event);
}

void KivoWhiteboardCanvas::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (!d->enabled || d->clickedMode) {
        QGraphicsScene::mouseMoveEvent(event);
        return;
    }
    const unsigned mode = currentMode();
    if (mode == kModeErasing) {
        const QTransform viewTransform = viewTransformOf(event);
        // Marks change only when another item comes to the top, not on every move.
        QGraphicsItem* top = itemAt(event->scenePos(), viewTransform);
        if (top != d->hoverItem) {
            // What the swipe crossed stays marked until its release.
            if (d->hoverItem && !d->eraserTrail.contains(d->hoverItem)) d->makeHighlight(d->hoverItem, false);
            if (top) d->makeHighlight(top, true);
            d->hoverItem = top;
        }
        // Sweeps only when the press was an erasing one as well. Moving the start along joins the
        // sweeps end to end.
        if (d->eraserHeld && (event->buttons() & Qt::LeftButton)) {
            d->eraseAlong(d->eraserAt, event->scenePos(), viewTransform);
            d->eraserAt = event->scenePos();
        }
    } else if (mode == kModeSelection || mode == kModeDrawing) {
        // The first move after leaving erasing mode takes the leftover hover mark away.
        if (d->hoverItem) d->makeHighlight(d->hoverItem, false);
        d->hoverItem = nullptr;
        // Points are added only once the drawing has an id.
        if (mode == kModeDrawing && d->drawingItem && d->drawingItem->itemId() != 0)
            d->drawingItem->addElement(QVariant(event->scenePos()), true);
    }
    QGraphicsScene::mouseMoveEvent(event);
}

void KivoWhiteboardCanvas::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (!d->enabled || d->clickedMode) {
        QGraphicsScene::mouseReleaseEvent(event);
        return;
    }
    switch (currentMode()) {
    case kModeSelection: {
        // The scene finishes the drag first, then the held remote moves are applied, so the remote
        // position is the one that stays. A graphic deleted meanwhile is no longer in the map, and
        // doMoveItem skips its move.
        QGraphicsScene::mouseReleaseEvent(event);
        d->localDragging = false;
        const QList<KivoPendingRemoteMove> pending = d->pendingRemoteMoves;
        d->pendingRemoteMoves.clear();
        for (const KivoPendingRemoteMove& move : pending) d->doMoveItem(move.graphicId, move.position);
        return;
    }
    case kModeErasing: {
        // A click or a band selects; a swipe erases what it crossed as well.
        QList<QGraphicsItem*> swept = selectedItems();
        if (d->eraserHeld) {
            // Covers the last stretch, from the latest move to the release point.
            d->eraseAlong(d->eraserAt, event->scenePos(), viewTransformOf(event));
            for (QGraphicsItem* item : d->eraserTrail)
                if (!swept.contains(item)) swept.append(item);
            d->eraserTrail.clear();
            d->eraserHeld = false;
        }
        QVector<quint64> erased;
        // Walks a list of its own, because each removal changes the scene's selection.
        for (QGraphicsItem* selected : swept) {
            KivoCanvasItem* item = toCanvasItem(selected);
            if (!item) continue;
            const quint64 graphicId = item->itemId();
            d->removeFromScene(item);
            if (d->whiteboardId == 0) continue;
            erased.append(graphicId);
            d->items.remove(graphicId);
        }
        // One request for a band, the single form for a click.
        KivoWhiteboardService* service = KivoWhiteboardService::instance();
        if (erased.size() == 1)
            service->deleteGraphic(d->whiteboardId, erased.first());
        else if (!erased.isEmpty())
            service->deleteGraphics(d->whiteboardId, erased);
        break;
    }
    case kModeDrawing:
        d->endLocalDrawing(false);
        break;
    default:
        break;
    }
    QGraphicsScene::mouseReleaseEvent(event);
}

// A shape in progress ends for any reason of focus loss, a text for any but the change of the
// active window.
void KivoWhiteboardCanvas::focusOutEvent(QFocusEvent* event) {
    // A text being typed outlasts its window's focus going for a while.
    if (event->reason() == Qt::ActiveWindowFocusReason) {
        d->endLocalDrawing(false);
    } else {
        d->endLocalDrawing(true);
        d->drawingItem = nullptr;
    }
    QGraphicsScene::focusOutEvent(event);
}

}  // namespace KIVOWHITEBOARDVIEW
