// The member list as the scripted user reads it, once asked to open it
// ("members"): the bottom toolbar's member button is clicked once it shows
// (not when the list already shows: that click would close it), then the
// open list's rows and caption are written as they appear:
//   member_panel 1|0        whether the list shows (on a change)
//   member_row <uid>        a row of that member (once each)
//   member_name <uid> <name>  the name the row shows (on a change)
//   member_caption <text>   the list's member count caption (on a change)
//   member_lock <button> | <tip>  the lock button's text and the tip of the
//                           icon beside the count (meeting rooms; once)
//   member_name_left <px>   how far in from the table's left edge the first
//                           row's name starts (once)
//   member_shot <file>      the member list window, saved then
//   member_pressed <1|0>    "member_press": the shown member button was
//                           clicked, whatever the list showed; whether it
//                           was checked before
// The picture is also kept as <role>_member_list_<language>.png where
// KIVO_SHOT_DIR names a folder.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QVariantMap>

#include "platform/widget_toolkit/kivo_tip_icon.h"
#include "sorvelbase/tests/support/kept_shots.h"

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"

namespace member_list_watch {

// The rows' member map, as the list's model gives it to its painters.
constexpr int kRowMapRole = Qt::UserRole + 1;

class MemberListSteps {
  public:
    MemberListSteps(ResultFile* out,
                    const QString& shots,
                    const QString& role,
                    const QString& language)
        : m_out(out),
          m_caption(out, "member_caption"),
          m_shots(shots),
          m_role(role),
          m_language(language) {}

    void open() {
        m_wanted = true;
        m_clicked = false;
    }

    void press() {
        m_wanted = true;
        m_clicked = true;
        auto* button = room_watch::findShown<QAbstractButton>("member");
        if (button == nullptr) {
            m_out->write(QStringLiteral("member_pressed none"));
            return;
        }
        m_out->write(QStringLiteral("member_pressed %1").arg(button->isChecked() ? 1 : 0));
        button->click();
    }

    void tick() {
        if (!m_wanted)
            return;
        // The share hides the list with the room window; it stays closed after.
        auto* shownTable = room_watch::findShown<QAbstractItemView>("member_list_tableview");
        if (shownTable != nullptr && !shownTable->isVisible())
            shownTable = nullptr;
        m_panel.set(shownTable != nullptr ? "1" : "0");
        if (!m_clicked) {
            if (shownTable != nullptr) {
                m_clicked = true;
            } else if (auto* button = room_watch::findShown<QAbstractButton>("member")) {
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
            const QVariantMap shown = model->index(row, 0).data(kRowMapRole).toMap();
            const QString id = shown.value("id").toString();
            if (!id.isEmpty() && !m_rows.contains(id)) {
                m_rows.insert(id);
                m_out->write("member_row " + id);
            }
            const QString name = shown.value("name").toString();
            if (!id.isEmpty() && m_names.value(id) != name) {
                m_names.insert(id, name);
                m_out->write(QStringLiteral("member_name %1 %2").arg(id, name));
            }
        }
        if (!m_measured && model->rowCount() > 0 && table->isVisible())
            measure(table);
        if (!m_lockRead)
            readLock();
    }

  private:
    // The first column, from the left, where the first row shows its light
    // text on the dark table; once the row painted.
    void measure(QAbstractItemView* table) {
        const QRect row = table->visualRect(table->model()->index(0, 0));
        const QImage picture = table->viewport()->grab(row).toImage();
        int left = -1;
        for (int x = 0; x < picture.width() && left < 0; ++x) {
            for (int y = picture.height() / 4; y < picture.height() * 3 / 4; ++y) {
                if (picture.pixelColor(x, y).lightness() > 140) {
                    left = x;
                    break;
                }
            }
        }
        if (left < 0)
            return;  // not painted yet
        m_measured = true;
        m_out->write(QStringLiteral("member_name_left %1").arg(left));
        QWidget* window = table->window();
        const QImage shot = window->grab().toImage();
        const QString file = QStringLiteral("%1/%2_member_list.png").arg(m_shots, m_role);
        shot.save(file);
        sorvel_test::keepShot(shot,
                              QStringLiteral("%1_member_list_%2.png").arg(m_role, m_language));
        m_out->write("member_shot " + file);
    }

    void readLock() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            auto* lock = window->findChild<QAbstractButton*>(QStringLiteral("lock_coference_btn"));
            auto* tip = window->findChild<KivoTipIcon*>();
            if (lock == nullptr || tip == nullptr || !lock->isVisible())
                continue;
            m_lockRead = true;
            m_out->write("member_lock " + lock->text() + " | " + tip->tipText());
            return;
        }
    }

    ResultFile* m_out;
    ChangeLine m_caption;
    ChangeLine m_panel{m_out, "member_panel"};
    QString m_shots;
    QString m_role;
    QString m_language;
    bool m_measured = false;
    bool m_lockRead = false;
    QSet<QString> m_rows;
    QHash<QString, QString> m_names;
    bool m_wanted = false;
    bool m_clicked = false;
};

}  // namespace member_list_watch
