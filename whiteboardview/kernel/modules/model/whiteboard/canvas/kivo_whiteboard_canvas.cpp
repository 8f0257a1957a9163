/*
 * Implements the canvas's sizing, tool modes, cursors, background and whiteboard-wide commands.
 * The public scene is a thin front: its state lives in the private object, which is also its
 * QObject child. Sizes from a view are stored, stretched by the aspect ratio and passed to the
 * whiteboard service once a whiteboard id is known; the view width also sets the scale of the
 * items. A mode change ends what the user was doing, then becomes item flags, a view drag mode and
 * a cursor. init binds the canvas to its whiteboard and replays a size set earlier.
 */
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"

#include <QFile>
#include <QFontDatabase>
#include <QGraphicsProxyWidget>
#include <QHash>
#include <QMetaObject>
#include <cmath>
#include <utility>

#include "log/kivo_whiteboard_log.h"
#include "model/whiteboard/canvas/kivo_canvas_text_item.h"
#include "model/whiteboard/canvas/kivo_canvas_xpm_cursor.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "service/whiteboard/kivo_whiteboard_graphic_setting.h"
#include "service/whiteboard/kivo_whiteboard_service.h"
#include "settings/kivo_operation_mode.h"
#include "settings/kivo_whiteboard_settings.h"
#include "settings/kivo_whiteboard_settings_p.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

// The view width at which items have scale 1; a view 640 wide gives 0.5.
constexpr double kReferenceViewWidth = 1280.0;
constexpr int kBackgroundZValue = -100;

// Can be null, so callers test the result before they use it.
KivoWhiteboardSettingsPrivate* settings() { return KivoWhiteboardSettingsPrivate::current(); }

}  // namespace

// ---- the public canvas ----

KivoWhiteboardCanvas::KivoWhiteboardCanvas(QObject* parent)
    : QGraphicsScene(parent), d(new KivoWhiteboardCanvasPrivate(this)) {
    connect(this, &KivoWhiteboardCanvas::loadFinished, d, &KivoWhiteboardCanvasPrivate::onLoadFinished);
    connect(KivoWhiteboardService::instance(), &KivoWhiteboardService::onlyScrolledNotifyByRemote, d,
            &KivoWhiteboardCanvasPrivate::onOnlyScrolledByRemoteNotify);
}

KivoWhiteboardCanvas::~KivoWhiteboardCanvas() {
    // The scene deletes its items; a focused text must not report its focus
    // loss to a canvas that is half gone.
    d->detachTextItems();
}

quint64 KivoWhiteboardCanvas::id() const { return d->whiteboardId; }

QString KivoWhiteboardCanvas::name() const { return d->canvasName; }

bool KivoWhiteboardCanvas::isChangingSceneRect() const {
    return d->changingSceneRect;
}

// Stretches one side so that the area has the aspect ratio. With a ratio of 32:9, a 1280x720
// rectangle becomes 2560x720 when the content runs horizontally (32 * 720 / 9). With 16:18 and
// vertical content it becomes 1280x1440 (18 * 1280 / 16). Without a valid ratio, or when the
// direction is ignored, the rectangle is used as given.
void KivoWhiteboardCanvas::setSceneRect(const QRectF& rect) {
    const int w = int(std::lround(rect.width()));
    const int h = int(std::lround(rect.height()));
    // The size is kept unstretched, because init and setAspectRatio feed it through this method
    // again; storing the stretched area would stretch it twice.
    d->sceneSize = QSize(w, h);
    QSize area(w, h);
    const QSize aspect = d->m_aspectRatio;
    if (!d->ignoreContentDirection && aspect.width() > 0 && aspect.height() > 0) {
        // Single precision, as the other clients compute it.
        if (d->contentDirection == Qt::Horizontal)
            area.setWidth(int(float(aspect.width()) * (float(h) / float(aspect.height()))));
        else if (d->contentDirection == Qt::Vertical)
            area.setHeight(int(float(aspect.height()) * (float(w) / float(aspect.width()))));
        else
            return;
    }
    // The earlier value is put back rather than false, so a nested call does not clear the flag
    // while the outer change is still running.
    const bool changing = std::exchange(d->changingSceneRect, true);
    QGraphicsScene::setSceneRect(0, 0, area.width(), area.height());
    d->changingSceneRect = changing;
    if (d->whiteboardId != 0) KivoWhiteboardService::instance()->setWhiteboardViewSize(d->whiteboardId, area);
}

