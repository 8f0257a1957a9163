#include "model/whiteboard/canvas/kivo_canvas_text_item.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>

#include "model/whiteboard/canvas/kivo_canvas_pen_item.h"
#include "platform/strata_engine/kivo_whiteboard.h"
#include "service/whiteboard/kivo_whiteboard_service.h"
#include "settings/kivo_operation_mode.h"

namespace KIVOWHITEBOARDVIEW {

class KivoCanvasTextItemPrivate {
public:
    explicit KivoCanvasTextItemPrivate(KivoCanvasTextItem* owner) : q(owner) {}

    // Whether a received text is this edit's own: what the item shows, or a
    // state this drawing sent that the engine reports back now (the states
    // sent before it are then seen too).
    bool isOwnText(const QString& text);

    KivoCanvasTextItem* q;
    QString lastText;
    // The states this drawing sent that the engine has not reported back,
    // oldest first; a new drawing starts as an empty text.
    QStringList unseenSentTexts;
    bool firstTextPending = false;
    bool drawingOpen = false;
    bool applyingRemoteText = false;
    // From the focus that opens the typing until it ends: the item shows
    // its edit box.
    bool editing = false;
    QPointF startPos;
    KivoCanvasTextItem::FocusOutNotify focusOutNotify;
    KivoCanvasTextItem::DoubleClickPermission doubleClickPermission;
};

namespace {

constexpr int kBoldWeight = 75;
constexpr int kNormalWeight = 50;
constexpr int kBoldThreshold = 57;
// The edit box of a short text still holds this many average characters,
// and its frame keeps this clear of the text.
constexpr qreal kEditBoxCharacters = 8;
constexpr qreal kEditBoxPadding = 3;

// A C text ends at the first U+0000, so the object replacement character an
// embedded object leaves in the plain text is dropped rather than replaced.
QString engineText(QString text) { return text.remove(QChar(0xFFFC)); }

void clearCursorSelection(QGraphicsTextItem* item) {
    QTextCursor cursor = item->textCursor();
    cursor.clearSelection();
    item->setTextCursor(cursor);
}

// A dashed frame that shows on light and dark grounds alike.
void drawFrame(QPainter* painter, const QRectF& rect, const QPalette& palette) {
    const QRectF frame = rect.adjusted(1, 1, -1, -1);
    const QColor ink = palette.windowText().color();
    const QColor contrast(ink.red() < 128 ? 255 : 0, ink.green() < 128 ? 255 : 0, ink.blue() < 128 ? 255 : 0);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(contrast, 1, Qt::SolidLine));
    painter->drawRect(frame);
    painter->setPen(QPen(ink, 0, Qt::DashLine));
    painter->drawRect(frame);
}

}  // namespace

bool KivoCanvasTextItemPrivate::isOwnText(const QString& text) {
    if (text == engineText(q->toPlainText())) return true;
    if (!drawingOpen) return false;
    const int sent = unseenSentTexts.indexOf(text);
    if (sent < 0) return false;
    unseenSentTexts.erase(unseenSentTexts.begin(), unseenSentTexts.begin() + sent + 1);
    return true;
}

KivoCanvasTextItem::KivoCanvasTextItem(quint64 whiteboardId)
    : KivoCanvasItem(whiteboardId), p(std::make_unique<KivoCanvasTextItemPrivate>(this)) {
    setPlainText(QString());
    document()->setDocumentMargin(0);
    setFlag(QGraphicsItem::ItemAcceptsInputMethod, true);
    connect(document(), &QTextDocument::contentsChange, this, &KivoCanvasTextItem::contentsChange);
    connect(this, &KivoCanvasTextItem::pasteRequest, this, &KivoCanvasTextItem::onPasteRequest, Qt::QueuedConnection);
    // Typing must never scroll the view that shows the canvas.
    for (QObject* child : children()) {
        if (child->inherits("QWidgetTextControl"))
            QObject::disconnect(child, SIGNAL(visibilityRequest(QRectF)), this, SLOT(_q_ensureVisible(QRectF)));
    }
}

KivoCanvasTextItem::~KivoCanvasTextItem() = default;

unsigned KivoCanvasTextItem::graphicType() const { return KIVO_WHITEBOARD_GRAPHIC_TEXT; }

