// The member list as the scripted user reads it, once asked to open it
// ("members"): the bottom toolbar's member button is clicked once it shows,
// then the open list's rows and caption are written as they appear:
//   member_row <uid>        a row of that member (once each)
//   member_caption <text>   the list's member count caption (on a change)
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>
#include <QSet>
#include <QVariantMap>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"

namespace member_list_watch {

// The rows' member map, as the list's model gives it to its painters.
constexpr int kRowMapRole = Qt::UserRole + 1;

class MemberListSteps {
  public:
    explicit MemberListSteps(ResultFile* out) : m_out(out), m_caption(out, "member_caption") {}

    void open() { m_wanted = true; }

    void tick() {
        if (!m_wanted)
            return;
        if (!m_clicked) {
            if (auto* button = room_watch::findShown<QAbstractButton>("member")) {
                button->click();
                m_clicked = true;
            }
            return;
        }
        if (auto* label = room_watch::findShown<QLabel>("member_count_label"))
            m_caption.set(label->text());
        auto* table = room_watch::findShown<QAbstractItemView>("member_list_tableview");
        QAbstractItemModel* model = table != nullptr ? table->model() : nullptr;
        if (model == nullptr)
            return;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString id =
                model->index(row, 0).data(kRowMapRole).toMap().value("id").toString();
            if (!id.isEmpty() && !m_rows.contains(id)) {
                m_rows.insert(id);
                m_out->write("member_row " + id);
            }
        }
    }

  private:
    ResultFile* m_out;
    ChangeLine m_caption;
    QSet<QString> m_rows;
    bool m_wanted = false;
    bool m_clicked = false;
};

}  // namespace member_list_watch
