// The room's cloud disk (services context, "Sorvel.ITCloudDiskService"):
// folder and file records through the room service, document content
// (upload for conversion, local cache, save-as) through the whiteboard
// library's file manager. The implementation's signal
//   uploadProgressChanged(const QString& path, CloudDiskUploadStage stage, float progress)
// relays the progress of a running upload (percent).
//
// Every operation answers through its callback, once, on the main thread;
// an empty callback is never called. Error -1000000000 (kCloudDiskNotSent):
// the request could not be sent, or the file manager is absent or refused;
// any other non-zero error is the room service's or the whiteboard
// library's. Failures carry an empty result. Answers are dropped once the
// service is gone. Main thread.
#pragma once

#include <functional>

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include "interfaces/services/cloud_disk/cloud_disk_types.h"
#include "platform/sdk_engine/cloud_disk/kivo_cloud_disk_requests.h"

constexpr int kCloudDiskNotSent = -1000000000;

class ITCloudDiskService {
  public:
    using UploadFileCB = std::function<void(const CloudDiskFileInfo&, int error)>;
    using CreateFolderCB = std::function<void(const CloudDiskFileInfo&, int error)>;
    using RenameFileOrFolderCB = std::function<void(const CloudDiskFileInfo&, int error)>;
    using ListFilesCB = std::function<void(const QJsonArray&, int error)>;
    using ListFilesRecursivelyCB = std::function<void(const QJsonArray&, int error)>;
    using MoveFileOrFolderCB = std::function<void(int error)>;
    using DeleteFileOrFolderCB = std::function<void(int error)>;
    using ErrorCB = std::function<void(int error)>;
    using ProgressCB = std::function<void(float percent)>;
    using QueryCacheCB = std::function<void(bool exists, int error)>;

    struct ListFilesParam {
        QString folderId;
        int page = 0;
        int pageSize = 20;
        int listOption = 0;
        KivoGateway::CloudDiskSortCategories sortCategory = KivoGateway::kCloudDiskSortByTime;
        KivoGateway::CloudDiskSortOrder sortOrder = KivoGateway::kCloudDiskSortDescending;
        CloudDiskZoomType zoomType = kCloudDiskZoomTypePersonal;
    };

    struct ListFilesRecursivelyParam {
        QString folderId;
        KivoGateway::CloudDiskSortCategories sortCategory = KivoGateway::kCloudDiskSortByTime;
        KivoGateway::CloudDiskSortOrder sortOrder = KivoGateway::kCloudDiskSortDescending;
        CloudDiskZoomType zoomType = kCloudDiskZoomTypePersonal;
    };

    // The file type bits of a local file, from its MIME type (default
    // matching, name and content): 1 presentation, 2 document, 4
    // spreadsheet, 8 PDF, 16 image, 32 text (HTML too: it inherits plain
    // text), 1024 audio, 2048 video, 0 anything else.
    static int detectFileType(const QString& localPath);

    virtual void setSdkToken(const QString& token) = 0;
    // Uploads the local file for conversion, then creates its file entry
    // under parentFileId. A path already uploading, a missing file and a
    // refused upload answer (empty, kCloudDiskNotSent).
    virtual void uploadFile(const QString& localPath,
                            const QString& parentFileId,
                            bool isDynamicPpt,
                            CloudDiskZoomType zoomType,
                            int listOption,
                            UploadFileCB callback) = 0;
    // 0 at once when the path is not uploading; otherwise the error of the
    // cancellation.
    virtual void cancelUploadFile(const QString& localPath, ErrorCB callback) = 0;
    virtual void createFolder(const QString& parentFileId,
                              const QString& folderName,
                              CloudDiskZoomType zoomType,
                              int listOption,
                              CreateFolderCB callback) = 0;
    // One page, the entries as the room service gives them.
    virtual void listFiles(const ListFilesParam& param, ListFilesCB callback) = 0;
    // The whole tree below the folder.
    virtual void listFilesRecursively(const ListFilesRecursivelyParam& param,
                                      ListFilesRecursivelyCB callback) = 0;
    virtual void renameFileOrFolder(const QString& fileId,
                                    const QString& newName,
                                    CloudDiskZoomType zoomType,
                                    RenameFileOrFolderCB callback) = 0;
    virtual void moveFileOrFolder(const QString& targetFolderId,
                                  const QStringList& fileIds,
                                  CloudDiskZoomType zoomType,
                                  MoveFileOrFolderCB callback) = 0;
    virtual void deleteFileOrFolder(const QStringList& fileIds,
                                    CloudDiskZoomType zoomType,
                                    DeleteFileOrFolderCB callback) = 0;
    // A local copy of the document as it was uploaded; `progress` hears the
    // share of it received while it downloads.
    virtual void saveAs(const QString& fileId,
                        const QString& localPath,
                        ErrorCB callback,
                        ProgressCB progress) = 0;
    // Caches every page of the document. A second call for a file whose
    // cache runs starts nothing and answers when the running one finishes.
    virtual void cacheFile(const QString& fileId, ErrorCB callback, ProgressCB progress) = 0;
    virtual void cancelCacheFile(const QString& fileId, ErrorCB callback) = 0;
    // (false, 0) at once while the file's cache runs.
    virtual void queryCacheIsExist(const QString& fileId, QueryCacheCB callback) = 0;

  protected:
    ~ITCloudDiskService() = default;
};

Q_DECLARE_INTERFACE(ITCloudDiskService, "Sorvel.ITCloudDiskService")
