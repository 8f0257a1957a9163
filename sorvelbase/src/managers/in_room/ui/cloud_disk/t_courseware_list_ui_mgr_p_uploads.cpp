// Uploads of a list: files, dynamic presentations and folder trees, their
// progress, failures, re-uploads and cancels.
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"

namespace sorvel {
namespace inroom {
namespace mgr {


int getDirCount(const QString&) {
    return 0;
}

QStringList getFileList(const QString&) {
    return {};
}

bool isFolderUploadSuffix(const QString&) {
    return false;
}

void TCoursewareListUIMgrPrivate::onUploadRequest(QString, QString, bool) {}

void TCoursewareListUIMgrPrivate::onUploadProgressChanged(const QString&, CloudDiskUploadStage, float) {}

void TCoursewareListUIMgrPrivate::uploadFailedTip(DocumentModel, int) {}

void TCoursewareListUIMgrPrivate::onReUploadRequest(const QModelIndex&) {}

void TCoursewareListUIMgrPrivate::onCancelUploadRequest(const QModelIndex&) {}

void TCoursewareListUIMgrPrivate::onUploadFolderRequest(QString, QString) {}

void TCoursewareListUIMgrPrivate::onCreateFolderFromLocalRequest(QString, QString, QString) {}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
