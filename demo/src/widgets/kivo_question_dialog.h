// A question of the demo over one of its windows: a message and two
// buttons, the cancel and then the confirm. It is a window of its own,
// owned by (transient for) the owner's window and modal to it, centred on
// it, and takes the keyboard when it opens, on its cancel. Escape, the
// cancel button and any other close answer "no"; only the confirm button,
// the default that Return presses, answers "yes". Each question is answered once, and the dialog deletes
// itself when it closes. Main thread.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

class KivoQuestionDialog : public QDialog {
    Q_OBJECT

  public:
    // Shows the question over `owner`'s window; `onConfirm` runs once the
    // user confirms (never when the owner went first). Null without an
    // owner.
    static KivoQuestionDialog* ask(QWidget* owner,
                                   const QString& message,
                                   const QString& cancelText,
                                   const QString& confirmText,
                                   std::function<void()> onConfirm);

    QString message() const;
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    KivoQuestionDialog(QWidget* owner,
                       const QString& message,
                       const QString& cancelText,
                       const QString& confirmText);

    QLabel* m_message = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_confirm = nullptr;
};
