/*
 * Serves a flat list of members to the views, building each answer from the member at the time of
 * the request. data() finds the member through memberAt() and hands the text work to the
 * member_row functions, while the subclass supplies the map through rowMap(). Subclasses change
 * the list through resetMembers().
 */
#include "ui/in_room/member_list/kivo_member_rows_model.h"

#include "common/models/member_model.h"
#include "core_service/kivo_core_service.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"

KivoMemberRowsModel::KivoMemberRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

int KivoMemberRowsModel::rowCount(const QModelIndex&) const {
    return m_members.size();
}

int KivoMemberRowsModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant KivoMemberRowsModel::data(const QModelIndex& index, int role) const {
    if (KivoCoreService::instance()->roomService() == nullptr || !index.isValid())
        return QVariant();
    const QSharedPointer<TMemberModel> member = memberAt(index);
    if (member.isNull())
        return QVariant();
    if (role == Qt::DisplayRole && index.column() == 0)
        return member_row::displayText(*member);
    if (role == Qt::ToolTipRole && index.column() == 0) {
        const QString caption = member_row::shortenedCaption(*member);
        // An invalid variant, not an empty string, tells the view that the row has no tool tip.
        return caption.isEmpty() ? QVariant() : QVariant(caption);
    }
    if (role == member_row::kMemberRowMapRole)
        return rowMap(*member);
    return QVariant();
}

QSharedPointer<TMemberModel> KivoMemberRowsModel::memberAt(QModelIndex index) const {
    // Checked against the present list, since an index kept across a reset may lie past the new
    // end.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_members.size())
        return QSharedPointer<TMemberModel>();
    return m_members.at(index.row());
}

QString KivoMemberRowsModel::getRoleTitle(bool isSelf, int role) const {
    return member_row::roleTitle(isSelf, role);
}

void KivoMemberRowsModel::resetMembers(QVector<QSharedPointer<TMemberModel>> members) {
    // The swap must stay between the two reset calls: views drop their indexes and read the row
    // count anew on that signal.
    beginResetModel();
    m_members = std::move(members);
    endResetModel();
}
