/*
 * Hands the handler's rows to the base model's reset, with one shared tip member appended on
 * request, and maps each member for the large class.
 */
#include "ui/in_room/member_list/large/kivo_large_member_list_model.h"

#include "common/models/member_model.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"

KivoLargeMemberListModel::KivoLargeMemberListModel(QObject* parent)
    : KivoMemberRowsModel(parent), m_tipMember(QSharedPointer<TMemberModel>::create()) {
    m_tipMember->setId(QLatin1String(member_row::kTipMemberId));
}

void KivoLargeMemberListModel::updateMemberList(QVector<QSharedPointer<TMemberModel>> members,
                                                bool withTipRow) {
    // The vector is this call's own copy, so appending leaves the caller's rows alone: 8 members
    // and a tip row give 9.
    if (withTipRow)
        members.push_back(m_tipMember);
    resetMembers(std::move(members));
}

QString KivoLargeMemberListModel::getTipMemberID() const {
    return QLatin1String(member_row::kTipMemberId);
}

QVariantMap KivoLargeMemberListModel::rowMap(const TMemberModel& member) const {
    return member_row::largeRowMap(member);
}
