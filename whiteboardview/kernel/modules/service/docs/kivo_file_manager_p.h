// The file manager's tables: replies filed under the document library's
// request numbers, and cancel numbers against the transfers they cancel.
// Main thread; the bridge's notifications arrive queued.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include "service/docs/kivo_docs_types.h"
#include "service/docs/kivo_file_manager.h"

namespace KIVOWHITEBOARDVIEW {

struct KivoFileUploadReplyPrivate {
    KivoFileUploadReply* q = nullptr;
    KivoSeq seq = 0;
};

struct KivoFileCacheReplyPrivate {
    KivoFileCacheReply* q = nullptr;
    QString fileId;
    KivoSeq seq = 0;
};

struct KivoFileSaveAsReplyPrivate {
    KivoFileSaveAsReply* q = nullptr;
    KivoSeq seq = 0;
};

class KIVOWHITEBOARDVIEW_EXPORT KivoFileManagerPrivate : public QObject {
    Q_OBJECT
  public:
    explicit KivoFileManagerPrivate(KivoFileManager* manager);

    // KivoFileManager names this class a friend, which is what opens its private pointer to it.
    static KivoFileManagerPrivate* get(KivoFileManager* manager);

    void initialize() {}
    // Deletes every filed reply at once, without a signal.
    void uninitialize();

    void cancelUpload(KivoSeq seq);
    // Takes the file id besides the number, unlike the other two cancels;
    // KivoFileCacheReplyPrivate keeps that id.
    void cancelCache(KivoSeq seq, const QString& fileId);
    void cancelSaveAs(KivoSeq seq);

    // A QPointer turns null when its reply is deleted, so an entry can outlast its reply: test the
    // pointer before using it. This holds for the three reply tables alike.
    QHash<KivoSeq, QPointer<KivoFileUploadReply>> uploads;
    QHash<KivoSeq, QPointer<KivoFileCacheReply>> caches;
    QHash<KivoSeq, QPointer<KivoFileSaveAsReply>> saveAses;
    // A cancel is a request with a number of its own, so its answer has to be led back through
    // this table before the reply can be found in the tables above.
    QHash<KivoSeq, KivoSeq> cancels;
    KivoFileManager* q;

  private slots:
    // The slots take the document library's number, which is the key of the reply tables, not one
    // from getNextSeq.
    void onUploadProgressNotify(KivoSeq sdkSeq, KivoDocsErrorCode errorCode, QString hash,
                                QSharedPointer<KivoProgress> progress);
    void onUploadCanceled(KivoSeq sdkSeq, KivoDocsErrorCode errorCode);
    // Belongs to the second stage of an upload, kUploadStatusConvering, when the file has been
    // sent and the service works on it.
    void onConvertStatusNotify(KivoSeq sdkSeq, KivoDocsErrorCode errorCode,
                               QSharedPointer<KivoDocsConvertInfo> docInfo);
    void onDownloadCacheFinished(KivoSeq sdkSeq, KivoDocsErrorCode errorCode);
    void onDownloadCacheCanceled(KivoSeq sdkSeq, KivoDocsErrorCode errorCode);
    void onDownloadProgressChanged(KivoSeq sdkSeq, KivoDocsErrorCode errorCode,
                                   KivoFileProgress progress);
    void onFileSaveAsFinished(KivoSeq sdkSeq, KivoDocsErrorCode errorCode);
    void onFileSaveAsCanceled(KivoSeq sdkSeq, KivoDocsErrorCode errorCode);
    void onQueryCacheExistFinished(KivoSeq sdkSeq, KivoDocsErrorCode errorCode, bool isExist);
};

}  // namespace KIVOWHITEBOARDVIEW
