/*
 * Gives each upload, cache download and save-as a reply object that reports its progress and end.
 * A request goes through KivoDocsService, and the sequence number it returns files a new reply in
 * one of three tables. The service's signals come back queued to KivoFileManagerPrivate, which
 * finds the reply by number, translates the error code, emits the reply's signal and, at the end,
 * unfiles and deletes it. Cancels have numbers of their own, kept in a fourth table that leads
 * back to the request. The manager is meant to be called on its own thread, since the tables have
 * no lock.
 */
#include "service/docs/kivo_file_manager.h"

#include <cstring>

#include "log/kivo_whiteboard_log.h"
#include "service/docs/kivo_convert_doc_error.h"
#include "service/docs/kivo_docs_service.h"
#include "service/docs/kivo_file_manager_p.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

// What one conversion state does to an upload.
struct ConvertOutcome {
    // True ends the upload: the reply is unfiled, finished() goes out with error, and the reply is
    // deleted.
    bool terminal;
    bool converting;  // still running: report the conversion phase
    // Used only when terminal is set; 0 means success.
    int error;
};

// Some states decide the result alone, others together with the code. State 4 with code 0 keeps
// the upload running, state 4 with -108 ends it with 2030009, and state 64 ends it with 2020005
// whatever the code.
ConvertOutcome convertOutcome(uint32_t state, KivoDocsErrorCode code) {
    switch (state) {
    case 1:
    case 2:
        // Nothing to report yet: no signal goes out and the reply stays filed, even if the code is
        // not 0.
        return {false, false, 0};
    case 4:
    case 8:
        // A failure code during conversion ends the upload, as no phase is left to report.
        return code == 0 ? ConvertOutcome{false, true, 0}
                         : ConvertOutcome{true, false, ConvertDocError(code)};
    case 32:
        return {true, false, 2020004};
    case 64:
        return {true, false, 2020005};
    case 128:
        return {true, false, 2020001};
    case 256:
        return {true, false, 2020002};
    case 512:
        return {true, false, 2020003};
    case 1024:
        return {true, false, 2030008};
    default:  // 16 among them: the converted document is ready
        // State 16 with code 0 finishes with 0; with -117 it finishes with 2020002.
        return {true, false, code == 0 ? 0 : ConvertDocError(code)};
    }
}

// file_id is a fixed array, so the length is bounded by its size and an id that fills it without a
// closing zero is not read past the end.
QString convertedFileId(const KivoDocsConvertInfo& info) {
    return QString::fromUtf8(info.file_id,
                             static_cast<int>(strnlen(info.file_id, sizeof(info.file_id))));
}

// Takes the reply filed under `seq` out of its table; null when none lives.
template <typename Reply>
Reply* takeReply(QHash<KivoSeq, QPointer<Reply>>& table, KivoSeq seq) {
    // The entry goes even if the reply has already been deleted elsewhere; the QPointer is then
    // null and the caller does nothing.
    const QPointer<Reply> reply = table.take(seq);
    return reply.data();
}

// For cache and save-as replies. An upload's finished() also carries a file id and is emitted
// separately.
template <typename Reply>
void _kivo_replyFinishedHelper(QHash<KivoSeq, QPointer<Reply>>& table, KivoSeq seq,
                               KivoDocsErrorCode code) {
    // Unfiled before the signal, so a slot that starts or cancels requests no longer finds this
    // reply in the table.
    if (Reply* reply = takeReply(table, seq)) {
        emit reply->finished(ConvertDocError(code));
        // Deferred, because slots of this reply may still be on the stack; it goes when control
        // returns to the event loop.
        reply->deleteLater();
    }
}

// Takes the number of the original request, not of the cancel. The reply ends here whatever the
// code, which is passed along in canceled().
template <typename Reply>
void _kivo_replyCanceledHelper(QHash<KivoSeq, QPointer<Reply>>& table, KivoSeq seq,
                               KivoDocsErrorCode code) {
    if (Reply* reply = takeReply(table, seq)) {
        emit reply->canceled(ConvertDocError(code));
        reply->deleteLater();
    }
}

template <typename Reply>
void deleteReplies(QHash<KivoSeq, QPointer<Reply>>& table) {
    // Deletes at once and without a finished() or canceled() signal. A reply deleted elsewhere
    // reads as null, and deleting null does nothing.
    for (const QPointer<Reply>& reply : table)
        delete reply.data();
    table.clear();
}

