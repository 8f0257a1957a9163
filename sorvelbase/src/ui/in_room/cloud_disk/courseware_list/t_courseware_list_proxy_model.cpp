#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"

#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"

TCoursewareListProxyModel::TCoursewareListProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent) {}

bool TCoursewareListProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QAbstractItemModel* source = sourceModel();
    if (!left.isValid() || !right.isValid() || source == nullptr)
        return false;
    const auto isFolder = [source](const QModelIndex& index) {
        return source->data(index, TCoursewareListModel::kFileTypeRole).toInt() ==
               kDocumentTypeFolder;
    };
    const bool leftFolder = isFolder(left);
    const bool rightFolder = isFolder(right);
    if (leftFolder != rightFolder)
        return leftFolder;
    const auto value = [source](const QModelIndex& index, int role) {
        return source->data(index, role).toULongLong();
    };
    switch (left.column()) {
        case TCoursewareListModel::kSizeColumn:
            if (leftFolder)
                return value(left, TCoursewareListModel::kUploadTimeRole) >
                       value(right, TCoursewareListModel::kUploadTimeRole);
            return value(left, TCoursewareListModel::kFileSizeRole) <
                   value(right, TCoursewareListModel::kFileSizeRole);
        case TCoursewareListModel::kModifyTimeColumn:
            return value(left, TCoursewareListModel::kUploadTimeRole) <
                   value(right, TCoursewareListModel::kUploadTimeRole);
        default:
            return QSortFilterProxyModel::lessThan(left, right);
    }
}
