// The dialog the real dialog manager has on screen, read and answered as the
// user would: its title, message and button texts, and a click on a button
// by its text. Main thread.
#pragma once

#include <QLabel>
#include <QStringList>

#include "common/widgets/message_button.h"
#include "common/widgets/message_dialog.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"

namespace sorvel_test {

class ShownDialog {
  public:
    explicit ShownDialog(const sorvel::global::mgr::TDialogUIMgr& dialogs) : m_dialogs(dialogs) {}

    // Null while no dialog is visible.
    TMessageDialog* get() const {
        TMessageDialog* dialog = m_dialogs.shownDialog();
        return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
    }
    QString title() const {
        TMessageDialog* dialog = get();
        return dialog != nullptr ? dialog->title() : QString();
    }
    QString message() const {
        TMessageDialog* dialog = get();
        return dialog != nullptr ? dialog->message() : QString();
    }
    QStringList buttonTexts() const {
        QStringList texts;
        if (TMessageDialog* dialog = get()) {
            for (MessageButton* button : dialog->findChildren<MessageButton*>())
                texts << button->text();
        }
        return texts;
    }
    // The buttons' style weights in the same order (1 marks the highlighted one).
    QList<int> buttonWeights() const {
        QList<int> weights;
        if (TMessageDialog* dialog = get()) {
            for (MessageButton* button : dialog->findChildren<MessageButton*>())
                weights << button->property("button_weight").toInt();
        }
        return weights;
    }
    // The texts of the buttons drawn as dangerous (the "button_danger" property).
    QStringList dangerTexts() const {
        QStringList texts;
        if (TMessageDialog* dialog = get()) {
            for (MessageButton* button : dialog->findChildren<MessageButton*>()) {
                if (button->property("button_danger").toBool())
                    texts << button->text();
            }
        }
        return texts;
    }
    // False when no visible dialog has a button with that text.
    bool press(const QString& text) const {
        TMessageDialog* dialog = get();
        if (dialog == nullptr)
            return false;
        for (MessageButton* button : dialog->findChildren<MessageButton*>()) {
            if (button->text() == text) {
                button->click();
                return true;
            }
        }
        return false;
    }

  private:
    const sorvel::global::mgr::TDialogUIMgr& m_dialogs;
};

}  // namespace sorvel_test