// The reply that a manager filed, else the one made now.
template <typename Reply, typename Make>
Reply* filedOrNew(QHash<KivoSeq, QPointer<Reply>>& table, KivoSeq seq, Make make) {
    // When the library returns the number of a request still in flight, the caller gets the reply
    // already filed, so two callers may hold the same object. A stale entry with a deleted reply
    // is replaced by a new one.
    if (Reply* filed = table.value(seq).data())
        return filed;
    Reply* reply = make(seq);
    table.insert(seq, reply);
    return reply;
}

// Replies are created as children of their manager, which makes the parent the way back to it.
// With no parent, or one of another type, the result is null and cancel() does nothing.
KivoFileManagerPrivate* managerOf(QObject* reply) {
    auto* manager = qobject_cast<KivoFileManager*>(reply->parent());
    return manager ? KivoFileManagerPrivate::get(manager) : nullptr;
}

}  // namespace

// Number 0 is a placeholder until the manager files the reply under its real one.
KivoFileUploadReply::KivoFileUploadReply(QObject* parent)
    : QObject(parent), d(new KivoFileUploadReplyPrivate{this, 0}) {}

KivoFileUploadReply::~KivoFileUploadReply() {
    delete d;
}

// Only sends the request. The reply stays filed until the answer arrives, so progressChanged() or
// finished() may still come first.
void KivoFileUploadReply::cancel() {
    if (KivoFileManagerPrivate* manager = managerOf(this))
        manager->cancelUpload(d->seq);
}

KivoFileCacheReply::KivoFileCacheReply(QObject* parent)
    : QObject(parent), d(new KivoFileCacheReplyPrivate{this, QString(), 0}) {}

KivoFileCacheReply::~KivoFileCacheReply() {
    delete d;
}

void KivoFileCacheReply::cancel() {
    if (KivoFileManagerPrivate* manager = managerOf(this))
        manager->cancelCache(d->seq, d->fileId);
}

QString KivoFileCacheReply::fileId() const {
    return d->fileId;
}

KivoFileSaveAsReply::KivoFileSaveAsReply(QObject* parent)
    : QObject(parent), d(new KivoFileSaveAsReplyPrivate{this, 0}) {}

KivoFileSaveAsReply::~KivoFileSaveAsReply() {
    delete d;
}

void KivoFileSaveAsReply::cancel() {
    if (KivoFileManagerPrivate* manager = managerOf(this))
        manager->cancelSaveAs(d->seq);
}

KivoFileManager::KivoFileManager(QObject* parent)
    : QObject(parent), d(new KivoFileManagerPrivate(this)) {
    // Lets the replies' signals, which carry a status and an error code, be delivered through
    // queued connections.
    qRegisterMetaType<KivoFileUploadReply::UploadStatus>(
        "KIVOWHITEBOARDVIEW::KivoFileUploadReply::UploadStatus");
    registerWhiteboardErrorType();
}

// Nothing to delete by hand: the private object and the filed replies are QObject children and go
// with the manager.
KivoFileManager::~KivoFileManager() = default;

KivoFileUploadReply* KivoFileManager::upload(const QString& path, DocsRenderType renderType,
                                             const QString& password) {
    KIVO_WB_INFO(Log::FileManager()) << " path:" << path << " type:" << static_cast<int>(renderType);
    // The number exists only once the call has returned, and the library may answer from its own
    // thread before that. Because the answers are queued to the manager's thread, they are handled
    // after the reply is filed.
    const KivoSeq seq = KivoDocsService::instance()->upload(path, renderType, password);
    return filedOrNew(d->uploads, seq, [this](KivoSeq number) {
        auto* reply = new KivoFileUploadReply(this);
        reply->d->seq = number;
        return reply;
    });
}

KivoFileCacheReply* KivoFileManager::cacheFile(const QString& fileId, const QString& authKey) {
    const KivoSeq seq = KivoDocsService::instance()->downloadCache(fileId, authKey);
    // The lambda holds fileId by reference, which is fine because filedOrNew() calls it before
    // returning and does not keep it.
    return filedOrNew(d->caches, seq, [this, &fileId](KivoSeq number) {
        auto* reply = new KivoFileCacheReply(this);
        reply->d->fileId = fileId;
        reply->d->seq = number;
        return reply;
    });
}

// Creates no reply object; the caller compares the returned number with the one in
// queryCacheIsExistFinished.
KivoSeq KivoFileManager::queryCacheIsExist(const QString& fileId, const QString& authKey) {
    return KivoDocsService::instance()->queryCacheExist(fileId, authKey);
}

