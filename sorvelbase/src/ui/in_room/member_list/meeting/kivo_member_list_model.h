// The meeting room's member table (room types 1 and 3): the rows its list
// handler computed, in display order. Main thread.
#pragma once

#include "ui/in_room/member_list/kivo_member_rows_model.h"

class KivoMemberListModel : public KivoMemberRowsModel {
    Q_OBJECT
  public:
    explicit KivoMemberListModel(QObject* parent = nullptr);

    // A model reset around the replacement.
    void updateMemberList(QVector<QSharedPointer<TMemberModel>> members);

  protected:
    QVariantMap rowMap(const TMemberModel& member) const override;
};
