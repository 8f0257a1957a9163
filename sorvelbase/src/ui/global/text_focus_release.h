// TextFocusRelease: a press on a part of `window` that takes no keyboard
// focus of its own (a video tile, the room's background) takes the keyboard
// out of a text box of that window, to the window itself: the window's
// letter shortcuts work again, as a person expects once they click away
// from what they typed in. A press within an area kept with keepWithin()
// (the bar that holds the send box, with its own buttons) leaves the focus
// where it is; a widget that takes focus from a click has it from the
// toolkit before this looks. Owned by the window. Main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

class TextFocusRelease : public QObject {
    Q_OBJECT

  public:
    explicit TextFocusRelease(QWidget* window);

    void keepWithin(QWidget* area);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool kept(const QWidget* pressed) const;

    QWidget* m_window;
    QList<QPointer<QWidget>> m_kept;
};
