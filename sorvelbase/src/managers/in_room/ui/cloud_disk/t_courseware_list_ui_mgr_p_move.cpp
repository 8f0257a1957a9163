// Moving the chosen rows into another folder of the same disk.
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"

namespace sorvel {
namespace inroom {
namespace mgr {


void TCoursewareListUIMgrPrivate::onMoveToFolderTriggered() {}

void TCoursewareListUIMgrPrivate::onMoveToFolderConfirm(const QString&) {}

bool TCoursewareListUIMgrPrivate::filesModifyCheck(QVector<DocumentModel>&) {
    return true;
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
