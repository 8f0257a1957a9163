// The scripted user's answer to a question a step of its own asked: the
// button of the shown room dialog that asks it. Another dialog may show
// first (a notice the room put up, with the same 确定), and the question then
// waits behind it; a person answers the question they asked, not whatever
// shows. Main thread.
#pragma once

#include <QApplication>
#include <QString>

#include "common/widgets/message_button.h"
#include "common/widgets/message_dialog.h"

namespace dialog_questions {

// The button reading `button` of a shown dialog whose message begins with
// `asking`, or null; `question` gets that message.
inline MessageButton* answer(const QString& asking, const QString& button,
                             QString* question = nullptr) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<TMessageDialog*>(top);
        if (dialog == nullptr || !dialog->isVisible() || !dialog->message().startsWith(asking))
            continue;
        for (MessageButton* found : dialog->findChildren<MessageButton*>()) {
            if (found->text() != button || !found->isVisible())
                continue;
            if (question != nullptr)
                *question = dialog->message();
            return found;
        }
    }
    return nullptr;
}

// The message of a shown dialog that does not ask `asking` (the one the
// question waits behind), or empty.
inline QString shownInstead(const QString& asking) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<TMessageDialog*>(top);
        if (dialog != nullptr && dialog->isVisible() && !dialog->message().startsWith(asking))
            return dialog->message();
    }
    return QString();
}

}  // namespace dialog_questions
