// The document transfers of TCloudDiskService: uploads, caches, cache
// queries and save-as through the whiteboard library's file manager.
#include <QFileInfo>

#include "common/log/log_stream.h"
#include "services/cloud_disk/cloud_disk_requests.h"
#include "services/cloud_disk/t_cloud_disk_service.h"

namespace sorvel {
namespace services {

namespace {

using KIVOWHITEBOARDVIEW::KivoFileCacheReply;
using KIVOWHITEBOARDVIEW::KivoFileProgress;
using KIVOWHITEBOARDVIEW::KivoFileSaveAsReply;
using KIVOWHITEBOARDVIEW::KivoFileUploadReply;
using UploadStatus = KIVOWHITEBOARDVIEW::KivoFileUploadReply::UploadStatus;

const QString kNoAuthKey;

// The file manager reports fractions; the room shows percentages.
float percentOf(const KivoFileProgress& progress) {
    return progress.rate * 100.0f;
}

void answer(const ITCloudDiskService::ErrorCB& callback, int error) {
    if (callback)
        callback(error);
}

void logRefused(const char* operation, const QString& key) {
    HALLA_WARNING << qPrintable(
        QStringLiteral("%1 [%2]: refused or no file manager").arg(operation, key));
}

}  // namespace

TCloudDiskService::~TCloudDiskService() {
    // Their answers could no longer reach anyone, and an upload that went on
    // would leave a converted document without a file entry.
    const QHash<QString, Upload> uploads = m_uploads;
    const QHash<QString, Cache> caches = m_caches;
    m_uploads.clear();
    m_caches.clear();
    for (const Upload& upload : uploads) {
        if (!upload.reply.isNull()) {
            upload.reply->disconnect(this);
            upload.reply->cancel();
        }
    }
    for (const Cache& cache : caches) {
        if (!cache.reply.isNull()) {
            cache.reply->disconnect(this);
            cache.reply->cancel();
        }
    }
}

void TCloudDiskService::uploadFile(const QString& localPath,
                                   const QString& parentFileId,
                                   bool isDynamicPpt,
                                   CloudDiskZoomType zoomType,
                                   int listOption,
                                   UploadFileCB callback) {
    const auto refuse = [&callback] {
        if (callback)
            callback(CloudDiskFileInfo(), kCloudDiskNotSent);
    };
    // A reply the file manager dropped unfinished no longer holds the path.
    if (!m_uploads.value(localPath).reply.isNull()) {
        HALLA_INFO << qPrintable(localPath + " is uploading, ignore this upload request...");
        refuse();
        return;
    }
    if (!QFileInfo(localPath).isFile()) {
        HALLA_WARNING << qPrintable("Upload of a missing file: " + localPath);
        refuse();
        return;
    }
    KIVOWHITEBOARDVIEW::KivoFileManager* manager = fileManager();
    KivoFileUploadReply* reply =
        manager ? manager->upload(localPath,
                                  isDynamicPpt ? KIVOWHITEBOARDVIEW::kDocsRenderTypeDynamic
                                               : KIVOWHITEBOARDVIEW::kDocsRenderTypeStatic,
                                  QString())
                : nullptr;
    if (reply == nullptr) {
        logRefused("Upload", localPath);
        refuse();
        return;
    }
    const quint64 id = ++m_lastTransferId;
    m_uploads.insert(localPath, {reply, id});
    const UploadTarget target{localPath, parentFileId, isDynamicPpt, zoomType, listOption};
    connect(
        reply, &KivoFileUploadReply::progressChanged, this,
        [this, localPath](UploadStatus status, KivoFileProgress progress) {
            emit uploadProgressChanged(localPath, static_cast<CloudDiskUploadStage>(status),
                                       percentOf(progress));
        },
        Qt::QueuedConnection);
    connect(
        reply, &KivoFileUploadReply::finished, this,
        [this, id, target, callback](int error, const QString& docsFileId) {
            onUploadFinished(id, target, error, docsFileId, callback);
        },
        Qt::QueuedConnection);
}

void TCloudDiskService::onUploadFinished(quint64 id,
                                         const UploadTarget& target,
                                         int error,
                                         const QString& docsFileId,
                                         const UploadFileCB& callback) {
    // A cancelled or already finished upload has nothing more to say.
    auto running = m_uploads.find(target.localPath);
    if (running == m_uploads.end() || running->id != id)
        return;
    m_uploads.erase(running);
    if (error != 0) {
        HALLA_WARNING << qPrintable(
            QStringLiteral("Upload of %1 failed: %2").arg(target.localPath).arg(error));
        if (callback)
            callback(CloudDiskFileInfo(), error);
        return;
    }
    createFileEntry(target, docsFileId, callback);
}

void TCloudDiskService::createFileEntry(const UploadTarget& target,
                                        const QString& docsFileId,
                                        const UploadFileCB& callback) {
    const QFileInfo file(target.localPath);
    const KivoGateway::CreateFileRequest request(
        m_sdkToken, m_roomId, target.parentFileId, file.fileName(), docsFileId,
        static_cast<KivoGateway::CloudDiskFileType>(detectFileType(target.localPath)),
        target.zoomType, static_cast<quint64>(qMax<qint64>(0, file.size())), target.isDynamicPpt,
        target.listOption);
    cloud_disk_requests::send<KivoGateway::CreateFileResponse>(
        this, request, QStringLiteral("Create file after upload"),
        [callback](const KivoGateway::CreateFileResponse& response) {
            if (callback)
                callback(
                    cloud_disk_requests::fileInfoOf(response.fileInfo(), response.kivoDocsFileID()),
                    0);
        },
        [callback](int code) {
            if (callback)
                callback(CloudDiskFileInfo(), code);
        });
}

void TCloudDiskService::cancelUploadFile(const QString& localPath, ErrorCB callback) {
    const Upload upload = m_uploads.take(localPath);
    if (upload.reply.isNull()) {
        answer(callback, 0);
        return;
    }
    connect(
        upload.reply, &KivoFileUploadReply::canceled, this,
        [callback](int error) { answer(callback, error); }, Qt::QueuedConnection);
    upload.reply->cancel();
}

void TCloudDiskService::saveAs(const QString& fileId,
                               const QString& localPath,
                               ErrorCB callback,
                               ProgressCB progress) {
    KIVOWHITEBOARDVIEW::KivoFileManager* manager = fileManager();
    KivoFileSaveAsReply* reply =
        manager ? manager->saveAsFile(fileId, localPath, kNoAuthKey) : nullptr;
    if (reply == nullptr) {
        logRefused("Save as", fileId);
        answer(callback, kCloudDiskNotSent);
        return;
    }
    connect(
        reply, &KivoFileSaveAsReply::finished, this,
        [callback](int error) { answer(callback, error); }, Qt::QueuedConnection);
    if (progress)
        connect(reply, &KivoFileSaveAsReply::progressChanged, this,
                [progress](KivoFileProgress value) { progress(percentOf(value)); });
}

void TCloudDiskService::cacheFile(const QString& fileId, ErrorCB callback, ProgressCB progress) {
    const Cache running = m_caches.value(fileId);
    if (!running.reply.isNull()) {
        // Answered with the running cache's result, not before anything is
        // cached.
        HALLA_INFO << qPrintable("File is caching: " + fileId);
        watchCache(running.reply, callback, progress);
        return;
    }
    KIVOWHITEBOARDVIEW::KivoFileManager* manager = fileManager();
    KivoFileCacheReply* reply = manager ? manager->cacheFile(fileId, kNoAuthKey) : nullptr;
    if (reply == nullptr) {
        logRefused("Cache", fileId);
        answer(callback, kCloudDiskNotSent);
        return;
    }
    const quint64 id = ++m_lastTransferId;
    m_caches.insert(fileId, {reply, id});
    connect(reply, &KivoFileCacheReply::finished, this, [this, fileId, id](int) {
        auto entry = m_caches.find(fileId);
        if (entry != m_caches.end() && entry->id == id)
            m_caches.erase(entry);
    });
    watchCache(reply, callback, progress);
}

void TCloudDiskService::watchCache(KivoFileCacheReply* reply,
                                   const ErrorCB& callback,
                                   const ProgressCB& progress) {
    // A cancelled cache ends with its cancellation alone: its callers are
    // answered with it.
    connect(reply, &KivoFileCacheReply::finished, this,
            [callback](int error) { answer(callback, error); });
    connect(reply, &KivoFileCacheReply::canceled, this,
            [callback](int error) { answer(callback, error); });
    if (progress)
        connect(reply, &KivoFileCacheReply::progressChanged, this,
                [progress](KivoFileProgress value) { progress(percentOf(value)); });
}

void TCloudDiskService::cancelCacheFile(const QString& fileId, ErrorCB callback) {
    const Cache cache = m_caches.take(fileId);
    if (cache.reply.isNull()) {
        answer(callback, 0);
        return;
    }
    connect(cache.reply, &KivoFileCacheReply::canceled, this,
            [callback](int error) { answer(callback, error); });
    cache.reply->cancel();
}

void TCloudDiskService::queryCacheIsExist(const QString& fileId, QueryCacheCB callback) {
    if (!m_caches.value(fileId).reply.isNull()) {
        HALLA_INFO << qPrintable("File is caching: " + fileId);
        if (callback)
            callback(false, 0);
        return;
    }
    KIVOWHITEBOARDVIEW::KivoFileManager* manager = fileManager();
    const KIVOWHITEBOARDVIEW::KivoSeq seq =
        manager ? manager->queryCacheIsExist(fileId, kNoAuthKey) : 0;
    if (seq == 0) {
        HALLA_WARNING << qPrintable("Query cache of " + fileId + " filed with 0 seq");
        if (callback)
            callback(false, kCloudDiskNotSent);
        return;
    }
    m_queries.insert(seq, callback);
}

void TCloudDiskService::onQueryCacheIsExistFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                                    KIVOWHITEBOARDVIEW::KivoWhiteboardError error,
                                                    bool exists) {
    auto query = m_queries.find(seq);
    if (query == m_queries.end())
        return;
    const QueryCacheCB callback = query.value();
    m_queries.erase(query);
    if (callback)
        callback(exists, error);
}

}  // namespace services
}  // namespace sorvel
