// The teacher's controls of a class as the scripted user works them, through
// the room window's real widgets, and what each member sees of them:
//   "member_menu <uid> <key>"  hovers the member's row in the open member
//       list, opens its menu from the row's more button and picks the entry
//       whose text is the in-room text of <key> (filled with the member's
//       name): "meeting_remove" (then confirms the dialog),
//       "member_list_set_assis_host_p", "member_list_unset_assis_host_p";
//       writes "member_menu <uid> <entry>|<entry>..." (what the menu offered)
//       and "member_picked <key>", or "member_missing <key>"; a menu that
//       closed before it was read (a refresh of the list closes it, so does a
//       new window of the program) is opened again as a person does, with
//       "member_menu_gone <uid>"
//   "close_next_menu"  closes the next menu "member_menu" opens, before it
//       is read, as such an event does ("menu_closed_aside")
//   "member_button <uid> <object name>"  hovers the member's row and clicks
//       the hover bar's button of that name ("hover_view_microphone_btn"),
//       writing "member_button_clicked <uid> <its text>"
//   "lock"   clicks the member list's lock button
//   "end_room"  the quit button, then the dialog's end-for-all button
//       ("end_clicked")
//   "record"   the bottom toolbar's record tool ("record_clicked")
//   "confirm"  the confirm button of the dialog that shows ("confirmed")
// Lines written on a change:
//   member_role <uid> <role>  a row's role in the open member list
//   lock_button lock|unlock|hidden  what the member list's lock button offers
//   room_window 1|0           whether a room window shows
//   record_view 1|0           whether the room's recording timer shows
//   tip <key>                 a tip the demo shows over its windows, by the
//                             key of its text (the text for another)
//   tips_clear 1|0 <what>     whether the tips that show keep off each other
//                             and off the texts and buttons of their windows'
//                             title rows (else what one lies over)
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>

#include <utility>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "wordings/kivo_wordings.h"

namespace class_control_steps {

// The demo windows' title row: their top bars are 52 pixels high.
constexpr int kTitleRowHeight = 52;

constexpr int kRowMapRole = Qt::UserRole + 1;

using room_watch::roomText;
using room_watch::shownMenu;

class ClassControlSteps {
  public:
    explicit ClassControlSteps(ResultFile* out)
        : m_out(out),
          m_lock(out, "lock_button"),
          m_window(out, "room_window"),
          m_tipsClear(out, "tips_clear"),
          m_recordView(out, "record_view") {}

    // Takes one of the commands above; false for any other.
    bool handle(const QByteArray& command) {
        const QList<QByteArray> parts = command.split(' ');
        if (parts.value(0) == "member_menu" && parts.size() == 3) {
            m_menuUid = QString::fromUtf8(parts.at(1));
            m_menuKey = QString::fromUtf8(parts.at(2));
            m_menuStep = 0;
        } else if (parts.value(0) == "member_button" && parts.size() == 3) {
            m_buttonUid = QString::fromUtf8(parts.at(1));
            m_buttonName = QString::fromUtf8(parts.at(2));
        } else if (command == "close_next_menu") {
            m_closeNextMenu = true;
        } else if (command == "lock") {
            m_lockWanted = true;
        } else if (command == "end_room") {
            m_endStep = 1;
        } else if (command == "record") {
            m_recordWanted = true;
        } else if (command == "confirm") {
            m_confirmWanted = true;
        } else {
            return false;
        }
        return true;
    }

    void tick() {
        watch();
        if (!m_menuKey.isEmpty())
            menuStep();
        if (m_closeNextMenu && m_menuStep == 2 && !m_openedMenu.isNull()) {
            m_openedMenu->close();
            m_closeNextMenu = false;
            m_out->write("menu_closed_aside");
        }
        if (!m_buttonName.isEmpty())
            hoverButtonStep();
        if (m_lockWanted) {
            if (auto* button = room_watch::findShown<QAbstractButton>("lock_coference_btn")) {
                if (button->isVisible()) {
                    button->click();
                    m_lockWanted = false;
                }
            }
        }
        endStep();
        if (m_recordWanted) {
            if (auto* record = room_watch::findShown<QAbstractButton>("record")) {
                record->click();
                m_recordWanted = false;
                m_out->write("record_clicked");
            }
        }
        if (m_confirmWanted) {
            if (QAbstractButton* button = room_watch::shownButtonWithText(roomText("confirm"))) {
                button->click();
                m_confirmWanted = false;
                m_out->write("confirmed");
            }
        }
    }

