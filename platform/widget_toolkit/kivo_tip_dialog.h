// A small tip dialog: an optional head line, a text and a row of buttons.
// A click calls the registered function with the button's index and text,
// then closes the dialog, which deletes itself when closed (closed() comes
// first); of two buttons or more the first is the cancel, which Escape
// clicks. It centres itself on its screen (the primary one unless set)
// each time it is shown, and is titled by its head line, else its text. A
// frameless top-level window; main thread only.
#pragma once

#include <functional>

#include <QList>
#include <QPointer>
#include <QStringList>

#include "platform/widget_toolkit/kivo_window.h"

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QScreen;
class QVBoxLayout;

class KivoTipDialog : public KivoWindow {
    Q_OBJECT
  public:
    using ButtonClickFunc = std::function<void(int index, const QString& text)>;

    explicit KivoTipDialog(const QString& name, QWidget* parent = nullptr);
    ~KivoTipDialog() override;

    void setText(const QString& text);
    QString text() const;
    // An empty head text shows no head line.
    void setHeadText(const QString& text);
    // One button per entry, left to right; replaces the earlier buttons.
    void setButtonList(const QStringList& buttons);
    QStringList buttonList() const { return m_buttonTexts; }
    QAbstractButton* button(int index) const;
    // Checked: the last button is drawn as the action the dialog asks for,
    // and Return presses it.
    void setIsChecked(bool checked);
    bool isChecked() const { return m_checked; }
    // Null means the primary screen.
    void setScreen(QScreen* screen);
    QScreen* screen() const;
    // Lays the dialog out; each entry of `detailLines` adds one line of
    // small text under the text (its parts joined by spaces).
    void init(const QList<QStringList>& detailLines);
    void registerButtonClickFunc(ButtonClickFunc func) { m_clickFunc = std::move(func); }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void onButtonClicked(int index);
    void updateTitle();
    void markDefaultButton();

    QLabel* m_headLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QVBoxLayout* m_detailLayout = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    QList<QAbstractButton*> m_buttons;
    QStringList m_buttonTexts;
    QPointer<QScreen> m_screen;
    ButtonClickFunc m_clickFunc;
    bool m_checked = false;
};
