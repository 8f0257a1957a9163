// The cloud disk as the cloud-disk window works with it (global context,
// "Sorvel.ITCloudDiskCppMgr"): the cloud disk service's operations with
// document models in place of file records, and a memo of the documents
// known to be cached. The implementation's signal
//   uploadProgressChanged(const QString& path, CloudDiskUploadStage stage, float progress)
// relays the service's. Progress is told in percent (0 to 100), as the
// service tells it. Without the cloud disk service every callback gets
// kCloudDiskNotSent at once with an empty result. Main thread.
#pragma once

#include <functional>

#include <QJsonArray>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include "common/models/document_model.h"
#include "interfaces/services/cloud_disk/cloud_disk_types.h"

class ITCloudDiskCppMgr {
  public:
    using Model = QSharedPointer<KivoDocumentModelQt>;
    using ModelCB = std::function<void(const Model&, int err)>;
    using ModelsCB = std::function<void(const QVector<Model>&, int err)>;
    using JsonCB = std::function<void(const QJsonArray&, int err)>;
    using ErrorCB = std::function<void(int err)>;
    using ProgressCB = std::function<void(float progress)>;
    using ExistsCB = std::function<void(bool exists, int err)>;

    virtual ~ITCloudDiskCppMgr() = default;

    // Returns at once a placeholder model (status 8); the callback gets the
    // uploaded file's model, or the placeholder with status 3 on failure.
    // Without the service: a null model and no callback.
    virtual Model uploadFile(const QString& localPath,
                             const QString& parentId,
                             bool isDynamic,
                             CloudDiskZoomType zone,
                             std::function<void(Model, int err)> callback) = 0;
    virtual void cancelUploadFile(const QString& localPath, ErrorCB callback) = 0;
    virtual void createFolder(const QString& parentId,
                              const QString& name,
                              CloudDiskZoomType zone,
                              ModelCB callback) = 0;
    // Every entry of the folder (all pages), in order, each file ID once.
    virtual void listFiles(const QString& folderId, CloudDiskZoomType zone, ModelsCB callback) = 0;
    virtual void listFilesRecursively(const QString& folderId,
                                      CloudDiskZoomType zone,
                                      JsonCB callback) = 0;
    virtual void renameFileOrFolder(const QString& id,
                                    const QString& newName,
                                    CloudDiskZoomType zone,
                                    ModelCB callback) = 0;
    virtual void moveFileOrFolder(const QString& targetFolderId,
                                  const QStringList& fileIds,
                                  CloudDiskZoomType zone,
                                  ErrorCB callback) = 0;
    virtual void deleteFileOrFolder(const QStringList& ids,
                                    CloudDiskZoomType zone,
                                    ErrorCB callback) = 0;
    // `progress` hears the percentage of the copy received.
    virtual void saveAs(const QString& fileId,
                        const QString& localPath,
                        ErrorCB callback,
                        ProgressCB progress) = 0;
    virtual void cacheFile(const QString& id, ErrorCB callback, ProgressCB progress) = 0;
    virtual void cancelCacheFile(const QString& id, ErrorCB callback) = 0;
    // (true, 0) at once for a document once answered as cached.
    virtual void queryCacheIsExist(const QString& id, ExistsCB callback) = 0;
};

Q_DECLARE_INTERFACE(ITCloudDiskCppMgr, "Sorvel.ITCloudDiskCppMgr")
