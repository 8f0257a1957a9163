// The whiteboard library's only door to the document library: requests go
// out as C calls with UTF-8 texts; every C notification comes back as a Qt
// signal carrying copies (nothing of the library's memory is kept).
//
// Threads: requests on the main thread (initialize also from the engine's
// whiteboard-module thread). Notifications are signalled on the document
// library's worker thread, except the page-image pixmap, which is made and
// signalled on the bridge's (main) thread; connect queued or automatic.
// One object per process, never destroyed.
#pragma once

#include <QAtomicPointer>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>

#include "engine/kivo_init_param.h"
#include "kivo_whiteboard_global.h"
#include "service/docs/kivo_docs_types.h"

namespace KIVOWHITEBOARDVIEW {

class KIVOWHITEBOARDVIEW_EXPORT KivoDocsService : public QObject {
    Q_OBJECT
  public:
    static KivoDocsService* instance();

    // False, with nothing started, when the library refuses the log folder;
    // otherwise the result comes as initFinished.
    bool initialize(const InitParam& param);
    // Unregisters every handler, then shuts the library down.
    void uninitialize();

    // Each returns the document library's sequence number of the request.
    KivoSeq upload(const QString& path, KivoWhiteboardDocsRenderType renderType,
                   const QString& password);
    KivoSeq cancelUpload(KivoSeq seq);
    KivoSeq load(const QString& fileId, const QString& authKey);
    KivoSeq getPageImage(const QString& fileId, int page, float rate);
    KivoSeq saveAs(const QString& fileId, const QString& path, const QString& authKey);
    // The library answers 0 and cancels nothing.
    KivoSeq cancelSaveAs(KivoSeq seq);
    KivoSeq downloadCache(const QString& fileId, const QString& authKey);
    KivoSeq cancelCache(KivoSeq seq);
    KivoSeq queryCacheExist(const QString& fileId, const QString& authKey);

  signals:
    void initFinished(KivoDocsErrorCode errorCode);
    // Failures carry an empty hash and a null progress.
    void uploadProgressNotify(KivoSeq seq, KivoDocsErrorCode errorCode, QString hash,
                              QSharedPointer<KivoProgress> progress);
    void uploadCanceled(KivoSeq seq, KivoDocsErrorCode errorCode);
    // The record whenever the library gave one, failures included.
    void convertStatusNotify(KivoSeq seq, KivoDocsErrorCode errorCode,
                             QSharedPointer<KivoDocsConvertInfo> docInfo);
    // Null document on failure.
    void loadNotify(KivoSeq seq, KivoDocsErrorCode errorCode,
                    QSharedPointer<KivoDocumentFileDetailInfo> doc);
    void docsFilePageImageAvailable(QString docsId, uint virtualPageNumber, QPixmap pixmap);
    void docsFilePageImaegPathAvailable(QString docsId, uint virtualPageNumber, uint width,
                                        uint heigth, QString path, bool smallImage);
    void docsFileSaveAsFinished(KivoSeq seq, KivoDocsErrorCode errorCode);
    void docsFileSaveAsCanceled(KivoSeq seq, KivoDocsErrorCode errorCode);
    void docsDownloadCacheFinished(KivoSeq seq, KivoDocsErrorCode errorCode);
    void docsDownloadCacheCanceled(KivoSeq seq, KivoDocsErrorCode errorCode);
    void queryCacheExistFinished(KivoSeq seq, KivoDocsErrorCode errorCode, bool isExist);
    void docsDownloadProgressChanged(KivoSeq seq, KivoDocsErrorCode errorCode,
                                     KivoFileProgress progress);

  private:
    KivoDocsService();

    void registerHandlers(bool on);

    static void on_docs_init_notify_func(uint32_t seq, KivoDocsErrorCode code, void* ctx);
    static void on_docs_uploading_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                              const char* hash, const KivoProgress* progress,
                                              void* ctx);
    static void on_docs_convert_status_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                   const KivoDocsConvertInfo* info, void* ctx);
    static void on_docs_cancel_upload_notify_func(uint32_t seq, KivoDocsErrorCode code, void* ctx);
    static void on_docs_load_pdf_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                             KivoDocsType type, const char* fileName,
                                             const KivoDocsSubFile* subFiles, int32_t count,
                                             void* ctx);
    static void on_docs_get_pdf_page_image_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                       KivoDocsStatus status,
                                                       KivoDocsImageSource source,
                                                       const KivoDocsPageReply* reply, void* ctx);
    static void on_docs_query_file_info_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                    const KivoDocsFileInfo* info, void* ctx);
    static void on_docs_file_saveas_notify_func(uint32_t seq, KivoDocsErrorCode code, void* ctx);
    static void on_docs_download_cache_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                   void* ctx);
    static void on_docs_cache_exist_notify_func(uint32_t seq, KivoDocsErrorCode code, bool exists,
                                                void* ctx);
    static void on_docs_cancel_cache_notify_func(uint32_t seq, KivoDocsErrorCode code, void* ctx);
    static void on_docs_downloading_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                const KivoProgress* progress, void* ctx);
    static void on_kivo_docs_reg_cancel_saveas_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                           void* ctx);

    // On the bridge's thread: the pixmap of a copied page image.
    void emitPageImage(const QString& fileId, uint virtualPage, const QImage& image);

    static QAtomicPointer<KivoDocsService> m_instance;
    static QMutex m_mutex;
};

}  // namespace KIVOWHITEBOARDVIEW
