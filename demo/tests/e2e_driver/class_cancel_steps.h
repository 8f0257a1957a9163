// The teacher's cancel of a class from the class list, as a person does it:
//   "cancel_class"           once the list shows, idle, clicks the delete
//                            button of its first row ("cancel_clicked <id>")
//   "cancel_answer confirm"  clicks the confirm button of the question shown
//   "cancel_answer escape"   presses Escape, through the window system, in
//                            the window that has the keyboard
//                            ("cancel_answered <how>" once done)
// and the lines of the question, on a change:
//   cancel_question_shown 1|0          whether a question shows
//   cancel_question <text>             what it asks
//   cancel_question_owner <name>       the object name of its owner window
//   cancel_question_modal 1|0          whether it holds its owner window
//   cancel_question_focus <name>       the object name of the widget with
//                                      the keyboard while it shows
//   cancel_question_buttons <a>|<b>    its buttons' texts, left to right
// Main thread.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "e2e_driver/result_file.h"
#include "premeeting/kivo_pre_meeting_mgr.h"
#include "widgets/kivo_question_dialog.h"
#include "widgets/kivo_spinner.h"
#include "windows/kivo_meeting_list.h"

namespace class_cancel_steps {

class ClassCancelSteps {
  public:
    ClassCancelSteps(KivoPreMeetingMgr* manager, ResultFile* out)
        : m_manager(manager),
          m_out(out),
          m_shown(out, "cancel_question_shown"),
          m_question(out, "cancel_question"),
          m_owner(out, "cancel_question_owner"),
          m_modal(out, "cancel_question_modal"),
          m_focus(out, "cancel_question_focus"),
          m_buttons(out, "cancel_question_buttons") {}

    // Takes one of the commands above; false for any other.
    bool handle(const QByteArray& command) {
        if (command == "cancel_class")
            m_cancel = true;
        else if (command == "cancel_answer confirm" || command == "cancel_answer escape")
            m_answer = QString::fromUtf8(command.mid(14));
        else
            return false;
        return true;
    }

    void tick() {
        KivoArrangeMeetingWidget* list = m_manager->meetingList();
        KivoQuestionDialog* question = shownQuestion(list);
        m_shown.set(question != nullptr ? "1" : "0");
        if (question != nullptr) {
            m_question.set(question->message());
            m_owner.set(question->parentWidget()->objectName());
            m_modal.set(question->windowModality() == Qt::WindowModal ? "1" : "0");
            QWidget* focus = QApplication::focusWidget();
            m_focus.set(focus != nullptr ? focus->objectName() : QStringLiteral("none"));
            m_buttons.set(question->cancelButton()->text() + '|' +
                          question->confirmButton()->text());
        }
        if (m_cancel && list != nullptr && list->isVisible() && idle() &&
            list->listWidget()->count() > 0) {
            auto* row = qobject_cast<KivoMeetingListItem*>(
                list->listWidget()->itemWidget(list->listWidget()->item(0)));
            m_out->write("cancel_clicked " + row->detailInfo().meetingNumber);
            row->findChild<QPushButton*>(QStringLiteral("globalSettingCloseBtn"))->click();
            m_cancel = false;
        }
        if (!m_answer.isEmpty() && question != nullptr) {
            if (m_answer == QLatin1String("confirm"))
                question->confirmButton()->click();
            else
                pressEscape();
            m_out->write("cancel_answered " + m_answer);
            m_answer.clear();
        }
    }

  private:
    // Each to the window that has the keyboard then, as the window system
    // sends them: the press closes the question, so the release goes
    // elsewhere.
    static void pressEscape() {
        if (QWindow* keyboard = QGuiApplication::focusWindow())
            QTest::keyPress(keyboard, Qt::Key_Escape);
        if (QWindow* keyboard = QGuiApplication::focusWindow())
            QTest::keyRelease(keyboard, Qt::Key_Escape);
    }
    bool idle() const {
        return m_manager->spinner() == nullptr || !m_manager->spinner()->isSpinning();
    }
    static KivoQuestionDialog* shownQuestion(KivoArrangeMeetingWidget* list) {
        if (list == nullptr)
            return nullptr;
        for (KivoQuestionDialog* question : list->findChildren<KivoQuestionDialog*>()) {
            if (question->isVisible())
                return question;
        }
        return nullptr;
    }

    KivoPreMeetingMgr* m_manager;
    ResultFile* m_out;
    ChangeLine m_shown;
    ChangeLine m_question;
    ChangeLine m_owner;
    ChangeLine m_modal;
    ChangeLine m_focus;
    ChangeLine m_buttons;
    bool m_cancel = false;
    QString m_answer;
};

}  // namespace class_cancel_steps
