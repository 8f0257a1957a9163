/*
 * Wraps the document library's C interface in one process-wide QObject. A request converts its
 * texts to UTF-8, calls through the table from kivoDocsApi() and returns a sequence number. The
 * answer comes later to a static handler, which finds the object through ctx, copies what it was
 * given and emits a signal. initialize() has to come first, because it registers those handlers;
 * uninitialize() removes them again. Pixel replies take one more step, a queued call onto the
 * object's own thread, where the pixmap is made.
 */
#include "service/docs/kivo_docs_service.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <climits>

#include "log/kivo_whiteboard_log.h"
#include "service/docs/kivo_docs_api_table.h"
#include "service/kivo_c_text.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

// Texts the library passes without a field of their own: never longer than
// its widest name field.
constexpr size_t kLooseTextBound = 1024;

// Callers use the result as a temporary: the pointer from constData() lives until the end of the
// full expression, which covers the C call and nothing after it. Keep it inside the argument list,
// or hold the array in a named variable as initialize() does with sign.
QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// ctx is the pointer registerHandlers() passed as void*, so casting back to exactly this type is
// valid. It is null once the handlers are removed, which is why they test it before coming here.
KivoDocsService* bridge(void* ctx) {
    return static_cast<KivoDocsService*>(ctx);
}

// Copies one page with its nested array and texts, since a queued receiver reads the result after
// the notification has returned.
KivoDocumentPageInfo copyPage(const KivoDocsPageInfo& page) {
    KivoDocumentPageInfo info;
    info.pageNumber = static_cast<int>(page.page_number);
    info.width = static_cast<int>(page.width);
    info.height = static_cast<int>(page.height);
    info.splitOrientation = page.orientation;
    // Both the array and a non-zero count are needed; otherwise virtualPages stays empty.
    if (page.virtual_pages && page.virtual_page_count != 0) {
        info.virtualPages.reserve(static_cast<int>(page.virtual_page_count));
        for (uint32_t i = 0; i < page.virtual_page_count; ++i) {
            const KivoDocsVirtualPageInfo& entry = page.virtual_pages[i];
            info.virtualPages.append(
                {static_cast<qint32>(entry.virtual_page), entry.width, entry.height});
        }
    }
    // The url is filled from the record's note field, while the thumbnail address has a field of
    // its own.
    info.url = cText(page.note);
    info.thumbnailUrl = cText(page.thumbnail_url);
    return info;
}

// Builds the document tree that loadNotify carries: sub files, their pages, and each page's
// virtual pages, in the order the library gave them. The shared pointer lets queued receivers
// share one copy.
QSharedPointer<KivoDocumentFileDetailInfo> copyDocument(KivoDocsType type, const char* fileName,
                                                        const KivoDocsSubFile* subFiles,
                                                        int32_t count) {
    auto doc = QSharedPointer<KivoDocumentFileDetailInfo>::create();
    doc->fileName = cText(fileName, kLooseTextBound);
    doc->docsType = type;
    // Without an array the count is not looked at, and the document carries only its name and
    // type.
    if (!subFiles)
        return doc;
    // The count is signed; zero or a negative value makes no pass and leaves subFiles empty.
    for (int32_t i = 0; i < count; ++i) {
        const KivoDocsSubFile& sub = subFiles[i];
        KivoDocumentSubFileInfo info;
        info.name = cText(sub.name);
        info.url = cText(sub.url);
        // A sub file without a page array is still added, with its name and url but no pages, so
        // positions in subFiles match those in the library's array.
        if (sub.pages) {
            for (uint32_t j = 0; j < sub.page_count; ++j)
                info.pages.append(copyPage(sub.pages[j]));
        }
        doc->subFiles.append(info);
    }
    return doc;
}

