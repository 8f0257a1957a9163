// The cloud-disk requests (701 to 707): create a folder, list a folder's
// page, list a folder's whole tree, rename, move, delete, and bind a
// converted document to a new file entry.
//
// Wire form: each request carries its fields under the names of
// toVariantMap(); "sdk_token" only when the token is not empty (the
// data-centre module then adds the session's own). The room ID is kept for
// the caller but not carried: the data-centre module adds the session's room
// itself ("room_id", "meeting_id"), and a second one would be ambiguous.
// The zoom type, list option and sort values are passed through unchanged.
// Value types; main thread.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/sdk_engine/kivo_gateway_request.h"

namespace KivoGateway {

enum CloudDiskSortCategories : int {
    kCloudDiskSortByTime = 0,
    kCloudDiskSortByName = 1,
    kCloudDiskSortBySize = 2,
};

enum CloudDiskSortOrder : int {
    kCloudDiskSortDescending = 0,
    kCloudDiskSortAscending = 1,
};

// The cloud disk's file type bits; any number may be cast in.
enum CloudDiskFileType : int {
    kCloudDiskFileTypeOther = 0,
    kCloudDiskFileTypeFolder = 0x10000000,
};

// Token and room of every cloud-disk request, and the zoom type.
class CloudDiskRequest : public IKivoGatewayRequest {
  public:
    CloudDiskRequest(RequestCommandKey key, QString sdkToken, QString roomId, int zoomType);

    QString sdkToken() const { return m_sdkToken; }
    QString roomId() const { return m_roomId; }
    int zoomType() const { return m_zoomType; }

  protected:
    // "sdk_token" (when not empty) and "zoom_type".
    QVariantMap commonFields() const;

  private:
    QString m_sdkToken;
    QString m_roomId;
    int m_zoomType;
};

// "parent_file_id", "file_name", "list_option".
class CreateFolderRequest : public CloudDiskRequest {
  public:
    CreateFolderRequest(const QString& sdkToken,
                        const QString& roomId,
                        const QString& parentFileId,
                        const QString& folderName,
                        int zoomType,
                        int listOption);
    QVariantMap toVariantMap() const override;

  private:
    QString m_parentFileId;
    QString m_folderName;
    int m_listOption;
};

// "file_id" (the folder), "page", "page_size", "list_option",
// "sort_category", "sort_order".
class ListFilesRequest : public CloudDiskRequest {
  public:
    ListFilesRequest(const QString& sdkToken,
                     const QString& roomId,
                     const QString& folderId,
                     int page,
                     int pageSize,
                     int listOption,
                     CloudDiskSortCategories sortCategory,
                     CloudDiskSortOrder sortOrder,
                     int zoomType);
    QVariantMap toVariantMap() const override;

  private:
    QString m_folderId;
    int m_page;
    int m_pageSize;
    int m_listOption;
    CloudDiskSortCategories m_sortCategory;
    CloudDiskSortOrder m_sortOrder;
};

// "file_id" (the top folder), "sort_category", "sort_order".
class ListFilesRecursivelyRequest : public CloudDiskRequest {
  public:
    ListFilesRecursivelyRequest(const QString& sdkToken,
                                const QString& roomId,
                                const QString& folderId,
                                CloudDiskSortCategories sortCategory,
                                CloudDiskSortOrder sortOrder,
                                int zoomType);
    QVariantMap toVariantMap() const override;

  private:
    QString m_folderId;
    CloudDiskSortCategories m_sortCategory;
    CloudDiskSortOrder m_sortOrder;
};

// "file_id", "file_name" (the new name).
class RenameFileOrFolderRequest : public CloudDiskRequest {
  public:
    RenameFileOrFolderRequest(const QString& sdkToken,
                              const QString& roomId,
                              const QString& fileId,
                              const QString& newName,
                              int zoomType);
    QVariantMap toVariantMap() const override;

  private:
    QString m_fileId;
    QString m_newName;
};

// "target_file_id", "file_ids" (an array of texts).
class MoveFileOrFolderRequest : public CloudDiskRequest {
  public:
    MoveFileOrFolderRequest(const QString& sdkToken,
                            const QString& roomId,
                            const QString& targetFolderId,
                            const QStringList& fileIds,
                            int zoomType);
    QVariantMap toVariantMap() const override;

  private:
    QString m_targetFolderId;
    QStringList m_fileIds;
};

// "file_ids" (an array of texts).
class DeleteFileOrFolderRequest : public CloudDiskRequest {
  public:
    DeleteFileOrFolderRequest(const QString& sdkToken,
                              const QString& roomId,
                              const QStringList& fileIds,
                              int zoomType);
    QVariantMap toVariantMap() const override;

  private:
    QStringList m_fileIds;
};

// "parent_file_id", "file_name", "kivodocs_file_id", "file_type",
// "file_size", "is_ppt_animation", "list_option".
class CreateFileRequest : public CloudDiskRequest {
  public:
    CreateFileRequest(const QString& sdkToken,
                      const QString& roomId,
                      const QString& parentFileId,
                      const QString& fileName,
                      const QString& docsFileId,
                      CloudDiskFileType fileType,
                      int zoomType,
                      quint64 fileSize,
                      bool isDynamicPpt,
                      int listOption);
    QVariantMap toVariantMap() const override;

  private:
    QString m_parentFileId;
    QString m_fileName;
    QString m_docsFileId;
    CloudDiskFileType m_fileType;
    quint64 m_fileSize;
    bool m_isDynamicPpt;
    int m_listOption;
};

}  // namespace KivoGateway
