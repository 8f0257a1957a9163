// The large class's member table: the rows its list handler computed, and
// optionally a closing tip row (a member with the ID "id_tip_member" and
// nothing else) that tells the list does not show everybody.
// Main thread.
#pragma once

#include "ui/in_room/member_list/kivo_member_rows_model.h"

class KivoLargeMemberListModel : public KivoMemberRowsModel {
    Q_OBJECT
  public:
    explicit KivoLargeMemberListModel(QObject* parent = nullptr);

    // A model reset; the tip row is appended when `withTipRow`.
    void updateMemberList(QVector<QSharedPointer<TMemberModel>> members, bool withTipRow);
    QString getTipMemberID() const;

  protected:
    QVariantMap rowMap(const TMemberModel& member) const override;

  private:
    QSharedPointer<TMemberModel> m_tipMember;
};