// A deep copy of the reply's pixels, or a null image when they cannot be
// trusted: no buffer, an empty or overflowing size, a short buffer.
QImage copyPixels(const KivoDocsPageReply& reply) {
    if (!reply.pixels || reply.width == 0 || reply.height == 0)
        return QImage();
    // Four bytes a pixel, computed in 64 bits. A 32768 x 32768 page gives 4294967296 and is
    // dropped, where 32-bit arithmetic would wrap to 0 and pass the test. A 1920 x 1080 page needs
    // 8294400 bytes, so a buffer of 8000000 is too short.
    const quint64 bytes = quint64(reply.width) * reply.height * 4;
    if (bytes > quint64(INT_MAX) || bytes > reply.buffer_size) {
        KIVO_WB_WARNING(Log::DocService())
            << "page image dropped, size:" << reply.width << reply.height
            << "buffer:" << reply.buffer_size;
        return QImage();
    }
    // This constructor wraps the library's buffer without copying it. Rows are taken as width * 4
    // bytes with no padding between them.
    const QImage view(reply.pixels, static_cast<int>(reply.width),
                      static_cast<int>(reply.height), static_cast<int>(reply.width * 4),
                      QImage::Format_ARGB32);
    // copy() gives the image memory of its own; returning the view itself would leave it pointing
    // at the library's buffer after the handler ends.
    return view.copy();
}

}  // namespace

// Null until the first instance() call. Written only under m_mutex, but read without it on the
// fast path.
QAtomicPointer<KivoDocsService> KivoDocsService::m_instance;
QMutex KivoDocsService::m_mutex;

KivoDocsService* KivoDocsService::instance() {
    // The acquire load pairs with the release store below: a thread that sees the pointer also
    // sees the finished object, so the usual call takes no lock.
    KivoDocsService* service = m_instance.loadAcquire();
    if (service)
        return service;
    QMutexLocker lock(&m_mutex);
    // Looked up again under the lock, because another thread may have created the object while
    // this one waited.
    service = m_instance.loadAcquire();
    if (!service) {
        service = new KivoDocsService();
        // Page pixmaps are made on this object's thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            service->moveToThread(app->thread());
        // Published last, after construction and the move to the application's thread, so other
        // threads cannot get the object before its thread is settled. Without an application
        // object it stays on the creating thread.
        m_instance.storeRelease(service);
    }
    return service;
}

// The types are registered before anyone can hold the object, hence before the first connection;
// Qt drops a queued signal whose argument types it does not know.
KivoDocsService::KivoDocsService() : QObject(nullptr) {
    registerDocsTypes();
}

// One list serves both directions, so a handler added here is also removed at shutdown. Switching
// off passes null for the function and for ctx alike.
void KivoDocsService::registerHandlers(bool on) {
    const KivoDocsApiTable& api = kivoDocsApi();
    void* ctx = on ? this : nullptr;
    api.reg_init_notify(on ? on_docs_init_notify_func : nullptr, ctx);
    api.reg_uploading_notify(on ? on_docs_uploading_notify_func : nullptr, ctx);
    api.reg_convert_status_notify(on ? on_docs_convert_status_notify_func : nullptr, ctx);
    api.reg_cancel_upload_notify(on ? on_docs_cancel_upload_notify_func : nullptr, ctx);
    api.reg_load_notify(on ? on_docs_load_pdf_notify_func : nullptr, ctx);
    api.reg_get_page_image_notify(on ? on_docs_get_pdf_page_image_notify_func : nullptr, ctx);
    api.reg_query_file_info_notify(on ? on_docs_query_file_info_notify_func : nullptr, ctx);
    api.reg_file_saveas_notify(on ? on_docs_file_saveas_notify_func : nullptr, ctx);
    api.reg_cancel_saveas_notify(on ? on_kivo_docs_reg_cancel_saveas_notify_func : nullptr, ctx);
    api.reg_download_cache_notify(on ? on_docs_download_cache_notify_func : nullptr, ctx);
    api.reg_cache_exist_notify(on ? on_docs_cache_exist_notify_func : nullptr, ctx);
    api.reg_cancel_cache_notify(on ? on_docs_cancel_cache_notify_func : nullptr, ctx);
    api.reg_downloading_notify(on ? on_docs_downloading_notify_func : nullptr, ctx);
}

