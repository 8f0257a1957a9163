/*
 * Supplies the comparison QSortFilterProxyModel sorts by. Each call reads the roles of two source
 * rows, settles folder against file first, and then compares by the column of the left index,
 * names through one shared collator. The base class reverses a descending sort by exchanging the
 * operands, so only the folder rule has to look at the sort order.
 */
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"

#include <QCollator>

#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"

namespace {

// Names as a person reads them: "2" before "10", case aside, in the order
// of the system's language (the plain "C" locale knows no such order).
const QCollator& nameCollator() {
    // Built once, on the first call, and shared by every comparison after it.
    static const QCollator collator = [] {
        const QLocale system;
        QCollator made(system.language() == QLocale::C
                           ? QLocale(QLocale::English, QLocale::UnitedStates)
                           : system);
        made.setNumericMode(true);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

QString titleOf(const QAbstractItemModel* source, const QModelIndex& index) {
    // The display role of the title column carries a TitleInfo, not a plain string, so the name
    // has to be unpacked before it can be compared.
    return source->data(index, Qt::DisplayRole).value<TCoursewareListModel::TitleInfo>().title;
}

}  // namespace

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
    // In a descending sort, folder F against file f is asked as lessThan(f, F): leftFolder is
    // false, the order is not ascending, the two agree, and the true result puts F first.
    const bool leftFolder = isFolder(left);
    const bool rightFolder = isFolder(right);
    // Descending order asks with the operands exchanged: folders stay first.
    if (leftFolder != rightFolder)
        return leftFolder == (sortOrder() == Qt::AscendingOrder);
    const auto value = [source](const QModelIndex& index, int role) {
        return source->data(index, role).toULongLong();
    };
    switch (left.column()) {
        case TCoursewareListModel::kTitleColumn:
            return nameCollator().compare(titleOf(source, left), titleOf(source, right)) < 0;
        case TCoursewareListModel::kSizeColumn:
            // Both rows are folders here, as mixed pairs have returned above. The > makes the
            // later upload the lesser one: time 200 sorts before time 100.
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
