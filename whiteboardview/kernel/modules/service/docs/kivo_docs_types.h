// The Qt values the document service bridge hands out: sequence numbers,
// transfer progress and the copy of a loaded document's page structure.
// Plain values; any thread.
#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include "docsview/sdk/kivo_docs_api.h"
#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

// Pairs a request with the signal that answers it; 0 is never handed out.
using KivoSeq = quint32;

// Passed to the document library unchanged.
enum DocsRenderType : int {
    kDocsRenderTypeStatic = 3,
    kDocsRenderTypeDynamic = 6,
};
using KivoWhiteboardDocsRenderType = DocsRenderType;

struct KivoFileProgress {
    float rate = 0;     // the transferred fraction, 0.0 to 1.0
    qint64 reserved = 0;
};

struct KivoDocumentVirtualPage {
    qint32 virtualPageNumber = 0;
    qint32 width = 0;
    qint32 height = 0;
};

struct KivoDocumentPageInfo {
    int pageNumber = 0;  // from 1, unique within the document
    int width = 0;
    int height = 0;
    int splitOrientation = 0;  // 0 stacked, otherwise side by side
    QVector<KivoDocumentVirtualPage> virtualPages;
    QString url;
    QString thumbnailUrl;
};

struct KivoDocumentSubFileInfo {
    QVector<KivoDocumentPageInfo> pages;
    QString name;  // a spreadsheet's sheet name
    QString url;   // the address of its first page
};

struct KivoDocumentFileDetailInfo {
    QString fileName;
    int docsType = 0;  // KivoDocsType
    QVector<KivoDocumentSubFileInfo> subFiles;
};

// Registers every type the bridge's signals carry, under the names receivers
// connect with. Idempotent, any thread.
KIVOWHITEBOARDVIEW_EXPORT void registerDocsTypes();

}  // namespace KIVOWHITEBOARDVIEW

Q_DECLARE_METATYPE(KIVOWHITEBOARDVIEW::DocsRenderType)
Q_DECLARE_METATYPE(KIVOWHITEBOARDVIEW::KivoFileProgress)
Q_DECLARE_METATYPE(QSharedPointer<KIVOWHITEBOARDVIEW::KivoDocumentFileDetailInfo>)
Q_DECLARE_METATYPE(QSharedPointer<KivoDocsConvertInfo>)
Q_DECLARE_METATYPE(QSharedPointer<KivoProgress>)
Q_DECLARE_METATYPE(QSharedPointer<KivoDocsPageReply>)