// A true result means only that the start was requested. What init or init_with_token return is
// not looked at; success or failure is reported through initFinished.
bool KivoDocsService::initialize(const InitParam& param) {
    const KivoDocsApiTable& api = kivoDocsApi();
    // Registered before the init calls below, so that the init answer finds its handler even if it
    // comes at once from the library's thread.
    registerHandlers(true);
    api.set_rgba_type(0);
    api.set_test_env(param.testEnv ? 1 : 0);
    // The one setting whose result is checked; a failure leaves before either init function is
    // called.
    if (api.set_log_folder(utf8(param.logFolder).constData(), 4) != 0)
        return false;
    // Applied before the library is initialised, one call for each pair and in list order.
    for (const auto& setting : param.docsCustomConfig)
        api.set_custom_config(setting.first.constData(), setting.second.constData());
    // appSign is hexadecimal text, two digits to a byte, so 64 digits give 32 bytes. The array has
    // a name because both its data and its size are passed below.
    const QByteArray sign = QByteArray::fromHex(param.appSign.toLatin1());
    api.set_cache_directory(utf8(param.cacheFolder).constData());
    if (param.isUseToken) {
        api.init_with_token(utf8(param.token).constData(), utf8(param.dataFolder).constData());
    } else {
        // Only the low 32 bits of the id are passed on: 4294967297 would arrive as 1.
        api.init(static_cast<uint32_t>(param.appID & 0xffffffffu),
                 reinterpret_cast<const uint8_t*>(sign.constData()),
                 static_cast<uint32_t>(sign.size()), utf8(param.dataFolder).constData());
    }
    return true;
}

void KivoDocsService::uninitialize() {
    // Handlers go first, so that a notification raised during shutdown finds none registered. The
    // object itself stays.
    registerHandlers(false);
    kivoDocsApi().uninit();
}

// The path, render type and password go to the library unchecked. Progress then comes as
// uploadProgressNotify and the conversion as convertStatusNotify, both with the returned number.
KivoSeq KivoDocsService::upload(const QString& path, KivoWhiteboardDocsRenderType renderType,
                                const QString& password) {
    return kivoDocsApi().upload(utf8(path).constData(), static_cast<int>(renderType),
                                utf8(password).constData());
}

// The returned number belongs to the cancel request, not to the upload. KivoFileManagerPrivate
// files it in order to recognise the uploadCanceled signal that carries it.
KivoSeq KivoDocsService::cancelUpload(KivoSeq seq) {
    KIVO_WB_INFO(Log::DocService()) << "entry";
    return kivoDocsApi().cancel_upload(seq);
}

KivoSeq KivoDocsService::load(const QString& fileId, const QString& authKey) {
    const KivoSeq seq = kivoDocsApi().load(utf8(fileId).constData(), utf8(authKey).constData());
    // Logged after the call, since the number is not known earlier. The auth key is not written to
    // the log.
    KIVO_WB_INFO(Log::DocService()) << "seq:" << seq << "fileId:" << fileId;
    return seq;
}

// The image signals carry the file id and page number but no sequence number, so a receiver has to
// match a page by those two.
KivoSeq KivoDocsService::getPageImage(const QString& fileId, int page, float rate) {
    const KivoDocsPageRequest request{static_cast<uint32_t>(page), rate, 0};
    return kivoDocsApi().get_page_image(utf8(fileId).constData(), &request);
}

KivoSeq KivoDocsService::saveAs(const QString& fileId, const QString& path,
                                const QString& authKey) {
    KIVO_WB_INFO(Log::DocService()) << "fileId:" << fileId << "path:" << path;
    return kivoDocsApi().download_file(utf8(fileId).constData(), utf8(path).constData(),
                                       utf8(authKey).constData());
}

KivoSeq KivoDocsService::cancelSaveAs(KivoSeq seq) {
    KIVO_WB_INFO(Log::DocService()) << "entry";
    return static_cast<KivoSeq>(kivoDocsApi().cancel_download_file(seq));
}

