// Folder operations of a list: open, create and name in place, rename, and
// the completion of a folder upload.
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"

namespace sorvel {
namespace inroom {
namespace mgr {


void TCoursewareListUIMgrPrivate::onCreateFolderRequest() {}

void TCoursewareListUIMgrPrivate::onPreRenameRequest() {}

void TCoursewareListUIMgrPrivate::onRenameRequest(const QModelIndex&, const QString&) {}

void TCoursewareListUIMgrPrivate::onItemOpenRequest(bool) {}

void TCoursewareListUIMgrPrivate::openFolder(const DocumentModel&) {}

void TCoursewareListUIMgrPrivate::openFolderByID(const QString&, const QString&, const OpenDone&) {}

void TCoursewareListUIMgrPrivate::onLocalFolderCreated(const QString&,
                                                       const QString&,
                                                       const DocumentModel&,
                                                       int) {}

void TCoursewareListUIMgrPrivate::onCreateFolderFinsh(const QString&, bool) {}

void TCoursewareListUIMgrPrivate::uploadFolderFiles(const QString&) {}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