// Rescales the items by the view's width alone: 1920 pixels give a scale of 1.5. Each item is also
// handed the current scene width, so with an outdated scene rectangle the items would adjust to
// the wrong width.
void KivoWhiteboardCanvas::setViewSize(QSize size) {
    if (size.width() <= 0 || size.height() <= 0 || size == d->viewSize) return;
    d->viewSize = size;
    d->scale = size.width() / kReferenceViewWidth;
    const int sceneWidth = int(sceneRect().width());
    for (KivoCanvasItem* item : d->canvasItems()) {
        item->graphicsItem()->setScale(d->scale);
        item->adjustBySizeChange(sceneWidth);
    }
}

Qt::Orientation KivoWhiteboardCanvas::contentDirection() const { return d->contentDirection; }

// Only stored, as is the ignore flag below: the scene rectangle keeps its shape until setSceneRect
// runs again.
void KivoWhiteboardCanvas::setContentDirection(Qt::Orientation direction) { d->contentDirection = direction; }

void KivoWhiteboardCanvas::ignoreContentDirection(bool ignore) { d->ignoreContentDirection = ignore; }

QSize KivoWhiteboardCanvas::aspectRatio() const { return d->m_aspectRatio; }

void KivoWhiteboardCanvas::setAspectRatio(QSize ratio) { d->setAspectRatio(ratio, false); }

bool KivoWhiteboardCanvas::loadGraphics(float horizontal, float vertical) {
    if (d->waitState || d->whiteboardId == 0) return false;
    KivoWhiteboardService::instance()->loadCurrentGraphics(d->whiteboardId, horizontal, vertical);
    return true;
}

// Typing is ended before drawingItem is tested, because a text's focus-out report resets that
// pointer through textFocusOutHandler. An open text therefore need not block the command, while
// another unfinished drawing does. undo and redo follow the same order. Even a refused call has
// cleared the selection.
bool KivoWhiteboardCanvas::clearGraphics() {
    d->clearSelectionAndFocus();
    if (d->drawingItem || d->whiteboardId == 0) return false;
    d->clear();
    KivoWhiteboardService::instance()->clear(d->whiteboardId);
    return true;
}

bool KivoWhiteboardCanvas::undo() {
    d->clearSelectionAndFocus();
    if (d->drawingItem || d->whiteboardId == 0) return false;
    KivoWhiteboardService::instance()->undo(d->whiteboardId);
    return true;
}

bool KivoWhiteboardCanvas::redo() {
    d->clearSelectionAndFocus();
    if (d->drawingItem || d->whiteboardId == 0) return false;
    KivoWhiteboardService::instance()->redo(d->whiteboardId);
    return true;
}

// The token names who hid the graphics, and only the first one counts. After hideGraphics(5), a
// hideGraphics(7) and a restoreGraphics(7) do nothing; restoreGraphics(5) shows the items again. 0
// means that nothing is hidden, so it is refused as a token.
void KivoWhiteboardCanvas::hideGraphics(int token) {
    if (token == 0 || d->hideToken != 0) return;
    for (KivoCanvasItem* item : d->canvasItems()) item->graphicsItem()->hide();
    d->hideToken = token;
}

void KivoWhiteboardCanvas::restoreGraphics(int token) {
    if (token == 0 || token != d->hideToken) return;
    for (KivoCanvasItem* item : d->canvasItems()) item->graphicsItem()->show();
    d->hideToken = 0;
}

bool KivoWhiteboardCanvas::isEnable() const { return d->enabled; }

bool KivoWhiteboardCanvas::isClickedMode() const { return d->clickedMode; }

bool KivoWhiteboardCanvas::isDragMode() const { return d->dragMode; }

// The canvas owns the background it is given and deletes it when another one, or null, replaces
// it. Passing the current one again changes nothing.
void KivoWhiteboardCanvas::setBackground(QGraphicsProxyWidget* background) {
    if (background == d->background) return;
    if (d->background) {
        // removeItem hands ownership back to the caller, which is why the delete has to follow.
        removeItem(d->background);
        delete d->background;
    }
    d->background = background;
    if (!background) return;
    // A proxy made by addWidget in the QWidget overload is already in this scene and is not added
    // twice.
    if (background->scene() != this) addItem(background);
    background->setZValue(kBackgroundZValue);
    background->setFlag(QGraphicsItem::ItemIsMovable, false);
    background->setFlag(QGraphicsItem::ItemIsSelectable, false);
    background->setFlag(QGraphicsItem::ItemIsFocusable, false);
}

void KivoWhiteboardCanvas::setBackground(QWidget* background) {
    setBackground(background ? addWidget(background) : static_cast<QGraphicsProxyWidget*>(nullptr));
}