KivoSeq KivoDocsService::downloadCache(const QString& fileId, const QString& authKey) {
    KIVO_WB_INFO(Log::DocService()) << "fileId:" << fileId;
    return kivoDocsApi().download_cache(utf8(fileId).constData(), utf8(authKey).constData());
}

KivoSeq KivoDocsService::cancelCache(KivoSeq seq) {
    KIVO_WB_INFO(Log::DocService()) << "seq:" << seq;
    return kivoDocsApi().cancel_download_cache(seq);
}

// The answer is not the return value; it comes as queryCacheExistFinished with this number.
KivoSeq KivoDocsService::queryCacheExist(const QString& fileId, const QString& authKey) {
    KIVO_WB_INFO(Log::DocService()) << "fileId:" << fileId;
    return kivoDocsApi().cache_exist(utf8(fileId).constData(), utf8(authKey).constData());
}

// Reached only through the queued call in on_docs_get_pdf_page_image_notify_func, because QPixmap
// belongs on the GUI thread while QImage may be filled on any.
void KivoDocsService::emitPageImage(const QString& fileId, uint virtualPage,
                                    const QImage& image) {
    emit docsFilePageImageAvailable(fileId, virtualPage, QPixmap::fromImage(image));
}

// The handlers are static so that they can be passed as plain C function pointers; ctx stands in
// for the object.
void KivoDocsService::on_docs_init_notify_func(uint32_t, KivoDocsErrorCode code, void* ctx) {
    if (ctx)
        emit bridge(ctx)->initFinished(code);
}

void KivoDocsService::on_docs_uploading_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                    const char* hash,
                                                    const KivoProgress* progress, void* ctx) {
    if (!ctx)
        return;
    if (code != 0) {
        emit bridge(ctx)->uploadProgressNotify(seq, code, QString(), {});
        return;
    }
    // Stays null when the library sent no record, so receivers must test it. The values are copied
    // because a queued slot runs after the library's pointer may have become invalid.
    QSharedPointer<KivoProgress> copy;
    if (progress)
        copy = QSharedPointer<KivoProgress>::create(*progress);
    emit bridge(ctx)->uploadProgressNotify(seq, code, cText(hash, kLooseTextBound), copy);
}

void KivoDocsService::on_docs_convert_status_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                         const KivoDocsConvertInfo* info,
                                                         void* ctx) {
    if (!ctx)
        return;
    // The state travels with a failure too: the upload reply maps some
    // failed states to codes of their own.
    QSharedPointer<KivoDocsConvertInfo> copy;
    // Copies the whole record, including the file_id array that the file manager reads later.
    if (info)
        copy = QSharedPointer<KivoDocsConvertInfo>::create(*info);
    emit bridge(ctx)->convertStatusNotify(seq, code, copy);
}

void KivoDocsService::on_docs_cancel_upload_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                        void* ctx) {
    if (ctx)
        emit bridge(ctx)->uploadCanceled(seq, code);
}

void KivoDocsService::on_docs_load_pdf_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                   KivoDocsType type, const char* fileName,
                                                   const KivoDocsSubFile* subFiles,
                                                   int32_t count, void* ctx) {
    if (!ctx)
        return;
    KIVO_WB_INFO(Log::DocService()) << "error code:" << code << "seq:" << seq
        << "fileName:" << cText(fileName, kLooseTextBound);
    // On failure the document arguments are not copied, whatever the library passed in them.
    if (code != 0) {
        emit bridge(ctx)->loadNotify(seq, code, {});
        return;
    }
    emit bridge(ctx)->loadNotify(seq, code, copyDocument(type, fileName, subFiles, count));
}

