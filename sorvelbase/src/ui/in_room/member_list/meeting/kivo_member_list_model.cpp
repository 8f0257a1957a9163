/*
 * Passes the handler's rows on in the given order to the base model's reset, and maps each member
 * with meetingRowMap().
 */
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"

#include "ui/in_room/member_list/kivo_member_row_map.h"

KivoMemberListModel::KivoMemberListModel(QObject* parent) : KivoMemberRowsModel(parent) {}

void KivoMemberListModel::updateMemberList(QVector<QSharedPointer<TMemberModel>> members) {
    resetMembers(std::move(members));
}

QVariantMap KivoMemberListModel::rowMap(const TMemberModel& member) const {
    return member_row::meetingRowMap(member);
}
