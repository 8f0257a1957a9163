// The join window as a walker outside the process meets it through the X
// server (a student started with DEMO_E2E_JOIN_BY_HAND waits there instead
// of joining by itself):
//   login_places <JSON>  "login_places": {"id", "name", "type", "role",
//                        "join": [x, y, w, h] each, "window": X ID} of the
//                        room ID field, the nickname field, the class type
//                        and role drop-downs and the join button, in screen
//                        coordinates ("login_places none" while the window
//                        does not show)
//   login_texts <JSON>   "login_texts": {"id", "name", "type", "role"}: what
//                        the fields and drop-downs read, and "type_row",
//                        "role_id": the class type's row and the role picked
//   popup_rows <JSON>    "popup_rows": the rows of the drop-down list that
//                        shows, [text, x, y, w, h] each, in screen
//                        coordinates ("popup_rows none" while none shows)
// and "join_as <room ID> <type row> <role> <nickname>" fills the window as a
// person does (the fields, the class type's row, the role of that number
// in its drop-down) and clicks its join button ("join_as_clicked");
// "fill_as" with the same fields fills it and clicks nothing ("filled_as").
// Main thread.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include "e2e_driver/result_file.h"
#include "premeeting/kivo_pre_meeting_mgr.h"
#include "windows/kivo_login_dialog.h"

namespace join_window_steps {

inline QJsonArray screenRect(const QWidget* widget) {
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QJsonArray{at.x(), at.y(), widget->width(), widget->height()};
}

class JoinWindowSteps {
  public:
    JoinWindowSteps(KivoPreMeetingMgr* manager, ResultFile* out)
        : m_manager(manager), m_out(out) {}

    bool handle(const QByteArray& command) {
        if (command == "login_places")
            writePlaces();
        else if (command == "login_texts")
            writeTexts();
        else if (command == "popup_rows")
            writeRows();
        else if (command.startsWith("join_as "))
            joinAs(QString::fromUtf8(command.mid(8)).split(' '), true);
        else if (command.startsWith("fill_as "))
            joinAs(QString::fromUtf8(command.mid(8)).split(' '), false);
        else
            return false;
        return true;
    }

  private:
    KivoLoginDialog* shownDialog() const {
        KivoLoginDialog* dialog = m_manager->loginDialog();
        return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
    }

    void writePlaces() {
        KivoLoginDialog* dialog = shownDialog();
        auto* join = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("LoginBtn")) : nullptr;
        if (join == nullptr) {
            m_out->write(QStringLiteral("login_places none"));
            return;
        }
        const QJsonObject places{{"id", screenRect(dialog->roomIdEdit())},
                                 {"name", screenRect(dialog->nicknameEdit())},
                                 {"type", screenRect(dialog->roomTypeList())},
                                 {"role", screenRect(dialog->roleList())},
                                 {"join", screenRect(join)},
                                 {"window", QString::number(dialog->winId())}};
        m_out->write(QStringLiteral("login_places ") +
                     QString::fromUtf8(QJsonDocument(places).toJson(QJsonDocument::Compact)));
    }

    void writeTexts() {
        KivoLoginDialog* dialog = m_manager->loginDialog();
        if (dialog == nullptr) {
            m_out->write(QStringLiteral("login_texts none"));
            return;
        }
        const QJsonObject texts{{"id", dialog->roomIdEdit()->text()},
                                {"name", dialog->nicknameEdit()->text()},
                                {"type", dialog->roomTypeList()->currentText()},
                                {"role", dialog->roleList()->currentText()},
                                {"type_row", dialog->roomTypeList()->currentIndex()},
                                {"role_id", dialog->roleList()->currentData().toInt()}};
        m_out->write(QStringLiteral("login_texts ") +
                     QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact)));
    }

    void writeRows() {
        KivoLoginDialog* dialog = shownDialog();
        for (QComboBox* box : dialog ? QList<QComboBox*>{dialog->roomTypeList(),
                                                         dialog->roleList()}
                                     : QList<QComboBox*>()) {
            QAbstractItemView* view = box->view();
            if (view == nullptr || !view->isVisible())
                continue;
            QJsonArray rows;
            for (int row = 0; row < box->count(); ++row) {
                const QModelIndex index = view->model()->index(row, box->modelColumn());
                const QRect area = view->visualRect(index);
                const QPoint at = view->viewport()->mapToGlobal(area.topLeft());
                rows.append(QJsonArray{box->itemText(row), at.x(), at.y(), area.width(),
                                       area.height()});
            }
            m_out->write(QStringLiteral("popup_rows ") +
                         QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
            return;
        }
        m_out->write(QStringLiteral("popup_rows none"));
    }

    void joinAs(const QStringList& fields, bool click) {
        KivoLoginDialog* dialog = shownDialog();
        if (dialog == nullptr || fields.size() < 4)
            return;
        dialog->roomIdEdit()->setText(fields.at(0));
        dialog->nicknameEdit()->setText(fields.mid(3).join(' '));
        dialog->roomTypeList()->setCurrentIndex(fields.at(1).toInt());
        dialog->roleList()->setCurrentIndex(dialog->roleList()->findData(fields.at(2).toInt()));
        if (!click) {
            m_out->write(QStringLiteral("filled_as"));
            return;
        }
        m_out->write(QStringLiteral("join_as_clicked"));
        dialog->quickJoinButton()->click();
    }

    KivoPreMeetingMgr* m_manager;
    ResultFile* m_out;
};

}  // namespace join_window_steps