// Reports a rendered page either as pixels or as the path of an image file, depending on source. A
// source other than 0, 1 or 2 is ignored.
void KivoDocsService::on_docs_get_pdf_page_image_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                             KivoDocsStatus status,
                                                             KivoDocsImageSource source,
                                                             const KivoDocsPageReply* reply,
                                                             void* ctx) {
    if (!ctx)
        return;
    KIVO_WB_INFO(Log::DocService()) << "seq:" << seq << "code:" << code << "status:" << status;
    // Nothing is emitted for a failed or unfinished page, so whoever called getPageImage() must
    // not wait for a signal to learn of a failure.
    if (!reply || code != 0 || status != 1)
        return;
    KivoDocsService* service = bridge(ctx);
    const QString fileId = cText(reply->file_id);
    const uint page = reply->page_number;
    if (source == 0) {
        // Copied here, on the library's thread, while its buffer is still valid. The queued lambda
        // captures a QImage that owns its pixels, and that capture shares the data without copying
        // it again.
        const QImage image = copyPixels(*reply);
        if (image.isNull())
            return;
        QMetaObject::invokeMethod(
            service, [service, fileId, page, image] { service->emitPageImage(fileId, page, image); },
            Qt::QueuedConnection);
    } else if (source == 1 || source == 2) {
        // No pixmap is involved, so this is emitted directly on the library's thread. Source 2
        // sets smallImage, source 1 clears it.
        emit service->docsFilePageImaegPathAvailable(fileId, page, reply->width, reply->height,
                                                     cText(reply->image_path), source == 2);
    }
}

// Registered with the others but drops the notification; the bridge has no signal for file
// information.
void KivoDocsService::on_docs_query_file_info_notify_func(uint32_t, KivoDocsErrorCode,
                                                          const KivoDocsFileInfo*, void*) {}

void KivoDocsService::on_docs_file_saveas_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                      void* ctx) {
    if (!ctx)
        return;
    KIVO_WB_INFO(Log::DocService()) << "seq:" << seq << "code:" << code;
    emit bridge(ctx)->docsFileSaveAsFinished(seq, code);
}

void KivoDocsService::on_docs_download_cache_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                         void* ctx) {
    if (!ctx)
        return;
    KIVO_WB_INFO(Log::DocService()) << "seq:" << seq << "code:" << code;
    emit bridge(ctx)->docsDownloadCacheFinished(seq, code);
}

void KivoDocsService::on_docs_cache_exist_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                      bool exists, void* ctx) {
    if (!ctx)
        return;
    KIVO_WB_INFO(Log::DocService()) << "seq:" << seq << "code:" << code << "exist" << (exists ? "true" : "false");
    emit bridge(ctx)->queryCacheExistFinished(seq, code, exists);
}

void KivoDocsService::on_docs_cancel_cache_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                       void* ctx) {
    if (!ctx)
        return;
    KIVO_WB_INFO(Log::DocService()) << "seq:" << seq << "code:" << code;
    emit bridge(ctx)->docsDownloadCacheCanceled(seq, code);
}

void KivoDocsService::on_docs_downloading_notify_func(uint32_t seq, KivoDocsErrorCode code,
                                                      const KivoProgress* progress, void* ctx) {
    if (!ctx)
        return;
    // Without a record the signal still goes out, with rate and reserved both 0.
    KivoFileProgress value;
    if (progress)
        value = {progress->fraction, progress->reserved};
    KIVO_WB_INFO(Log::DocService()) << "seq:" << seq << "code:" << code << "progress:" << value.rate << value.reserved;
    // Serves cache downloads and save-as alike. The signal does not say which kind it is, so the
    // file manager looks the number up in both tables.
    emit bridge(ctx)->docsDownloadProgressChanged(seq, code, value);
}

void KivoDocsService::on_kivo_docs_reg_cancel_saveas_notify_func(uint32_t seq,
                                                                 KivoDocsErrorCode code,
                                                                 void* ctx) {
    if (!ctx)
        return;
    KIVO_WB_INFO(Log::DocService()) << "seq:" << seq << "code:" << code;
    emit bridge(ctx)->docsFileSaveAsCanceled(seq, code);
}

}  // namespace KIVOWHITEBOARDVIEW
