// The room's keyboard shortcuts, alive while the user is in a room: each key
// sequence runs its action from any window of the application (also over a
// screen share's desktop tool bar). Letter keys stand aside while the focus
// widget takes text, so typing a "P" in a text field stays a "P"; every key
// stands aside while the focus is in an open dialog, which keeps its keys.
//
// While the user shares the screen, some keys can also be taken from other
// programs (X11 only; a key another program holds stays application-wide).
//
// The shortcuts hang on an anchor widget that counts as shown without being
// drawn, so they do not depend on which room window is up. A key pressed at
// once after the click that activates a window of the application comes
// before the activation, when application shortcuts match nothing: such a
// key runs its binding all the same. A window that comes back to the front
// after the widget that had its focus left the screen keeps the focus
// itself, where the toolkit would give it to the next widget of its tab
// order. Main thread only.
#pragma once

#include <functional>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class GlobalHotKeys;
class QShortcut;
class QWidget;

class KivoRoomShortcuts : public QObject {
    Q_OBJECT
  public:
    explicit KivoRoomShortcuts(QObject* parent);
    ~KivoRoomShortcuts() override;

    // Binds `keys` (portable text, "Ctrl+." or "P") to `action`, in place of
    // an earlier binding of the same keys.
    void bind(const QString& keys, std::function<void()> action);
    QShortcut* shortcut(const QString& keys) const { return m_shortcuts.value(keys); }
    // Runs the action bound to `keys`; false when none is.
    bool trigger(const QString& keys);

    // With `on`, the bound `keys` also act while other programs have the
    // focus, where the system allows it; without, they are given back.
    void takeFromOtherPrograms(const QStringList& keys, bool on);
    QStringList keysFromOtherPrograms() const;

    // True for a widget that takes typed text.
    static bool takesText(const QWidget* widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onFocusChanged(QWidget* old, QWidget* now);
    // A window coming to the front whose focus widget has left the screen
    // takes the focus itself, so that the letters act there.
    void keepFocusOffTheTabOrder(QWidget* window);
    static bool isLetter(const QString& keys);
    // Whether `keys` act with the focus at `focus`: never in an open dialog,
    // letters never in a widget that takes text.
    static bool offeredAt(const QString& keys, const QWidget* focus);
    void offerAt(const QWidget* focus);

    QPointer<QWidget> m_anchor;
    GlobalHotKeys* m_global = nullptr;
    QHash<QString, QShortcut*> m_shortcuts;
    QHash<QString, std::function<void()>> m_actions;
};
