#include "services/cloud_disk/t_cloud_disk_service.h"

#include <QCoreApplication>

#include "entry/attend_response_reader.h"
#include "entry/in_room_event_capture.h"
#include "entry/installed_neighbours.h"
#include "services/cloud_disk/cloud_disk_requests.h"

namespace sorvel {
namespace services {

namespace {

using namespace KivoGateway;
using cloud_disk_requests::fileInfoOf;
using cloud_disk_requests::send;

void registerCloudDiskTypes() {
    qRegisterMetaType<TCloudDiskService*>();
    qRegisterMetaType<CloudDiskUploadStage>("CloudDiskUploadStage");
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerCloudDiskTypes)

TCloudDiskService::TCloudDiskService(QObject* parent) : QObject(parent) {
    qRegisterMetaType<CloudDiskUploadStage>("CloudDiskUploadStage");
    auto* capture = new TInRoomEventCapture(this);
    capture->attendedHandler = [this](TInRoomEvent* event) { onAttended(event); };
    capture->leaveRoomHandler = [this](TInRoomEvent* event) { onLeft(event); };
    fileManager();
}

void TCloudDiskService::onAttended(TInRoomEvent* event) {
    if (event->errorCode() == 0)
        m_roomId = attend_response::roomId(*event);
}

void TCloudDiskService::onLeft(TInRoomEvent*) {
    m_roomId.clear();
}

KIVOWHITEBOARDVIEW::KivoFileManager* TCloudDiskService::fileManager() {
    KIVOWHITEBOARDVIEW::KivoFileManager* manager =
        installed_neighbours::current()->whiteboardFileManager();
    if (manager != nullptr)
        connect(manager, &KIVOWHITEBOARDVIEW::KivoFileManager::queryCacheIsExistFinished, this,
                &TCloudDiskService::onQueryCacheIsExistFinished, Qt::UniqueConnection);
    return manager;
}

void TCloudDiskService::setSdkToken(const QString& token) {
    m_sdkToken = token;
}

void TCloudDiskService::createFolder(const QString& parentFileId,
                                     const QString& folderName,
                                     CloudDiskZoomType zoomType,
                                     int listOption,
                                     CreateFolderCB callback) {
    send<CreateFolderResponse>(
        this,
        CreateFolderRequest(m_sdkToken, m_roomId, parentFileId, folderName, zoomType, listOption),
        QStringLiteral("Create folder"),
        [callback](const CreateFolderResponse& response) {
            if (callback)
                callback(fileInfoOf(response.fileInfo()), 0);
        },
        [callback](int code) {
            if (callback)
                callback(CloudDiskFileInfo(), code);
        });
}

void TCloudDiskService::listFiles(const ListFilesParam& param, ListFilesCB callback) {
    send<ListFilesResponse>(
        this,
        ListFilesRequest(m_sdkToken, m_roomId, param.folderId, param.page, param.pageSize,
                         param.listOption, param.sortCategory, param.sortOrder, param.zoomType),
        QStringLiteral("List files in [%1]").arg(param.folderId),
        [callback](const ListFilesResponse& response) {
            if (callback)
                callback(response.fileListJson(), 0);
        },
        [callback](int code) {
            if (callback)
                callback(QJsonArray(), code);
        });
}

void TCloudDiskService::listFilesRecursively(const ListFilesRecursivelyParam& param,
                                             ListFilesRecursivelyCB callback) {
    send<ListFilesRecursivelyResponse>(
        this,
        ListFilesRecursivelyRequest(m_sdkToken, m_roomId, param.folderId, param.sortCategory,
                                    param.sortOrder, param.zoomType),
        QStringLiteral("List files recursively in [%1]").arg(param.folderId),
        [callback](const ListFilesRecursivelyResponse& response) {
            if (callback)
                callback(response.fileListJson(), 0);
        },
        [callback](int code) {
            if (callback)
                callback(QJsonArray(), code);
        });
}

void TCloudDiskService::renameFileOrFolder(const QString& fileId,
                                           const QString& newName,
                                           CloudDiskZoomType zoomType,
                                           RenameFileOrFolderCB callback) {
    send<RenameFileOrFolderResponse>(
        this, RenameFileOrFolderRequest(m_sdkToken, m_roomId, fileId, newName, zoomType),
        QStringLiteral("Rename file or folder"),
        [callback](const RenameFileOrFolderResponse& response) {
            if (callback)
                callback(fileInfoOf(response.fileInfo(), response.kivoDocsFileID()), 0);
        },
        [callback](int code) {
            if (callback)
                callback(CloudDiskFileInfo(), code);
        });
}

void TCloudDiskService::moveFileOrFolder(const QString& targetFolderId,
                                         const QStringList& fileIds,
                                         CloudDiskZoomType zoomType,
                                         MoveFileOrFolderCB callback) {
    const ErrorCB answer = [callback](int code) {
        if (callback)
            callback(code);
    };
    send<IKivoGatewayResponse>(
        this, MoveFileOrFolderRequest(m_sdkToken, m_roomId, targetFolderId, fileIds, zoomType),
        QStringLiteral("Move files or folders"),
        [answer](const IKivoGatewayResponse&) { answer(0); }, answer);
}

void TCloudDiskService::deleteFileOrFolder(const QStringList& fileIds,
                                           CloudDiskZoomType zoomType,
                                           DeleteFileOrFolderCB callback) {
    const ErrorCB answer = [callback](int code) {
        if (callback)
            callback(code);
    };
    send<IKivoGatewayResponse>(
        this, DeleteFileOrFolderRequest(m_sdkToken, m_roomId, fileIds, zoomType),
        QStringLiteral("Delete files or folders"),
        [answer](const IKivoGatewayResponse&) { answer(0); }, answer);
}

}  // namespace services
}  // namespace sorvel
