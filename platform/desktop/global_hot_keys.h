// Keys that reach this program while another program has the focus: passive
// grabs on the X11 root window, over an X connection of our own. Only under
// the xcb platform; elsewhere nothing is grabbed (global keys would take
// other programs' keys where we cannot ask first).
//
// A key another program already holds is refused (logged, grab() false) and
// stays with that program. Main thread only.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;
struct xcb_connection_t;
struct _XCBKeySymbols;

class GlobalHotKeys : public QObject {
    Q_OBJECT
  public:
    explicit GlobalHotKeys(QObject* parent = nullptr);
    ~GlobalHotKeys() override;

    // An X display is reachable and the application runs on it.
    bool isAvailable() const { return m_connection != nullptr; }

    // Grabs `keys` (portable text such as "Ctrl+.": one printable key with
    // Ctrl, Shift, Alt or Meta) with every combination of Caps Lock and Num
    // Lock. False when it cannot be grabbed; true when already held by us.
    bool grab(const QString& keys);
    void ungrab(const QString& keys);
    void ungrabAll();
    QStringList grabbed() const { return m_grabs.keys(); }

  signals:
    // A grabbed key was pressed, in whichever program had the focus.
    void activated(const QString& keys);

  private:
    struct Grab {
        quint8 keycode = 0;
        quint16 modifiers = 0;
    };
    void readEvents();
    QList<quint16> lockVariants() const;
    void ungrabKey(const Grab& grab);

    xcb_connection_t* m_connection = nullptr;
    _XCBKeySymbols* m_symbols = nullptr;
    quint32 m_root = 0;
    quint16 m_numLock = 0;
    QSocketNotifier* m_notifier = nullptr;
    QHash<QString, Grab> m_grabs;
};
