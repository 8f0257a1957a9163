#include "platform/sdk_engine/cloud_disk/kivo_cloud_disk_responses.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {

bool readCloudDiskFileRecord(const QVariantMap& data, CloudDiskFileRecord* record) {
    CloudDiskFileRecord read;
    if (!readText(data, QStringLiteral("file_id"), &read.fileId))
        return false;
    readText(data, QStringLiteral("parent_file_id"), &read.parentFileId);
    readText(data, QStringLiteral("file_name"), &read.fileName);
    readInt(data, QStringLiteral("file_type"), &read.fileType);
    readInt64(data, QStringLiteral("file_size"), &read.fileSize);
    readInt64(data, QStringLiteral("create_timestamp"), &read.createTime);
    readInt(data, QStringLiteral("status"), &read.status);
    readBool(data, QStringLiteral("is_ppt_animation"), &read.isDynamicPpt);
    *record = read;
    return true;
}

bool CloudDiskFileResponse::readParams(const QVariantMap& params) {
    m_fileInfo = CloudDiskFileRecord();
    return readCloudDiskFileRecord(params, &m_fileInfo);
}

bool CloudDiskDocumentResponse::readParams(const QVariantMap& params) {
    m_docsFileId.clear();
    readText(params, QStringLiteral("kivodocs_file_id"), &m_docsFileId);
    return CloudDiskFileResponse::readParams(params);
}

bool CloudDiskListingResponse::readParams(const QVariantMap& params) {
    m_list = QJsonArray();
    const QVariant list = params.value(QStringLiteral("list"));
    if (list.userType() != QMetaType::QVariantList)
        return false;
    m_list = QJsonArray::fromVariantList(list.toList());
    return true;
}

}  // namespace KivoGateway
