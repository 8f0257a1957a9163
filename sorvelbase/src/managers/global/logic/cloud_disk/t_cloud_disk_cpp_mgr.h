// TCloudDiskCppMgr: ITCloudDiskCppMgr over the cloud disk service of the
// services context, looked up afresh for each operation. The list option
// of uploads, new folders and listings is the room configuration's
// cloud-disk value at the time of the request. The memo of cached documents
// only grows. Lives for the whole library; main thread.
#pragma once

#include <QObject>
#include <QStringList>

#include "interfaces/managers/it_cloud_disk_cpp_mgr.h"

namespace sorvel {
namespace global {
namespace mgr {

class TCloudDiskCppMgr : public QObject, public ITCloudDiskCppMgr {
    Q_OBJECT
    Q_INTERFACES(ITCloudDiskCppMgr)

  public:
    Q_INVOKABLE explicit TCloudDiskCppMgr(QObject* parent = nullptr);
    ~TCloudDiskCppMgr() override;

    Model uploadFile(const QString& localPath,
                     const QString& parentId,
                     bool isDynamic,
                     CloudDiskZoomType zone,
                     std::function<void(Model, int err)> callback) override;
    void cancelUploadFile(const QString& localPath, ErrorCB callback) override;
    void createFolder(const QString& parentId,
                      const QString& name,
                      CloudDiskZoomType zone,
                      ModelCB callback) override;
    void listFiles(const QString& folderId, CloudDiskZoomType zone, ModelsCB callback) override;
    void listFilesRecursively(const QString& folderId,
                              CloudDiskZoomType zone,
                              JsonCB callback) override;
    void renameFileOrFolder(const QString& id,
                            const QString& newName,
                            CloudDiskZoomType zone,
                            ModelCB callback) override;
    void moveFileOrFolder(const QString& targetFolderId,
                          const QStringList& fileIds,
                          CloudDiskZoomType zone,
                          ErrorCB callback) override;
    void deleteFileOrFolder(const QStringList& ids,
                            CloudDiskZoomType zone,
                            ErrorCB callback) override;
    void saveAs(const QString& fileId,
                const QString& localPath,
                ErrorCB callback,
                ProgressCB progress) override;
    void cacheFile(const QString& id, ErrorCB callback, ProgressCB progress) override;
    void cancelCacheFile(const QString& id, ErrorCB callback) override;
    void queryCacheIsExist(const QString& id, ExistsCB callback) override;

    QStringList cachedIds() const { return m_cachedIds; }

  signals:
    void uploadProgressChanged(const QString& path, CloudDiskUploadStage stage, float progress);

  private:
    QStringList m_cachedIds;
};

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
