// Local copies of the chosen rows, and downloads into the document cache.
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"

namespace sorvel {
namespace inroom {
namespace mgr {


QString resetFileName(QString path, bool) {
    return path;
}

void explanJson(const QJsonArray&, QList<QJsonObject>&, const QString&) {}

void TCoursewareListUIMgrPrivate::onFileSaveAsRequest() {}

void TCoursewareListUIMgrPrivate::onCacheSaveRequest() {}

void TCoursewareListUIMgrPrivate::onCancelCacheRequest(const QModelIndex&) {}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