bool KivoCanvasTextItem::beginDraw(const QPointF& scenePos) {
    if (!openEngineGraphic(scenePos)) return false;
    if (whiteboardId() != 0) {
        p->firstTextPending = true;
        p->drawingOpen = true;
        p->unseenSentTexts = QStringList{QString()};
    }
    setPos(scenePos);
    clearCursorSelection(this);
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setFocus(Qt::OtherFocusReason);
    return true;
}

void KivoCanvasTextItem::addElement(const QVariant&, bool) {}

void KivoCanvasTextItem::endDraw() {
    if (itemId() == 0) return;
    KivoWhiteboardService* service = KivoWhiteboardService::instance();
    if (p->drawingOpen) {
        service->endDraw(whiteboardId());
        p->drawingOpen = false;
        p->unseenSentTexts.clear();
    } else {
        service->updateText(whiteboardId(), itemId(), p->lastText);
    }
    clearFocus();
}

void KivoCanvasTextItem::update(const QPointF& pos, const QList<QVariant>& elements) {
    QPointF start;
    QStringList texts;
    for (const QVariant& element : elements) {
        if (element.type() == QVariant::Point)
            start = QPointF(element.toPoint());
        else if (element.type() == QVariant::String)
            texts.append(element.toString());
    }
    // The engine reports the text being typed back to its typist: that
    // neither ends the typing nor takes back what was typed since.
    const bool ownEdit = p->editing && (texts.isEmpty() || p->isOwnText(texts.last()));
    if (ownEdit) {
        const QString shown = engineText(toPlainText());
        for (QVariant& element : getPreElemsForWrite())
            if (element.type() == QVariant::String) element = shown;
    } else {
        // A local edit ends first, so that its text is not lost under the
        // received one.
        endTyping();
        for (const QString& text : texts) {
            p->applyingRemoteText = true;
            setPlainText(text);
            QTextCursor cursor = textCursor();
            cursor.movePosition(QTextCursor::End);
            setTextCursor(cursor);
            p->applyingRemoteText = false;
        }
    }
    p->startPos = start;
    setPos(pos + p->startPos);
}

double KivoCanvasTextItem::size() const { return font().pointSizeF(); }

void KivoCanvasTextItem::setSize(double size) {
    if (!(size > 0)) size = font().pointSizeF();
    if (!(size > 0)) size = kFallbackSize;
    QFont f = font();
    f.setPointSizeF(size);
    setFont(f);
}

QColor KivoCanvasTextItem::color() const { return defaultTextColor(); }

void KivoCanvasTextItem::setColor(QColor color) { setDefaultTextColor(color); }

int KivoCanvasTextItem::zOrder() const { return int(zValue()); }

void KivoCanvasTextItem::setZOrder(int z) { setZValue(z); }

void KivoCanvasTextItem::setBold(bool bold) {
    QFont f = font();
    f.setWeight(bold ? kBoldWeight : kNormalWeight);
    setFont(f);
}

bool KivoCanvasTextItem::bold() const { return font().weight() > kBoldThreshold; }

void KivoCanvasTextItem::setItatic(bool italic) {
    QFont f = font();
    f.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    setFont(f);
}

bool KivoCanvasTextItem::itatic() const { return font().style() != QFont::StyleNormal; }

void KivoCanvasTextItem::enableHighlight(bool on) {
    QColor c = defaultTextColor();
    c.setAlpha(on ? kHighlightAlpha : 255);
    setDefaultTextColor(c);
}

QPointF KivoCanvasTextItem::enginePos() const { return pos() - p->startPos; }

void KivoCanvasTextItem::setEditable(bool editable) {
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
}

QPointF& KivoCanvasTextItem::getStartPos() { return p->startPos; }

void KivoCanvasTextItem::setNotifyFocusOutFunc(const FocusOutNotify& notify) { p->focusOutNotify = notify; }

void KivoCanvasTextItem::setNotifyMouseDoubleClickFunc(const DoubleClickPermission& permission) {
    p->doubleClickPermission = permission;
}