// Renews the views' cursor and drag mode only. Unlike modeSwitched it leaves the selection, the
// focus and the item flags as they are.
void KivoWhiteboardCanvas::refreshCursorAndDragMode() {
    const unsigned mode = KivoWhiteboardSettingsPrivate::currentMode();
    const unsigned graphic = KivoWhiteboardSettingsPrivate::currentGraphicType();
    d->applyModeToViews(d->enabled ? d->paramsOfMode(mode, graphic) : KivoModeParams{});
}

void KivoWhiteboardCanvas::abortDrawing() { d->endLocalDrawing(false); }

float KivoWhiteboardCanvas::scrollValue(int direction) const { return d->scrollPercentages.value(direction, 0.0f); }

void KivoWhiteboardCanvas::onWaitStateChanged(bool waitState) { d->waitState = waitState; }

// ---- the private part: modes, cursors, sizes ----

KivoWhiteboardCanvasPrivate::KivoWhiteboardCanvasPrivate(KivoWhiteboardCanvas* canvas) : QObject(canvas), q(canvas) {
    // Undoes the item scale: at 0.5 the point (100, 50) becomes (200, 100). The scale is read at
    // each call, so a later view size is taken into account.
    pointConverter = [this](const QPointF& point) { return scale > 0 ? point / scale : point; };
    // Forgets the drawing when the text that lost the focus is the one being drawn. Removal of a
    // never filled text is requested only while its id is still in the items map.
    textFocusOutHandler = [this](quint64 itemId, bool neverFilled) {
        if (drawingItem && drawingItem->itemId() == itemId) drawingItem = nullptr;
        if (neverFilled && items.value(itemId)) emit textFocusOutItemRemoveRequest(itemId);
    };
    // Grants a double click only on an enabled canvas in selection mode; without settings the
    // answer is no.
    doubleClickPermission = [this] {
        KivoWhiteboardSettingsPrivate* s = settings();
        return s && s->operationMode() == kModeSelection && enabled;
    };
    // Queued: the item is still inside its own focus-out handling.
    connect(this, &KivoWhiteboardCanvasPrivate::textFocusOutItemRemoveRequest, this,
            &KivoWhiteboardCanvasPrivate::onTextFocusOutItemRemoveRequest, Qt::QueuedConnection);
}

// Runs while the canvas's QObject part deletes its children, after the scene has already deleted
// its items. drawingItem must not point into the scene by then, which detachTextItems takes care
// of beforehand.
KivoWhiteboardCanvasPrivate::~KivoWhiteboardCanvasPrivate() {
    // Items taken out of the scene are ours alone, a drawing among them.
    if (drawingItem && !drawingItem->graphicsItem()->scene() && !removedItems.contains(drawingItem))
        removedItems.append(drawingItem);
    // The contains test above keeps an item that is both the drawing and already listed from being
    // deleted twice.
    qDeleteAll(removedItems);
}

void KivoWhiteboardCanvasPrivate::detachTextItems() {
    // The scene deletes what is in it.
    if (drawingItem && drawingItem->graphicsItem()->scene() == q) drawingItem = nullptr;
    for (KivoCanvasItem* item : canvasItems()) {
        if (auto* text = dynamic_cast<KivoCanvasTextItem*>(item)) {
            // Empty functions replace the handlers, since those capture the private object and
            // would otherwise be called during the teardown.
            text->setNotifyFocusOutFunc({});
            text->setNotifyMouseDoubleClickFunc({});
            QObject::disconnect(text, nullptr, q, nullptr);
        }
    }
}

// The id has to be stored before the size is replayed, because setSceneRect tells the service
// nothing while the id is 0. The current mode is applied last, so the canvas starts with the right
// flags and cursor.
void KivoWhiteboardCanvasPrivate::init(quint64 id, const QString& name) {
    whiteboardId = id;
    canvasName = name;
    // A view may have sized the scene before the whiteboard was known.
    if (id != 0 && sceneSize.width() > 0 && sceneSize.height() > 0)
        q->setSceneRect(QRectF(0, 0, sceneSize.width(), sceneSize.height()));
    if (KivoWhiteboardSettingsPrivate* s = settings()) modeSwitched(s->operationMode(), s->currentGraphic());
}

