// ChatSendBoxFace: the docked send box drawn natively over its page's view
// until the page has loaded, so that a room whose chat nobody touches starts
// no browser. It looks like the page's idle row (arrow with the new-line
// dot, input with its placeholder, options, send) and works like it: a text
// sent or a button pressed before the page is up is not lost, Return
// empties the input at once for the line it sends, and a line the chat
// refused comes back once the input is empty and the keys paused. The first
// pointer, press, key or user-given focus on it asks for the page. It covers its parent,
// whose size it follows. Main thread.
#pragma once

#include <QEvent>
#include <QString>
#include <QStringList>
#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QToolButton;

class ChatSendBoxFace : public QWidget {
    Q_OBJECT

  public:
    explicit ChatSendBoxFace(QWidget* parent);

    void setArrowUp(bool up);
    void setNewFlagShown(bool shown);
    void setInputState(bool enabled, const QString& placeholder);

    bool isArrowUp() const { return m_arrowUp; }
    bool isNewFlagShown() const { return m_newFlag; }
    // Typed and not sent yet.
    QString draft() const;
    // The input holds its window's focus (the keys go there while the
    // window is active).
    bool inputHasFocus() const;
    QLineEdit* input() const { return m_input; }
    // The least width of the box at which `hint` still reads whole in the
    // input (as placeholder, or typed with the cursor after it), its buttons
    // beside it at their own size.
    int leastWidthShowing(const QString& hint) const;
    // A line the face sent and the chat refused: it comes back to the input
    // once that is empty and the keys paused, one line at a time, oldest
    // first, so that nothing typed since is joined to it. Text typed into a
    // line given back before it was touched starts a new line, and the line
    // waits again; a deletion or a move first makes it the user's to edit.
    void giveBack(const QString& text);
    // Something typed, or a refused line still to come back.
    bool holdsLines() const;

  signals:
    // Once, at the first pointer, press, key or focus given by the user.
    void wanted();
    void textSent(const QString& text);
    void arrowClicked();
    void menuClicked();
    // The input became empty (sent or cleared) with no refused line to
    // come back: the face holds nothing.
    void draftEmptied();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    static bool showsInterest(const QEvent* event);
    void send();
    void giveBackWhenFree();
    // A key in the input while it holds a line given back untouched.
    void onKeyOverGivenBack(const QKeyEvent* key);

    QToolButton* m_arrow;
    QLineEdit* m_input;
    QToolButton* m_menu;
    QPushButton* m_send;
    // The new-line dot at the arrow's top right.
    QWidget* m_flag;
    bool m_arrowUp = false;
    bool m_newFlag = false;
    bool m_wanted = false;
    QStringList m_refused;
    // The line given back, while the input holds it untouched.
    QString m_givenBack;
};
