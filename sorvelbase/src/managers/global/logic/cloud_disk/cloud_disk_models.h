// The document models the cloud-disk manager makes of the cloud disk
// service's records and listing entries. Main thread.
#pragma once

#include <QJsonArray>
#include <QString>
#include <QVector>

#include "common/models/document_model.h"
#include "interfaces/services/cloud_disk/cloud_disk_types.h"

namespace sorvel {
namespace global {
namespace mgr {
namespace cloud_disk_models {

// The model an upload returns at once: status 8, not uploaded, dated now.
DocumentModel uploadPlaceholder(const QString& localPath, const QString& parentId, bool isDynamic);
// The uploaded file: status 2, uploaded; a dynamic presentation is type 64.
DocumentModel uploaded(const CloudDiskFileInfo& info, const QString& localPath);
// A new folder under parentId: uploaded and cached.
DocumentModel folder(const CloudDiskFileInfo& info, const QString& parentId);
// A renamed entry: status 2, uploaded, no parent ID.
DocumentModel renamed(const CloudDiskFileInfo& info);
// The listing entries whose "status" is 16, in order; folders are marked
// cached.
QVector<DocumentModel> listed(const QJsonArray& entries);

}  // namespace cloud_disk_models
}  // namespace mgr
}  // namespace global
}  // namespace sorvel