QRectF KivoCanvasTextItem::boundingRect() const {
    QRectF rect = QGraphicsTextItem::boundingRect();
    if (!p->editing) return rect;
    rect.setWidth(qMax(rect.width(), QFontMetricsF(font()).averageCharWidth() * kEditBoxCharacters));
    return rect.adjusted(-kEditBoxPadding, -kEditBoxPadding, kEditBoxPadding, kEditBoxPadding);
}

void KivoCanvasTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    // The edit box is the toolkit's focus frame around the typing's bounds.
    if (p->editing || !toPlainText().isEmpty() || !isSelected()) {
        QGraphicsTextItem::paint(painter, option, widget);
        return;
    }
    // An empty text shows where it is while it is selected.
    drawFrame(painter, boundingRect(), option->palette);
}

void KivoCanvasTextItem::contentsChange() {
    const QString text = engineText(toPlainText());
    if (text != p->lastText && !p->applyingRemoteText) {
        if (p->drawingOpen) {
            KivoWhiteboardService::instance()->drawText(whiteboardId(), text);
            p->unseenSentTexts.append(text);
            p->firstTextPending = false;
        }
        for (QVariant& element : getPreElemsForWrite())
            if (element.type() == QVariant::String) element = text;
    }
    p->lastText = text;
}

void KivoCanvasTextItem::onPasteRequest(QString text) { setPlainText(text); }

bool KivoCanvasTextItem::sceneEvent(QEvent* event) {
    // Key events reach a scene item through sceneEvent, not through QObject
    // event filters. A paste appends the clipboard's plain text at the end.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        event->ignore();
        emit pasteRequest(toPlainText() + QGuiApplication::clipboard()->text());
        return true;
    }
    return QGraphicsTextItem::sceneEvent(event);
}

void KivoCanvasTextItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsTextItem::mousePressEvent(event);
    afterMousePress();
}

void KivoCanvasTextItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (shouldIgnoreMove(event)) return;
    QGraphicsTextItem::mouseMoveEvent(event);
    syncMovedItems(event);
}

void KivoCanvasTextItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsTextItem::mouseReleaseEvent(event);
    afterMouseRelease();
}

void KivoCanvasTextItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    const bool permitted = !p->doubleClickPermission || p->doubleClickPermission();
    if (permitted && !hasFocus()) {
        clearCursorSelection(this);
        // An existing text ends its edit with one updateText.
        if (itemId() != 0) p->drawingOpen = false;
        setTextInteractionFlags(Qt::TextEditorInteraction);
        setFocus(Qt::OtherFocusReason);
    }
    QGraphicsTextItem::mouseDoubleClickEvent(event);
}

void KivoCanvasTextItem::keyReleaseEvent(QKeyEvent* event) { QGraphicsTextItem::keyReleaseEvent(event); }

void KivoCanvasTextItem::focusInEvent(QFocusEvent* event) {
    prepareGeometryChange();
    p->editing = true;
    QGraphicsTextItem::focusInEvent(event);
    emit focusChanged(true);
}

void KivoCanvasTextItem::focusOutEvent(QFocusEvent* event) {
    emit focusChanged(false);
    QGraphicsTextItem::focusOutEvent(event);
    // Its window lost the focus for a while: the typing goes on once it is
    // back (the scene gives the focus back to this item).
    if (event->reason() == Qt::ActiveWindowFocusReason) return;
    endTyping();
}

bool KivoCanvasTextItem::isTyping() const { return p->editing; }

void KivoCanvasTextItem::endTyping() {
    if (!p->editing) return;
    prepareGeometryChange();
    p->editing = false;
    // Gives up the focus last; the focus-out that brings finds the typing
    // over.
    endDraw();
    cleanUpAfterFocusOut();
}

void KivoCanvasTextItem::cleanUpAfterFocusOut() {
    setTextInteractionFlags(Qt::NoTextInteraction);
    clearCursorSelection(this);
    if (itemId() == 0) return;
    // An edit that emptied an existing text deletes it for everyone.
    if (!p->firstTextPending && toPlainText().isEmpty())
        kivo_whiteboard_canvas_delete_item(whiteboardId(), itemId());
    if (p->focusOutNotify) p->focusOutNotify(itemId(), p->firstTextPending);
}

}  // namespace KIVOWHITEBOARDVIEW