bool KivoWhiteboardCanvasPrivate::setAspectRatio(QSize ratio, bool notify) {
    if (ratio.width() <= 0 || ratio.height() <= 0 || ratio == m_aspectRatio) return false;
    // Ratios within about 0.01 count as equal; an unset ratio compares with
    // nothing, so a first 1:1 is taken.
    if (m_aspectRatio.width() > 0 && m_aspectRatio.height() > 0) {
        // The ratios are compared in thousandths: 16:9 gives 1777 and 1920:1081 gives 1776, so the
        // second is refused as equal. 4:3 gives 1333 and is accepted.
        const int stored = int(double(m_aspectRatio.width()) / m_aspectRatio.height() * 1000);
        const int given = int(double(ratio.width()) / ratio.height() * 1000);
        if (std::abs(stored - given) < 10) return false;
    }
    m_aspectRatio = ratio;
    // Before a view has sized the scene there is nothing to stretch; the ratio is kept and takes
    // effect with the first setSceneRect.
    if (sceneSize.width() > 0 && sceneSize.height() > 0)
        q->setSceneRect(QRectF(0, 0, sceneSize.width(), sceneSize.height()));
    if (notify) emit q->aspectRatioChanged(canvasName, ratio);
    return true;
}

// Modes without a case of their own get the defaults: fixed, unselectable items, no drag and an
// arrow cursor. A disabled canvas uses the same defaults.
KivoModeParams KivoWhiteboardCanvasPrivate::paramsOfMode(unsigned mode, unsigned graphic) const {
    KivoModeParams params;
    switch (mode) {
    case kModeSelection:
        params = {true, true, QGraphicsView::RubberBandDrag, KivoCanvasXpmCursor::selectorCursor()};
        break;
    case kModeDrawing:
        params = {false, false, QGraphicsView::NoDrag, graphicsCursor(graphic)};
        break;
    case kModeErasing:
        // Items can be selected but not moved while erasing, so a swipe cannot drag them along.
        params = {false, true, QGraphicsView::RubberBandDrag, KivoCanvasXpmCursor::eraserCursor()};
        break;
    default:
        break;
    }
    return params;
}

