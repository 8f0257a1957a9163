#include "services/cloud_disk/cloud_disk_requests.h"

namespace sorvel {
namespace services {
namespace cloud_disk_requests {

CloudDiskFileInfo fileInfoOf(const KivoGateway::CloudDiskFileRecord& record,
                             const QString& docsFileId) {
    CloudDiskFileInfo info;
    info.fileId = record.fileId;
    info.parentFileId = record.parentFileId;
    info.docsFileId = docsFileId;
    info.fileName = record.fileName;
    info.fileType = record.fileType;
    info.fileSize = record.fileSize;
    info.createTime = record.createTime;
    info.isDynamicPpt = record.isDynamicPpt;
    return info;
}

}  // namespace cloud_disk_requests
}  // namespace services
}  // namespace sorvel
