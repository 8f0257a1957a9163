// The replies of the cloud-disk requests that carry data.
//
// A file record is the reply's "data" object with the members of a listing
// entry: "parent_file_id", "file_id", "file_name", "kivodocs_file_id" (texts),
// "file_type" (32-bit), "file_size" and "create_timestamp" (64-bit),
// "status" (32-bit, not used by the client) and "is_ppt_animation" (flag).
// Only "file_id" is required; any other member that is absent or of another
// type stays empty or zero (the strict readers of kivo_gateway_fields.h).
// A listing's "data" holds "list", which must be an array; its entries are
// handed on as they came. Value types; main thread.
#pragma once

#include <QJsonArray>
#include <QString>

#include "platform/sdk_engine/kivo_gateway_response.h"

namespace KivoGateway {

struct CloudDiskFileRecord {
    QString parentFileId;
    QString fileId;
    QString fileName;
    int fileType = 0;
    qint64 fileSize = 0;
    qint64 createTime = 0;
    int status = 0;
    bool isDynamicPpt = false;
};

// False, with *record untouched, without a text "file_id".
bool readCloudDiskFileRecord(const QVariantMap& data, CloudDiskFileRecord* record);

class CloudDiskFileResponse : public IKivoGatewayResponse {
  public:
    const CloudDiskFileRecord& fileInfo() const { return m_fileInfo; }

  protected:
    bool readParams(const QVariantMap& params) override;

  private:
    CloudDiskFileRecord m_fileInfo;
};

// A file record with its converted document's ID ("kivodocs_file_id").
class CloudDiskDocumentResponse : public CloudDiskFileResponse {
  public:
    QString kivoDocsFileID() const { return m_docsFileId; }

  protected:
    bool readParams(const QVariantMap& params) override;

  private:
    QString m_docsFileId;
};

class CreateFolderResponse : public CloudDiskFileResponse {};
class RenameFileOrFolderResponse : public CloudDiskDocumentResponse {};
class CreateFileResponse : public CloudDiskDocumentResponse {};

class CloudDiskListingResponse : public IKivoGatewayResponse {
  public:
    const QJsonArray& fileListJson() const { return m_list; }

  protected:
    // Invalid unless "list" is an array.
    bool readParams(const QVariantMap& params) override;

  private:
    QJsonArray m_list;
};

class ListFilesResponse : public CloudDiskListingResponse {};
class ListFilesRecursivelyResponse : public CloudDiskListingResponse {};

}  // namespace KivoGateway
