// Deleting the chosen rows after a confirmation, and handing files to sharing.
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"

namespace sorvel {
namespace inroom {
namespace mgr {


void TCoursewareListUIMgrPrivate::onDeleteTriggered(bool) {}

void TCoursewareListUIMgrPrivate::deleteFiles(QVector<DocumentModel>&) {}

void TCoursewareListUIMgrPrivate::tryShareFile(const DocumentModel&) {}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
