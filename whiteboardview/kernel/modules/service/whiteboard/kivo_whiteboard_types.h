// Values that travel between the whiteboard service and the rest of the
// library: identifiers of the engine's whiteboard module and the Qt copies of
// its records. Plain value types, registered as Qt meta types by the service.
#pragma once

#include <QMetaType>
#include <QPoint>
#include <QString>
#include <QVector>

#include "kivo_whiteboard_global.h"
#include "platform/strata_engine/kivo_whiteboard.h"

namespace KIVOWHITEBOARDVIEW {

// The engine's own types, by the names the library uses.
using KivoSeq = ::KivoSeq;                                  // 32-bit request number
using KivoWhiteboardId = ::KivoWhiteboardId;                // 64-bit, 0 none
using KivoWhiteboardGraphicId = ::KivoWhiteboardGraphicId;  // 64-bit, 0 none
using KivoError = ::KivoError;                              // 0 success
using KivoWhiteboardGraphic = ::KivoWhiteboardGraphic;      // 1, 2, 4, 8, 16; 128 laser
using KivoWhiteboardPoint = ::KivoWhiteboardPoint;
using KivoWhiteboardMoveInfo = ::KivoWhiteboardMoveInfo;
using KivoWhiteboardGraphicProperties = ::KivoWhiteboardGraphicProperties;

// Mode of an attribute whose content carries file information.
constexpr int kWhiteboardModeDocument = 2;

// One engine whiteboard as the library sees it.
struct KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardAttribute {
    KivoWhiteboardId whiteboardId = 0;
    int mode = 0;  // kWhiteboardModeDocument, or a plain whiteboard
    QString roomId;
    QString name;
    QString h5Extra;
    quint32 aspectWidth = 0;
    quint32 aspectHeight = 0;
    float horizontalPercent = 0.0f;
    float verticalPercent = 0.0f;
    quint32 step = 0;
    int pageCount = 0;
    quint64 createTime = 0;
    QString fileId;
    QString fileName;
    QString authKey;
    int fileType = 0;  // KivoDocsType
};

// A laser-pointer position (type 128): one point, no text.
struct KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardGraphicInfo {
    quint32 color = 0;
    quint32 size = 0;
    quint64 zorder = 0;
    bool bold = false;
    bool italic = false;
    QPoint pos;
    quint32 type = 0;
    KivoWhiteboardGraphicId graphicId = 0;
    QVector<QPoint> points;
    QString text;
};

}  // namespace KIVOWHITEBOARDVIEW

Q_DECLARE_METATYPE(KIVOWHITEBOARDVIEW::KivoWhiteboardAttribute)
Q_DECLARE_METATYPE(KIVOWHITEBOARDVIEW::KivoWhiteboardGraphicInfo)
