// The scripted user's answer to a question a step of its own asked: the
// button of the shown room dialog that asks it. Another dialog may show
// first (a notice the room put up, with the same 确定), and the question then
// waits behind it; a person answers the question they asked, not whatever
// shows. Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QString>

#include "common/widgets/message_dialog.h"
#include "platform/widget_toolkit/kivo_tip_dialog.h"

namespace dialog_questions {

// What a shown room dialog asks (a message dialog's message, a tip dialog's
// text); null for any other window.
inline QString asked(QWidget* top) {
    if (!top->isVisible())
        return QString();
    if (auto* dialog = qobject_cast<TMessageDialog*>(top))
        return dialog->message();
    if (auto* dialog = qobject_cast<KivoTipDialog*>(top))
        return dialog->text();
    return QString();
}

// The button reading `button` of a shown dialog whose question begins with
// `asking`, or null; `question` gets that question.
inline QAbstractButton* answer(const QString& asking, const QString& button,
                               QString* question = nullptr) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const QString shown = asked(top);
        if (shown.isNull() || !shown.startsWith(asking))
            continue;
        for (QAbstractButton* found : top->findChildren<QAbstractButton*>()) {
            if (found->text() != button || !found->isVisible())
                continue;
            if (question != nullptr)
                *question = shown;
            return found;
        }
    }
    return nullptr;
}

// The question of a shown dialog that does not ask `asking` (the one the
// question waits behind), or empty.
inline QString shownInstead(const QString& asking) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const QString shown = asked(top);
        if (!shown.isNull() && !shown.startsWith(asking))
            return shown;
    }
    return QString();
}

}  // namespace dialog_questions
