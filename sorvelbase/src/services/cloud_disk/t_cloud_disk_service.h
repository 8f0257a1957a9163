// TCloudDiskService: the room's cloud disk (ITCloudDiskService). Records go
// through the gateway manager with the service as caller; content goes
// through the whiteboard library's file manager, which the entry's installed
// neighbours give (absent: every transfer answers kCloudDiskNotSent).
//
// The room ID comes from a successful attend (4000) and is cleared by the
// leave event (4003). Running uploads (by local path) and caches (by file
// ID) are kept until they finish or are cancelled; destroying the service
// cancels them, so no upload finishes converting without its file entry.
// Main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include "interfaces/services/cloud_disk/it_cloud_disk_service.h"
#include "service/docs/kivo_file_manager.h"

class TInRoomEvent;

namespace sorvel {
namespace services {

class TCloudDiskService : public QObject, public ITCloudDiskService {
    Q_OBJECT
    Q_INTERFACES(ITCloudDiskService)

  public:
    Q_INVOKABLE explicit TCloudDiskService(QObject* parent = nullptr);
    ~TCloudDiskService() override;

    void setSdkToken(const QString& token) override;
    void uploadFile(const QString& localPath,
                    const QString& parentFileId,
                    bool isDynamicPpt,
                    CloudDiskZoomType zoomType,
                    int listOption,
                    UploadFileCB callback) override;
    void cancelUploadFile(const QString& localPath, ErrorCB callback) override;
    void createFolder(const QString& parentFileId,
                      const QString& folderName,
                      CloudDiskZoomType zoomType,
                      int listOption,
                      CreateFolderCB callback) override;
    void listFiles(const ListFilesParam& param, ListFilesCB callback) override;
    void listFilesRecursively(const ListFilesRecursivelyParam& param,
                              ListFilesRecursivelyCB callback) override;
    void renameFileOrFolder(const QString& fileId,
                            const QString& newName,
                            CloudDiskZoomType zoomType,
                            RenameFileOrFolderCB callback) override;
    void moveFileOrFolder(const QString& targetFolderId,
                          const QStringList& fileIds,
                          CloudDiskZoomType zoomType,
                          MoveFileOrFolderCB callback) override;
    void deleteFileOrFolder(const QStringList& fileIds,
                            CloudDiskZoomType zoomType,
                            DeleteFileOrFolderCB callback) override;
    void saveAs(const QString& fileId,
                const QString& localPath,
                ErrorCB callback,
                ProgressCB progress) override;
    void cacheFile(const QString& fileId, ErrorCB callback, ProgressCB progress) override;
    void cancelCacheFile(const QString& fileId, ErrorCB callback) override;
    void queryCacheIsExist(const QString& fileId, QueryCacheCB callback) override;

    QString roomId() const { return m_roomId; }

  signals:
    void uploadProgressChanged(const QString& path, CloudDiskUploadStage stage, float progress);

  private slots:
    void onQueryCacheIsExistFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                     KIVOWHITEBOARDVIEW::KivoWhiteboardError error,
                                     bool exists);

  private:
    struct Upload {
        QPointer<KIVOWHITEBOARDVIEW::KivoFileUploadReply> reply;
        quint64 id = 0;
    };
    struct Cache {
        QPointer<KIVOWHITEBOARDVIEW::KivoFileCacheReply> reply;
        quint64 id = 0;
    };
    // What the file entry of a finished upload is made of.
    struct UploadTarget {
        QString localPath;
        QString parentFileId;
        bool isDynamicPpt = false;
        CloudDiskZoomType zoomType = kCloudDiskZoomTypePersonal;
        int listOption = 0;
    };

    void onAttended(TInRoomEvent* event);
    void onLeft(TInRoomEvent* event);
    // The file manager with its query answer connected; null when absent.
    KIVOWHITEBOARDVIEW::KivoFileManager* fileManager();
    void onUploadFinished(quint64 id,
                          const UploadTarget& target,
                          int error,
                          const QString& docsFileId,
                          const UploadFileCB& callback);
    void createFileEntry(const UploadTarget& target,
                         const QString& docsFileId,
                         const UploadFileCB& callback);
    void watchCache(KIVOWHITEBOARDVIEW::KivoFileCacheReply* reply,
                    const ErrorCB& callback,
                    const ProgressCB& progress);

    QString m_sdkToken;
    QString m_roomId;
    QHash<QString, Upload> m_uploads;
    QHash<QString, Cache> m_caches;
    QHash<KIVOWHITEBOARDVIEW::KivoSeq, QueryCacheCB> m_queries;
    quint64 m_lastTransferId = 0;
};

}  // namespace services
}  // namespace sorvel
