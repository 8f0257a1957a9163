/*
 * Turns cloud disk records and listing entries into document models, allocating a new one for each
 * file or folder. The builders for an uploaded file, a new folder and a renamed entry start from
 * one shared record conversion and then add what their case needs, so a change there reaches all
 * three. The placeholder and the listing fill their models by hand, from a local file and from
 * JSON. Nothing is kept between calls.
 */
#include "managers/global/logic/cloud_disk/cloud_disk_models.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonObject>

#include "interfaces/services/cloud_disk/it_cloud_disk_service.h"

namespace sorvel {
namespace global {
namespace mgr {
namespace cloud_disk_models {

namespace {

// The entries the cloud disk shows; others are being deleted or converted.
constexpr int kListedStatus = 16;

// Keeps the two type fields in step: the same number goes in once as it is and once as the enum.
// Setting one alone would let them disagree.
void setTypes(const DocumentModel& model, int type) {
    model->setSharedFileType(type);
    model->setOriginalFileType(static_cast<KivoHallaDCDocumentType>(type));
}

// Sets only what its three callers have in common. Parent ID, docs ID, docs status and local path
// are left for them to add where they know them.
DocumentModel fromRecord(const CloudDiskFileInfo& info) {
    DocumentModel model(new KivoDocumentModelQt);
    model->setId(info.fileId);
    model->setDate(static_cast<unsigned long long>(info.createTime));
    model->setTitle(info.fileName);
    setTypes(model, info.fileType);
    model->setFileSize(static_cast<unsigned long long>(info.fileSize));
    model->setUploaded(true);
    return model;
}

}  // namespace

DocumentModel uploadPlaceholder(const QString& localPath, const QString& parentId, bool isDynamic) {
    DocumentModel model(new KivoDocumentModelQt);
    model->setParentId(parentId);
    model->setDocsStatus(kDocsStatusUploadQueued);
    model->setUploaded(false);
    // Milliseconds since the epoch from the local clock, not the file's own date.
    model->setDate(static_cast<unsigned long long>(QDateTime::currentMSecsSinceEpoch()));
    model->setLocalPath(localPath);
    const QFileInfo file(localPath);
    model->setTitle(file.fileName());
    setTypes(model, isDynamic ? kDocumentTypeDynamicPresentation
                              : ITCloudDiskService::detectFileType(localPath));
    // The floor at 0 keeps a negative size from becoming a huge number in the unsigned cast.
    model->setFileSize(static_cast<unsigned long long>(qMax<qint64>(0, file.size())));
    model->setDynamicPpt(isDynamic);
    return model;
}

DocumentModel uploaded(const CloudDiskFileInfo& info, const QString& localPath) {
    DocumentModel model = fromRecord(info);
    model->setParentId(info.parentFileId);
    model->setDocsId(info.docsFileId);
    model->setDocsStatus(kDocsStatusUploadSucceeded);
    model->setLocalPath(localPath);
    // Overrides the type taken from the record in fromRecord, in both type fields.
    if (info.isDynamicPpt) {
        model->setDynamicPpt(true);
        setTypes(model, kDocumentTypeDynamicPresentation);
    }
    return model;
}

DocumentModel folder(const CloudDiskFileInfo& info, const QString& parentId) {
    DocumentModel model = fromRecord(info);
    model->setParentId(parentId);
    model->setCached(true);
    return model;
}

DocumentModel renamed(const CloudDiskFileInfo& info) {
    DocumentModel model = fromRecord(info);
    model->setDocsId(info.docsFileId);
    model->setDocsStatus(kDocsStatusUploadSucceeded);
    return model;
}

QVector<DocumentModel> listed(const QJsonArray& entries) {
    QVector<DocumentModel> models;
    for (const QJsonValue& value : entries) {
        // A value that is not an object becomes an empty map; its status then reads as 0, so it is
        // skipped below.
        const QVariantMap entry = value.toObject().toVariantMap();
        if (entry.value(QStringLiteral("status")).toInt() != kListedStatus)
            continue;
        DocumentModel model(new KivoDocumentModelQt);
        model->setId(entry.value(QStringLiteral("file_id")).toString());
        model->setTitle(entry.value(QStringLiteral("file_name")).toString());
        model->setDocsId(entry.value(QStringLiteral("kivodocs_file_id")).toString());
        const bool dynamic = entry.value(QStringLiteral("is_ppt_animation")).toBool();
        model->setDynamicPpt(dynamic);
        setTypes(model, dynamic ? int(kDocumentTypeDynamicPresentation)
                                : entry.value(QStringLiteral("file_type")).toInt());
        model->setFileSize(entry.value(QStringLiteral("file_size")).toULongLong());
        model->setDate(entry.value(QStringLiteral("create_timestamp")).toULongLong());
        model->setUploaded(true);
        // Has to follow setTypes, because the type is read back from the model.
        model->setCached(model->sharedFileType() == kDocumentTypeFolder);
        models << model;
    }
    return models;
}

}  // namespace cloud_disk_models
}  // namespace mgr
}  // namespace global
}  // namespace sorvel