QCursor KivoWhiteboardCanvasPrivate::graphicsCursor(unsigned graphic) const {
    switch (graphic) {
    case KIVO_WHITEBOARD_GRAPHIC_PATH:
    case KIVO_WHITEBOARD_GRAPHIC_LINE:
    case KIVO_WHITEBOARD_GRAPHIC_RECT:
    case KIVO_WHITEBOARD_GRAPHIC_ELLIPSE: {
        KivoWhiteboardGraphicSetting* engine = KivoWhiteboardGraphicSetting::instance();
        // QColor::name() gives lower-case "#rrggbb", the form in which the cursor code compares
        // colours to choose an outline.
        return KivoCanvasXpmCursor::pathCursor(engine->getGraphicColor(asGraphic(graphic)).name(),
                                               engine->getGraphicSize(asGraphic(graphic)));
    }
    case KIVO_WHITEBOARD_GRAPHIC_TEXT:
        return QCursor(Qt::IBeamCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

void KivoWhiteboardCanvasPrivate::clearSelectionAndFocus() {
    for (QGraphicsItem* item : q->selectedItems()) item->setSelected(false);
    // Fetched before clearFocus, after which the scene no longer names the item; the loop below
    // still needs it to end its typing.
    QGraphicsItem* focus = q->focusItem();
    if (focus && toCanvasItem(focus)) focus->clearFocus();
    // A text typed while its window had not the focus has none to lose.
    for (KivoCanvasItem* item : {toCanvasItem(focus), drawingItem})
        if (auto* text = dynamic_cast<KivoCanvasTextItem*>(item)) text->endTyping();
}

void KivoWhiteboardCanvasPrivate::setItemMode(bool movable, bool selectable) {
    for (KivoCanvasItem* item : canvasItems()) {
        QGraphicsItem* graphics = item->graphicsItem();
        graphics->setFlag(QGraphicsItem::ItemIsMovable, movable);
        // Qt reports position changes to an item's itemChange only with this flag, so it is
        // switched together with movability.
        graphics->setFlag(QGraphicsItem::ItemSendsGeometryChanges, movable);
        graphics->setFlag(QGraphicsItem::ItemIsSelectable, selectable);
    }
}

void KivoWhiteboardCanvasPrivate::applyModeToViews(const KivoModeParams& params) {
    for (QGraphicsView* view : q->views()) {
        view->setDragMode(params.dragMode);
        view->viewport()->setCursor(params.cursor);
        // The eraser highlights what is under a mouse with no button held.
        view->viewport()->setMouseTracking(true);
    }
}

// Unfinished work goes first: the eraser trail, the selection and any typing are dropped before
// the new flags arrive. clickedMode and dragMode stay false on a disabled canvas whatever the
// mode. The signal is sent on each call, even if the value has not changed.
void KivoWhiteboardCanvasPrivate::modeSwitched(unsigned mode, unsigned graphic) {
    dropEraserTrail();
    clearSelectionAndFocus();
    const KivoModeParams params = enabled ? paramsOfMode(mode, graphic) : KivoModeParams{};
    applyModeToViews(params);
    setItemMode(params.movable, params.selectable);
    clickedMode = mode == kModeClick && enabled;
    dragMode = mode == kModeDrag && enabled;
    emit q->clickedModeChanged(clickedMode);
}

// Changes the cursor alone, for a new graphic or pen within the same mode; drag mode and item
// flags stay.
void KivoWhiteboardCanvasPrivate::graphicsCursorSwitched(unsigned graphic) {
    const QCursor cursor = enabled ? graphicsCursor(graphic) : QCursor(Qt::ArrowCursor);
    for (QGraphicsView* view : q->views()) view->viewport()->setCursor(cursor);
}

void KivoWhiteboardCanvasPrivate::enableOperate(bool on) {
    KIVO_WB_INFO(Log::Canvas()) << "enableOperate:" << (on ? "true" : "false");
    if (on == enabled) {
        KIVO_WB_INFO(Log::Canvas()) << "enabled: state is same";
        return;
    }
    // Set before either branch, because modeSwitched reads it to choose between the mode's
    // parameters and the defaults.
    enabled = on;
    if (on) {
        if (KivoWhiteboardSettingsPrivate* s = settings()) modeSwitched(s->operationMode(), s->currentGraphic());
        return;
    }
    // This call leaves a text drawing open; clearSelectionAndFocus ends it a few lines further
    // down.
    endLocalDrawing(false);
    // The highlight is taken off while the pointer is still known; once hoverItem is null, nothing
    // here could find the item again.
    if (hoverItem) makeHighlight(hoverItem, false);
    hoverItem = nullptr;
    clearSelectionAndFocus();
    q->clearFocus();
    modeSwitched(kModeNone, kNoGraphic);
}

// The position is stored even without notify, so scrollValue stays current when no signal is sent.
void KivoWhiteboardCanvasPrivate::scroll(int direction, float percent, bool notify) {
    scrollPercentages[direction] = percent;
    if (notify) emit q->scrolled(direction, percent);
}

// Registers the font file with Qt and returns its first family name, or an empty string on
// failure. Only successes are cached: a known path is not registered again, while a file that
// could not be read is tried anew at the next call.
QString KivoWhiteboardCanvasPrivate::loadFontFamilyFromFiles(const QString& path) {
    static QHash<QString, QString> families;  // main thread only
    const auto cached = families.constFind(path);
    if (cached != families.constEnd()) return cached.value();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    const int font = QFontDatabase::addApplicationFontFromData(file.readAll());
    const QStringList found = font < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(font);
    const QString family = found.isEmpty() ? QString() : found.first();
    if (!family.isEmpty()) families.insert(path, family);
    return family;
}

// Gives the loaded items the flags of the current mode, without ending a selection or typing as
// modeSwitched would. The error code is not looked at, so a failed load refreshes the views and
// items too.
void KivoWhiteboardCanvasPrivate::onLoadFinished(const QString&, int) {
    const unsigned mode = KivoWhiteboardSettingsPrivate::currentMode();
    const unsigned graphic = KivoWhiteboardSettingsPrivate::currentGraphicType();
    const KivoModeParams params = enabled ? paramsOfMode(mode, graphic) : KivoModeParams{};
    applyModeToViews(params);
    setItemMode(params.movable, params.selectable);
}

// Lists the scene's canvas items from bottom to top, leaving out others such as the background.
// The list is built anew at each call, and items waiting in removedItems are not in it because
// they have left the scene.
QList<KivoCanvasItem*> KivoWhiteboardCanvasPrivate::canvasItems() const {
    QList<KivoCanvasItem*> found;
    for (QGraphicsItem* item : q->items(Qt::AscendingOrder))
        if (KivoCanvasItem* canvasItem = toCanvasItem(item)) found.append(canvasItem);
    return found;
}

// Searches the scene itself rather than the items map, so it finds only what is in the scene now.
// The cost grows with the number of items.
KivoCanvasItem* KivoWhiteboardCanvasPrivate::findSceneItem(quint64 graphicId) const {
    for (KivoCanvasItem* item : canvasItems())
        if (item->itemId() == graphicId) return item;
    return nullptr;
}

}  // namespace KIVOWHITEBOARDVIEW
