/*
 * Holds one KivoCanvasItem's identity, flags and reference geometry behind a forward declaration,
 * so the public header needs none of it.
 */
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>

namespace KIVOWHITEBOARDVIEW {

class KivoCanvasItem;

class KivoCanvasItemPrivate {
public:
    KivoCanvasItemPrivate(KivoCanvasItem* owner, quint64 whiteboard) : q(owner), whiteboardId(whiteboard) {}

    // Not owned: the owner holds this object in a unique_ptr.
    KivoCanvasItem* q;
    quint64 whiteboardId = 0;
    quint64 itemId = 0;
    QString operatorId;
    QString operatorName;
    bool highlight = false;
    bool ignoreMove = false;
    int referenceWidth = 0;
    QPointF referencePos;
    QList<QVariant> referenceElements;
};

}  // namespace KIVOWHITEBOARDVIEW
