// The bar laid over a hovered member row: the member's name and up to three
// buttons (share permission, microphone, more). Both room kinds build and
// fill it alike and differ in one row condition for the permission and
// microphone buttons and in which buttons take from the name's width. The
// bar acts on nothing itself: the member-list
// managers connect to its buttons and signals and read currentIndex().
//
// It is a frameless float owned by the table view's window
// (kivo_owned_float: it takes no pointer grab, so a press elsewhere goes
// where it was made, and another program's window raised over the list goes
// over it too), hidden until its list widget shows it, and hides itself once
// the pointer is outside it or has left it (also when another window came
// over it), checked every 200 ms, unless a pop-up menu holds the pointer; or
// once its window (which shares the list's activation) is deactivated, or
// the list under it moves or changes size (a row's place on the screen goes
// with it). Main thread.
#pragma once

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class KivoToolButton;
class QLineEdit;

class KivoMemberHoverBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHideCheckMs = 200;
    // What the name and the buttons share of the bar's width.
    static constexpr int kContentWidth = 336;
    static constexpr int kButtonPadding = 24;
    static constexpr int kButtonGap = 8;

    ~KivoMemberHoverBar() override;

    // Stores both, then updateView(); an empty map leaves the bar as it was.
    void updateUserData(QVariantMap data, QModelIndex index);
    // Texts, widths and visibility from the stored map. A local attendee
    // never sees the permission and microphone buttons; nobody sees them on
    // a waiting member's row; the permission one is for attendees only.
    void updateView();

    QVariantMap userData() const { return m_userData; }
    QModelIndex currentIndex() const { return m_currentIndex; }
    KivoToolButton* permissionBtn() const { return m_permissionButton; }
    KivoToolButton* microphoneBtn() const { return m_microphoneButton; }
    KivoToolButton* moreBtn() const { return m_moreButton; }
    QLineEdit* nameEdit() const { return m_nameEdit; }

    // How many hide checks ran; a test waits for one more to know a check
    // passed without hiding.
    int hideChecks() const { return m_hideChecks; }

    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    // The wheel's direction: 1 turned away from the user (towards the top
    // of the list), -1 towards the user.
    void wheelRequest(int direction);
    void menuRequest();
    void mouseLeave();

  protected:
    explicit KivoMemberHoverBar(QWidget* parent);
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // The room kind's further condition for the permission and microphone
    // buttons on this row.
    virtual bool controlsAllowedOn(const QVariantMap& row) const = 0;
    // Sets the more button's visibility (or leaves it) and answers the
    // width the visible buttons take from the name, gaps included.
    virtual int placeMoreAndMeasureButtons() = 0;

    // What a visible button takes of the name's width; 0 when hidden.
    static int spanOf(const KivoToolButton* button);

  private:
    // The local user's role, read afresh; an attendee's when it is unknown.
    static int localRole();
    static bool menuHoldsPointer();
    bool activationLeftTheList() const;
    // Sets the three captions and fixes each button to its caption's width
    // plus padding. The captions are short words: the name is beside them
    // in the bar, and the worded forms that carry it (too wide for three
    // buttons in the bar) are the buttons' tooltips.
    void setCaptions(bool permissionOn, bool microphoneOn);
    // Fixes the name field to `width` and shows the name with its role, the
    // name cut to it; a cut name has the whole caption as tool tip.
    void setNameWidth(int width);
    // The widgets from its table up to the table's window: a move or a new
    // size of any of them moves the hovered row.
    void watchRowPlace();
    void unwatchRowPlace();

    QLineEdit* m_nameEdit = nullptr;
    KivoToolButton* m_permissionButton = nullptr;
    KivoToolButton* m_microphoneButton = nullptr;
    KivoToolButton* m_moreButton = nullptr;
    QVariantMap m_userData;
    QModelIndex m_currentIndex;
    QList<QPointer<QWidget>> m_rowPlace;
    int m_timerId = 0;
    int m_hideChecks = 0;
    // The pointer left it (also for another window come over it, where the
    // pointer may still be inside its place) and has not come back.
    bool m_pointerLeft = false;
};
