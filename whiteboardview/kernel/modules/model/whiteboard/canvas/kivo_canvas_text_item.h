// A text graphic: typed in place in a framed edit box, each change sent to
// the engine while the drawing is open, an edit of an existing text sent once
// when it ends. The engine's reports of the drawing being typed leave the
// typing alone; a text received from elsewhere ends it first. The item ends
// its own typing when the focus goes elsewhere (not when its window loses
// the focus for a while) and reports a text that never carried anything so
// that the canvas can take it away (never inside the item's own focus
// handling).
#pragma once

#include <QGraphicsTextItem>
#include <functional>
#include <memory>

#include "model/whiteboard/canvas/kivo_canvas_item.h"

namespace KIVOWHITEBOARDVIEW {

class KivoCanvasTextItemPrivate;

class KIVOWHITEBOARDVIEW_EXPORT KivoCanvasTextItem : public QGraphicsTextItem, public KivoCanvasItem {
    Q_OBJECT
    Q_INTERFACES(KIVOWHITEBOARDVIEW::KivoCanvasItem)

public:
    // Called at the end of a focus loss with the graphic id and whether the
    // item never carried text.
    using FocusOutNotify = std::function<void(quint64 itemId, bool neverFilled)>;
    using DoubleClickPermission = std::function<bool()>;

    explicit KivoCanvasTextItem(quint64 whiteboardId);
    ~KivoCanvasTextItem() override;

    unsigned graphicType() const override;
    bool beginDraw(const QPointF& scenePos) override;
    void addElement(const QVariant& element, bool notify) override;
    void endDraw() override;
    void update(const QPointF& pos, const QList<QVariant>& elements) override;

    double size() const override;
    void setSize(double size) override;
    QColor color() const override;
    void setColor(QColor color) override;
    int zOrder() const override;
    void setZOrder(int z) override;
    void setBold(bool bold) override;
    bool bold() const override;
    void setItatic(bool italic) override;
    bool itatic() const override;
    void enableHighlight(bool on) override;
    QPointF enginePos() const override;

    void setEditable(bool editable);
    // From the focus that opens it until the focus goes elsewhere in its
    // window or something ends it; a window that loses the focus for a
    // while keeps it.
    bool isTyping() const;
    // Ends the typing as a focus loss does: the engine is told, the item
    // stops taking keys and an empty one is reported.
    void endTyping();
    QPointF& getStartPos();
    void setNotifyFocusOutFunc(const FocusOutNotify& notify);
    void setNotifyMouseDoubleClickFunc(const DoubleClickPermission& permission);

    // While typed, at least an edit box a few characters wide.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void focusChanged(bool isFocused);
    void pasteRequest(QString text);

public slots:
    void contentsChange();
    void onPasteRequest(QString text);

protected:
    bool sceneEvent(QEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void cleanUpAfterFocusOut();

    std::unique_ptr<KivoCanvasTextItemPrivate> p;
};

}  // namespace KIVOWHITEBOARDVIEW
