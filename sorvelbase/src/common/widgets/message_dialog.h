// The room's message dialog: a title, a message, an optional list of check-box
// options and a centred row of buttons that may count down. A click emits
// buttonClicked (with the current option) and then closes the dialog; a
// count-down that runs out emits countdownTimeout and closes it without
// buttonClicked. A top-level window; callers usually set delete-on-close.
// Escape presses the cancel button (the one of weight 0 beside weightier
// ones); a dialog with no such button ignores the key. Return presses the
// first of the weightiest buttons, or a button alone. Main thread only.
#pragma once

#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QString>

#include "platform/widget_toolkit/kivo_window.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TLabel;

class TMessageDialog : public KivoWindow {
    Q_OBJECT
  public:
    struct ButtonInfo {
        int id = 0;      // handed back on click (for example 0 cancel, 1 confirm)
        int weight = 0;  // style weight, the button's "button_weight" property
        QString text;
        QString name;       // the tool button's object name
        int countdown = 0;  // seconds; below 1 means no count-down
        bool danger = false;  // the "button_danger" property: drawn in red
    };
    struct SelectOption {
        int id = 0;
        bool selected = false;
        QString text;
    };

    TMessageDialog();
    explicit TMessageDialog(const QList<ButtonInfo>& buttons);
    TMessageDialog(const QString& title, const QString& message, const QList<ButtonInfo>& buttons);
    ~TMessageDialog() override;

    void setStayOnTop(bool stayOnTop);
    // Makes the dialog a dialog of `window`'s top-level window
    // (kivo_owned_dialog.h): transient for it and modal to it, so that the
    // window takes no input and no focus until the dialog is answered. Call
    // before showing; the dialog stays a window of its own and is deleted
    // with the window at the latest.
    void holdOwnerWindow(QWidget* window);
    // An empty title collapses the title area.
    void setTitle(const QString& title);
    // The name in the window manager's list; empty: the title, else the
    // notice's, never the program's.
    void setWindowName(const QString& name);
    // The two characters backslash and n become a line break; a message wider
    // than 300 pixels wraps.
    void setMessage(const QString& message);
    // The message as set, with its own line breaks but none the dialog
    // added to wrap it.
    // As set, before it was broken into lines to fit.
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    // Both replace (and delete) the widgets of an earlier call.
    void setButtons(const QList<ButtonInfo>& buttons);
    // The last selected option becomes the current one.
    void setOptions(const QList<SelectOption>& options);

    // Moves to `globalPos`, then shows; a dialog window takes the focus.
    void show(const QPoint& globalPos);
    using KivoWindow::show;

  signals:
    void buttonClicked(const TMessageDialog::ButtonInfo& button,
                       const TMessageDialog::SelectOption& option);
    void countdownTimeout();

  protected:
    bool focusNextPrevChild(bool next) override;

  private:
    void takeOutWidgets(QLayout* layout);
    void fitToRows();
    void updateWindowTitle();

    QHBoxLayout* m_buttonLayout = nullptr;
    QWidget* m_optionHolder = nullptr;
    QVBoxLayout* m_optionLayout = nullptr;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_titleHolder = nullptr;
    TLabel* m_messageLabel = nullptr;
    SelectOption m_currentOption;
    QString m_message;
    QString m_title;
    QString m_windowName;
};

Q_DECLARE_METATYPE(TMessageDialog::ButtonInfo)
Q_DECLARE_METATYPE(TMessageDialog::SelectOption)
