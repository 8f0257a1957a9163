#include "model/whiteboard/canvas/kivo_canvas_text_item.h"

#include <QClipboard>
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

    KivoCanvasTextItem* q;
    QString lastText;
    bool firstTextPending = false;
    bool drawingOpen = false;
    bool applyingRemoteText = false;
    QPointF startPos;
    KivoCanvasTextItem::FocusOutNotify focusOutNotify;
    KivoCanvasTextItem::DoubleClickPermission doubleClickPermission;
};

namespace {

constexpr int kBoldWeight = 75;
constexpr int kNormalWeight = 50;
constexpr int kBoldThreshold = 57;

// A C text ends at the first U+0000, so the object replacement character an
// embedded object leaves in the plain text is dropped rather than replaced.
QString engineText(QString text) { return text.remove(QChar(0xFFFC)); }

void clearCursorSelection(QGraphicsTextItem* item) {
    QTextCursor cursor = item->textCursor();
    cursor.clearSelection();
    item->setTextCursor(cursor);
}

}  // namespace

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
    } else {
        service->updateText(whiteboardId(), itemId(), p->lastText);
    }
    clearFocus();
}

void KivoCanvasTextItem::update(const QPointF& pos, const QList<QVariant>& elements) {
    // A local edit ends first, so that its text is not lost under the
    // received one.
    if (hasFocus()) clearFocus();
    QPointF start;
    for (const QVariant& element : elements) {
        if (element.type() == QVariant::Point) {
            start = QPointF(element.toPoint());
        } else if (element.type() == QVariant::String) {
            p->applyingRemoteText = true;
            setPlainText(element.toString());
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

void KivoCanvasTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    if (!toPlainText().isEmpty() || !(hasFocus() || isSelected())) {
        QGraphicsTextItem::paint(painter, option, widget);
        return;
    }
    // An empty text shows where it is while it is being typed or selected.
    const QRectF frame = boundingRect().adjusted(1, 1, -1, -1);
    const QColor ink = option->palette.windowText().color();
    const QColor contrast(ink.red() < 128 ? 255 : 0, ink.green() < 128 ? 255 : 0, ink.blue() < 128 ? 255 : 0);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(contrast, 1, Qt::SolidLine));
    painter->drawRect(frame);
    painter->setPen(QPen(ink, 0, Qt::DashLine));
    painter->drawRect(frame);
}

void KivoCanvasTextItem::contentsChange() {
    const QString text = engineText(toPlainText());
    if (text != p->lastText && !p->applyingRemoteText) {
        if (p->drawingOpen) {
            KivoWhiteboardService::instance()->drawText(whiteboardId(), text);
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
    QGraphicsTextItem::focusInEvent(event);
    emit focusChanged(true);
}

void KivoCanvasTextItem::focusOutEvent(QFocusEvent* event) {
    emit focusChanged(false);
    QGraphicsTextItem::focusOutEvent(event);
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