  private:
    void watch() {
        m_tips.removeAll(nullptr);
        m_window.set(room_watch::findShown("quit_room_btn") ? "1" : "0");
        if (room_watch::findShown("quit_room_btn") != nullptr) {
            QWidget* timer = room_watch::findShown("record_view");
            m_recordView.set(timer != nullptr && timer->isVisible() ? "1" : "0");
        }
        auto* lock = room_watch::findShown<QAbstractButton>("lock_coference_btn");
        if (auto* table = room_watch::findShown<QAbstractItemView>("member_list_tableview")) {
            m_lock.set(lockState(lock));
            QAbstractItemModel* model = table->model();
            for (int row = 0; model && row < model->rowCount(); ++row) {
                const QVariantMap map = model->index(row, 0).data(kRowMapRole).toMap();
                const QString id = map.value("id").toString();
                const QString role = map.value("role").toString();
                if (!id.isEmpty() && m_roles.value(id) != role) {
                    m_roles.insert(id, role);
                    m_out->write(QStringLiteral("member_role %1 %2").arg(id, role));
                }
            }
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->objectName() != QLatin1String("SvTipItem"))
                continue;
            if (m_tips.contains(window))
                continue;
            m_tips.append(window);
            for (QLabel* label : window->findChildren<QLabel*>())
                m_out->write("tip " + tipKey(label->text()));
        }
        const QString over = tipOverlap();
        m_tipsClear.set(over.isEmpty() ? QStringLiteral("1") : "0 " + over);
    }

