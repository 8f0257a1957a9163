// A press outside one of the canvas tool bar's pop-ups closes it, as a
// pop-up does, and then reaches what it was aimed at: picked with the pen or
// the text tool, whose options open in a pop-up, the board takes its first
// press at once. Some window systems hand such a press on by themselves and
// others (X11) drop it, so the pop-up never has Qt replay it and this hands
// it on everywhere alike. Keys typed at once after that press may still
// come to the closed pop-up (it held the keyboard until the press was
// handled): they go on to the window the press went to. The double click
// the window system makes of that press (soon after the one that opened the
// pop-up) is dropped. Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

class QMouseEvent;
class QWidget;

namespace sorvel::inroom::ui {

class TPopupPressThrough : public QObject {
    Q_OBJECT
  public:
    // Watches `popup`, a Qt::Popup window, as a child of it. A press on
    // `opener` (the button that toggles it), when given, only closes it.
    static void install(QWidget* popup, QWidget* opener = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TPopupPressThrough(QWidget* popup, QWidget* opener);
    bool handOnPress(const QMouseEvent* press);

    QWidget* m_popup;
    QPointer<QWidget> m_opener;
    // The window that took the last press handed on.
    QPointer<QWindow> m_pressedWindow;
};

}  // namespace sorvel::inroom::ui