KivoFileSaveAsReply* KivoFileManager::saveAsFile(const QString& fileId, const QString& path,
                                                 const QString& authKey) {
    KIVO_WB_INFO(Log::FileManager()) << " fileId:" << fileId << " filePath:" << path;
    const KivoSeq seq = KivoDocsService::instance()->saveAs(fileId, path, authKey);
    return filedOrNew(d->saveAses, seq, [this](KivoSeq number) {
        auto* reply = new KivoFileSaveAsReply(this);
        reply->d->seq = number;
        return reply;
    });
}

// Every connection is queued, because the service emits on the library's thread while the tables
// and replies belong to this one. Each manager connects to the one shared service and so hears
// answers to the requests of others, which the table lookups filter out.
KivoFileManagerPrivate::KivoFileManagerPrivate(KivoFileManager* manager)
    : QObject(manager), q(manager) {
    KivoDocsService* service = KivoDocsService::instance();
    connect(service, &KivoDocsService::uploadProgressNotify, this,
            &KivoFileManagerPrivate::onUploadProgressNotify, Qt::QueuedConnection);
    connect(service, &KivoDocsService::uploadCanceled, this,
            &KivoFileManagerPrivate::onUploadCanceled,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    connect(service, &KivoDocsService::convertStatusNotify, this,
            &KivoFileManagerPrivate::onConvertStatusNotify, Qt::QueuedConnection);
    connect(service, &KivoDocsService::docsDownloadCacheFinished, this,
            &KivoFileManagerPrivate::onDownloadCacheFinished, Qt::QueuedConnection);
    connect(service, &KivoDocsService::docsDownloadCacheCanceled, this,
            &KivoFileManagerPrivate::onDownloadCacheCanceled, Qt::QueuedConnection);
    connect(service, &KivoDocsService::docsDownloadProgressChanged, this,
            &KivoFileManagerPrivate::onDownloadProgressChanged, Qt::QueuedConnection);
    connect(service, &KivoDocsService::docsFileSaveAsFinished, this,
            &KivoFileManagerPrivate::onFileSaveAsFinished, Qt::QueuedConnection);
    connect(service, &KivoDocsService::docsFileSaveAsCanceled, this,
            &KivoFileManagerPrivate::onFileSaveAsCanceled, Qt::QueuedConnection);
    connect(service, &KivoDocsService::queryCacheExistFinished, this,
            &KivoFileManagerPrivate::onQueryCacheExistFinished, Qt::QueuedConnection);
}

KivoFileManagerPrivate* KivoFileManagerPrivate::get(KivoFileManager* manager) {
    return manager ? manager->d : nullptr;
}

// Drops all outstanding replies. Notifications that arrive afterwards find no entry and are
// ignored.
void KivoFileManagerPrivate::uninitialize() {
    deleteReplies(uploads);
    deleteReplies(caches);
    deleteReplies(saveAses);
}

void KivoFileManagerPrivate::cancelUpload(KivoSeq seq) {
    // Files the cancel's own number against the upload's. If upload 7 is cancelled by request 9,
    // the entry is 9 to 7, and uploadCanceled with 9 leads back to reply 7.
    cancels.insert(KivoDocsService::instance()->cancelUpload(seq), seq);
}

void KivoFileManagerPrivate::cancelCache(KivoSeq seq, const QString&) {
    cancels.insert(KivoDocsService::instance()->cancelCache(seq), seq);
}

void KivoFileManagerPrivate::cancelSaveAs(KivoSeq seq) {
    cancels.insert(KivoDocsService::instance()->cancelSaveAs(seq), seq);
}

void KivoFileManagerPrivate::onUploadProgressNotify(KivoSeq sdkSeq, KivoDocsErrorCode errorCode,
                                                    QString,
                                                    QSharedPointer<KivoProgress> progress) {
    // Null when the number belongs to another manager, or when the reply has ended or been
    // deleted.
    KivoFileUploadReply* reply = uploads.value(sdkSeq).data();
    if (!reply)
        return;
    // Only a failure ends the upload here. A completed transfer does not, since the conversion
    // still follows and onConvertStatusNotify finishes the reply.
    if (errorCode != 0) {
        uploads.remove(sdkSeq);
        emit reply->finished(ConvertDocError(errorCode), QString());
        reply->deleteLater();
        KIVO_WB_WARNING(Log::FileManager()) << "onUploadProgressNotify errorCode:" << errorCode;
        return;
    }
    // The library always sends a record; without one, nothing is known yet.
    KivoFileProgress value;
    if (progress)
        value = {progress->fraction, progress->reserved};
    emit reply->progressChanged(KivoFileUploadReply::kUploadStatusUploading, value);
}

void KivoFileManagerPrivate::onConvertStatusNotify(KivoSeq sdkSeq, KivoDocsErrorCode errorCode,
                                                   QSharedPointer<KivoDocsConvertInfo> docInfo) {
    KivoFileUploadReply* reply = uploads.value(sdkSeq).data();
    if (!reply)
        return;
    // Stands when no record came: the upload ends with the translated code and an empty file id.
    // With a record, its state decides instead.
    ConvertOutcome outcome{true, false, ConvertDocError(errorCode)};
    QString fileId;
    if (docInfo) {
        fileId = convertedFileId(*docInfo);
        outcome = convertOutcome(docInfo->status, errorCode);
    }
    KIVO_WB_INFO(Log::FileManager()) << "onConvertStatusNotify errorCode:" << errorCode << fileId
        << " status:" << (docInfo ? int(docInfo->status) : -1);
    // Progress is default-constructed here, so its rate is 0; receivers tell the phase by the
    // status.
    if (outcome.converting)
        emit reply->progressChanged(KivoFileUploadReply::kUploadStatusConvering, {});
    if (!outcome.terminal)
        return;
    uploads.remove(sdkSeq);
    emit reply->finished(static_cast<KivoWhiteboardError>(outcome.error), fileId);
    reply->deleteLater();
}

void KivoFileManagerPrivate::onUploadCanceled(KivoSeq sdkSeq, KivoDocsErrorCode errorCode) {
    // Numbers that this manager did not file are another manager's cancels; contains() keeps
    // take() from turning them into request 0.
    if (!cancels.contains(sdkSeq))
        return;
    // take() consumes the entry even if the upload ended while the cancel was under way; the
    // helper then finds no reply and emits nothing.
    _kivo_replyCanceledHelper(uploads, cancels.take(sdkSeq), errorCode);
}

void KivoFileManagerPrivate::onDownloadCacheFinished(KivoSeq sdkSeq,
                                                     KivoDocsErrorCode errorCode) {
    _kivo_replyFinishedHelper(caches, sdkSeq, errorCode);
}

void KivoFileManagerPrivate::onDownloadCacheCanceled(KivoSeq sdkSeq,
                                                     KivoDocsErrorCode errorCode) {
    if (!cancels.contains(sdkSeq))
        return;
    _kivo_replyCanceledHelper(caches, cancels.take(sdkSeq), errorCode);
}

// The code is ignored, as failures end the reply through the finished signals. A number is sought
// among the caches first, then among the save-as replies.
void KivoFileManagerPrivate::onDownloadProgressChanged(KivoSeq sdkSeq, KivoDocsErrorCode,
                                                       KivoFileProgress progress) {
    if (KivoFileCacheReply* reply = caches.value(sdkSeq).data())
        emit reply->progressChanged(progress);
    else if (KivoFileSaveAsReply* save = saveAses.value(sdkSeq).data())
        emit save->progressChanged(progress);
}

void KivoFileManagerPrivate::onFileSaveAsFinished(KivoSeq sdkSeq, KivoDocsErrorCode errorCode) {
    KIVO_WB_INFO(Log::FileManager()) << " onFileSaveAsFinished errorCode:" << errorCode;
    _kivo_replyFinishedHelper(saveAses, sdkSeq, errorCode);
}

void KivoFileManagerPrivate::onFileSaveAsCanceled(KivoSeq sdkSeq, KivoDocsErrorCode errorCode) {
    if (!cancels.contains(sdkSeq))
        return;
    KIVO_WB_INFO(Log::FileManager()) << " onFileSaveAsCanceled errorCode:" << errorCode;
    _kivo_replyCanceledHelper(saveAses, cancels.take(sdkSeq), errorCode);
}

void KivoFileManagerPrivate::onQueryCacheExistFinished(KivoSeq sdkSeq,
                                                       KivoDocsErrorCode errorCode, bool isExist) {
    // Forwarded without a lookup, so every manager emits it, also for queries made through another
    // one; receivers must compare the number.
    emit q->queryCacheIsExistFinished(sdkSeq, ConvertDocError(errorCode), isExist);
}

}  // namespace KIVOWHITEBOARDVIEW
