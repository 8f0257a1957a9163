#include "platform/sdk_engine/cloud_disk/kivo_cloud_disk_requests.h"

#include <utility>

namespace KivoGateway {

CloudDiskRequest::CloudDiskRequest(RequestCommandKey key,
                                   QString sdkToken,
                                   QString roomId,
                                   int zoomType)
    : IKivoGatewayRequest(key),
      m_sdkToken(std::move(sdkToken)),
      m_roomId(std::move(roomId)),
      m_zoomType(zoomType) {}

QVariantMap CloudDiskRequest::commonFields() const {
    QVariantMap fields{{QStringLiteral("zoom_type"), m_zoomType}};
    if (!m_sdkToken.isEmpty())
        fields.insert(QStringLiteral("sdk_token"), m_sdkToken);
    return fields;
}

CreateFolderRequest::CreateFolderRequest(const QString& sdkToken,
                                         const QString& roomId,
                                         const QString& parentFileId,
                                         const QString& folderName,
                                         int zoomType,
                                         int listOption)
    : CloudDiskRequest(kRequestCloudDiskCreateFolder, sdkToken, roomId, zoomType),
      m_parentFileId(parentFileId),
      m_folderName(folderName),
      m_listOption(listOption) {}

QVariantMap CreateFolderRequest::toVariantMap() const {
    QVariantMap fields = commonFields();
    fields.insert(QStringLiteral("parent_file_id"), m_parentFileId);
    fields.insert(QStringLiteral("file_name"), m_folderName);
    fields.insert(QStringLiteral("list_option"), m_listOption);
    return fields;
}

ListFilesRequest::ListFilesRequest(const QString& sdkToken,
                                   const QString& roomId,
                                   const QString& folderId,
                                   int page,
                                   int pageSize,
                                   int listOption,
                                   CloudDiskSortCategories sortCategory,
                                   CloudDiskSortOrder sortOrder,
                                   int zoomType)
    : CloudDiskRequest(kRequestCloudDiskListFiles, sdkToken, roomId, zoomType),
      m_folderId(folderId),
      m_page(page),
      m_pageSize(pageSize),
      m_listOption(listOption),
      m_sortCategory(sortCategory),
      m_sortOrder(sortOrder) {}

QVariantMap ListFilesRequest::toVariantMap() const {
    QVariantMap fields = commonFields();
    fields.insert(QStringLiteral("file_id"), m_folderId);
    fields.insert(QStringLiteral("page"), m_page);
    fields.insert(QStringLiteral("page_size"), m_pageSize);
    fields.insert(QStringLiteral("list_option"), m_listOption);
    fields.insert(QStringLiteral("sort_category"), static_cast<int>(m_sortCategory));
    fields.insert(QStringLiteral("sort_order"), static_cast<int>(m_sortOrder));
    return fields;
}

ListFilesRecursivelyRequest::ListFilesRecursivelyRequest(const QString& sdkToken,
                                                         const QString& roomId,
                                                         const QString& folderId,
                                                         CloudDiskSortCategories sortCategory,
                                                         CloudDiskSortOrder sortOrder,
                                                         int zoomType)
    : CloudDiskRequest(kRequestCloudDiskListFilesRecursively, sdkToken, roomId, zoomType),
      m_folderId(folderId),
      m_sortCategory(sortCategory),
      m_sortOrder(sortOrder) {}

QVariantMap ListFilesRecursivelyRequest::toVariantMap() const {
    QVariantMap fields = commonFields();
    fields.insert(QStringLiteral("file_id"), m_folderId);
    fields.insert(QStringLiteral("sort_category"), static_cast<int>(m_sortCategory));
    fields.insert(QStringLiteral("sort_order"), static_cast<int>(m_sortOrder));
    return fields;
}

RenameFileOrFolderRequest::RenameFileOrFolderRequest(const QString& sdkToken,
                                                     const QString& roomId,
                                                     const QString& fileId,
                                                     const QString& newName,
                                                     int zoomType)
    : CloudDiskRequest(kRequestCloudDiskRename, sdkToken, roomId, zoomType),
      m_fileId(fileId),
      m_newName(newName) {}

QVariantMap RenameFileOrFolderRequest::toVariantMap() const {
    QVariantMap fields = commonFields();
    fields.insert(QStringLiteral("file_id"), m_fileId);
    fields.insert(QStringLiteral("file_name"), m_newName);
    return fields;
}

MoveFileOrFolderRequest::MoveFileOrFolderRequest(const QString& sdkToken,
                                                 const QString& roomId,
                                                 const QString& targetFolderId,
                                                 const QStringList& fileIds,
                                                 int zoomType)
    : CloudDiskRequest(kRequestCloudDiskMove, sdkToken, roomId, zoomType),
      m_targetFolderId(targetFolderId),
      m_fileIds(fileIds) {}

QVariantMap MoveFileOrFolderRequest::toVariantMap() const {
    QVariantMap fields = commonFields();
    fields.insert(QStringLiteral("target_file_id"), m_targetFolderId);
    fields.insert(QStringLiteral("file_ids"), m_fileIds);
    return fields;
}

DeleteFileOrFolderRequest::DeleteFileOrFolderRequest(const QString& sdkToken,
                                                     const QString& roomId,
                                                     const QStringList& fileIds,
                                                     int zoomType)
    : CloudDiskRequest(kRequestCloudDiskDelete, sdkToken, roomId, zoomType), m_fileIds(fileIds) {}

QVariantMap DeleteFileOrFolderRequest::toVariantMap() const {
    QVariantMap fields = commonFields();
    fields.insert(QStringLiteral("file_ids"), m_fileIds);
    return fields;
}

CreateFileRequest::CreateFileRequest(const QString& sdkToken,
                                     const QString& roomId,
                                     const QString& parentFileId,
                                     const QString& fileName,
                                     const QString& docsFileId,
                                     CloudDiskFileType fileType,
                                     int zoomType,
                                     quint64 fileSize,
                                     bool isDynamicPpt,
                                     int listOption)
    : CloudDiskRequest(kRequestCloudDiskCreateFile, sdkToken, roomId, zoomType),
      m_parentFileId(parentFileId),
      m_fileName(fileName),
      m_docsFileId(docsFileId),
      m_fileType(fileType),
      m_fileSize(fileSize),
      m_isDynamicPpt(isDynamicPpt),
      m_listOption(listOption) {}

QVariantMap CreateFileRequest::toVariantMap() const {
    QVariantMap fields = commonFields();
    fields.insert(QStringLiteral("parent_file_id"), m_parentFileId);
    fields.insert(QStringLiteral("file_name"), m_fileName);
    fields.insert(QStringLiteral("kivodocs_file_id"), m_docsFileId);
    fields.insert(QStringLiteral("file_type"), static_cast<int>(m_fileType));
    fields.insert(QStringLiteral("file_size"), m_fileSize);
    fields.insert(QStringLiteral("is_ppt_animation"), m_isDynamicPpt);
    fields.insert(QStringLiteral("list_option"), m_listOption);
    return fields;
}

}  // namespace KivoGateway
