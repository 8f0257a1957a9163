// The rows the open member list shows now, for a walker outside the process
// that searches it through the X server:
//   member_rows <uid>|<uid>...  "member_rows": the uids of the shown list's
//                               rows, top to bottom ("member_rows none"
//                               while no list shows, "member_rows -" for an
//                               empty one)
// Main thread.
#pragma once

#include <QAbstractItemView>
#include <QStringList>
#include <QVariantMap>

#include "e2e_driver/member_list_watch.h"
#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"

namespace member_rows_steps {

class MemberRowsSteps {
  public:
    explicit MemberRowsSteps(ResultFile* out) : m_out(out) {}

    bool handle(const QByteArray& command) {
        if (command != "member_rows")
            return false;
        auto* table = room_watch::findShown<QAbstractItemView>("member_list_tableview");
        QAbstractItemModel* model =
            table != nullptr && table->isVisible() ? table->model() : nullptr;
        if (model == nullptr) {
            m_out->write(QStringLiteral("member_rows none"));
            return true;
        }
        QStringList ids;
        for (int row = 0; row < model->rowCount(); ++row)
            ids << model->index(row, 0).data(member_list_watch::kRowMapRole).toMap().value("id")
                       .toString();
        m_out->write(QStringLiteral("member_rows ") +
                     (ids.isEmpty() ? QStringLiteral("-") : ids.join('|')));
        return true;
    }

  private:
    ResultFile* m_out;
};

}  // namespace member_rows_steps