    // What a shown tip lies over: another tip ("tip"), or a shown text or
    // button of the title row of the window under it (its object name and
    // text); empty for nothing.
    static QString tipOverlap() {
        QList<QWidget*> tips;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->objectName() == QLatin1String("SvTipItem"))
                tips << window;
        }
        for (QWidget* tip : tips) {
            const QRect area = tip->frameGeometry();
            for (QWidget* other : tips) {
                if (other != tip && other->frameGeometry().intersects(area))
                    return QStringLiteral("tip");
            }
            QWidget* under = tip->parentWidget() ? tip->parentWidget()->window() : nullptr;
            if (under == nullptr || !under->isVisible())
                continue;
            for (QWidget* widget : under->findChildren<QWidget*>()) {
                auto* label = qobject_cast<QLabel*>(widget);
                auto* button = qobject_cast<QAbstractButton*>(widget);
                const bool shows = (label && !label->text().isEmpty()) ||
                                   (button && (!button->text().isEmpty() || !button->icon().isNull()));
                // The title row's own texts and buttons: a tip floats over
                // the content below it as over a picture.
                if (!shows || !widget->isVisible() || widget->window() != under ||
                    widget->mapTo(under, QPoint(0, 0)).y() >= kTitleRowHeight)
                    continue;
                const QRect place(widget->mapToGlobal(QPoint(0, 0)), widget->size());
                if (place.intersects(area))
                    return widget->objectName() + ':' +
                           (label ? label->text() : button->text());
            }
        }
        return QString();
    }

    // Brings the hover bar over the row of `uid`; its row map, or an empty
    // map while the row is not listed.
    static QVariantMap hoverRow(const QString& uid) {
        auto* table = room_watch::findShown<QAbstractItemView>("member_list_tableview");
        QAbstractItemModel* model = table ? table->model() : nullptr;
        for (int row = 0; model != nullptr && row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const QVariantMap map = index.data(kRowMapRole).toMap();
            if (map.value("id").toString() != uid)
                continue;
            // Off the rows first: a hover of the row it already marks
            // changes nothing. The bar goes again when the pointer is
            // found elsewhere: its button is clicked at once.
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(table, &leave);
            QMouseEvent move(QEvent::MouseMove, table->visualRect(index).center(), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(table->viewport(), &move);
            return map;
        }
        return {};
    }

    void hoverButtonStep() {
        if (hoverRow(m_buttonUid).isEmpty())
            return;
        auto* button = room_watch::findShown<QAbstractButton>(m_buttonName);
        if (button == nullptr || !button->isVisible())
            return;
        const QString text = button->text();
        button->click();
        m_out->write(QStringLiteral("member_button_clicked %1 %2").arg(m_buttonUid, text));
        m_buttonName.clear();
    }

    // Hover the row, open its menu, pick the entry, confirm a removal.
    void menuStep() {
        auto* table = room_watch::findShown<QAbstractItemView>("member_list_tableview");
        QAbstractItemModel* model = table ? table->model() : nullptr;
        if (model == nullptr)
            return;
        if (m_menuStep == 0) {
            const QVariantMap map = hoverRow(m_menuUid);
            if (map.isEmpty())
                return;
            m_menuName = map.value("name").toString();
            auto* more = room_watch::findShown<QAbstractButton>("hover_view_more_btn");
            if (more != nullptr && more->isVisible()) {
                more->click();
                m_openedMenu = shownMenu();
                m_menuOpened = !m_openedMenu.isNull();
                m_menuStep = 2;
            }
            return;
        }
        if (m_menuStep == 2) {
            QMenu* menu = shownMenu();
            if (menu == nullptr) {
                // It showed and is gone unread: the more button again.
                if (m_menuOpened) {
                    m_out->write("member_menu_gone " + m_menuUid);
                    m_menuStep = 0;
                }
                return;
            }
            QStringList offered;
            QAction* wanted = nullptr;
            const QString text = entryText(m_menuKey, m_menuName);
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                offered << action->text();
                if (action->text() == text)
                    wanted = action;
            }
            m_out->write(QStringLiteral("member_menu %1 %2").arg(m_menuUid, offered.join('|')));
            if (wanted == nullptr) {
                menu->close();
                m_out->write("member_missing " + m_menuKey);
                m_menuKey.clear();
                return;
            }
            wanted->trigger();
            menu->close();
            m_out->write("member_picked " + m_menuKey);
            m_menuStep = m_menuKey == QLatin1String("meeting_remove") ? 3 : 4;
            if (m_menuStep == 4)
                m_menuKey.clear();
            return;
        }
        if (QAbstractButton* confirm = room_watch::shownButtonWithText(roomText("confirm"))) {
            confirm->click();
            m_out->write("member_confirmed");
            m_menuKey.clear();
        }
    }

    void endStep() {
        if (m_endStep == 1) {
            if (auto* quit = room_watch::findShown<QAbstractButton>("quit_room_btn")) {
                quit->click();
                m_endStep = 2;
            }
        } else if (m_endStep == 2) {
            if (QAbstractButton* end =
                    room_watch::shownButtonWithText(roomText("after_the_end_of_title"))) {
                end->click();
                m_endStep = 0;
                m_out->write("end_clicked");
            }
        }
    }

    static QString lockState(const QAbstractButton* lock) {
        if (lock == nullptr || !lock->isVisible())
            return QStringLiteral("hidden");
        if (lock->text() == roomText("unlock_conference"))
            return QStringLiteral("unlock");
        return lock->text() == roomText("lock_conference") ? QStringLiteral("lock") : lock->text();
    }

    // The demo's key of a tip's text; the text itself for any other.
    static QString tipKey(const QString& text) {
        using kivo_halla_demo::KivoWordings;
        const std::pair<const QString*, const char*> known[] = {
            {&KivoWordings::m_room_kickout, "room_kickout"},
            {&KivoWordings::m_room_ended, "room_ended"},
            {&KivoWordings::m_room_join_failed, "room_join_failed"},
            {&KivoWordings::m_room_join_locked, "room_join_locked"},
            {&KivoWordings::m_room_join_network_failed, "room_join_network_failed"},
            {&KivoWordings::m_room_join_teacher_taken, "room_join_teacher_taken"}};
        for (const auto& entry : known) {
            if (text == *entry.first)
                return QString::fromLatin1(entry.second);
        }
        return text;
    }

    static QString entryText(const QString& key, const QString& name) {
        const QString text = roomText(key.toUtf8().constData());
        return key.endsWith(QLatin1String("_p")) ? text.arg(name) : text;
    }

    ResultFile* m_out;
    ChangeLine m_lock;
    ChangeLine m_window;
    ChangeLine m_tipsClear;
    ChangeLine m_recordView;
    QHash<QString, QString> m_roles;
    QList<QPointer<QWidget>> m_tips;
    QString m_menuUid;
    QString m_buttonUid;
    QString m_buttonName;
    QString m_menuKey;
    QString m_menuName;
    int m_menuStep = 0;
    // The menu the more button showed, and whether it showed one.
    QPointer<QMenu> m_openedMenu;
    bool m_menuOpened = false;
    bool m_closeNextMenu = false;
    bool m_lockWanted = false;
    int m_endStep = 0;
    bool m_recordWanted = false;
    bool m_confirmWanted = false;
};

}  // namespace class_control_steps
