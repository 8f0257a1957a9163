// The fields of a KivoDocumentModelQt and its filling from a listing entry.
// Main thread only.
#pragma once

#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include "common/models/document_types.h"

class KivoDocumentModelQt;
class QAction;

class KivoDocumentModelQtPrivate : public QObject {
    Q_OBJECT
  public:
    enum ParseResult : int {
        kParseApplied = 0,
        kParseOtherDocument = 1,
    };

    explicit KivoDocumentModelQtPrivate(KivoDocumentModelQt* model);
    ~KivoDocumentModelQtPrivate() override;

    // Fills the model from a listing map. A map whose "id" differs from the
    // model's non-empty ID changes nothing and gives kParseOtherDocument.
    // "timestamp" comes in microseconds and is stored in milliseconds.
    int parseFrom(const QVariantMap& map);

  private:
    friend class KivoDocumentModelQt;

    KivoDocumentModelQt* q_ptr;
    KivoHallaDCDocumentType fileType = kDocumentTypeOther;
    unsigned uploadSeq = 0;
    unsigned long long fileSize = 0;
    unsigned long long uploadTimestamp = 0;
    QString folder;
    QString creatorId;
    QString docsId;
    QString id;
    QString parentId;
    int sharedFileType = 0;
    QString title;
    QString url;
    QString localPath;
    QSize aspectRatio;
    unsigned pageCount = 0;
    bool cached = false;
    float cacheProgress = 0;
    bool dynamicPresentation = false;
    bool uploaded = false;
    bool sharing = false;
    float progress = 0;
    DocsStatus docsStatus = kDocsStatusInitial;
    ErrorMsg lastError = kErrorMsgNone;
    QMap<QString, QSharedPointer<QAction>> actions;
};
